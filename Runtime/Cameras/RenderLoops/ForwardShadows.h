#pragma once

// The shadows of the forward loop's opaque queue: which lights get shadow maps and which objects receive them,
// gathered per object; the maps rendered before the first draw; the receiver set-up per pass; the maps given back
// to the pool at the end.

#include <vector>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class RenderLoopContext;
class RenderTexture;
struct ActiveLight;
struct ForwardLightsBlock;
struct RenderQueueEntry;

// A light with a shadow map for the queue: the map (null until rendered), its world-to-shadow matrix and the
// bounds of its receivers.
struct ShadowedLightRecord
{
    const ActiveLight* light = nullptr;
    RenderTexture* texture = nullptr;
    Matrix4x4f worldToShadow = Matrix4x4f::Identity();
    MinMaxAABB receivers;
};

class ForwardShadows
{
public:
    // Shadows only for the opaque queue, on a device that draws them, with quality "shadows" and a shadow distance.
    ForwardShadows(RenderLoopContext& context, bool opaque);
    ~ForwardShadows();
    ForwardShadows(const ForwardShadows&) = delete;
    ForwardShadows& operator=(const ForwardShadows&) = delete;

    bool IsEnabled() const { return m_Enabled; }
    // Gathers an object: its bounds grow the receivers of its shadowed main light and, when its additive pass has
    // shadow variants, of its shadowed additive lights.
    void AddObject(const RenderQueueEntry& entry, const ForwardLightsBlock& block, bool additiveTakesShadows);
    // Renders the maps (the main light's from the pre-pass texture when one is given); when any light is shadowed
    // the camera is set up again for drawing. The shadow keywords rest at "SHADOWS_OFF" after.
    void RenderMaps(RenderTexture* prePassShadowTexture);
    bool AnyShadowed() const { return m_AnyShadowed; }
    // Whether the queue's main light has a shadow map.
    bool HasMainLight() const { return m_Main.texture != nullptr; }
    // Whether the entry's renderer receives shadows and lies in the shadow range (false when nothing is shadowed).
    bool ReceivesInRange(const RenderQueueEntry& entry) const;
    // Binds the light's map and sets the keywords when it has one; false (nothing set) otherwise.
    bool SetupMainLight(const ActiveLight* light) const;
    bool SetupAdditiveLight(const ActiveLight* light) const;
    // Gives every map but the pre-pass texture back to the pool.
    void Release();

private:
    bool Setup(const ShadowedLightRecord& record, bool screenSpace) const;

    RenderLoopContext& m_Context;
    bool m_Enabled = false;
    bool m_AnyShadowed = false;
    bool m_SoftShadows = false;
    ShadowedLightRecord m_Main;
    RenderTexture* m_PrePassTexture = nullptr;
    std::vector<ShadowedLightRecord> m_Additive;
};
