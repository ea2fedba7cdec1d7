// The bitmap converter's steps on a full 240 x 128 screen: reading and
// preparing the file, page packing, the normal and the packed text, icon
// packing, and the whole way from file bytes to the bytes of the text file;
// an animated GIF of 100 screens of 128 x 64 from its bytes to its text.

#include "bench/benchdata.h"

#include "bitmapconv/arraytext.h"
#include "bitmapconv/packedtext.h"
#include "bitmapconv/pictureconversion.h"
#include "bitmapconv/picturejob.h"
#include "bitmapconv/pictureload.h"
#include "bitmapconv/pixelpacking.h"

#include <benchmark/benchmark.h>

#include <span>
#include <string>

namespace {

using namespace korvex;
using korvex::bench::Content;

constexpr int kWidth = 240;
constexpr int kHeight = 128;

Content contentOf(const benchmark::State& state) { return static_cast<Content>(state.range(0)); }

OneBitPicture pictureOf(Content content)
{
    return loadPicture(bench::makeBmp(kWidth, kHeight, 1, content), LoadKind::Screen).picture;
}

PictureLabel labelOf(const OneBitPicture& picture, LoadKind kind)
{
    return PictureLabel{u"screen.bmp", picture.width(), picture.height(), kind, {}};
}

void setContentLabel(benchmark::State& state) { state.SetLabel(bench::contentName(contentOf(state))); }

// Reading the headers, the acceptance rules and the reduction to one bit per
// pixel, from the file's bytes in memory.
void BM_LoadScreen(benchmark::State& state)
{
    const int bits = static_cast<int>(state.range(0));
    const std::string file = bench::makeBmp(kWidth, kHeight, bits, Content::Noise);
    for (auto _ : state) {
        LoadResult result = loadPicture(file, LoadKind::Screen);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
    state.SetLabel(std::to_string(bits) + " bpp, " + std::to_string(file.size()) + " bytes");
}
BENCHMARK(BM_LoadScreen)->ArgName("bpp")->Arg(1)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);

// One step of a grey rule or threshold on a large picture fitted into a full
// screen, as the windows and the page take it: the file read, decoded and
// fitted again (range 1: 0), or its fitted luminance kept and only reduced
// again (1). range 0 is the rule, in the order of kGreyRules.
void BM_GreyStepFitted(benchmark::State& state)
{
    const GreyRule rule = kGreyRules[static_cast<std::size_t>(state.range(0))];
    const bool kept = state.range(1) != 0;
    const std::string file = bench::makeBmp(2000, 1500, 24, Content::Noise);
    PictureTransform fit;
    fit.fit = PictureSize{kWidth, kHeight};
    const LuminanceLoad loaded = loadLuminance(file, LoadKind::Screen, fit);
    int threshold = 0;
    for (auto _ : state) {
        const GreyReduction reduction{rule, threshold};
        threshold = (threshold + 1) % 256;
        LoadResult result = kept ? reduceLoaded(loaded, reduction) : loadPicture(file, LoadKind::Screen, reduction, fit);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(std::string(greyRuleName(rule)) + (kept ? ", kept" : ", read again"));
}
BENCHMARK(BM_GreyStepFitted)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_PackPages(benchmark::State& state)
{
    const OneBitPicture picture = pictureOf(contentOf(state));
    ByteBuffer bytes{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(packPages(picture, bytes));
        benchmark::ClobberMemory();
    }
    setContentLabel(state);
}

void BM_NormalText(benchmark::State& state)
{
    const OneBitPicture picture = pictureOf(contentOf(state));
    ByteBuffer bytes{};
    const std::size_t count = packPages(picture, bytes);
    const PictureLabel label = labelOf(picture, LoadKind::Screen);
    LineList text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(writeNormalArray(text, label, Dialect::MikroC, std::span<const std::uint8_t>(bytes).first(count)));
        benchmark::ClobberMemory();
    }
    setContentLabel(state);
}

// Choosing the control byte, coding the stream and writing its text.
void BM_PackedText(benchmark::State& state)
{
    const OneBitPicture picture = pictureOf(contentOf(state));
    ByteBuffer bytes{};
    const std::size_t count = packPages(picture, bytes);
    const auto packed = std::span<const std::uint8_t>(bytes).first(count);
    const PictureLabel label = labelOf(picture, LoadKind::Screen);
    LineList text;
    for (auto _ : state) {
        const std::uint8_t cb = chooseControlByte(packed);
        benchmark::DoNotOptimize(writePackedArray(text, label, Dialect::MikroC, packed, cb));
        benchmark::ClobberMemory();
    }
    setContentLabel(state);
}

void BM_PackColumns(benchmark::State& state)
{
    const OneBitPicture picture = pictureOf(contentOf(state));
    ByteBuffer bytes{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(packColumns(picture, bytes));
        benchmark::ClobberMemory();
    }
    setContentLabel(state);
}

void BM_IconText(benchmark::State& state)
{
    const OneBitPicture picture = pictureOf(contentOf(state));
    ByteBuffer bytes{};
    const std::size_t count = packColumns(picture, bytes);
    const PictureLabel label = labelOf(picture, LoadKind::Icon);
    LineList text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(writeIconArray(text, label, Dialect::MikroC, std::span<const std::uint8_t>(bytes).first(count)));
        benchmark::ClobberMemory();
    }
    setContentLabel(state);
}

// What korvex-convert bitmap does for one file, without the file system:
// load, pack, write the text and encode it as the file's bytes.
void BM_ScreenToFileBytes(benchmark::State& state)
{
    const auto content = contentOf(state);
    const auto form = state.range(1) != 0 ? ArrayForm::Packed : ArrayForm::Normal;
    const std::string file = bench::makeBmp(kWidth, kHeight, 24, content);
    ByteBuffer bytes{};
    for (auto _ : state) {
        const LoadResult load = loadPicture(file, LoadKind::Screen);
        LineList text;
        convertPicture(load.picture, LoadKind::Screen, u"screen.bmp", Dialect::MikroC, form, bytes, text);
        benchmark::DoNotOptimize(text.toBytes(FinalBreak::Always));
    }
    state.SetLabel(std::string(bench::contentName(content)) + (form == ArrayForm::Packed ? ", packed" : ", normal")
                   + ", 24 bpp");
}

void contents(benchmark::internal::Benchmark* b)
{
    b->ArgName("content");
    for (const Content c : {Content::White, Content::Black, Content::Noise})
        b->Arg(static_cast<int>(c));
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_PackPages)->Apply(contents);
BENCHMARK(BM_NormalText)->Apply(contents);
BENCHMARK(BM_PackedText)->Apply(contents);
BENCHMARK(BM_PackColumns)->Apply(contents);
BENCHMARK(BM_IconText)->Apply(contents);
BENCHMARK(BM_ScreenToFileBytes)
    ->ArgNames({"content", "packed"})
    ->ArgsProduct({{static_cast<int>(Content::White), static_cast<int>(Content::Black), static_cast<int>(Content::Noise)},
                   {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// korvex-convert bitmap --screen of an animation in memory: the GIF's
// frames decoded and composed, each judged and reduced, and one array text
// for each frame, encoded to the bytes of the file.
void BM_AnimatedGifToFileBytes(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    const std::string gif = bench::makeAnimatedGif(128, 64, frames);
    PictureSettings settings;
    settings.kind = LoadKind::Screen;
    ByteBuffer bytes{};
    std::size_t written = 0;
    for (auto _ : state) {
        LoadResult load = loadPictureFrames(gif, LoadKind::Screen, FrameRange{});
        PictureJob job = convertLoadedPicture(load, u"animation.gif", settings, bytes);
        if (!job.converted || load.frames.size() != static_cast<std::size_t>(frames)) {
            state.SkipWithError("the animation was not converted frame by frame");
            break;
        }
        const std::string text = job.text.toBytes(FinalBreak::Always);
        written = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(std::to_string(frames) + " frames of 128 x 64, " + std::to_string(gif.size()) + " bytes of GIF, "
                   + std::to_string(written) + " bytes of text");
}
BENCHMARK(BM_AnimatedGifToFileBytes)->ArgName("frames")->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
