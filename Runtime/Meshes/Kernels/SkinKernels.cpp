#include "Runtime/Meshes/Kernels/SkinKernels.h"

#include <cstring>
#include <emmintrin.h>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Meshes/BoneInfluence.h"

namespace
{
// ---- portable form ----

struct Blended
{
    float m[16];
};

inline void LoadOne(const Matrix4x4f* bones, int b0, Blended& out)
{
    std::memcpy(out.m, bones[b0].m_Data, sizeof(out.m));
}

inline void BlendTwo(const Matrix4x4f* bones, const BoneInfluence2& in, Blended& out)
{
    const float* a = bones[in.boneIndex[0]].m_Data;
    const float* b = bones[in.boneIndex[1]].m_Data;
    const float w0 = in.weight[0], w1 = in.weight[1];
    for (int e = 0; e < 16; ++e)
        out.m[e] = a[e] * w0 + b[e] * w1;
}

inline void BlendFour(const Matrix4x4f* bones, const BoneInfluence& in, Blended& out)
{
    const float* a = bones[in.boneIndex[0]].m_Data;
    const float* b = bones[in.boneIndex[1]].m_Data;
    const float* c = bones[in.boneIndex[2]].m_Data;
    const float* d = bones[in.boneIndex[3]].m_Data;
    const float w0 = in.weight[0], w1 = in.weight[1], w2 = in.weight[2], w3 = in.weight[3];
    for (int e = 0; e < 16; ++e)
        out.m[e] = ((a[e] * w0 + b[e] * w1) + c[e] * w2) + d[e] * w3;
}

inline void TransformPoint(const float* m, const uint8_t* in, uint8_t* out)
{
    float v[3], r[3];
    std::memcpy(v, in, sizeof(v));
    for (int k = 0; k < 3; ++k)
        r[k] = ((m[k] * v[0] + m[4 + k] * v[1]) + m[8 + k] * v[2]) + m[12 + k];
    std::memcpy(out, r, sizeof(r));
}

inline void TransformDirection(const float* m, const uint8_t* in, uint8_t* out)
{
    float v[3], r[3];
    std::memcpy(v, in, sizeof(v));
    for (int k = 0; k < 3; ++k)
        r[k] = (m[k] * v[0] + m[4 + k] * v[1]) + m[8 + k] * v[2];
    std::memcpy(out, r, sizeof(r));
}

template<int Bones, bool Normals, bool Tangents> void SkinGeneric(const SkinJob& job)
{
    const uint8_t* in = static_cast<const uint8_t*>(job.inVertices);
    uint8_t* out = static_cast<uint8_t*>(job.outVertices);
    const Matrix4x4f* bones = job.boneMatrices;
    for (int v = 0; v < job.vertexCount; ++v, in += job.inStride, out += job.outStride)
    {
        __builtin_prefetch(in + 256);
        Blended m;
        if (Bones == 1)
            LoadOne(bones, static_cast<const int32_t*>(job.boneInfluences)[v], m);
        else if (Bones == 2)
            BlendTwo(bones, static_cast<const BoneInfluence2*>(job.boneInfluences)[v], m);
        else
            BlendFour(bones, static_cast<const BoneInfluence*>(job.boneInfluences)[v], m);
        TransformPoint(m.m, in, out);
        if (Normals)
            TransformDirection(m.m, in + job.normalOffset, out + job.normalOffset);
        if (Tangents)
        {
            TransformDirection(m.m, in + job.tangentOffset, out + job.tangentOffset);
            std::memcpy(out + job.tangentOffset + 12, in + job.tangentOffset + 12, 4);
        }
    }
}

// ---- vector form ----

struct Columns
{
    __m128 c0, c1, c2, c3;
};

inline Columns LoadColumns(const Matrix4x4f& m)
{
    return {_mm_loadu_ps(m.m_Data), _mm_loadu_ps(m.m_Data + 4), _mm_loadu_ps(m.m_Data + 8),
            _mm_loadu_ps(m.m_Data + 12)};
}

inline Columns Blend2(const Matrix4x4f* bones, const BoneInfluence2& in)
{
    const Columns a = LoadColumns(bones[in.boneIndex[0]]);
    const Columns b = LoadColumns(bones[in.boneIndex[1]]);
    const __m128 w0 = _mm_set1_ps(in.weight[0]), w1 = _mm_set1_ps(in.weight[1]);
    return {_mm_add_ps(_mm_mul_ps(a.c0, w0), _mm_mul_ps(b.c0, w1)),
            _mm_add_ps(_mm_mul_ps(a.c1, w0), _mm_mul_ps(b.c1, w1)),
            _mm_add_ps(_mm_mul_ps(a.c2, w0), _mm_mul_ps(b.c2, w1)),
            _mm_add_ps(_mm_mul_ps(a.c3, w0), _mm_mul_ps(b.c3, w1))};
}

inline __m128 Blend4Column(__m128 a, __m128 b, __m128 c, __m128 d, __m128 w0, __m128 w1, __m128 w2, __m128 w3)
{
    return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(a, w0), _mm_mul_ps(b, w1)), _mm_mul_ps(c, w2)),
                      _mm_mul_ps(d, w3));
}

inline Columns Blend4(const Matrix4x4f* bones, const BoneInfluence& in)
{
    const Columns a = LoadColumns(bones[in.boneIndex[0]]);
    const Columns b = LoadColumns(bones[in.boneIndex[1]]);
    const Columns c = LoadColumns(bones[in.boneIndex[2]]);
    const Columns d = LoadColumns(bones[in.boneIndex[3]]);
    const __m128 w0 = _mm_set1_ps(in.weight[0]), w1 = _mm_set1_ps(in.weight[1]);
    const __m128 w2 = _mm_set1_ps(in.weight[2]), w3 = _mm_set1_ps(in.weight[3]);
    return {Blend4Column(a.c0, b.c0, c.c0, d.c0, w0, w1, w2, w3), Blend4Column(a.c1, b.c1, c.c1, d.c1, w0, w1, w2, w3),
            Blend4Column(a.c2, b.c2, c.c2, d.c2, w0, w1, w2, w3), Blend4Column(a.c3, b.c3, c.c3, d.c3, w0, w1, w2, w3)};
}

inline void Store3(uint8_t* out, __m128 v)
{
    float r[4];
    _mm_storeu_ps(r, v);
    std::memcpy(out, r, 12);
}

inline __m128 Direction(const Columns& m, const float* v)
{
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(m.c0, _mm_set1_ps(v[0])), _mm_mul_ps(m.c1, _mm_set1_ps(v[1]))),
                      _mm_mul_ps(m.c2, _mm_set1_ps(v[2])));
}

template<int Bones, bool Normals, bool Tangents>
void SkinVector(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* outBegin)
{
    constexpr int kStride = Tangents ? 40 : (Normals ? 24 : 12);
    const uint8_t* in = static_cast<const uint8_t*>(inBegin);
    const uint8_t* end = static_cast<const uint8_t*>(inEnd);
    uint8_t* out = static_cast<uint8_t*>(outBegin);
    for (int v = 0; in < end; ++v, in += kStride, out += kStride)
    {
        _mm_prefetch(reinterpret_cast<const char*>(in + 256), _MM_HINT_T0);
        Columns m;
        if (Bones == 1)
            m = LoadColumns(bones[static_cast<const int32_t*>(influences)[v]]);
        else if (Bones == 2)
            m = Blend2(bones, static_cast<const BoneInfluence2*>(influences)[v]);
        else
            m = Blend4(bones, static_cast<const BoneInfluence*>(influences)[v]);
        float p[10];
        std::memcpy(p, in, kStride);
        Store3(out, _mm_add_ps(Direction(m, p), m.c3));
        if (Normals)
            Store3(out + 12, Direction(m, p + 3));
        if (Tangents)
        {
            Store3(out + 24, Direction(m, p + 6));
            std::memcpy(out + 36, in + 36, 4);
        }
    }
}
} // namespace

// The position sum is ((c0 x + c1 y) + c2 z) + c3 in both forms: the vector form's Direction gives the first three
// terms in that order before c3 is added.

void SkinGeneric1Pos(const SkinJob& job) { SkinGeneric<1, false, false>(job); }
void SkinGeneric1PosNormal(const SkinJob& job) { SkinGeneric<1, true, false>(job); }
void SkinGeneric1PosNormalTangent(const SkinJob& job) { SkinGeneric<1, true, true>(job); }
void SkinGeneric2Pos(const SkinJob& job) { SkinGeneric<2, false, false>(job); }
void SkinGeneric2PosNormal(const SkinJob& job) { SkinGeneric<2, true, false>(job); }
void SkinGeneric2PosNormalTangent(const SkinJob& job) { SkinGeneric<2, true, true>(job); }
void SkinGeneric4Pos(const SkinJob& job) { SkinGeneric<4, false, false>(job); }
void SkinGeneric4PosNormal(const SkinJob& job) { SkinGeneric<4, true, false>(job); }
void SkinGeneric4PosNormalTangent(const SkinJob& job) { SkinGeneric<4, true, true>(job); }

#define VEXIL_SKIN_VECTOR(Name, Bones, Normals, Tangents)                                                            \
    void Name(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out)     \
    {                                                                                                                \
        SkinVector<Bones, Normals, Tangents>(bones, inBegin, inEnd, influences, out);                                \
    }
VEXIL_SKIN_VECTOR(SkinNeon1Pos, 1, false, false)
VEXIL_SKIN_VECTOR(SkinNeon1PosNormal, 1, true, false)
VEXIL_SKIN_VECTOR(SkinNeon1PosNormalTangent, 1, true, true)
VEXIL_SKIN_VECTOR(SkinNeon2Pos, 2, false, false)
VEXIL_SKIN_VECTOR(SkinNeon2PosNormal, 2, true, false)
VEXIL_SKIN_VECTOR(SkinNeon2PosNormalTangent, 2, true, true)
VEXIL_SKIN_VECTOR(SkinNeon4Pos, 4, false, false)
VEXIL_SKIN_VECTOR(SkinNeon4PosNormal, 4, true, false)
VEXIL_SKIN_VECTOR(SkinNeon4PosNormalTangent, 4, true, true)
#undef VEXIL_SKIN_VECTOR
