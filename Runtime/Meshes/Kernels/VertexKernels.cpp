#include "Runtime/Meshes/Kernels/VertexKernels.h"

#include <cmath>
#include <cstddef>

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

#include <cstring>
#include <immintrin.h>

#include "Runtime/Math/Matrix4x4.h"

namespace
{
// One vertex with exact stores: nothing is written past its packed size.
template<int Mode, int CopyWords>
inline void TransformOneVertex(const uint8_t* in, const uint8_t* copy, const __m128 c[4], uint8_t* out,
                               const uint8_t* tangent)
{
    float v[6];
    std::memcpy(v, in, Mode >= 1 ? 24 : 12);
    float r[4];
    // ((c3 + c0 x) + c1 y) + c2 z
    __m128 p = _mm_add_ps(_mm_add_ps(_mm_add_ps(c[3], _mm_mul_ps(c[0], _mm_set1_ps(v[0]))),
                                     _mm_mul_ps(c[1], _mm_set1_ps(v[1]))),
                          _mm_mul_ps(c[2], _mm_set1_ps(v[2])));
    _mm_storeu_ps(r, p);
    std::memcpy(out, r, 12);
    out += 12;
    if (Mode >= 1)
    {
        __m128 n = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c[0], _mm_set1_ps(v[3])), _mm_mul_ps(c[1], _mm_set1_ps(v[4]))),
                              _mm_mul_ps(c[2], _mm_set1_ps(v[5])));
        _mm_storeu_ps(r, n);
        std::memcpy(out, r, 12);
        out += 12;
    }
    if (CopyWords)
    {
        std::memcpy(out, copy, size_t(CopyWords) * 4);
        out += CopyWords * 4;
    }
    if (Mode == 2)
    {
        float t[4];
        std::memcpy(t, tangent, 16);
        __m128 d = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c[0], _mm_set1_ps(t[0])), _mm_mul_ps(c[1], _mm_set1_ps(t[1]))),
                              _mm_mul_ps(c[2], _mm_set1_ps(t[2])));
        _mm_storeu_ps(r, d);
        r[3] = t[3];
        std::memcpy(out, r, 16);
    }
}

template<int Mode, int CopyWords>
void TransformKernel(const uint8_t* in, const uint8_t* end, const uint8_t* copy, const float* m, uint8_t* out,
                     int stride, const uint8_t* tangent)
{
    const __m128 c[4] = {_mm_loadu_ps(m), _mm_loadu_ps(m + 4), _mm_loadu_ps(m + 8), _mm_loadu_ps(m + 12)};
    constexpr size_t kOutSize = 12 + (Mode >= 1 ? 12 : 0) + size_t(CopyWords) * 4 + (Mode == 2 ? 16 : 0);
    if (in >= end)
        return;
    // Every vertex but the last is written with whole 16-byte stores: the 4 bytes each one writes past its field
    // are overwritten by the next field, or by the next vertex. The same arithmetic in the same order as the exact
    // path, so both give the same bits.
    const uint8_t* last = end - stride;
    const __m128 keepW = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    for (; in < last; in += stride, copy += stride, tangent += stride)
    {
        _mm_prefetch(reinterpret_cast<const char*>(in + 512), _MM_HINT_T0);
        float v[6];
        std::memcpy(v, in, Mode >= 1 ? 24 : 12);
        const __m128 p = _mm_add_ps(_mm_add_ps(_mm_add_ps(c[3], _mm_mul_ps(c[0], _mm_set1_ps(v[0]))),
                                               _mm_mul_ps(c[1], _mm_set1_ps(v[1]))),
                                    _mm_mul_ps(c[2], _mm_set1_ps(v[2])));
        _mm_storeu_ps(reinterpret_cast<float*>(out), p);
        uint8_t* o = out + 12;
        if (Mode >= 1)
        {
            const __m128 n = _mm_add_ps(
                _mm_add_ps(_mm_mul_ps(c[0], _mm_set1_ps(v[3])), _mm_mul_ps(c[1], _mm_set1_ps(v[4]))),
                _mm_mul_ps(c[2], _mm_set1_ps(v[5])));
            _mm_storeu_ps(reinterpret_cast<float*>(o), n);
            o += 12;
        }
        if (CopyWords)
        {
            std::memcpy(o, copy, size_t(CopyWords) * 4);
            o += CopyWords * 4;
        }
        if (Mode == 2)
        {
            const __m128 t = _mm_loadu_ps(reinterpret_cast<const float*>(tangent));
            const __m128 d = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c[0], _mm_shuffle_ps(t, t, 0x00)),
                                                   _mm_mul_ps(c[1], _mm_shuffle_ps(t, t, 0x55))),
                                        _mm_mul_ps(c[2], _mm_shuffle_ps(t, t, 0xAA)));
            _mm_storeu_ps(reinterpret_cast<float*>(o), _mm_or_ps(_mm_andnot_ps(keepW, d), _mm_and_ps(keepW, t)));
        }
        out += kOutSize;
    }
    TransformOneVertex<Mode, CopyWords>(in, copy, c, out, tangent);
}

// The same kernel for processors with AVX: the input components are broadcast straight from memory instead of
// through the shuffle unit (no fused multiply-add: the results stay those of the other kernels, bit for bit).
template<int Mode, int CopyWords>
__attribute__((target("avx"))) void TransformKernelAvx(const uint8_t* in, const uint8_t* end, const uint8_t* copy,
                                                       const float* m, uint8_t* out, int stride,
                                                       const uint8_t* tangent)
{
    const __m128 c[4] = {_mm_loadu_ps(m), _mm_loadu_ps(m + 4), _mm_loadu_ps(m + 8), _mm_loadu_ps(m + 12)};
    constexpr size_t kOutSize = 12 + (Mode >= 1 ? 12 : 0) + size_t(CopyWords) * 4 + (Mode == 2 ? 16 : 0);
    if (in >= end)
        return;
    const uint8_t* last = end - stride;
    const __m128 keepW = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    // Two vertices at a time in the two halves of 256-bit registers, while a third follows them: each half does the
    // arithmetic of one vertex in the same order as below. Each vertex's first 16 bytes (and, with normals, the next
    // 16) are read whole, which stays inside the vertices in use when the stride is at least 16 bytes.
    if (stride >= 16)
    {
        const __m256 c0 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(m));
        const __m256 c1 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(m + 4));
        const __m256 c2 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(m + 8));
        const __m256 c3 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(m + 12));
        const __m256 keepW2 = _mm256_castsi256_ps(_mm256_set_epi32(-1, 0, 0, 0, -1, 0, 0, 0));
        for (; in + stride < last; in += 2 * stride, copy += 2 * stride, tangent += 2 * stride)
        {
            const float* v0 = reinterpret_cast<const float*>(in);
            const float* v1 = reinterpret_cast<const float*>(in + stride);
            const __m256 a = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(v0)), _mm_loadu_ps(v1), 1);
            const __m256 p = _mm256_add_ps(
                _mm256_add_ps(_mm256_add_ps(c3, _mm256_mul_ps(c0, _mm256_permute_ps(a, 0x00))),
                              _mm256_mul_ps(c1, _mm256_permute_ps(a, 0x55))),
                _mm256_mul_ps(c2, _mm256_permute_ps(a, 0xAA)));
            __m256 n = p;
            if (Mode >= 1)
            {
                const __m256 b =
                    _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(v0 + 4)), _mm_loadu_ps(v1 + 4), 1);
                n = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(c0, _mm256_permute_ps(a, 0xFF)),
                                                _mm256_mul_ps(c1, _mm256_permute_ps(b, 0x00))),
                                  _mm256_mul_ps(c2, _mm256_permute_ps(b, 0x55)));
            }
            __m256 r = p;
            if (Mode == 2)
            {
                const __m256 t = _mm256_insertf128_ps(
                    _mm256_castps128_ps256(_mm_loadu_ps(reinterpret_cast<const float*>(tangent))),
                    _mm_loadu_ps(reinterpret_cast<const float*>(tangent + stride)), 1);
                const __m256 d = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(c0, _mm256_permute_ps(t, 0x00)),
                                                             _mm256_mul_ps(c1, _mm256_permute_ps(t, 0x55))),
                                               _mm256_mul_ps(c2, _mm256_permute_ps(t, 0xAA)));
                r = _mm256_or_ps(_mm256_andnot_ps(keepW2, d), _mm256_and_ps(keepW2, t));
            }
            // Field by field, the first vertex before the second: each store's spill lands on a later field.
            const __m128 ps[2] = {_mm256_castps256_ps128(p), _mm256_extractf128_ps(p, 1)};
            const __m128 ns[2] = {_mm256_castps256_ps128(n), _mm256_extractf128_ps(n, 1)};
            const __m128 rs[2] = {_mm256_castps256_ps128(r), _mm256_extractf128_ps(r, 1)};
            for (int k = 0; k < 2; ++k)
            {
                uint8_t* o = out + k * kOutSize;
                _mm_storeu_ps(reinterpret_cast<float*>(o), ps[k]);
                o += 12;
                if (Mode >= 1)
                {
                    _mm_storeu_ps(reinterpret_cast<float*>(o), ns[k]);
                    o += 12;
                }
                if (CopyWords)
                {
                    std::memcpy(o, copy + k * stride, size_t(CopyWords) * 4);
                    o += CopyWords * 4;
                }
                if (Mode == 2)
                    _mm_storeu_ps(reinterpret_cast<float*>(o), rs[k]);
            }
            out += 2 * kOutSize;
        }
    }
    for (; in < last; in += stride, copy += stride, tangent += stride)
    {
        const float* v = reinterpret_cast<const float*>(in);
        const __m128 p = _mm_add_ps(_mm_add_ps(_mm_add_ps(c[3], _mm_mul_ps(c[0], _mm_broadcast_ss(v))),
                                               _mm_mul_ps(c[1], _mm_broadcast_ss(v + 1))),
                                    _mm_mul_ps(c[2], _mm_broadcast_ss(v + 2)));
        _mm_storeu_ps(reinterpret_cast<float*>(out), p);
        uint8_t* o = out + 12;
        if (Mode >= 1)
        {
            const __m128 n = _mm_add_ps(
                _mm_add_ps(_mm_mul_ps(c[0], _mm_broadcast_ss(v + 3)), _mm_mul_ps(c[1], _mm_broadcast_ss(v + 4))),
                _mm_mul_ps(c[2], _mm_broadcast_ss(v + 5)));
            _mm_storeu_ps(reinterpret_cast<float*>(o), n);
            o += 12;
        }
        if (CopyWords)
        {
            std::memcpy(o, copy, size_t(CopyWords) * 4);
            o += CopyWords * 4;
        }
        if (Mode == 2)
        {
            const float* t = reinterpret_cast<const float*>(tangent);
            const __m128 d = _mm_add_ps(
                _mm_add_ps(_mm_mul_ps(c[0], _mm_broadcast_ss(t)), _mm_mul_ps(c[1], _mm_broadcast_ss(t + 1))),
                _mm_mul_ps(c[2], _mm_broadcast_ss(t + 2)));
            _mm_storeu_ps(reinterpret_cast<float*>(o),
                          _mm_or_ps(_mm_andnot_ps(keepW, d), _mm_and_ps(keepW, _mm_loadu_ps(t))));
        }
        out += kOutSize;
    }
    TransformOneVertex<Mode, CopyWords>(in, copy, c, out, tangent);
}
} // namespace

const TransformVerticesKernel kTransformVerticesKernels[18] = {
    TransformKernel<0, 0>, TransformKernel<0, 1>, TransformKernel<0, 2>, TransformKernel<0, 3>, TransformKernel<0, 4>,
    TransformKernel<0, 5>, TransformKernel<1, 0>, TransformKernel<1, 1>, TransformKernel<1, 2>, TransformKernel<1, 3>,
    TransformKernel<1, 4>, TransformKernel<1, 5>, TransformKernel<2, 0>, TransformKernel<2, 1>, TransformKernel<2, 2>,
    TransformKernel<2, 3>, TransformKernel<2, 4>, TransformKernel<2, 5>,
};

namespace
{
const TransformVerticesKernel kTransformVerticesKernelsAvx[18] = {
    TransformKernelAvx<0, 0>, TransformKernelAvx<0, 1>, TransformKernelAvx<0, 2>, TransformKernelAvx<0, 3>,
    TransformKernelAvx<0, 4>, TransformKernelAvx<0, 5>, TransformKernelAvx<1, 0>, TransformKernelAvx<1, 1>,
    TransformKernelAvx<1, 2>, TransformKernelAvx<1, 3>, TransformKernelAvx<1, 4>, TransformKernelAvx<1, 5>,
    TransformKernelAvx<2, 0>, TransformKernelAvx<2, 1>, TransformKernelAvx<2, 2>, TransformKernelAvx<2, 3>,
    TransformKernelAvx<2, 4>, TransformKernelAvx<2, 5>,
};

// The kernel table of this processor.
const TransformVerticesKernel* BatchTransformKernels()
{
    static const TransformVerticesKernel* table =
        __builtin_cpu_supports("avx") ? kTransformVerticesKernelsAvx : kTransformVerticesKernels;
    return table;
}
} // namespace

namespace
{
int TransformVerticesGeneric(StrideIterator<Vector3f> positions, StrideIterator<Vector3f> normals,
                             StrideIterator<uint32_t> colors, StrideIterator<float> uv0, StrideIterator<float> uv1,
                             StrideIterator<float> tangents, uint8_t* out, const Matrix4x4f& matrix, size_t count)
{
    const float* m = matrix.m_Data;
    const float length = std::sqrt((m[0] * m[0] + m[1] * m[1]) + m[2] * m[2]);
    const float scale = length > 1e-6f ? 1.0f / length : 1.0f;
    float n[9];
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            n[c * 3 + r] = m[c * 4 + r] * scale;
    const uint8_t* start = out;
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f p = positions[i];
        const float pr[3] = {((m[12] + m[0] * p.x) + m[4] * p.y) + m[8] * p.z,
                             ((m[13] + m[1] * p.x) + m[5] * p.y) + m[9] * p.z,
                             ((m[14] + m[2] * p.x) + m[6] * p.y) + m[10] * p.z};
        std::memcpy(out, pr, 12);
        out += 12;
        if (!normals.IsNull())
        {
            const Vector3f v = normals[i];
            const float nr[3] = {(n[0] * v.x + n[3] * v.y) + n[6] * v.z, (n[1] * v.x + n[4] * v.y) + n[7] * v.z,
                                 (n[2] * v.x + n[5] * v.y) + n[8] * v.z};
            std::memcpy(out, nr, 12);
            out += 12;
        }
        if (!colors.IsNull())
        {
            std::memcpy(out, &colors[i], 4);
            out += 4;
        }
        if (!uv0.IsNull())
        {
            std::memcpy(out, &uv0[i], 8);
            out += 8;
        }
        if (!uv1.IsNull())
        {
            std::memcpy(out, &uv1[i], 8);
            out += 8;
        }
        if (!tangents.IsNull())
        {
            float t[4];
            std::memcpy(t, &tangents[i], 16);
            const float tr[4] = {(n[0] * t[0] + n[3] * t[1]) + n[6] * t[2], (n[1] * t[0] + n[4] * t[1]) + n[7] * t[2],
                                 (n[2] * t[0] + n[5] * t[1]) + n[8] * t[2], t[3]};
            std::memcpy(out, tr, 16);
            out += 16;
        }
    }
    return count ? int((out - start) / ptrdiff_t(count)) : 0;
}
} // namespace

int TransformVertices(StrideIterator<Vector3f> positions, StrideIterator<Vector3f> normals,
                      StrideIterator<uint32_t> colors, StrideIterator<float> uv0, StrideIterator<float> uv1,
                      StrideIterator<float> tangents, uint8_t* out, const Matrix4x4f& matrix, size_t count,
                      bool multiStream)
{
    const bool tangentsWithoutNormals = !tangents.IsNull() && normals.IsNull();
    const bool gapInCopied = !colors.IsNull() && !uv1.IsNull() && uv0.IsNull();
    if (multiStream || tangentsWithoutNormals || gapInCopied || positions.IsNull())
    {
        if (positions.IsNull())
            return 0;
        return TransformVerticesGeneric(positions, normals, colors, uv0, uv1, tangents, out, matrix, count);
    }
    const int mode = !tangents.IsNull() ? 2 : (!normals.IsNull() ? 1 : 0);
    const int words = (colors.IsNull() ? 0 : 1) + (uv0.IsNull() ? 0 : 2) + (uv1.IsNull() ? 0 : 2);
    const uint8_t* copy = !colors.IsNull() ? reinterpret_cast<const uint8_t*>(&colors[0])
                          : !uv0.IsNull()  ? reinterpret_cast<const uint8_t*>(&uv0[0])
                          : !uv1.IsNull()  ? reinterpret_cast<const uint8_t*>(&uv1[0])
                                           : positions.GetPointer();
    const uint8_t* in = positions.GetPointer();
    const int stride = positions.GetStride();
    BatchTransformKernels()[mode * 6 + words](in, in + size_t(stride) * count, copy, matrix.m_Data, out, stride,
                                                tangents.IsNull() ? in : tangents.GetPointer());
    return 12 + (mode >= 1 ? 12 : 0) + words * 4 + (mode == 2 ? 16 : 0);
}
