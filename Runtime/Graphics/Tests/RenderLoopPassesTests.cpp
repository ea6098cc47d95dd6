#include <gtest/gtest.h>

#include "Runtime/Graphics/RenderLoopPasses.h"

TEST(RenderLoopPasses, PassSelectionByLightModeAndLightmapping)
{
    const struct
    {
        int mode;
        bool lightmapped, rgbm, fallback, additive;
        bool forward, vertexLit;
    } cases[] = {
        {kPassAlways, false, false, false, false, true, true},
        {kPassForwardBase, false, false, false, false, true, false},
        {kPassForwardAdd, false, false, false, false, false, false},
        {kPassForwardAdd, false, false, false, true, true, false},
        {kPassVertex, false, false, false, false, false, true},
        {kPassVertex, false, false, true, false, true, true},
        {kPassVertex, true, false, true, false, false, false},
        {kPassVertexLM, true, false, true, false, true, true},
        {kPassVertexLM, true, true, true, false, false, false},
        {kPassVertexLMRGBM, true, true, true, false, true, true},
        {kPassForwardBase, false, false, true, false, false, false},
    };
    for (const auto& c : cases)
    {
        PassSelection pass;
        pass.lightMode = c.mode;
        pass.lightmapped = c.lightmapped;
        pass.rgbmLightmaps = c.rgbm;
        pass.vertexLitFallback = c.fallback;
        pass.hasAdditiveLights = c.additive;
        EXPECT_EQ(c.forward, ShouldUseForwardPass(pass)) << c.mode << " fallback " << c.fallback;
        EXPECT_EQ(c.vertexLit, ShouldUseVertexLitPass(pass)) << c.mode;
    }
    PassSelection needsSoft;
    needsSoft.requiredOptions = 1;
    EXPECT_FALSE(ShouldUseForwardPass(needsSoft));
    needsSoft.softVegetation = true;
    EXPECT_TRUE(ShouldUseForwardPass(needsSoft));
}

TEST(RenderLoopPasses, SortOrders)
{
    PassSortKey near, far;
    near.sortDistance = -1.0f;
    far.sortDistance = -9.0f;
    near.objectIndex = 1;
    EXPECT_TRUE(ForwardPassLess(near, far, true)) << "opaque: near first";
    EXPECT_TRUE(ForwardPassLess(far, near, false)) << "transparent: far first";

    PassSortKey layer0 = near, layer1 = far;
    layer1.sortingLayer = 1;
    EXPECT_TRUE(ForwardPassLess(layer0, layer1, false)) << "layers before distance";

    PassSortKey shaderA, shaderB;
    shaderA.shaderID = 2;
    shaderA.materialID = 1;
    shaderB.shaderID = 1;
    shaderB.materialID = 2;
    EXPECT_TRUE(ForwardPassLess(shaderB, shaderA, true));
    EXPECT_TRUE(VertexLitPassLess(shaderA, shaderB, true)) << "the vertex-lit order skips the shader";

    PassSortKey batch1, batch2;
    batch1.staticBatchKey = 1;
    batch2.staticBatchKey = 2;
    EXPECT_TRUE(ForwardPassLess(batch2, batch1, true));
    EXPECT_TRUE(VertexLitPassLess(batch1, batch2, true));
    EXPECT_FALSE(ForwardPassLess(batch1, batch1, true));
}
