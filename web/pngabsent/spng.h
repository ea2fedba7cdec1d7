/* Stands in for libspng's encoder in the page until the portable PNG writer
   replaces it: every call fails, so that a PNG is never written. */
#pragma once
#include <stddef.h>
#include <stdint.h>

typedef struct spng_ctx spng_ctx;
struct spng_ihdr {
    uint32_t width, height;
    uint8_t bit_depth, color_type, compression_method, filter_method, interlace_method;
};
enum { SPNG_CTX_ENCODER = 2, SPNG_ENCODE_TO_BUFFER = 12, SPNG_COLOR_TYPE_GRAYSCALE = 0, SPNG_FMT_PNG = 256,
       SPNG_ENCODE_FINALIZE = 2 };

static inline spng_ctx* spng_ctx_new(int) { static char dummy; return reinterpret_cast<spng_ctx*>(&dummy); }
static inline void spng_ctx_free(spng_ctx*) {}
static inline const char* spng_strerror(int) { return "PNG files are not written by this build of the page yet"; }
static inline int spng_set_option(spng_ctx*, int, int) { return 1; }
static inline int spng_set_ihdr(spng_ctx*, spng_ihdr*) { return 1; }
static inline int spng_encode_image(spng_ctx*, const void*, size_t, int, int) { return 1; }
static inline void* spng_get_png_buffer(spng_ctx*, size_t*, int* error) { *error = 1; return nullptr; }
