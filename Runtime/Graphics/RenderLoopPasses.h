#pragma once

#include <cstdint>

// Pass light modes (a pass's "LIGHTMODE" tag).
enum PassLightMode
{
    kPassAlways = 0,
    kPassVertex = 1,
    kPassVertexLM = 2,
    kPassVertexLMRGBM = 3,
    kPassForwardBase = 4,
    kPassForwardAdd = 5,
};

// What the forward and vertex-lit loops decide a pass by.
struct PassSelection
{
    bool softVegetation = false;   // the quality level's soft-vegetation option
    uint32_t requiredOptions = 0;  // the pass's required options (bit 0: soft vegetation)
    int lightMode = kPassAlways;
    bool lightmapped = false;
    bool rgbmLightmaps = false;
    bool vertexLitFallback = false; // the object draws with its shader's vertex-lit sub-shader
    bool hasAdditiveLights = false;
};
// The forward loop's pass test (a vertex-lit fallback uses the vertex-lit rules).
bool ShouldUseForwardPass(const PassSelection& pass);
// The vertex-lit loop's pass test.
bool ShouldUseVertexLitPass(const PassSelection& pass);

// The keys the loops sort their pass records by.
struct PassSortKey
{
    int sortingLayer = 0;
    int sortingOrder = 0;
    int renderQueue = 2000;
    bool firstPass = true;
    uint32_t lightmapIndex = 0xFFFF;
    int staticBatchKey = 0;
    int materialSlot = 0;
    int shaderID = 0;
    int materialID = 0;
    int passIndex = 0;
    float sortDistance = 0.0f; // the render queue's sort distance: larger is nearer the camera
    int objectIndex = 0;
};
// Strict orders: opaque passes near first and grouped by state; transparent passes far first.
bool ForwardPassLess(const PassSortKey& a, const PassSortKey& b, bool opaque);
// As the forward order without the shader, the static-batch key ascending.
bool VertexLitPassLess(const PassSortKey& a, const PassSortKey& b, bool opaque);
