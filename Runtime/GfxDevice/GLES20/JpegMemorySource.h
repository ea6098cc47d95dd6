#pragma once

#include <cstddef>
#include <cstdint>

struct jpeg_decompress_struct;

// Feeds a libjpeg decompressor from one memory block. Reading past the end emits the library's end-of-file
// warning and supplies an end-of-image marker, so a truncated file decodes to the end with what it holds.
void SetJpegMemorySource(jpeg_decompress_struct* decompressor, const uint8_t* data, size_t size);
