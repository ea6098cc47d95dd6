#include "Runtime/Graphics/PolygonTessellator.h"

#include <GL/glu.h>

#include <cstring>
#include <deque>

#ifndef CALLBACK
#define CALLBACK
#endif

struct PolygonTessellator::Impl
{
    struct Contour
    {
        std::vector<double> coords; // x, y, z per point
    };
    std::vector<Contour> contours;
    // Vertices made by the tessellator where edges cross: kept at stable addresses until the end.
    std::deque<double> extra;
    std::vector<float>* vertices = nullptr;
    std::vector<int>* elements = nullptr;
    int pending[3] = {0, 0, 0};
    int pendingCount = 0;
    bool failed = false;
};

namespace
{
// Vertex data handed to GLU: the index of the output vertex.
void CALLBACK TessVertex(void* data, void* user)
{
    PolygonTessellator::Impl& impl = *static_cast<PolygonTessellator::Impl*>(user);
    const double* v = static_cast<const double*>(data);
    // Every vertex handed back is one we own; its output index is stored right after its three coordinates.
    impl.pending[impl.pendingCount++] = int(v[3]);
    if (impl.pendingCount == 3)
    {
        impl.elements->insert(impl.elements->end(), impl.pending, impl.pending + 3);
        impl.pendingCount = 0;
    }
}

// Only triangles come back while an edge-flag callback is set.
void CALLBACK TessEdgeFlag(GLboolean, void*) {}
void CALLBACK TessBegin(GLenum, void* user)
{
    static_cast<PolygonTessellator::Impl*>(user)->pendingCount = 0;
}
void CALLBACK TessEnd(void*) {}
void CALLBACK TessError(GLenum, void* user)
{
    static_cast<PolygonTessellator::Impl*>(user)->failed = true;
}
void CALLBACK TessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* user)
{
    PolygonTessellator::Impl& impl = *static_cast<PolygonTessellator::Impl*>(user);
    const int index = int(impl.vertices->size() / 2);
    impl.vertices->push_back(float(coords[0]));
    impl.vertices->push_back(float(coords[1]));
    impl.extra.push_back(coords[0]);
    double* v = &impl.extra.back();
    impl.extra.push_back(coords[1]);
    impl.extra.push_back(0.0);
    impl.extra.push_back(double(index));
    *out = v;
}
} // namespace

PolygonTessellator::PolygonTessellator() : m_Impl(new Impl) {}

PolygonTessellator::~PolygonTessellator()
{
    delete m_Impl;
}

void PolygonTessellator::AddContour(const void* points, int strideBytes, int count)
{
    if (count <= 0 || points == nullptr)
        return;
    Impl::Contour contour;
    for (int i = 0; i < count; ++i)
    {
        float xy[2];
        std::memcpy(xy, static_cast<const char*>(points) + size_t(i) * size_t(strideBytes), sizeof xy);
        contour.coords.insert(contour.coords.end(), {double(xy[0]), double(xy[1]), 0.0, 0.0});
    }
    m_Impl->contours.push_back(std::move(contour));
}

bool PolygonTessellator::Tessellate()
{
    m_Vertices.clear();
    m_Elements.clear();
    Impl& impl = *m_Impl;
    impl.vertices = &m_Vertices;
    impl.elements = &m_Elements;
    impl.failed = false;
    impl.extra.clear();
    // Every input point is an output vertex, numbered in order.
    for (Impl::Contour& contour : impl.contours)
        for (size_t i = 0; i < contour.coords.size(); i += 4)
        {
            contour.coords[i + 3] = double(m_Vertices.size() / 2);
            m_Vertices.push_back(float(contour.coords[i]));
            m_Vertices.push_back(float(contour.coords[i + 1]));
        }
    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr)
        return false;
    typedef void(CALLBACK * Callback)();
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&TessVertex));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&TessEdgeFlag));
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(&TessBegin));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<Callback>(&TessEnd));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&TessError));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&TessCombine));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0, 0, 1);
    gluTessBeginPolygon(tess, &impl);
    for (Impl::Contour& contour : impl.contours)
    {
        gluTessBeginContour(tess);
        for (size_t i = 0; i < contour.coords.size(); i += 4)
            gluTessVertex(tess, &contour.coords[i], &contour.coords[i]);
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (impl.failed)
    {
        m_Vertices.clear();
        m_Elements.clear();
        return false;
    }
    return true;
}
