#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Meshes/BlendShapeData.h"
#include "Runtime/Meshes/BoneInfluence.h"
#include "Runtime/Meshes/Kernels/SkinKernels.h"
#include "Runtime/Meshes/SkinJob.h"

namespace
{
struct SkinFixture
{
    int bones = 0, stride = 0, vertices = 0;
    bool normals = false, tangents = false;
    std::vector<Matrix4x4f> matrices;
    std::vector<float> input;
    std::vector<BoneInfluence> four;
    std::vector<BoneInfluence2> two;
    std::vector<int32_t> one;

    SkinJob MakeJob(int bonesPerVertex, void* out)
    {
        SkinJob job;
        InitSkinJob(job);
        job.bonesPerVertex = bonesPerVertex;
        job.boneInfluences = bonesPerVertex == 4 ? (const void*)four.data()
                             : bonesPerVertex == 2 ? (const void*)two.data()
                                                   : (const void*)one.data();
        job.boneCount = int(matrices.size());
        job.boneMatrices = matrices.data();
        job.inVertices = input.data();
        job.outVertices = out;
        job.inStride = job.outStride = stride;
        job.normalOffset = 12;
        job.tangentOffset = normals ? 24 : 12;
        job.skinNormals = normals;
        job.skinTangents = tangents;
        job.vertexCount = vertices;
        return job;
    }
};

SkinFixture RandomFixture(std::mt19937& rng, bool normals, bool tangents, int vertices, int boneCount)
{
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    std::uniform_int_distribution<int> bone(0, boneCount - 1);
    SkinFixture f;
    f.normals = normals;
    f.tangents = tangents;
    f.vertices = vertices;
    f.stride = 12 + (normals ? 12 : 0) + (tangents ? 16 : 0);
    f.matrices.resize(size_t(boneCount));
    for (Matrix4x4f& m : f.matrices)
        for (float& e : m.m_Data)
            e = value(rng);
    f.input.resize(size_t(vertices) * size_t(f.stride) / 4);
    for (float& x : f.input)
        x = value(rng);
    for (int v = 0; v < vertices; ++v)
    {
        BoneInfluence b;
        float sum = 0;
        for (int k = 0; k < 4; ++k)
        {
            b.weight[k] = std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
            b.boneIndex[k] = bone(rng);
            sum += b.weight[k];
        }
        for (float& w : b.weight)
            w /= sum;
        f.four.push_back(b);
        BoneInfluence2 b2;
        b2.weight[0] = b.weight[0];
        b2.weight[1] = b.weight[1];
        b2.boneIndex[0] = b.boneIndex[0];
        b2.boneIndex[1] = b.boneIndex[1];
        f.two.push_back(b2);
        f.one.push_back(b.boneIndex[0]);
    }
    return f;
}
} // namespace

TEST(Skinning, VectorAndPortableKernelsAgreeBitForBit)
{
    std::mt19937 rng(1234);
    const struct
    {
        bool normals, tangents;
    } channels[] = {{false, false}, {true, false}, {true, true}};
    for (int bones : {1, 2, 4})
        for (const auto& c : channels)
        {
            SkinFixture f = RandomFixture(rng, c.normals, c.tangents, 37, 9);
            std::vector<uint8_t> vector(f.input.size() * 4, 0xAB), portable(f.input.size() * 4, 0xAB);
            SkinJob job = f.MakeJob(bones, vector.data());
            ASSERT_TRUE(SkinVerticesNeon(job));
            job.outVertices = portable.data();
            SkinVerticesGeneric(job);
            EXPECT_EQ(vector, portable) << bones << " bones, normals " << c.normals << " tangents " << c.tangents;
            // The tangent's w is copied.
            if (c.tangents)
            {
                EXPECT_EQ(0, std::memcmp(&portable[36], reinterpret_cast<const uint8_t*>(f.input.data()) + 36, 4));
            }
        }
}

TEST(Skinning, PartCases)
{
    std::mt19937 rng(7);
    // No bones and no blend shapes: a byte copy.
    {
        SkinFixture f = RandomFixture(rng, true, false, 5, 2);
        std::vector<uint8_t> out(f.input.size() * 4);
        SkinJob job = f.MakeJob(4, out.data());
        job.boneCount = 0;
        RunSkinJob(job);
        EXPECT_EQ(0, std::memcmp(out.data(), f.input.data(), out.size()));
    }
    // Four bones with one matrix and weights summing to 0.8: 0.8 times the one-bone result.
    {
        SkinFixture f = RandomFixture(rng, false, false, 1, 1);
        f.input = {1, 2, 3};
        Matrix4x4f& m = f.matrices[0];
        m = Matrix4x4f::Identity();
        m.m_Data[12] = 10;
        f.four[0] = BoneInfluence();
        f.four[0].weight[0] = 0.2f;
        f.four[0].weight[1] = 0.2f;
        f.four[0].weight[2] = 0.2f;
        f.four[0].weight[3] = 0.2f;
        float out[3];
        SkinJob job = f.MakeJob(4, out);
        RunSkinJob(job);
        EXPECT_NEAR(out[0], 0.8f * 11.0f, 1e-5f);
        EXPECT_NEAR(out[1], 0.8f * 2.0f, 1e-5f);
        // One bone per vertex ignores the weight.
        f.one[0] = 0;
        job = f.MakeJob(1, out);
        RunSkinJob(job);
        EXPECT_EQ(out[0], 11.0f);
    }
    // Three bones per vertex writes nothing.
    {
        SkinFixture f = RandomFixture(rng, true, true, 4, 3);
        std::vector<uint8_t> out(f.input.size() * 4, 0x5A);
        SkinJob job = f.MakeJob(3, out.data());
        RunSkinJob(job);
        for (uint8_t b : out)
            ASSERT_EQ(b, 0x5A);
    }
    // Tangents without normals: positions skinned, tangent bytes untouched (the portable kernels run).
    {
        SkinFixture f = RandomFixture(rng, false, true, 3, 2);
        std::vector<uint8_t> out(f.input.size() * 4, 0x11);
        SkinJob job = f.MakeJob(2, out.data());
        EXPECT_FALSE(SkinVerticesNeon(job));
        RunSkinJob(job);
        for (int v = 0; v < 3; ++v)
            for (int b = 12; b < 28; ++b)
                ASSERT_EQ(out[size_t(v) * 28 + size_t(b)], 0x11);
    }
    // A stride other than the packed size is the portable kernels' (which step by the stride).
    {
        SkinFixture f = RandomFixture(rng, true, false, 4, 2);
        SkinFixture wide = f;
        wide.stride = 32;
        wide.input.assign(size_t(4) * 8, 0.0f);
        for (int v = 0; v < 4; ++v)
            std::memcpy(&wide.input[size_t(v) * 8], &f.input[size_t(v) * 6], 24);
        std::vector<uint8_t> packed(f.input.size() * 4), strided(wide.input.size() * 4);
        SkinJob job = wide.MakeJob(2, strided.data());
        EXPECT_FALSE(SkinVerticesNeon(job));
        RunSkinJob(job);
        job = f.MakeJob(2, packed.data());
        RunSkinJob(job);
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(0, std::memcmp(&strided[size_t(v) * 32], &packed[size_t(v) * 24], 24)) << v;
    }
}

TEST(Skinning, JobMemoryHoldsMatricesThenWeights)
{
    SkinJob job;
    InitSkinJob(job);
    AllocateSkinJobMemory(job);
    EXPECT_EQ(job.memoryBlock, nullptr);
    job.boneCount = 3;
    job.blendShapeCount = 2;
    AllocateSkinJobMemory(job);
    ASSERT_NE(job.memoryBlock, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(job.memoryBlock) % 64, 0u);
    EXPECT_EQ(static_cast<void*>(job.boneMatrices), job.memoryBlock);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(job.blendShapeWeights), static_cast<uint8_t*>(job.memoryBlock) + 3 * 64);
    FreeSkinJobMemory(job);
    EXPECT_EQ(job.memoryBlock, nullptr);
    FreeSkinJobMemory(job); // once only
}

TEST(BlendShapes, FramesBlendByWeight)
{
    // One vertex; a channel of two frames at full weights 50 and 100 moving x by 1 and by 3.
    BlendShapeData data;
    BlendShapeVertex a, b;
    a.vertex = Vector3f(1, 0, 0);
    b.vertex = Vector3f(3, 0, 0);
    data.AddChannel("smile", {{a}, {b}}, {50, 100}, false, false);
    data.AddChannel("single", {{a}}, {100}, false, false);
    EXPECT_TRUE(data.IsValid(1));
    EXPECT_FALSE(data.IsValid(0));
    struct Case
    {
        float smile, single, x;
    } cases[] = {
        {25, 0, 0.5f},          // frame 0 at 0.5
        {75, 0, 0.5f + 1.5f},   // frame 0 and frame 1 at 0.5
        {100, 0, 3.0f},         // frame 1 fully
        {120, 0, 3.0f},         // clamped to frame 1
        {0.0001f, 0, 0.0f},     // at the threshold: nothing
        {0, 50, 0.5f},          // one frame at half strength
        {0, 150, 1.0f},         // one frame clamped to full
    };
    for (const Case& c : cases)
    {
        float in[3] = {0, 0, 0}, out[3] = {9, 9, 9};
        float weights[2] = {c.smile, c.single};
        SkinJob job;
        InitSkinJob(job);
        job.inVertices = in;
        job.outVertices = out;
        job.inStride = job.outStride = 12;
        job.vertexCount = 1;
        job.blendShapes = &data;
        job.blendShapeWeights = weights;
        job.blendShapeCount = 2;
        RunSkinJob(job);
        EXPECT_NEAR(out[0], c.x, 1e-5f) << c.smile << " " << c.single;
    }
    // Equal full weights: the upper frame, no division by zero.
    data.fullWeights[1] = 50;
    float in[3] = {0, 0, 0}, out[3];
    float weights[1] = {60};
    SkinJob job;
    InitSkinJob(job);
    job.inVertices = in;
    job.outVertices = out;
    job.inStride = job.outStride = 12;
    job.vertexCount = 1;
    job.blendShapes = &data;
    job.blendShapeWeights = weights;
    job.blendShapeCount = 1;
    RunSkinJob(job);
    EXPECT_EQ(out[0], 3.0f);

    EXPECT_STREQ(data.GetChannelName(1), "single");
    EXPECT_STREQ(data.GetChannelName(2), "");
    EXPECT_EQ(data.GetChannelIndexByName("single"), 1);
    EXPECT_EQ(data.GetChannelIndexByName("none"), -1);
    EXPECT_EQ(data.GetChannelIndexByNameHash(BlendShapeNameHash("smile")), 0);
    EXPECT_EQ(BlendShapeNameHash("123456789"), 0xCBF43926u);
}

#include "Runtime/Meshes/PerlinNoise.h"

TEST(PerlinNoise, MirroredAndZeroAtIntegers)
{
    const float points[][2] = {{0.3f, 1.7f}, {12.25f, 0.5f}, {300.1f, 7.9f}};
    for (const auto& p : points)
    {
        EXPECT_EQ(PerlinNoise2D(-p[0], p[1]), PerlinNoise2D(p[0], p[1]));
        EXPECT_EQ(PerlinNoise2D(p[0], -p[1]), PerlinNoise2D(p[0], p[1]));
        const float value = PerlinNoise2D(p[0], p[1]);
        EXPECT_GE(value, -1.0f);
        EXPECT_LE(value, 1.0f);
    }
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(PerlinNoise2D(float(x), float(3 - x)), 0.0f);
    EXPECT_NE(PerlinNoise2D(0.3f, 1.7f), 0.0f);
    EXPECT_EQ(PerlinNoise2D(NAN, 1e30f), 0.0f);
}
