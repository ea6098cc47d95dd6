#include "Runtime/Interfaces/ModuleInterfaces.h"

#include <cmath>

#include "Runtime/BaseClasses/GameManager.h"

namespace
{
IAnimationStateNetworkProvider* s_AnimationStateNetworkProvider = nullptr;
IPhysics* s_Physics = nullptr;
IRaycast* s_Raycast = nullptr;
ITerrainManager* s_Terrain = nullptr;
IAudio* s_Audio = nullptr;
IPhysics2D* s_Physics2D = nullptr;
IAnimation* s_Animation = nullptr;
IProceduralMaterialQueue* s_ProceduralMaterialQueue = nullptr;
int (*s_PlayerSettingsColorSpace)() = nullptr;
bool (*s_DeviceSupportsLinear)() = nullptr;
} // namespace

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider() { return s_AnimationStateNetworkProvider; }
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider) { s_AnimationStateNetworkProvider = provider; }
IPhysics* GetIPhysics() { return s_Physics; }
void SetIPhysics(IPhysics* physics) { s_Physics = physics; }
IRaycast* GetIRaycast() { return s_Raycast; }
void SetIRaycast(IRaycast* raycast) { s_Raycast = raycast; }
ITerrainManager* GetITerrainManager() { return s_Terrain; }
void SetITerrainManager(ITerrainManager* terrain) { s_Terrain = terrain; }
IAudio* GetIAudio() { return s_Audio; }
void SetIAudio(IAudio* audio) { s_Audio = audio; }
IPhysics2D* GetIPhysics2D() { return s_Physics2D; }
void SetIPhysics2D(IPhysics2D* physics2D) { s_Physics2D = physics2D; }
IAnimation* GetIAnimation() { return s_Animation; }
void SetIAnimation(IAnimation* animation) { s_Animation = animation; }
IProceduralMaterialQueue* GetIProceduralMaterialQueue() { return s_ProceduralMaterialQueue; }
void SetIProceduralMaterialQueue(IProceduralMaterialQueue* queue) { s_ProceduralMaterialQueue = queue; }

void SetActiveColorSpaceSources(int (*playerSettingsColorSpace)(), bool (*deviceSupportsLinear)())
{
    s_PlayerSettingsColorSpace = playerSettingsColorSpace;
    s_DeviceSupportsLinear = deviceSupportsLinear;
}

int GetActiveColorSpace()
{
    if (ManagerSlot(kPlayerSettings) == nullptr)
        return -1;
    if (s_DeviceSupportsLinear == nullptr || !s_DeviceSupportsLinear())
        return 0;
    return s_PlayerSettingsColorSpace ? s_PlayerSettingsColorSpace() : 0;
}

MinMaxAABB SegmentListBounds(const CollisionSegment* segments, int count)
{
    MinMaxAABB bounds;
    for (int i = 0; i < count; ++i)
    {
        bounds.Encapsulate(segments[i].start);
        bounds.Encapsulate(segments[i].end);
    }
    return bounds;
}

bool SegmentOverlapsAnyBox(const CollisionSegment& segment, const AABB* boxes, int count)
{
    const Vector3f half = (segment.end - segment.start) * 0.5f;
    const Vector3f center = segment.start + half;
    const Vector3f extent(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z));
    for (int i = 0; i < count; ++i)
    {
        bool overlaps = true;
        for (int axis = 0; axis < 3 && overlaps; ++axis)
            overlaps = extent[axis] + boxes[i].m_Extent[axis] >= std::fabs(center[axis] - boxes[i].m_Center[axis]);
        if (overlaps)
            return true;
    }
    return false;
}
