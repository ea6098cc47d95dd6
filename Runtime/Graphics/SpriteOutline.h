#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Graphics/OutlinePath.h"

// What outline generation needs of a sprite: its texture (instance ID), its rectangle in texture pixels, the
// offset of its pivot from the rectangle's centre (pixels), pixels per unit and its default detail.
struct SpriteOutlineSource
{
    int texture = 0;
    Rectf rect;
    Vector2f offset;
    float pixelsToUnits = 100.0f;
    int defaultDetail = 0;
};

// The traced outlines of a region and the two corner lattices tracing works on.
struct OutlineSet
{
    std::vector<OutlinePath> paths;
};

// Outlines around the pixels (W x H, bytes r, g, b, a per pixel, rows in stored order) whose alpha exceeds the
// threshold, after dilating the solid region by `dilation` pixels: traced, cornered, extruded, simplified with the
// tolerance (negative: chosen from the area) and rounded to whole pixels. Holes are kept only with holeFlag 1.
OutlineSet ExtractOutlines(const uint8_t* pixels, int width, int height, float tolerance, int alphaThreshold,
                           int holeFlag, unsigned dilation, float extrusion, int mode);
// Triangles of the region the outlines enclose (non-zero winding); outputs untouched without paths.
void TessellateOutlines(const OutlineSet& outlines, std::vector<Vector2f>& vertices, std::vector<int>& indices);
bool OutlineBounds(const OutlineSet& outlines, Rectf& out);

// Outlines (and optionally a mesh and the outline bounds) of a texture region, in units around the pivot. Null
// outputs are not produced; vertices and indices come together. Texture pixels that cannot be read count as
// transparent.
void GenerateSpriteOutline(int textureInstanceID, float pixelsToUnits, const Rectf& rect, const Vector2f& offset,
                           float tolerance, int alphaThreshold, int holeFlag, unsigned detail, int mode,
                           std::vector<std::vector<Vector2f>>* paths, std::vector<Vector3f>* vertices,
                           std::vector<Vector2f>* uvs, std::vector<uint16_t>* indices, Rectf* outRect);
// The collider shape of a sprite: mode 1, paths only; a negative detail takes the sprite's default.
void GenerateSpritePhysicsOutline(const SpriteOutlineSource& sprite, float tolerance, int alphaThreshold,
                                  int holeFlag, std::vector<std::vector<Vector2f>>& paths, int detail);
AABB SpriteLocalBounds(const SpriteOutlineSource& sprite, float ax, float ay);
