#include "Runtime/Meshes/Kernels/VertexKernels.h"

#include <cmath>

#include "Runtime/Math/Vector3.h"

void CalculateVertexNormals(StrideIterator<Vector3f> positions, StrideIterator<Vector3f> normals,
                            const uint32_t* indices, size_t vertexCount, size_t triangleCount)
{
    for (size_t v = 0; v < vertexCount; ++v)
        normals[v] = Vector3f(0, 0, 0);
    for (size_t t = 0; t < triangleCount; ++t)
    {
        const uint32_t i0 = indices[3 * t], i1 = indices[3 * t + 1], i2 = indices[3 * t + 2];
        const Vector3f p0 = positions[i0];
        const Vector3f a = positions[i1] - p0, b = positions[i2] - p0;
        const Vector3f n(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
        normals[i0] = normals[i0] + n;
        normals[i1] = normals[i1] + n;
        normals[i2] = normals[i2] + n;
    }
    for (size_t v = 0; v < vertexCount; ++v)
    {
        Vector3f n = normals[v];
        const float s = (n.x * n.x + n.y * n.y) + n.z * n.z;
        if (s == 0.0f)
            normals[v] = Vector3f(0, 0, 0);
        else
        {
            const float inverse = 1.0f / std::sqrt(s);
            normals[v] = Vector3f(n.x * inverse, n.y * inverse, n.z * inverse);
        }
    }
}
