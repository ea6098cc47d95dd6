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

void ManagerListLink::LeaveGroup()
{
    m_Group->Remove(*this);
}

void ManagerListLink::SyncGroupOwner()
{
    m_Group->SyncOwner(*this);
}

BehaviourGroup::~BehaviourGroup()
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (ManagerListLink* node = m_Entries[i].node)
            node->m_Group = nullptr;
}

void BehaviourGroup::Add(ManagerListLink& node, bool mayCompact)
{
    node.Unlink();
    // Holes from behaviours that left between passes would otherwise pile up until the next pass.
    if (mayCompact && m_Holes > 16 && m_Holes * 2 > m_Entries.size())
        Compact();
    node.m_Group = this;
    node.m_Slot = (uint32_t)m_Entries.size();
    m_Entries.push_back(Entry{&node, node.m_Owner});
}

void BehaviourGroup::Remove(ManagerListLink& node)
{
    Entry& entry = m_Entries[node.m_Slot];
    entry.node = nullptr;
    entry.owner = nullptr;
    ++m_Holes;
    node.m_Group = nullptr;
    node.m_Slot = 0;
}

void BehaviourGroup::Compact()
{
    if (m_Holes == 0)
        return;
    size_t kept = 0;
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const Entry entry = m_Entries[i];
        if (entry.node == nullptr)
            continue;
        entry.node->m_Slot = (uint32_t)kept;
        m_Entries[kept++] = entry;
    }
    m_Entries.resize_uninitialized(kept);
    m_Holes = 0;
}

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& entry : m_GroupsByOrder)
        VEXIL_DELETE(entry.second, kMemManager);
    m_GroupsByOrder.clear();
}

void BaseBehaviourManager::Join(ManagerListLink& node, int executionOrder)
{
    BehaviourGroup*& group = m_GroupsByOrder[executionOrder];
    if (group == nullptr)
        group = VEXIL_NEW(BehaviourGroup, kMemManager)();
    group->Add(node, m_PassDepth == 0);
}

int BaseBehaviourManager::Count() const
{
    int count = 0;
    for (const auto& entry : m_GroupsByOrder)
        count += entry.second->Count();
    return count;
}

template<class Call>
void BaseBehaviourManager::RunPass(Call call)
{
    // What joined before the pass began is what it visits, in every group.
    for (auto& entry : m_GroupsByOrder)
    {
        BehaviourGroup& group = *entry.second;
        if (m_PassDepth == 0)
            group.Compact();
        group.passEnd = group.Size();
    }

    // The arrays only grow while a pass runs; a call may make others join (behind the pass's end) or leave (their
    // entry empties), so each entry is read afresh by index.
    ++m_PassDepth;
    for (auto it = m_GroupsByOrder.begin(); it != m_GroupsByOrder.end(); ++it)
    {
        BehaviourGroup& group = *it->second;
        const size_t end = group.passEnd;
        const size_t ahead = 4;
        for (size_t i = 0; i < end; ++i)
        {
            if (i + ahead < end)
                __builtin_prefetch(group.At(i + ahead).owner);
            Behaviour* owner = group.At(i).owner;
            if (owner != nullptr)
                call(*owner);
        }
    }
    --m_PassDepth;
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
