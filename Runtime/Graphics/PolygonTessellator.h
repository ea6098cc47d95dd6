#pragma once

#include <vector>

// Triangulates closed 2D contours (the GLU tessellator underneath): create, add contours, tessellate, read the
// vertices and the elements' indices, delete. The inside is where the winding number is non-zero (the default) or odd.
// Asked for polygons of more than 3 vertices, it merges the triangles over shared edges into convex polygons.
class PolygonTessellator
{
public:
    enum WindingRule
    {
        kWindingNonZero,
        kWindingOdd
    };

    PolygonTessellator();
    ~PolygonTessellator();
    PolygonTessellator(const PolygonTessellator&) = delete;
    PolygonTessellator& operator=(const PolygonTessellator&) = delete;

    // count points of two floats each, stride bytes apart.
    void AddContour(const void* points, int strideBytes, int count);
    void SetWindingRule(WindingRule rule) { m_Winding = rule; }
    // False when the tessellator fails (the outputs are then empty). With maxPolygonVertices above 3 every element
    // is a convex polygon (counter-clockwise) of maxPolygonVertices indices, the unused ones -1; else a triangle.
    bool Tessellate(int maxPolygonVertices = 3);
    int GetVertexCount() const { return int(m_Vertices.size() / 2); }
    const float* GetVertices() const { return m_Vertices.data(); }
    // Indices per element.
    int GetPolygonSize() const { return m_PolygonSize; }
    int GetElementCount() const { return int(m_Elements.size() / size_t(m_PolygonSize)); }
    const int* GetElements() const { return m_Elements.data(); }

    // Callback state (public for the C callbacks).
    struct Impl;

private:
    void MergeConvexPolygons(int maxPolygonVertices);

    Impl* m_Impl;
    WindingRule m_Winding = kWindingNonZero;
    int m_PolygonSize = 3;
    std::vector<float> m_Vertices;
    std::vector<int> m_Elements;
};
