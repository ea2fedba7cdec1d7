// The font converter's work: recognition and conversion of fonts of 256
// characters at 32 x 32 pixels, fixed and variable width, and the whole way
// through a font file of 25, 50 and 100 MB, made in a temporary folder when
// the benchmark starts and removed at its end.

#include "bench/benchdata.h"

#include "common/fileio.h"
#include "fontconv/fontconversion.h"
#include "fontconv/fontrecognition.h"
#include "common/linelist.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace korvex;
namespace fs = std::filesystem;

bench::FontShape spec256(bool fixedWidth)
{
    bench::FontShape shape;
    shape.chars = 256;
    shape.width = 32;
    shape.height = 32;
    shape.fixedWidth = fixedWidth;
    // The fixed-width font in mikroPascal, the variable-width one in mikroC:
    // both kinds of declaration line and of items are measured.
    shape.dialect = fixedWidth ? Dialect::MikroPascal : Dialect::MikroC;
    return shape;
}

LineList linesOf(const std::string& bytes)
{
    LineList lines;
    lines.readBytes(bytes);
    return lines;
}

void setFontLabel(benchmark::State& state, std::size_t bytes)
{
    state.SetLabel(std::string(state.range(0) != 0 ? "fixed" : "variable") + " width, " + std::to_string(bytes)
                   + " bytes");
}

void BM_FontRecognize(benchmark::State& state)
{
    const std::string source = bench::makeFontSource(spec256(state.range(0) != 0));
    const LineList lines = linesOf(source);
    for (auto _ : state) {
        FontTableInfo info;
        const RecognitionResult result = recognizeFont(lines, info);
        if (result.outcome != RecognitionOutcome::Recognised)
            state.SkipWithError("font not recognised");
        benchmark::DoNotOptimize(info);
    }
    setFontLabel(state, source.size());
}

// Each conversion needs a fresh copy of the lines; the copies are made (and
// the previous ones freed) outside the timing, 4 at a time, and the time
// per font is the counter per_font.
void BM_FontConvert(benchmark::State& state)
{
    constexpr int kBatch = 4;
    const std::string source = bench::makeFontSource(spec256(state.range(0) != 0));
    const LineList original = linesOf(source);
    FontTableInfo recognised;
    recognizeFont(original, recognised);
    std::vector<LineList> copies;
    for (auto _ : state) {
        state.PauseTiming();
        copies.assign(kBatch, original);
        state.ResumeTiming();
        for (LineList& lines : copies) {
            FontTableInfo info = recognised;
            if (convertFont(lines, info, kDefaultFontOffset).outcome != ConversionOutcome::Converted)
                state.SkipWithError("font not converted");
        }
        benchmark::DoNotOptimize(copies);
    }
    state.counters["per_font"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBatch,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    setFontLabel(state, source.size());
}

// The font converter's whole work on a file's bytes: read the lines,
// recognise, convert and make the bytes of the converted file.
void BM_FontBytesToBytes(benchmark::State& state)
{
    const std::string source = bench::makeFontSource(spec256(state.range(0) != 0));
    for (auto _ : state) {
        LineList lines;
        lines.readBytes(source);
        FontTableInfo info;
        recognizeFont(lines, info);
        convertFont(lines, info, kDefaultFontOffset);
        benchmark::DoNotOptimize(lines.toBytes(FinalBreak::AsRead));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(source.size()));
    setFontLabel(state, source.size());
}

BENCHMARK(BM_FontRecognize)->ArgName("fixed")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FontConvert)->ArgName("fixed")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FontBytesToBytes)->ArgName("fixed")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// ---- Large font files ----

// A temporary folder with the generated font files; removed when the program ends.
class BigFonts {
public:
    ~BigFonts()
    {
        std::error_code ec;
        if (!dir_.empty())
            fs::remove_all(dir_, ec);
    }

    // A variable-width mikroC font of 32 x 32 characters of about mb megabytes.
    const fs::path& file(int mb)
    {
        auto found = files_.find(mb);
        if (found != files_.end())
            return found->second;
        bench::FontShape shape;
        shape.fixedWidth = false;
        shape.dialect = Dialect::MikroC;
        shape.chars = static_cast<int>(std::size_t(mb) * 1000 * 1000 / bench::fontRowBytes(shape));
        const fs::path path = folder() / ("font" + std::to_string(mb) + "MB.c");
        if (!writeFileAtomically(path, bench::makeFontSource(shape)))
            throw std::runtime_error("cannot write " + path.string());
        return files_.emplace(mb, path).first->second;
    }

    fs::path output() { return folder() / "converted.c"; }

private:
    const fs::path& folder()
    {
        if (dir_.empty()) {
            std::random_device random;
            dir_ = fs::temp_directory_path() / ("korvex-bench-" + std::to_string(random()));
            fs::create_directories(dir_);
        }
        return dir_;
    }

    fs::path dir_;
    std::map<int, fs::path> files_;
};

BigFonts& bigFonts()
{
    static BigFonts fonts;
    return fonts;
}

// What korvex-convert font does with one file: read, recognise, convert,
// write the result (atomically, to a file in the same folder).
void BM_FontFile(benchmark::State& state)
{
    const fs::path& input = bigFonts().file(static_cast<int>(state.range(0)));
    const fs::path output = bigFonts().output();
    const auto size = static_cast<std::int64_t>(fs::file_size(input));
    for (auto _ : state) {
        LineList lines;
        if (!lines.readFile(input))
            state.SkipWithError("cannot read the font file");
        FontTableInfo info;
        if (recognizeFont(lines, info).outcome != RecognitionOutcome::Recognised)
            state.SkipWithError("font not recognised");
        if (convertFont(lines, info, kDefaultFontOffset).outcome != ConversionOutcome::Converted)
            state.SkipWithError("font not converted");
        if (!lines.write(output, FinalBreak::AsRead))
            state.SkipWithError("cannot write the converted font");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * size);
    state.SetLabel(std::to_string(size) + " bytes");
}
BENCHMARK(BM_FontFile)->ArgName("MB")->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The steps of BM_FontFile on the 100 MB file, one by one.
enum class Step { Read, Recognize, Convert, ToBytes, Write };

void BM_FontFileStep(benchmark::State& state)
{
    const auto step = static_cast<Step>(state.range(0));
    const fs::path& input = bigFonts().file(100);
    const fs::path output = bigFonts().output();
    LineList read;
    read.readFile(input);
    FontTableInfo recognised;
    recognizeFont(read, recognised);
    LineList converted = read;
    FontTableInfo convertedInfo = recognised;
    convertFont(converted, convertedInfo, kDefaultFontOffset);

    for (auto _ : state) {
        switch (step) {
        case Step::Read: {
            LineList lines;
            lines.readFile(input);
            benchmark::DoNotOptimize(lines);
            break;
        }
        case Step::Recognize: {
            FontTableInfo info;
            benchmark::DoNotOptimize(recognizeFont(read, info));
            break;
        }
        case Step::Convert: {
            state.PauseTiming();
            LineList lines = read;
            FontTableInfo info = recognised;
            state.ResumeTiming();
            benchmark::DoNotOptimize(convertFont(lines, info, kDefaultFontOffset));
            state.PauseTiming();
            lines = LineList(); // freeing the copy is not part of the step
            state.ResumeTiming();
            break;
        }
        case Step::ToBytes:
            benchmark::DoNotOptimize(converted.toBytes(FinalBreak::AsRead));
            break;
        case Step::Write:
            benchmark::DoNotOptimize(converted.write(output, FinalBreak::AsRead));
            break;
        }
    }
    static const char* const kNames[] = {"read", "recognize", "convert", "toBytes", "write"};
    state.SetLabel(kNames[state.range(0)]);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(fs::file_size(input)));
}
BENCHMARK(BM_FontFileStep)
    ->ArgName("step")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

} // namespace
