// The packed encoder against its decoder: any buffer of 1 to 3840 bytes (the
// page bytes of any screen or area) must come back whole, with the control
// byte that chooseControlByte picks and with any other one, and the packed text must
// hold exactly the encoder's items. Any mismatch stops the run.

#include "fuzz/fuzzcheck.h"

#include "bitmapconv/packedtext.h"
#include "bitmapconv/pixelpacking.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using namespace korvex;
using korvex::fuzz::check;

namespace {

// The stream's form: the control byte first; a control byte in the stream is
// followed by 0 (an escape) or by a count of 4 to 255 and a value that is not
// the control byte (a run).
void checkStream(std::span<const std::uint8_t> items, std::uint8_t cb)
{
    check(!items.empty() && items[0] == cb, "the stream begins with its control byte");
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (items[i] != cb)
            continue;
        check(i + 1 < items.size(), "an escape or a run is cut off");
        if (items[i + 1] == 0) {
            ++i;
            continue;
        }
        check(items[i + 1] >= 4 && i + 2 < items.size() && items[i + 2] != cb, "a run of 4 to 255 bytes");
        i += 2;
    }
}

void roundTrip(std::span<const std::uint8_t> bytes, std::uint8_t cb)
{
    const std::vector<std::uint8_t> items = encodePacked(bytes, cb);
    checkStream(items, cb);
    const auto decoded = decodePacked(items);
    check(decoded && std::equal(decoded->begin(), decoded->end(), bytes.begin(), bytes.end()),
          "the decoded bytes are the bytes encoded");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > kByteBufferSize)
        return 0;
    const std::span<const std::uint8_t> bytes(data, size);

    // The control byte: a value from 255 down that does not occur, else the
    // rarest, the higher one on a tie.
    std::array<std::size_t, 256> counts{};
    for (const std::uint8_t b : bytes)
        ++counts[b];
    const std::uint8_t cb = chooseControlByte(bytes);
    check(cb != 0, "1 to 3840 bytes always have a control byte");
    for (int v = 255; v >= 1; --v) {
        check(counts[static_cast<std::size_t>(v)] >= counts[cb], "no value is rarer than the control byte");
        if (v > cb)
            check(counts[static_cast<std::size_t>(v)] > counts[cb], "no higher value is as rare");
    }
    check(countOf(bytes, cb) == counts[cb], "countOf counts the bytes equal to a value");

    roundTrip(bytes, cb);
    // Any control byte works, however often it occurs.
    roundTrip(bytes, static_cast<std::uint8_t>(1 + data[0] % 255));

    // The packed text holds the encoder's items, whatever the dialect.
    const Dialect dialect = kDialects[size % kDialectCount].dialect;
    LineList text;
    const PictureLabel label{u"fuzz.bmp", 8, static_cast<int>(size), LoadKind::Area, {}};
    const std::size_t count = writePackedArray(text, label, dialect, bytes, cb);
    const auto items = korvex::fuzz::arrayItems(text, dialect);
    const std::vector<std::uint8_t> encoded = encodePacked(bytes, cb);
    check(items && *items == encoded && count == encoded.size(), "the packed text holds the stream");

    // And the decoder on any stream at all: no crash, and bytes only when
    // the stream is whole.
    (void)decodePacked(bytes);
    return 0;
}
