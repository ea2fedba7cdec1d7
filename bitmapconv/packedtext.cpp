#include "bitmapconv/packedtext.h"

#include <array>
#include <stdexcept>

namespace korvex {
namespace {

constexpr std::size_t kMaxRun = 255;
constexpr std::size_t kMinRun = 4; // a run takes 3 items, so shorter stretches stay literals

} // namespace

std::size_t countOf(std::span<const std::uint8_t> bytes, std::uint8_t b)
{
    std::size_t count = 0;
    for (const std::uint8_t byte : bytes)
        count += byte == b ? 1 : 0;
    return count;
}

std::uint8_t chooseControlByte(std::span<const std::uint8_t> bytes)
{
    std::array<std::size_t, 256> counts{};
    for (const std::uint8_t byte : bytes)
        ++counts[byte];
    // From 255 down, the first value with strictly fewer bytes than the best
    // so far; 0 is never a candidate.
    std::uint8_t best = 255;
    std::size_t least = bytes.size();
    for (int candidate = 255; candidate >= 1 && least != 0; --candidate) {
        if (counts[static_cast<std::size_t>(candidate)] < least) {
            least = counts[static_cast<std::size_t>(candidate)];
            best = static_cast<std::uint8_t>(candidate);
        }
    }
    return least > bytes.size() / 2 ? 0 : best;
}

std::vector<std::uint8_t> encodePacked(std::span<const std::uint8_t> bytes, std::uint8_t cb)
{
    if (cb == 0)
        throw std::invalid_argument("the control byte of a packed array cannot be 0");
    std::vector<std::uint8_t> items;
    // At most the control byte, one item a byte, and one more for each escape.
    items.reserve(1 + bytes.size() + countOf(bytes, cb));
    items.push_back(cb);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t value = bytes[i];
        if (value == cb) {
            // Escape: a byte equal to the control byte.
            items.push_back(cb);
            items.push_back(0);
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (run < kMaxRun && i + run < bytes.size() && bytes[i + run] == value)
            ++run;
        if (run >= kMinRun) {
            items.push_back(cb);
            items.push_back(static_cast<std::uint8_t>(run));
            items.push_back(value);
        } else {
            for (std::size_t k = 0; k < run; ++k)
                items.push_back(value);
        }
        i += run;
    }
    return items;
}

std::optional<std::vector<std::uint8_t>> decodePacked(std::span<const std::uint8_t> items)
{
    if (items.empty() || items[0] == 0)
        return std::nullopt;
    const std::uint8_t cb = items[0];
    std::vector<std::uint8_t> bytes;
    std::size_t i = 1;
    while (i < items.size()) {
        const std::uint8_t item = items[i++];
        if (item != cb) {
            bytes.push_back(item);
            continue;
        }
        if (i >= items.size())
            return std::nullopt;
        const std::uint8_t count = items[i++];
        if (count == 0) {
            bytes.push_back(cb);
            continue;
        }
        if (i >= items.size())
            return std::nullopt;
        bytes.insert(bytes.end(), count, items[i++]);
    }
    return bytes;
}

std::size_t writePackedArray(LineList& text, const PictureLabel& label, Dialect dialect,
                          std::span<const std::uint8_t> bytes, std::uint8_t cb)
{
    const std::vector<std::uint8_t> items = encodePacked(bytes, cb);
    const std::u16string_view title = pictureTitle(label.kind == LoadKind::Screen ? LoadKind::Screen : LoadKind::Area);
    // The rows are cut every 16 items, wherever a run or an escape lies.
    writeArrayText(text, dialect, title, label, labelArrayName(label) + std::u16string(kPackedNameSuffix), items);
    return items.size();
}

} // namespace korvex
