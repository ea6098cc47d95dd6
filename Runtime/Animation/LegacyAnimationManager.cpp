#include "Runtime/Animation/LegacyAnimationManager.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/IMGUI/TimeManager.h"

namespace
{
LegacyAnimationManager* gManager = nullptr;
}

LegacyAnimationManager* GetLegacyAnimationManager()
{
    return gManager;
}

void LegacyAnimationManager::Create()
{
    if (gManager != nullptr)
        return;
    gManager = VEXIL_NEW(LegacyAnimationManager, kMemAnimation)();
    CreateAnimationStateNetworkProvider();
}

void LegacyAnimationManager::Destroy()
{
    if (gManager == nullptr)
        return;
    gManager->m_FrameList.Clear();
    gManager->m_PhysicsList.Clear();
    VEXIL_DELETE(gManager, kMemAnimation);
    gManager = nullptr;
    DestroyAnimationStateNetworkProvider();
}

void LegacyAnimationManager::Add(ManagerListLink& node, bool animatePhysics)
{
    GetList(animatePhysics).PushBack(node);
}

void LegacyAnimationManager::Update()
{
    if (gManager == nullptr)
        return;
    TimeManager* time = GetTimeManagerPtr();
    const double now = time ? time->GetTime() : 0.0;
    gManager->UpdateList(time != nullptr && time->IsInFixedStep(), now);
}

void LegacyAnimationManager::UpdateList(bool animatePhysics, double time)
{
    // Components that join during the pass wait for the next one; components that leave are skipped.
    ManagerList& list = GetList(animatePhysics);
    ManagerList pass;
    pass.SpliceBack(list);
    while (ManagerListLink* node = pass.Front())
    {
        list.PushBack(*node);
        static_cast<Animation*>(node->GetOwner())->UpdateAnimation(time);
    }
    pass.Clear();
}
