#pragma once
// A font face that FreeType has opened from bytes in memory, and its fixed
// point. Only the typeface library includes this header: it alone links
// FreeType.

#include "fontconv/typefaceformats.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <cstdint>
#include <limits>
#include <string_view>

namespace korvex {

// FreeType's objects, released in the right order.
class FreeTypeFace {
public:
    FreeTypeFace() = default;
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    ~FreeTypeFace()
    {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }

    // The first face of the bytes, which must outlive this object.
    bool open(std::string_view bytes)
    {
        if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<FT_Long>::max()))
            return false;
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return false;
        }
        if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes.data()),
                               static_cast<FT_Long>(bytes.size()), 0, &face_)
            != 0) {
            face_ = nullptr;
            return false;
        }
        // Only the kinds of font that every build reads (typefaceformats.h):
        // Debian's FreeType would also open a Type 1 or WOFF font.
        const char* format = FT_Get_Font_Format(face_);
        if (!format || !typefaceTakes(format, bytes)) {
            FT_Done_Face(face_);
            face_ = nullptr;
            return false;
        }
        // A font without a Unicode map (a symbol font, a BDF font in its own
        // encoding) is read through the first map it has.
        if (!face_->charmap && face_->num_charmaps > 0)
            FT_Set_Charmap(face_, face_->charmaps[0]);
        return true;
    }

    FT_Face operator->() const { return face_; }
    FT_Face get() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// FreeType's 26.6 fixed point to whole pixels, rounded.
inline std::int64_t wholePixels(FT_Pos value) { return (static_cast<std::int64_t>(value) + 32) >> 6; }

} // namespace korvex
