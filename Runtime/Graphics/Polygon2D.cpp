#include "Runtime/Graphics/Polygon2D.h"

#include "Runtime/Graphics/SpriteOutline.h"
#include "Runtime/Utilities/LogAssert.h"

void Polygon2D::Reset()
{
    m_Paths.assign(1, Path{Vector2f(-1, -1), Vector2f(-1, 1), Vector2f(1, 1), Vector2f(1, -1)});
}

void Polygon2D::SetPathCount(int count)
{
    m_Paths.resize(size_t(count < 0 ? 0 : count));
}

void Polygon2D::SetPath(int index, const Vector2f* points, size_t count)
{
    if (index == 0 && m_Paths.empty())
        m_Paths.emplace_back();
    else if (index < 0 || index >= int(m_Paths.size()))
    {
        ErrorString("Failed setting path. Index is out of bounds.");
        return;
    }
    m_Paths[size_t(index)].assign(points, points + (points ? count : 0));
}

void Polygon2D::GenerateFromSprite(const SpriteOutlineSource& sprite, const Vector2f& offset, float tolerance,
                                   int alphaThreshold, int holeFlag)
{
    m_Paths.clear();
    GenerateSpritePhysicsOutline(sprite, tolerance, alphaThreshold, holeFlag, m_Paths, 0);
    if (offset.x != 0 || offset.y != 0)
        for (Path& path : m_Paths)
            for (Vector2f& p : path)
            {
                p.x += offset.x;
                p.y += offset.y;
            }
}
