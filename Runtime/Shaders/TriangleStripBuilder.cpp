#include "Runtime/Shaders/TriangleStripBuilder.h"

#include <algorithm>
#include <cstring>

// ---- radix sort ----

const uint32_t* RadixSorter::Sort(const uint32_t* keys, uint32_t count, bool signedKeys)
{
    if (m_Ranks.size() < count)
    {
        m_Ranks.resize(count);
        m_Ranks2.resize(count);
        for (uint32_t i = 0; i < count; ++i)
            m_Ranks[i] = i;
    }
    if (count == 0)
        return m_Ranks.data();
    uint32_t histograms[4][256] = {};
    bool sorted = true;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t key = keys[i];
        for (int b = 0; b < 4; ++b)
            ++histograms[b][(key >> (8 * b)) & 0xFF];
        if (i > 0 && sorted)
        {
            const uint32_t previous = keys[m_Ranks[i - 1]], current = keys[m_Ranks[i]];
            sorted = signedKeys ? int32_t(previous) <= int32_t(current) : previous <= current;
        }
    }
    if (sorted)
        return m_Ranks.data();
    for (int b = 0; b < 4; ++b)
    {
        const uint32_t* histogram = histograms[b];
        const uint32_t firstKey = (keys[m_Ranks[0]] >> (8 * b)) & 0xFF;
        if (histogram[firstKey] == count)
            continue;
        uint32_t offsets[256];
        if (b == 3 && signedKeys)
        {
            uint32_t running = 0;
            for (int v = 128; v < 256; ++v)
            {
                offsets[v] = running;
                running += histogram[v];
            }
            for (int v = 0; v < 128; ++v)
            {
                offsets[v] = running;
                running += histogram[v];
            }
        }
        else
        {
            uint32_t running = 0;
            for (int v = 0; v < 256; ++v)
            {
                offsets[v] = running;
                running += histogram[v];
            }
        }
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t rank = m_Ranks[i];
            m_Ranks2[offsets[(keys[rank] >> (8 * b)) & 0xFF]++] = rank;
        }
        m_Ranks.swap(m_Ranks2);
    }
    return m_Ranks.data();
}

// ---- adjacency ----

namespace
{
int SharedEdgeNumber(const TriangleAdjacency::Face& face, uint32_t a, uint32_t b)
{
    auto same = [](uint32_t x, uint32_t y, uint32_t p, uint32_t q) { return (x == p && y == q) || (x == q && y == p); };
    if (same(face.v[0], face.v[1], a, b))
        return 0;
    if (same(face.v[0], face.v[2], a, b))
        return 1;
    if (same(face.v[1], face.v[2], a, b))
        return 2;
    return -1;
}

bool HasDirectedEdge(const TriangleAdjacency::Face& face, uint32_t from, uint32_t to)
{
    return (face.v[0] == from && face.v[1] == to) || (face.v[1] == from && face.v[2] == to) ||
           (face.v[2] == from && face.v[0] == to);
}
} // namespace

bool TriangleAdjacency::Build(uint32_t triangleCount, const uint16_t* indices16, const uint32_t* indices32)
{
    faces.assign(triangleCount, Face());
    const uint32_t edgeCount = triangleCount * 3;
    std::vector<uint32_t> small(edgeCount), large(edgeCount), owner(edgeCount);
    for (uint32_t f = 0; f < triangleCount; ++f)
    {
        Face& face = faces[f];
        for (int k = 0; k < 3; ++k)
        {
            face.v[k] = indices16 ? indices16[f * 3 + k] : indices32[f * 3 + k];
            face.link[k] = -1;
        }
        const uint32_t pairs[3][2] = {{face.v[0], face.v[1]}, {face.v[0], face.v[2]}, {face.v[1], face.v[2]}};
        for (int k = 0; k < 3; ++k)
        {
            small[f * 3 + k] = std::min(pairs[k][0], pairs[k][1]);
            large[f * 3 + k] = std::max(pairs[k][0], pairs[k][1]);
            owner[f * 3 + k] = f;
        }
    }
    RadixSorter sorter;
    sorter.Sort(owner.data(), edgeCount, true);
    sorter.Sort(small.data(), edgeCount, true);
    const uint32_t* order = sorter.Sort(large.data(), edgeCount, true);

    uint32_t i = 0;
    while (i < edgeCount)
    {
        const uint32_t first = order[i];
        uint32_t end = i + 1;
        while (end < edgeCount && small[order[end]] == small[first] && large[order[end]] == large[first])
            ++end;
        const uint32_t run = end - i;
        if (run > 2)
            return false;
        if (run == 2)
        {
            const uint32_t fa = owner[first], fb = owner[order[i + 1]];
            const int ea = SharedEdgeNumber(faces[fa], small[first], large[first]);
            const int eb = SharedEdgeNumber(faces[fb], small[first], large[first]);
            if (ea >= 0 && eb >= 0)
            {
                faces[fa].link[ea] = int32_t(fb | (uint32_t(eb) << 30));
                faces[fb].link[eb] = int32_t(fa | (uint32_t(ea) << 30));
            }
        }
        i = end;
    }
    return true;
}

// ---- strips ----

bool TriangleStripBuilder::Init(uint32_t triangleCount, const uint16_t* indices16, const uint32_t* indices32)
{
    m_HasAdjacency = false;
    m_Adjacency.faces.clear();
    if (indices16 == nullptr && indices32 == nullptr && triangleCount > 0)
        return false;
    if (!m_Adjacency.Build(triangleCount, indices16, indices32))
    {
        m_Adjacency.faces.clear();
        return false;
    }
    m_HasAdjacency = true;
    return true;
}

uint32_t TriangleStripBuilder::TrackStrip(uint32_t face, uint32_t oldest, uint32_t middle, int parity, uint32_t* strip,
                                          uint32_t* faces, std::vector<uint8_t>& flags) const
{
    uint32_t length = 0, faceCount = 0;
    strip[length++] = oldest;
    strip[length++] = middle;
    for (;;)
    {
        const TriangleAdjacency::Face& current = m_Adjacency.faces[face];
        uint32_t newest = current.v[0];
        for (int k = 0; k < 3; ++k)
            if (current.v[k] != oldest && current.v[k] != middle)
                newest = current.v[k];
        strip[length++] = newest;
        faces[faceCount++] = face;
        flags[face] = 1;
        const int edge = SharedEdgeNumber(current, middle, newest);
        if (edge < 0 || current.link[edge] == -1)
            break;
        const uint32_t neighbour = uint32_t(current.link[edge]) & 0x3FFFFFFFu;
        if (flags[neighbour])
            break;
        // The next triangle is read with the other parity: the neighbour must run the shared edge so that its own
        // winding survives.
        const TriangleAdjacency::Face& next = m_Adjacency.faces[neighbour];
        if (parity == 0 ? !HasDirectedEdge(next, newest, middle) : !HasDirectedEdge(next, middle, newest))
            break;
        face = neighbour;
        oldest = middle;
        middle = newest;
        parity ^= 1;
    }
    return length;
}

uint32_t TriangleStripBuilder::BestStrip(uint32_t face)
{
    const uint32_t faceCount = uint32_t(m_Adjacency.faces.size());
    const TriangleAdjacency::Face& start = m_Adjacency.faces[face];
    const uint32_t starts[3][2] = {{start.v[0], start.v[1]}, {start.v[2], start.v[0]}, {start.v[1], start.v[2]}};
    std::vector<uint32_t> bestStrip, bestFaces;
    uint32_t bestLength = 0, bestForward = 0;
    std::vector<uint32_t> strip(faceCount * 2 + 4), faces(faceCount * 2 + 4);
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        std::vector<uint8_t> flags = m_Used;
        const uint32_t forward = TrackStrip(face, starts[attempt][0], starts[attempt][1], 0, strip.data(),
                                            faces.data(), flags);
        std::reverse(strip.begin(), strip.begin() + forward);
        std::reverse(faces.begin(), faces.begin() + (forward - 2));
        const uint32_t from = forward - 3;
        const uint32_t added =
            TrackStrip(face, strip[from], strip[from + 1], 1, strip.data() + from, faces.data() + from, flags);
        const uint32_t length = forward + added - 3;
        if (length > bestLength)
        {
            bestLength = length;
            bestForward = forward;
            bestStrip.assign(strip.begin(), strip.begin() + length);
            bestFaces.assign(faces.begin(), faces.begin() + (length - 2));
        }
    }
    for (uint32_t f : bestFaces)
        m_Used[f] = 1;
    const uint32_t faceTotal = bestLength - 2;
    if (bestForward & 1)
    {
        if (bestLength == 3 || bestLength == 4)
            std::swap(bestStrip[1], bestStrip[2]);
        else
        {
            std::reverse(bestStrip.begin(), bestStrip.end());
            if ((bestLength - bestForward) & 1)
                bestStrip.insert(bestStrip.begin(), bestStrip.front());
        }
    }
    m_Strips.insert(m_Strips.end(), bestStrip.begin(), bestStrip.end());
    m_Lengths.push_back(uint32_t(bestStrip.size()));
    return faceTotal;
}

bool TriangleStripBuilder::Compute(Result& result)
{
    if (!m_HasAdjacency)
        return false;
    const uint32_t faceCount = uint32_t(m_Adjacency.faces.size());
    std::vector<uint32_t> linkCounts(faceCount);
    for (uint32_t f = 0; f < faceCount; ++f)
        for (int k = 0; k < 3; ++k)
            linkCounts[f] += m_Adjacency.faces[f].link[k] != -1 ? 1 : 0;
    RadixSorter sorter;
    const uint32_t* order = sorter.Sort(linkCounts.data(), faceCount, false);
    std::vector<uint32_t> orderCopy(order, order + faceCount);
    m_Used.assign(faceCount, 0);
    m_StripCount = 0;
    m_Lengths.clear();
    m_Strips.clear();
    uint32_t done = 0, next = 0;
    while (done < faceCount)
    {
        while (next < faceCount && m_Used[orderCopy[next]])
            ++next;
        if (next == faceCount)
            break;
        done += BestStrip(orderCopy[next]);
        ++m_StripCount;
    }

    m_Joined.clear();
    size_t position = 0;
    for (uint32_t s = 0; s < m_StripCount; ++s)
    {
        const uint32_t* current = m_Strips.data() + position;
        uint32_t length = m_Lengths[s];
        position += length;
        if (s > 0)
        {
            const bool odd = (m_Joined.size() & 1) != 0;
            const uint32_t last = m_Joined.back();
            m_Joined.push_back(last);
            m_Joined.push_back(current[0]);
            if (odd)
            {
                if (length > 1 && current[0] == current[1])
                {
                    ++current;
                    --length;
                }
                else
                    m_Joined.push_back(current[0]);
            }
        }
        m_Joined.insert(m_Joined.end(), current, current + length);
    }
    m_JoinedLength = uint32_t(m_Joined.size());
    result.stripCount = 1;
    result.lengths = &m_JoinedLength;
    result.indices = m_Joined.data();
    return true;
}

// ---- conversions ----

namespace
{
template<class In, class Out> int StripTriangles(const In* strip, int count, Out* out)
{
    int taken = 0;
    for (int i = 0; i + 2 < count; ++i)
    {
        In a = strip[i], b = strip[i + 1], c = strip[i + 2];
        if (a == b || b == c || a == c)
            continue;
        if (i & 1)
            std::swap(a, b);
        if (out)
        {
            out[taken * 3] = Out(a);
            out[taken * 3 + 1] = Out(b);
            out[taken * 3 + 2] = Out(c);
        }
        ++taken;
    }
    return taken;
}

template<class In> void AppendStripTriangles(const In* strip, int count, std::vector<uint32_t>& out)
{
    const int triangles = StripTriangles<In, uint32_t>(strip, count, nullptr);
    const size_t start = out.size();
    out.resize(start + size_t(triangles) * 3);
    StripTriangles<In, uint32_t>(strip, count, out.data() + start);
}
} // namespace

bool StripifyTriangles(const uint32_t* triangles, uint32_t count, std::vector<uint32_t>& out)
{
    out.clear();
    if (count == 0)
        return false;
    TriangleStripBuilder builder;
    TriangleStripBuilder::Result result;
    if (!builder.Init(count / 3, nullptr, triangles) || !builder.Compute(result) || result.stripCount != 1)
        return false;
    out.reserve(result.lengths[0]);
    out.assign(result.indices, result.indices + result.lengths[0]);
    return true;
}

int CountStripTriangles16(const uint16_t* strip, int count)
{
    return StripTriangles<uint16_t, uint16_t>(strip, count, nullptr);
}
int CountStripTriangles32(const uint32_t* strip, int count)
{
    return StripTriangles<uint32_t, uint32_t>(strip, count, nullptr);
}
void StripToTriangles16(const uint16_t* strip, int count, uint16_t* out)
{
    StripTriangles<uint16_t, uint16_t>(strip, count, out);
}
void StripToTriangles16To32(const uint16_t* strip, int count, uint32_t* out)
{
    StripTriangles<uint16_t, uint32_t>(strip, count, out);
}
void StripToTriangles32(const uint32_t* strip, int count, uint32_t* out)
{
    StripTriangles<uint32_t, uint32_t>(strip, count, out);
}
void AppendStripTriangles16(const uint16_t* strip, int count, std::vector<uint32_t>& out)
{
    AppendStripTriangles(strip, count, out);
}
void AppendStripTriangles32(const uint32_t* strip, int count, std::vector<uint32_t>& out)
{
    AppendStripTriangles(strip, count, out);
}
