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
