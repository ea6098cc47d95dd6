#pragma once

#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Math/Color.h"

// Pixel reads and writes of one image level as float colours (rows from y upwards, columns from x rightwards).
void SetPixelInImage(const ImageReference& image, int x, int y, int wrapMode, const ColorRGBAf& color);
bool GetPixelsFromImage(const uint8_t* pixels, int imageWidth, int imageHeight, int format, int x, int y, int width,
                        int height, ColorRGBAf* colors);
bool SetPixelsToImage(uint8_t* pixels, int imageWidth, int imageHeight, int format, int x, int y, int width,
                      int height, int colorCount, const ColorRGBAf* colors);
// The byte a float channel becomes (NaN and negatives 0, above 1 255).
uint8_t FloatToByte(float value);
