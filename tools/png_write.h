// A small PNG writer: 8-bit RGBA images deflated by zlib, for screenshots and
// sheets.
#pragma once

#include <cstddef>
#include <cstdint>

// Encodes width x height RGBA pixels (4 bytes each, rows top to bottom, no
// padding) as a complete PNG file in a malloc'd block; *size gets its length.
// Null when the size is not positive or the image is too large for one PNG.
uint8_t* png_encode_rgba(const uint8_t* rgba, int width, int height, size_t* size);

// Writes the same file to `path`. False when the image or the file fails.
bool png_write_rgba(const char* path, const uint8_t* rgba, int width, int height);
