// korvex-convert typeface's lines, shared by the helper program and the page.

#include "fontconv/typefacejob.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvex {
namespace {

// What --list-sizes prints: a bitmap font's heights, one a line; for a
// scalable font, a line that says so and one for each size that takes a
// bitmap strike.
std::string sizesText(const TypefaceSizes& sizes)
{
    std::string text;
    if (sizes.scalable)
        text = "scalable: every size from 1 to " + std::to_string(kMaxTypefacePixels) + " pixels\n";
    for (const TypefaceStrike& strike : sizes.strikes)
        text += std::to_string(strike.pixels) + ": the bitmap strike of " + std::to_string(strike.pixelsPerEm)
            + " pixels per em\n";
    for (const int height : sizes.heights)
        text += std::to_string(height) + "\n";
    return text;
}

// A warning about codes, which reads as one about a single code when it names
// one: "the font has no glyph for 200; it is ..." or "... for 200-210; each
// is ...".
std::string codesWarning(const std::vector<std::uint32_t>& codes, std::string_view before, std::string_view one,
                         std::string_view many)
{
    return "warning: " + std::string(before) + codeList(codes) + std::string(codes.size() == 1 ? one : many);
}

std::string madeText(const TypefaceTable& table)
{
    return "Font table made: " + std::to_string(table.charCount) + (table.charCount == 1 ? " character, " : " characters, ")
        + std::to_string(table.width) + " x " + std::to_string(table.height) + " pixels, "
        + (table.fixedWidth ? "fixed-width, " : "variable-width, ") + std::to_string(table.tableSize) + " bytes.";
}

} // namespace

TypefaceJob runTypefaceJob(std::string_view fontBytes, const TypefaceRequest& request)
{
    TypefaceJob job;
    job.table = makeTypeface(fontBytes, request);
    const TypefaceTable& table = job.table;
    if (table.failure != TypefaceFailure::None) {
        job.messages.push_back(typefaceFailureText(table.failure, table.detail));
        return job;
    }
    const TypefaceWarnings& warnings = table.warnings;
    if (!warnings.strikeSizes.empty())
        job.messages.push_back("warning: the font's bitmap strikes are for the sizes " + sizeList(warnings.strikeSizes)
                               + " (--list-sizes), none for " + std::to_string(request.pixels)
                               + ": its outlines are drawn instead, which may not look as the font should");
    if (!warnings.missing.empty())
        job.messages.push_back(codesWarning(warnings.missing, "the font has no glyph for ",
                                            "; it is an empty cell as wide as the space",
                                            "; each is an empty cell as wide as the space"));
    if (!warnings.inkless.empty())
        job.messages.push_back(
            codesWarning(warnings.inkless, "FreeType draws ",
                         " without ink at this size, although the font's outline of it has ink",
                         " without ink at this size, although the font's outlines of them have ink"));
    if (!warnings.cut.empty()) {
        const std::string cut = " reaches past the " + std::to_string(table.height) + " pixel rows and is cut off";
        job.messages.push_back(codesWarning(warnings.cut, "ink of ", cut, cut));
    }
    job.done = madeText(table);
    job.converted = true;
    return job;
}

TypefaceSizesJob runTypefaceSizesJob(std::string_view fontBytes)
{
    TypefaceSizesJob job;
    job.sizes = typefaceSizes(fontBytes);
    if (job.sizes.failure != TypefaceFailure::None) {
        job.message = typefaceFailureText(job.sizes.failure, {});
        return job;
    }
    job.text = sizesText(job.sizes);
    job.listed = true;
    return job;
}

} // namespace korvex
