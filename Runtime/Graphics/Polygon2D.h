#pragma once

#include <cstddef>
#include <vector>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/SerializeMacros.h"

struct SpriteOutlineSource;

// The shape of a 2D polygon collider: closed paths of 2D points (each path's last point joins its first).
class Polygon2D
{
public:
    typedef std::vector<Vector2f> Path;
    // Stored as "m_Paths": the path count, then each path's point count and points.
    DECLARE_SERIALIZE(Polygon2D)

    Polygon2D() { Reset(); }
    // One path: the square (-1, -1), (-1, 1), (1, 1), (1, -1).
    void Reset();
    int GetPathCount() const { return int(m_Paths.size()); }
    const Path& GetPath(int index) const { return m_Paths[size_t(index)]; }
    // Added paths are empty.
    void SetPathCount(int count);
    // Index 0 of an empty polygon adds the first path; other indices outside the list are reported and change
    // nothing.
    void SetPath(int index, const Vector2f* points, size_t count);
    // The sprite's outline paths (one pixel of dilation, in sprite units around its pivot) moved by the offset;
    // none when the sprite has no readable region.
    void GenerateFromSprite(const SpriteOutlineSource& sprite, const Vector2f& offset, float tolerance,
                            int alphaThreshold, int holeFlag);

    const std::vector<Path>& GetPaths() const { return m_Paths; }
    std::vector<Path>& GetPathsForWriting() { return m_Paths; }

private:
    std::vector<Path> m_Paths;
};

template<class TransferFunction>
void Polygon2D::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Paths, "m_Paths");
}
