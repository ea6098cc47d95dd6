#pragma once

#include <vector>

// Triangulates closed 2D contours with the non-zero winding rule (the GLU tessellator underneath): create, add
// contours, tessellate, read the vertices and the triangles' indices, delete.
class PolygonTessellator
{
public:
    PolygonTessellator();
    ~PolygonTessellator();
    PolygonTessellator(const PolygonTessellator&) = delete;
    PolygonTessellator& operator=(const PolygonTessellator&) = delete;

    // count points of two floats each, stride bytes apart.
    void AddContour(const void* points, int strideBytes, int count);
    // False when the tessellator fails (the outputs are then empty).
    bool Tessellate();
    int GetVertexCount() const { return int(m_Vertices.size() / 2); }
    const float* GetVertices() const { return m_Vertices.data(); }
    int GetElementCount() const { return int(m_Elements.size() / 3); }
    const int* GetElements() const { return m_Elements.data(); }

    // Callback state (public for the C callbacks).
    struct Impl;

private:
    Impl* m_Impl;
    std::vector<float> m_Vertices;
    std::vector<int> m_Elements;
};
