#pragma once

#include <cstdint>

// The GL mapping of the engine texture formats 0-59.
struct TextureFormatGL
{
    int glFormat;     // also the internal format, or the compressed internal format; <= 0: never taken by GL
    int glFormatSRGB; // for colour spaces 1 and 2
    int glType;
    int fallback; // converted or decompressed into when the GPU cannot take the format; <= 0 means 4
};
const TextureFormatGL& GetTextureFormatGL(int format);

// The format an upload of the engine format sends: the format itself when the GPU takes it, else its fallback.
// compressed: the upload is block data; decompress: the data must be decoded in software first (one warning per
// call for the formats families the GPU lacks).
int ChooseUploadFormat(int format, bool& compressed, bool& decompress);
// Byte size and internal format of one compressed level; false for formats without a size rule.
bool CompressedImageSize(int uploadFormat, bool srgb, int width, int height, int& internalFormat, int& size);
