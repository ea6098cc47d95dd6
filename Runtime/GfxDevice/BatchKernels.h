#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Meshes/VertexData.h"

class Matrix4x4f;

// The triangles that n indices of a topology draw (for statistics): triangles n / 3, strip n - 2, quads
// (n / 4) * 2, lines n / 2, line strip n - 1, points n; 0 for other codes and for no indices.
int TrianglesOfIndexCount(int topology, int indexCount);

// Appends source indices to a static batch's index list. With the triangle strip and a non-empty list the strips are
// joined by repeating the last index and the first new one, and an odd source count is padded with its last index
// so the next strip keeps its winding. indexCount is advanced by everything written.
void AppendStripIndices(uint16_t* destination, int& indexCount, const uint16_t* source, int count, int topology);

// Appends count indices (starting firstIndexByte bytes into source) to a dynamic batch, each moved by
// (verticesInBatch - firstVertex). With the strip flag and a non-empty batch the previous last index and the first
// new one join the strips, and an odd count is padded. destination points at the next free index; its previous
// element is the batch's last index. Returns the number of indices written.
int AppendRebasedIndices(uint16_t* destination, const uint16_t* source, size_t firstIndexByte, int count,
                         int firstVertex, int verticesInBatch, bool strip);

// Writes vertexCount interleaved vertices of the channels in channelMask (position, normal, colour, uv0, uv1,
// tangent; positions, normals and tangents through the matrix) from the vertex data starting at firstVertex.
// Channels of the mask that the data lacks are skipped. Returns vertexCount.
int AppendTransformedVertices(uint8_t* destination, const VertexBufferData& vertices, const Matrix4x4f& matrix,
                              int firstVertex, int vertexCount, uint32_t channelMask);

// A sprite's geometry: vertices of 20 bytes (x, y, z, u, v) and 16-bit indices.
struct SpriteGeometry
{
    const uint8_t* vertices = nullptr;
    int vertexCount = 0;
    const uint16_t* indices = nullptr;
    int indexCount = 0;
};

// Each sprite vertex becomes a 24-byte batch vertex: position through the matrix (identity when null), the packed
// colour, u and v; indices are copied with indexOffset added.
void AppendSpriteGeometry(uint8_t* destinationVertices, uint16_t* destinationIndices, const Matrix4x4f* matrix,
                          const SpriteGeometry& sprite, uint32_t packedColor, int indexOffset);
