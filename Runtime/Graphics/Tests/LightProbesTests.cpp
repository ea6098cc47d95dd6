#include <gtest/gtest.h>

#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Graphics/Tests/TestRenderer.h"
#include "Runtime/Scene/GameObjectUtility.h"

namespace
{
// Probes 0..4: (1,0,0), (0,1,0), (0,0,1), the origin and (1,1,1). Cell 0 is the corner tetrahedron (0, 1, 2, 3),
// cell 1 the one beyond its slanted face (0, 1, 2, 4), cell 2 the outer cell below the floor face (0, 1, 3) with
// hull rays straight down (a linear cell: t = -z). Probe k's coefficient i is 100 k + i.
LightProbes MakeProbes()
{
    LightProbes probes;
    probes.positions = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 0), Vector3f(1, 1, 1)};
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 27; ++i)
            probes.coefficients.push_back(100.0f * (float)k + (float)i);
    probes.hullRays.assign(5, Vector3f(0, 0, -1));

    LightProbeTetrahedron corner;
    const int cornerIndices[4] = {0, 1, 2, 3};
    const int cornerNeighbors[4] = {-1, -1, 2, 1};
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::copy(cornerIndices, cornerIndices + 4, corner.indices);
    std::copy(cornerNeighbors, cornerNeighbors + 4, corner.neighbors);
    std::copy(identity, identity + 9, corner.matrix);

    // Beyond: p - (1,1,1) = w0 (0,-1,-1) + w1 (-1,0,-1) + w2 (-1,-1,0); the inverse of those columns.
    LightProbeTetrahedron beyond;
    const int beyondIndices[4] = {0, 1, 2, 4};
    const int beyondNeighbors[4] = {-1, -1, -1, 0};
    const float inverse[9] = {0.5f, -0.5f, -0.5f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f, 0.5f};
    std::copy(beyondIndices, beyondIndices + 4, beyond.indices);
    std::copy(beyondNeighbors, beyondNeighbors + 4, beyond.neighbors);
    std::copy(inverse, inverse + 9, beyond.matrix);

    LightProbeTetrahedron below;
    const int belowIndices[4] = {0, 1, 3, -2};
    const int belowNeighbors[4] = {-1, -1, -1, 0};
    std::copy(belowIndices, belowIndices + 4, below.indices);
    std::copy(belowNeighbors, belowNeighbors + 4, below.neighbors);
    below.matrix[10] = 1.0f; // b = 1
    below.matrix[8] = 1.0f;  // c = z
    probes.tetrahedra = {corner, beyond, below};
    return probes;
}

float Expected(const float w[4], const int probes[4], int count, int i)
{
    float sum = 0;
    for (int k = 0; k < count; ++k)
        sum += w[k] * (100.0f * (float)probes[k] + (float)i);
    return sum;
}
} // namespace

TEST(LightProbes, NoCellsGiveZeroLightAndNoCell)
{
    LightProbes none;
    float sh[27], w[4], t = 0;
    for (float& v : sh)
        v = 7;
    int cell = 3;
    none.GetInterpolatedSH(Vector3f(1, 2, 3), nullptr, sh, cell, w, t);
    EXPECT_EQ(cell, -1);
    for (float v : sh)
        EXPECT_EQ(v, 0.0f);
    for (float v : w)
        EXPECT_EQ(v, 0.0f);
}

// A table of positions: the cell reached, its weights and the blended light.
TEST(LightProbes, WalkAndWeights)
{
    const LightProbes probes = MakeProbes();
    const struct
    {
        Vector3f position;
        int start, cell, steps;
        float weights[4];
    } cases[] = {
        {Vector3f(0, 0, 1), 0, 0, 0, {0, 0, 1, 0}},                 // at probe 2: its light alone
        {Vector3f(0, 0, 0), 1, 0, 1, {0, 0, 0, 1}},                 // at probe 3, from the cell beyond
        {Vector3f(0.25f, 0.25f, 0.25f), 0, 0, 0, {0.25f, 0.25f, 0.25f, 0.25f}},
        {Vector3f(0.6f, 0.6f, 0.6f), 0, 1, 1, {0.2f, 0.2f, 0.2f, 0.4f}},   // beyond the slanted face
        {Vector3f(0.25f, 0.25f, -2), 0, 2, 1, {0.25f, 0.25f, 0.5f, 0}}, // outside the hull, below the floor face
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y << "," << c.position.z);
        float w[4], t = 0;
        int steps = -1;
        const int cell = probes.FindTetrahedron(c.position, c.start, w, t, steps);
        EXPECT_EQ(cell, c.cell);
        EXPECT_EQ(steps, c.steps);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(w[k], c.weights[k], 1e-5f) << k;
        float sh[27];
        int found = c.start;
        probes.GetInterpolatedSH(c.position, nullptr, sh, found, w, t);
        EXPECT_EQ(found, c.cell);
        const LightProbeTetrahedron& cellRecord = probes.tetrahedra[(size_t)found];
        const int count = cellRecord.indices[3] >= 0 ? 4 : 3;
        for (int i : {0, 13, 26})
            EXPECT_NEAR(sh[i], Expected(w, cellRecord.indices, count, i), 1e-3f) << i;
        if (found == 2)
        {
            EXPECT_NEAR(t, 2.0f, 1e-5f);
            EXPECT_NEAR(w[0] + w[1] + w[2], 1.0f, 1e-5f);
            for (int k = 0; k < 3; ++k)
                EXPECT_GE(w[k], 0.0f);
        }
    }
}

// The renderer remembers its cell: standing still it is found there without a move.
TEST(LightProbes, ARendererIsFoundWhereItWasLastTime)
{
    const LightProbes probes = MakeProbes();
    GameObject* go = CreateGameObjectWithComponents("Probed", true, 0, {"Transform", "MeshRenderer"});
    Renderer* renderer = static_cast<Renderer*>(go->FindComponentByClass(kClassMeshRenderer));
    float sh[27], w[4], t = 0;
    int cell = -1;
    const Vector3f at(0.3f, 0.3f, -1.0f);
    probes.GetInterpolatedSH(at, renderer, sh, cell, w, t);
    EXPECT_EQ(cell, 2);
    EXPECT_EQ(renderer->GetLightProbeCache(), 2);
    int steps = -1;
    EXPECT_EQ(probes.FindTetrahedron(at, renderer->GetLightProbeCache(), w, t, steps), 2);
    EXPECT_EQ(steps, 0);
    cell = -1;
    probes.GetInterpolatedSH(at, renderer, sh, cell, w, t);
    EXPECT_EQ(cell, 2);
    DestroyObjectImmediate(go);
}
