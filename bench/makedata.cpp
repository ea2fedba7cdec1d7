// korvex-benchdata: writes the inputs of bench/compare.sh.
//   korvex-benchdata bitmap BPP CONTENT FILE...      a 240 x 128 picture into each FILE
//   korvex-benchdata font MEGABYTES FILE             a variable-width 32 x 32 mikroC font
// BPP is 1, 8 or 24; CONTENT white, black or noise. The pictures hold pure
// black and white only, so every tool makes the same one-bit picture of them.

#include "bench/benchdata.h"

#include "common/fileio.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace korvex;

int usage()
{
    std::fputs("usage: korvex-benchdata bitmap 1|8|24 white|black|noise FILE...\n"
               "       korvex-benchdata font MEGABYTES FILE\n",
               stderr);
    return 2;
}

bool write(const char* path, const std::string& bytes)
{
    const IoResult r = writeFileAtomically(path, bytes);
    if (!r)
        std::fprintf(stderr, "korvex-benchdata: cannot write %s: %s\n", path, r.reason.c_str());
    return r.ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return usage();
    const std::string_view kind = argv[1];
    if (kind == "bitmap" && argc >= 5) {
        const int bits = std::atoi(argv[2]);
        const std::string_view name = argv[3];
        bench::Content content = bench::Content::Noise;
        if (name == "white")
            content = bench::Content::White;
        else if (name == "black")
            content = bench::Content::Black;
        else if (name != "noise")
            return usage();
        if (bits != 1 && bits != 8 && bits != 24)
            return usage();
        const std::string bytes = bench::makeBmp(240, 128, bits, content);
        for (int i = 4; i < argc; ++i)
            if (!write(argv[i], bytes))
                return 1;
        return 0;
    }
    if (kind == "font" && argc == 4) {
        const long mb = std::atol(argv[2]);
        if (mb < 1 || mb > 1000)
            return usage();
        bench::FontShape shape;
        shape.chars = static_cast<int>(static_cast<std::size_t>(mb) * 1000 * 1000 / bench::fontRowBytes(shape));
        return write(argv[3], bench::makeFontSource(shape)) ? 0 : 1;
    }
    return usage();
}
