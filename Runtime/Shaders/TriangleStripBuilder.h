#pragma once

#include <cstdint>
#include <vector>

// A stable least-significant-byte radix sort of 32-bit keys giving ranks (indices of the keys in sorted order).
// The ranks of one call are the starting order of the next, so sorting by K1, then K2 orders by K2, then K1.
class RadixSorter
{
public:
    const uint32_t* Sort(const uint32_t* keys, uint32_t count, bool signedKeys);
    const uint32_t* GetRanks() const { return m_Ranks.data(); }

private:
    std::vector<uint32_t> m_Ranks;
    std::vector<uint32_t> m_Ranks2;
};

// Neighbours of indexed triangles: per face its three indices and one link per edge (edge 0 i0-i1, 1 i0-i2,
// 2 i1-i2). A link is -1, or the neighbour's face in bits 0-29 with the neighbour's edge number in bits 30-31.
struct TriangleAdjacency
{
    struct Face
    {
        uint32_t v[3];
        int32_t link[3];
    };
    std::vector<Face> faces;

    // False when an edge is shared by more than two triangles.
    bool Build(uint32_t triangleCount, const uint16_t* indices16, const uint32_t* indices32);
};

// Turns a triangle list into one strip that keeps every triangle's winding: greedy strips grown from the least
// connected triangles, joined with repeated indices.
class TriangleStripBuilder
{
public:
    struct Result
    {
        uint32_t stripCount = 0;
        const uint32_t* lengths = nullptr;
        const uint32_t* indices = nullptr;
    };

    // Builds the neighbours from the 16-bit list when given, else the 32-bit one. False when they cannot be built.
    bool Init(uint32_t triangleCount, const uint16_t* indices16, const uint32_t* indices32);
    // Computes and joins the strips; the result describes one strip owned by the builder. False without
    // neighbours.
    bool Compute(Result& result);

private:
    uint32_t BestStrip(uint32_t face);
    uint32_t TrackStrip(uint32_t face, uint32_t oldest, uint32_t middle, int parity, uint32_t* strip, uint32_t* faces,
                        std::vector<uint8_t>& flags) const;

    bool m_HasAdjacency = false;
    TriangleAdjacency m_Adjacency;
    std::vector<uint8_t> m_Used;
    uint32_t m_StripCount = 0;
    std::vector<uint32_t> m_Lengths;
    std::vector<uint32_t> m_Strips;
    std::vector<uint32_t> m_Joined;
    uint32_t m_JoinedLength = 0;
};

// Conversions between triangle lists and strips. A strip's triangle i (s[i], s[i+1], s[i+2]) is taken when its
// indices differ, as (a, b, c) at even i and (b, a, c) at odd i.
// One strip for the list (count / 3 triangles); false and out empty when the builder fails or finds no single strip.
bool StripifyTriangles(const uint32_t* triangles, uint32_t count, std::vector<uint32_t>& out);
int CountStripTriangles16(const uint16_t* strip, int count);
int CountStripTriangles32(const uint32_t* strip, int count);
// The output holds three indices per taken triangle.
void StripToTriangles16(const uint16_t* strip, int count, uint16_t* out);
void StripToTriangles16To32(const uint16_t* strip, int count, uint32_t* out);
void StripToTriangles32(const uint32_t* strip, int count, uint32_t* out);
void AppendStripTriangles16(const uint16_t* strip, int count, std::vector<uint32_t>& out);
void AppendStripTriangles32(const uint32_t* strip, int count, std::vector<uint32_t>& out);
