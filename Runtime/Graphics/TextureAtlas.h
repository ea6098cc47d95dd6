#pragma once

class Texture2D;

// A rectangle in atlas units (0-1): left, bottom, width, height.
struct TextureAtlasRect
{
    float x = 0, y = 0, width = 0, height = 0;
};

// Places the textures (null entries allowed, repeats packed once) into the atlas, grown in powers of two up to the
// maximum (a doubled side is capped at a maximum that is not a power of two) and shrinking the inputs when even
// the maximum is too small; block-compressed inputs stay compressed when all allow it. One rectangle per entry (zero
// for null entries). With apply the atlas is uploaded. False when the inputs cannot be placed.
bool PackTextures(Texture2D& atlas, int maximumSize, Texture2D* const* textures, int count, TextureAtlasRect* rects,
                  int padding, bool apply, bool makeNoLongerReadable);
