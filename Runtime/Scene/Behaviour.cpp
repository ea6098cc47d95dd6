#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Allocator/MemoryManager.h"

namespace
{
BehaviourManager* gBehaviourManager;
FixedBehaviourManager* gFixedBehaviourManager;
LateBehaviourManager* gLateBehaviourManager;
UpdateManager* gUpdateManager;
} // namespace

VEXIL_IMPLEMENT_ABSTRACT_OBJECT(Behaviour)

void Behaviour::InitializeClass()
{
    if (gBehaviourManager == nullptr)
        gBehaviourManager = VEXIL_NEW(BehaviourManager, kMemManager)();
    if (gFixedBehaviourManager == nullptr)
        gFixedBehaviourManager = VEXIL_NEW(FixedBehaviourManager, kMemManager)();
    if (gLateBehaviourManager == nullptr)
        gLateBehaviourManager = VEXIL_NEW(LateBehaviourManager, kMemManager)();
    if (gUpdateManager == nullptr)
        gUpdateManager = VEXIL_NEW(UpdateManager, kMemManager)();
}

void Behaviour::CleanupClass()
{
    VEXIL_DELETE(gBehaviourManager, kMemManager);
    gBehaviourManager = nullptr;
    VEXIL_DELETE(gFixedBehaviourManager, kMemManager);
    gFixedBehaviourManager = nullptr;
    VEXIL_DELETE(gLateBehaviourManager, kMemManager);
    gLateBehaviourManager = nullptr;
    VEXIL_DELETE(gUpdateManager, kMemManager);
    gUpdateManager = nullptr;
}

BehaviourManager& GetBehaviourManager()
{
    Behaviour::InitializeClass();
    return *gBehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    Behaviour::InitializeClass();
    return *gFixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    Behaviour::InitializeClass();
    return *gLateBehaviourManager;
}

UpdateManager& GetUpdateManager()
{
    Behaviour::InitializeClass();
    return *gUpdateManager;
}

void Behaviour::SetEnabled(bool enabled)
{
    if (enabled == (m_Enabled != 0))
        return;
    m_Enabled = enabled ? 1 : 0;
    GameObject* go = GetGameObjectPtr();
    SyncManagerMembership(go != nullptr && IsGameObjectActive(*go));
}

void Behaviour::SyncManagerMembership(bool active)
{
    if (active)
    {
        if ((m_AddedToManager != 0) == (m_Enabled != 0))
            return;
        if (m_Enabled)
        {
            m_AddedToManager = 1;
            AddToManager();
        }
        else
        {
            m_AddedToManager = 0;
            RemoveFromManager();
        }
        return;
    }
    if (m_AddedToManager == 0)
        return;
    m_AddedToManager = 0;
    RemoveFromManager();
}

void Behaviour::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    GameObject* go = GetGameObjectPtr();
    SyncManagerMembership(go != nullptr && IsGameObjectActive(*go));
}

void Behaviour::Deactivate(DeactivateOperation operation)
{
    SyncManagerMembership(false);
}

// ---------------------------------------------------------------------------------------------------------------
// Managers

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& entry : m_GroupsByOrder)
    {
        entry.second->running.Clear();
        entry.second->pending.Clear();
        VEXIL_DELETE(entry.second, kMemManager);
    }
    m_GroupsByOrder.clear();
}

void BaseBehaviourManager::Join(ManagerListLink& node, int executionOrder)
{
    Lists*& lists = m_GroupsByOrder[executionOrder];
    if (lists == nullptr)
        lists = VEXIL_NEW(Lists, kMemManager)();
    lists->pending.PushBack(node);
}

int BaseBehaviourManager::Count() const
{
    int count = 0;
    for (const auto& entry : m_GroupsByOrder)
        count += entry.second->running.Count() + entry.second->pending.Count();
    return count;
}

template<class Call>
void BaseBehaviourManager::RunPass(Call call)
{
    for (auto& entry : m_GroupsByOrder)
        entry.second->running.SpliceBack(entry.second->pending);

    for (auto it = m_GroupsByOrder.begin(); it != m_GroupsByOrder.end(); ++it)
    {
        Lists& lists = *it->second;
        ManagerList pass;
        pass.SpliceBack(lists.running);
        while (ManagerListLink* node = pass.Front())
        {
            lists.running.PushBack(*node);
            call(*node->GetOwner());
        }
    }
}

void BehaviourManager::Update()
{
    RunPass([](Behaviour& behaviour) { behaviour.Update(); });
}

void FixedBehaviourManager::Update()
{
    RunPass([](Behaviour& behaviour) { behaviour.FixedUpdate(); });
}

void LateBehaviourManager::Update()
{
    RunPass([](Behaviour& behaviour) { behaviour.LateUpdate(); });
}

void UpdateManager::Update()
{
    RunPass([](Behaviour& behaviour) { behaviour.Update(); });
}
