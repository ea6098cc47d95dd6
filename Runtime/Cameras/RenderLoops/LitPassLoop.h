#pragma once

// What the forward and vertex-lit loops share: per queue entry the object record and the passes the loop's pass
// test keeps, the sort of those passes, and the draw state consecutive passes compare.

#include <cstdint>
#include <vector>

#include "Runtime/Cameras/RenderLoops/RenderLoop.h"
#include "Runtime/Graphics/ForwardLights.h"
#include "Runtime/Graphics/RenderLoopPasses.h"

namespace Vitrel
{
class SubShader;
}

struct LitLoopObject
{
    float invScale;
    float lodFade;
    size_t lightsOffset;
    int subShader;
};

// A pass to draw: the object's index and flags (pass index, the pass's light mode, first of the object, the object
// draws more than one pass).
struct LitLoopPass
{
    int object;
    uint32_t flags;
};

enum
{
    kLitPassIndexMask = 0xFF,
    kLitPassLightModeShift = 8,
    kLitPassFirst = 1 << 24,
    kLitPassMulti = 1 << 25
};

inline int LitPassIndex(const LitLoopPass& pass)
{
    return (int)(pass.flags & kLitPassIndexMask);
}
inline int LitPassLightMode(const LitLoopPass& pass)
{
    return (int)((pass.flags >> kLitPassLightModeShift) & 0xFF);
}

// The object record of an entry without a sub-shader yet (-1), its lights at offset 0.
LitLoopObject MakeLitLoopObject(const RenderQueueEntry& entry);
// The entry's node as the light selection sees it, and its candidate lights from the culling results (none when
// the results hold no per-node lights).
LitObject MakeLitObject(const RenderQueueEntry& entry);
void GetCandidateLights(const CullResults* cull, const RenderQueueEntry& entry, const int*& candidates, int& count);

// Appends the passes of the sub-shader that keep accepts, in order; selection's pass fields are set per pass.
typedef bool (*LitPassTest)(const PassSelection& pass);
void AppendLitPasses(const Vitrel::SubShader& sub, PassSelection& selection, LitPassTest keep, int object,
                     std::vector<LitLoopPass>& passes);

// Sorts the passes by the loop's order; the forward order also compares the shader.
typedef bool (*LitPassOrder)(const PassSortKey& a, const PassSortKey& b, bool opaque);
void SortLitPasses(std::vector<LitLoopPass>& passes, const RenderQueue& queue, bool opaque, LitPassOrder order,
                   bool withShader);

// The device state a pass sets up, less the lights: consecutive passes with equal states share it.
struct LitDrawState
{
    int rendererType = -1;
    int transformType = -1;
    float invScale = 0.0f;
    float lodFade = 0.0f;
    Material* material = nullptr;
    Shader* shader = nullptr;
    int subShader = -1;
    int passIndex = -1;
    int lightmapIndex = -1;
    float lightmapST[4] = {0, 0, 0, 0};
    uint32_t customPropertiesHash = 0;
};
// The state of a pass of the entry's object; a statically batched entry draws with the identity lightmap tiling.
LitDrawState MakeLitDrawState(const RenderQueueEntry& entry, const LitLoopObject& object, int passIndex);
bool SameLitDrawState(const LitDrawState& a, const LitDrawState& b);

// Before the first pass: the camera's view, sRGB writes for linear output to the screen, and the clear when asked.
void BeginLitPassDrawing(RenderLoopContext& context, bool linearOutput, bool clearFirst);
