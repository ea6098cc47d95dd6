#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector4.h"

struct ActiveLight;
struct ActiveLights;
class Renderer;

// One object's lights for the forward loop: its spherical-harmonics ambient (9 coefficients x RGB), its main
// directional light, then its per-pixel and per-vertex light references, which follow the block in the buffer.
struct ForwardLightsBlock
{
    float sh[27];
    const ActiveLight* mainLight;
    int pixelLightCount;
    int vertexLightCount;
    float lastPixelLightFade;
    float lastVertexLightFade;

    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
    int GetTotalLightCount() const { return pixelLightCount + vertexLightCount; }
};
static_assert(sizeof(ForwardLightsBlock) % sizeof(void*) == 0, "light references follow the block aligned");

// The vertex-lit loop's block: a count, then the references, brightest first.
struct VertexLightsBlock
{
    int lightCount;
    int padding;
    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
};
static_assert(sizeof(VertexLightsBlock) % sizeof(void*) == 0, "light references follow the block aligned");

// What light selection knows of an object.
struct LitObject
{
    AABB worldAABB;
    AABB localAABB;
    float inverseScale = 1.0f;
    uint32_t layerMask = 1;
    // The renderer when it takes light-probe lighting (GetLightProbeRenderer), else null.
    Renderer* probeRenderer = nullptr;
};

struct LightImportance
{
    int index;
    float score;
};

// The lights' importance for a point, highest first.
void SortLightsByImportance(const int* indices, int count, const ActiveLights& lights, const Vector3f& point,
                            std::vector<LightImportance>& out);
// Appends the object's ForwardLightsBlock; returns its byte offset.
struct ForwardLightsOptions
{
    bool lightmapped = false;
    bool dualLightmaps = false;
    bool vertexLitFallback = false;
    int pixelLightLimit = 4;
    bool noPixelLights = false;
    ColorRGBAf ambient = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
};
size_t ComputeForwardLights(std::vector<uint8_t>& buffer, const int* indices, int count, const ActiveLights& lights,
                            const LitObject& object, const ForwardLightsOptions& options);
size_t ComputeVertexLights(std::vector<uint8_t>& buffer, const int* indices, int count, const ActiveLights& lights,
                           const LitObject& object);
void AddLightToSH(const LitObject& object, const ActiveLight& light, float sh[27], float weight);

// The shader constants of an SH set, in the order "vexil_SHAr", "vexil_SHAg", "vexil_SHAb", "vexil_SHBr",
// "vexil_SHBg", "vexil_SHBb", "vexil_SHC".
void ComputeSHConstants(const float sh[27], Vector4f out[7]);
void SetSHConstants(const float sh[27]);
// The forward base pass's lights: SH, four vertex lights, the main light.
void SetupForwardBaseLights(const ForwardLightsBlock& block);
// Device vertex lights 0..m-1 from the references, the rest off.
void SetupVertexLights(int count, const ActiveLight* const* lights);

inline const ForwardLightsBlock& ForwardLightsAt(const std::vector<uint8_t>& buffer, size_t offset)
{
    return *reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset);
}
inline const VertexLightsBlock& VertexLightsAt(const std::vector<uint8_t>& buffer, size_t offset)
{
    return *reinterpret_cast<const VertexLightsBlock*>(buffer.data() + offset);
}
