#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Meshes/VertexData.h"

struct Vector3f;

// Unit normals for vertexCount vertices: each triangle's unnormalised cross product (larger triangles weigh more)
// is added to its three vertices, then every normal is scaled by 1 / sqrt((x^2 + y^2) + z^2); a zero sum gives
// (0, 0, 0). Every index is below vertexCount (the mesh holds only checked triangles).
void CalculateVertexNormals(StrideIterator<Vector3f> positions, StrideIterator<Vector3f> normals,
                            const uint32_t* indices, size_t vertexCount, size_t triangleCount);

class Matrix4x4f;

// The transform kernels of dynamic batching: (inBegin, inEnd, copySource, matrix, out, stride, tangentSource).
// Positions are read at the start of each input vertex and, in modes 1 and 2, normals right after them; the copied
// words (colour, uv0, uv1 of the vertices that have them, adjacent in the input) come from copySource, tangents from
// tangentSource; everything steps by stride. Output vertices are packed: position, normal, copied words, tangent.
typedef void (*TransformVerticesKernel)(const uint8_t* inBegin, const uint8_t* inEnd, const uint8_t* copySource,
                                        const float* matrix, uint8_t* out, int stride, const uint8_t* tangentSource);
// Indexed by mode * 6 + copied bytes / 4 (modes: 0 positions, 1 + normals, 2 + normals and tangents).
extern const TransformVerticesKernel kTransformVerticesKernels[18];

// Writes count interleaved, transformed vertices of the present channels (each a strided pointer, null when absent)
// to out: position (m x (x, y, z, 1), no divide), normal, colour, uv0, uv1, tangent (xyz transformed, w copied).
// The generic loop scales normals by 1 / the length of the matrix's first column; the table's kernels use the
// matrix's upper 3x3 as it is. Returns the output vertex size.
int TransformVertices(StrideIterator<Vector3f> positions, StrideIterator<Vector3f> normals,
                      StrideIterator<uint32_t> colors, StrideIterator<float> uv0, StrideIterator<float> uv1,
                      StrideIterator<float> tangents, uint8_t* out, const Matrix4x4f& matrix, size_t count,
                      bool multiStream);
