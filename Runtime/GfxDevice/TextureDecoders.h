#pragma once

#include <cstdint>

// Software decoders of block-compressed texture data into RGBA32 pixels (four bytes: red, green, blue, alpha).
// Rows follow the data's order: the first block row fills the first four output rows.

// Decodes one level of width x height pixels of the format into destination (destWidth x destHeight pixels, rows
// of destWidth x 4 bytes). Only the pixels inside both sizes are written. False for a format without a decoder
// (nothing written). Handles DXT1/3/5, PVRTC 2 and 4 bits, ETC1, ATC, ETC2 RGB/RGBA1/RGBA8, EAC R/RG.
bool DecompressNativeTextureFormat(int format, int width, int height, const uint8_t* source, int destWidth,
                                   int destHeight, uint8_t* destination);
// The texture decompressor: PVRTC and ETC2 only (other formats answer false); destination rows of width x 4 bytes.
bool DecompressTextureImage(int format, int width, int height, const uint8_t* source, int destWidth,
                            int destHeight, uint8_t* destination);

// One ETC2 colour block (big-endian 64-bit word) into 16 RGB and alpha values, row by row.
void DecodeETC2RGBBlock(uint64_t block, bool punchThrough, uint8_t rgb[16][3], uint8_t alpha[16]);
void DecodeETC2RGBImage(uint8_t* pixels, const uint8_t* data, int width, int height);
void DecodeETC2RGBA1Image(uint8_t* pixels, const uint8_t* data, int width, int height);
void DecodeETC2RGBA8Image(uint8_t* pixels, const uint8_t* data, int width, int height);
