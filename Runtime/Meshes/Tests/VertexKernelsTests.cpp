#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Meshes/Kernels/VertexKernels.h"

namespace
{
// A float-layout vertex: position, normal, colour, uv0, uv1, tangent (60 bytes).
struct FullVertex
{
    float p[3], n[3];
    uint32_t color;
    float uv0[2], uv1[2], t[4];
};
static_assert(sizeof(FullVertex) == 60, "packed");

std::vector<FullVertex> Vertices(int count)
{
    std::vector<FullVertex> v(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        FullVertex& x = v[size_t(i)];
        const float f = float(i) + 0.25f;
        x = {{f, -f, 2 * f}, {0.0f, 0.6f, 0.8f}, 0xA1B2C3D4u + uint32_t(i), {f, 0.5f}, {0.125f, f}, {1, 0, 0, -1}};
    }
    return v;
}

template<class T> StrideIterator<T> At(std::vector<FullVertex>& v, size_t offset)
{
    return StrideIterator<T>(reinterpret_cast<uint8_t*>(v.data()) + offset, int(sizeof(FullVertex)));
}
} // namespace

TEST(VertexKernels, TransformTableAndGenericLoop)
{
    std::vector<FullVertex> v = Vertices(5);
    // Mode 0 with 20 copied bytes: 32-byte vertices whose last 20 bytes are the colour and both uvs, bit for bit.
    Matrix4x4f m = Matrix4x4f::Identity();
    m.Get(0, 3) = 3.0f;
    m.Get(3, 0) = 0.5f; // a projective fourth row plays no part
    std::vector<uint8_t> out(5 * 32);
    int size = TransformVertices(At<Vector3f>(v, 0), StrideIterator<Vector3f>(), At<uint32_t>(v, 24),
                                 At<float>(v, 28), At<float>(v, 36), StrideIterator<float>(), out.data(), m, 5, false);
    EXPECT_EQ(size, 32);
    for (int i = 0; i < 5; ++i)
    {
        float p[3];
        std::memcpy(p, &out[size_t(i) * 32], 12);
        EXPECT_EQ(p[0], v[size_t(i)].p[0] + 3.0f);
        EXPECT_EQ(0, std::memcmp(&out[size_t(i) * 32 + 12], &v[size_t(i)].color, 20)) << i;
    }

    // Kernel and generic loop agree bit for bit for a matrix whose first column has unit length; a scaling matrix
    // leaves normals unnormalised and the tangent's w as it was.
    Matrix4x4f rotation = Matrix4x4f::Identity();
    rotation.Get(0, 0) = 0;
    rotation.Get(1, 0) = 1;
    rotation.Get(0, 1) = -1;
    rotation.Get(1, 1) = 0;
    rotation.Get(2, 3) = 7;
    std::vector<uint8_t> kernel(5 * 60), generic(5 * 60);
    size = TransformVertices(At<Vector3f>(v, 0), At<Vector3f>(v, 12), At<uint32_t>(v, 24), At<float>(v, 28),
                             At<float>(v, 36), At<float>(v, 44), kernel.data(), rotation, 5, false);
    EXPECT_EQ(size, 60);
    TransformVertices(At<Vector3f>(v, 0), At<Vector3f>(v, 12), At<uint32_t>(v, 24), At<float>(v, 28),
                      At<float>(v, 36), At<float>(v, 44), generic.data(), rotation, 5, true);
    EXPECT_EQ(kernel, generic);

    // Positions and normals only: 24-byte vertices written into a buffer of exactly that size, as the generic loop
    // writes them.
    std::vector<uint8_t> tight(5 * 24), tightGeneric(5 * 24);
    size = TransformVertices(At<Vector3f>(v, 0), At<Vector3f>(v, 12), StrideIterator<uint32_t>(),
                             StrideIterator<float>(), StrideIterator<float>(), StrideIterator<float>(), tight.data(),
                             rotation, 5, false);
    EXPECT_EQ(size, 24);
    TransformVertices(At<Vector3f>(v, 0), At<Vector3f>(v, 12), StrideIterator<uint32_t>(), StrideIterator<float>(),
                      StrideIterator<float>(), StrideIterator<float>(), tightGeneric.data(), rotation, 5, true);
    EXPECT_EQ(tight, tightGeneric);

    Matrix4x4f scale = Matrix4x4f::Identity();
    scale.Get(0, 0) = scale.Get(1, 1) = scale.Get(2, 2) = 2.0f;
    std::vector<uint8_t> scaled(5 * 40);
    size = TransformVertices(At<Vector3f>(v, 0), At<Vector3f>(v, 12), StrideIterator<uint32_t>(),
                             StrideIterator<float>(), StrideIterator<float>(), At<float>(v, 44), scaled.data(), scale,
                             5, false);
    EXPECT_EQ(size, 40);
    float n[3], t[4];
    std::memcpy(n, &scaled[12], 12);
    std::memcpy(t, &scaled[24], 16);
    EXPECT_EQ(n[2], 1.6f);
    EXPECT_EQ(t[0], 2.0f);
    EXPECT_EQ(t[3], -1.0f);
}

TEST(VertexKernels, NormalsWeighTrianglesByArea)
{
    // Vertex 0 shares a unit triangle in the xy plane and a triangle of twice the area in the xz plane.
    const Vector3f p[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 2),
                          Vector3f(9, 9, 9)};
    Vector3f n[5];
    const uint32_t triangles[] = {0, 1, 2, 0, 3, 1};
    CalculateVertexNormals(StrideIterator<Vector3f>(const_cast<Vector3f*>(p), 12), StrideIterator<Vector3f>(n, 12),
                           triangles, 5, 2);
    // (0, 0, 1) from the first, (0, 2, 0) from the second: 1 : 2 before normalising.
    EXPECT_FLOAT_EQ(n[0].y, 2.0f / std::sqrt(5.0f));
    EXPECT_FLOAT_EQ(n[0].z, 1.0f / std::sqrt(5.0f));
    EXPECT_EQ(n[4], Vector3f(0, 0, 0));
}

TEST(VertexKernels, ProcessorKernelsMatchTheBaseTableForEveryLayoutAndCount)
{
    // TransformVertices takes this processor's kernels (two vertices at a time where it can); the base table's
    // kernels give the bits to match, into buffers of exactly the packed size.
    Matrix4x4f m = Matrix4x4f::Identity();
    const float values[16] = {0.8f, 0.6f, 0.1f, 0, -0.6f, 0.8f, 0.3f, 0, 0.2f, -0.1f, 0.9f, 0, 5, -3, 7.5f, 1};
    std::memcpy(m.GetPtr(), values, sizeof(values));
    for (int mode = 0; mode < 3; ++mode)
        for (int words : {0, 1, 2, 3, 4, 5})
            for (int count = 1; count <= 7; ++count)
            {
                std::vector<FullVertex> v = Vertices(count);
                const bool color = words == 1 || words == 3 || words == 5;
                const bool uv0 = words >= 2;
                const bool uv1 = words >= 4;
                const int size = 12 + (mode >= 1 ? 12 : 0) + words * 4 + (mode == 2 ? 16 : 0);
                std::vector<uint8_t> expected(size_t(size * count)), got(size_t(size * count));
                const uint8_t* in = reinterpret_cast<const uint8_t*>(v.data());
                const size_t copyOffset = color ? 24 : (uv0 ? 28 : 0);
                kTransformVerticesKernels[mode * 6 + words](in, in + sizeof(FullVertex) * size_t(count),
                                                            in + copyOffset, m.GetPtr(), expected.data(),
                                                            int(sizeof(FullVertex)), in + 44);
                const int written = TransformVertices(
                    At<Vector3f>(v, 0), mode >= 1 ? At<Vector3f>(v, 12) : StrideIterator<Vector3f>(),
                    color ? At<uint32_t>(v, 24) : StrideIterator<uint32_t>(),
                    uv0 ? At<float>(v, 28) : StrideIterator<float>(), uv1 ? At<float>(v, 36) : StrideIterator<float>(),
                    mode == 2 ? At<float>(v, 44) : StrideIterator<float>(), got.data(), m, size_t(count), false);
                EXPECT_EQ(size, written);
                EXPECT_EQ(expected, got) << "mode " << mode << ", " << words << " words, " << count << " vertices";
            }
}
