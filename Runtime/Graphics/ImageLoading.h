#pragma once

#include <cstddef>
#include <cstdint>

class Texture2D;

// Fills the texture's level 0 from PNG or JPEG data (re-initialising it to the picture's size and format: JPEG
// RGB24, PNG ARGB32; the file's first row becomes the top row), rebuilds its mip chain and uploads it. Data that
// is neither gives the 8 x 8 question-mark image; the result is still true. Compression is not available: the
// compress flag loads uncompressed. With makeUnreadable the texture drops its image after the upload.
bool LoadImage(Texture2D& texture, const uint8_t* data, size_t size, bool compress = false,
               bool makeUnreadable = false);
bool DecodeJPEGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size);
bool DecodePNGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size);
// The end-of-file warnings of the last JPEG decode (a truncated file gives one).
int GetLastJPEGEndOfFileWarnings();
