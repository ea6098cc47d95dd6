#include "Runtime/Graphics/PolygonTessellator.h"

#include <GL/glu.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <utility>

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

// (a - o) x (b - o) of output vertices.
double TessellatorCross(const float* v, int o, int a, int b)
{
    const double ox = v[o * 2], oy = v[o * 2 + 1];
    return (double(v[a * 2]) - ox) * (double(v[b * 2 + 1]) - oy) - (double(v[a * 2 + 1]) - oy) * (double(v[b * 2]) - ox);
}

uint64_t TessellatorEdgeKey(int from, int to)
{
    return (uint64_t(uint32_t(from)) << 32) | uint32_t(to);
}

// A counter-clockwise loop with no reflex corner and no corner that turns back on itself.
bool IsConvexLoop(const float* v, const std::vector<int>& loop)
{
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i)
    {
        const int prev = loop[(i + n - 1) % n], cur = loop[i], next = loop[(i + 1) % n];
        const double cross = TessellatorCross(v, prev, cur, next);
        if (cross < 0)
            return false;
        if (cross == 0)
        {
            const double dot = (double(v[cur * 2]) - v[prev * 2]) * (double(v[next * 2]) - v[cur * 2]) +
                               (double(v[cur * 2 + 1]) - v[prev * 2 + 1]) * (double(v[next * 2 + 1]) - v[cur * 2 + 1]);
            if (dot <= 0)
                return false;
        }
    }
    return true;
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

bool PolygonTessellator::Tessellate(int maxPolygonVertices)
{
    m_Vertices.clear();
    m_Elements.clear();
    m_PolygonSize = 3;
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
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, m_Winding == kWindingOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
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
    if (maxPolygonVertices > 3)
        MergeConvexPolygons(maxPolygonVertices);
    return true;
}

void PolygonTessellator::MergeConvexPolygons(int maxPolygonVertices)
{
    const float* v = m_Vertices.data();
    std::vector<std::vector<int>> polygons;
    polygons.reserve(m_Elements.size() / 3);
    for (size_t i = 0; i + 2 < m_Elements.size(); i += 3)
    {
        int a = m_Elements[i], b = m_Elements[i + 1], c = m_Elements[i + 2];
        if (TessellatorCross(v, a, b, c) < 0)
            std::swap(b, c);
        polygons.push_back({a, b, c});
    }
    // Each directed edge and the polygon it belongs to; a neighbour across an edge holds it reversed.
    std::unordered_map<uint64_t, size_t> owner;
    owner.reserve(polygons.size() * 3);
    for (size_t p = 0; p < polygons.size(); ++p)
        for (size_t k = 0; k < 3; ++k)
            owner[TessellatorEdgeKey(polygons[p][k], polygons[p][(k + 1) % 3])] = p;
    std::vector<int> merged;
    for (size_t p = 0; p < polygons.size(); ++p)
    {
        bool grew = true;
        while (grew && !polygons[p].empty())
        {
            grew = false;
            const std::vector<int>& P = polygons[p];
            const size_t nP = P.size();
            for (size_t k = 0; k < nP && !grew; ++k)
            {
                const int a = P[k], b = P[(k + 1) % nP];
                const auto found = owner.find(TessellatorEdgeKey(b, a));
                if (found == owner.end() || found->second == p)
                    continue;
                const size_t q = found->second;
                const std::vector<int>& Q = polygons[q];
                const size_t nQ = Q.size();
                if (nP + nQ - 2 > size_t(maxPolygonVertices))
                    continue;
                size_t j = 0;
                while (j < nQ && !(Q[j] == b && Q[(j + 1) % nQ] == a))
                    ++j;
                if (j == nQ)
                    continue;
                // P from b round to a, then Q's vertices strictly between a and b.
                merged.clear();
                for (size_t i = 0; i < nP; ++i)
                    merged.push_back(P[(k + 1 + i) % nP]);
                for (size_t i = 0; i + 2 < nQ; ++i)
                    merged.push_back(Q[(j + 2 + i) % nQ]);
                if (!IsConvexLoop(v, merged))
                    continue;
                for (const std::vector<int>* old : {&P, &Q})
                    for (size_t i = 0; i < old->size(); ++i)
                        owner.erase(TessellatorEdgeKey((*old)[i], (*old)[(i + 1) % old->size()]));
                polygons[q].clear();
                polygons[p] = merged;
                for (size_t i = 0; i < merged.size(); ++i)
                    owner[TessellatorEdgeKey(merged[i], merged[(i + 1) % merged.size()])] = p;
                grew = true;
            }
        }
    }
    m_Elements.clear();
    for (const std::vector<int>& polygon : polygons)
    {
        if (polygon.empty())
            continue;
        m_Elements.insert(m_Elements.end(), polygon.begin(), polygon.end());
        m_Elements.insert(m_Elements.end(), size_t(maxPolygonVertices) - polygon.size(), -1);
    }
    m_PolygonSize = maxPolygonVertices;
}
