#pragma once
// The block loop of the text conversions: the input is handled in blocks of
// Block elements, each first copied into a local array, so that the compiler
// knows that the output cannot overlap the input and makes vector code of the
// per-block work. The last, shorter block goes through zero-padded copies.

#include <cstddef>
#include <cstring>

namespace korvex {

// convertBlock(const In* in, Out* out) turns exactly Block input elements into
// Block output elements. Writes count outputs for count inputs.
template <std::size_t Block, typename In, typename Out, typename ConvertBlock>
void convertInBlocks(const In* in, std::size_t count, Out* out, ConvertBlock&& convertBlock)
{
    std::size_t i = 0;
    for (; count - i >= Block; i += Block)
        convertBlock(in + i, out + i);
    if (i < count) {
        In tail[Block] = {};
        std::memcpy(tail, in + i, (count - i) * sizeof(In));
        Out converted[Block];
        convertBlock(tail, converted);
        std::memcpy(out + i, converted, (count - i) * sizeof(Out));
    }
}

} // namespace korvex
