#pragma once

#include <cstdint>
#include <map>

#include "Runtime/BaseClasses/GameObject.h"

class Behaviour;
class BehaviourGroup;

// An intrusive list node a behaviour embeds, one per manager it may join. Unlinking needs neither the list nor
// the manager. A behaviour manager keeps its members in an array instead of a list: the node then knows its group
// and its place there.
class ManagerListLink
{
public:
    explicit ManagerListLink(Behaviour* owner = nullptr)
        : m_Prev(nullptr), m_Next(nullptr), m_Owner(owner), m_Group(nullptr), m_Slot(0)
    {
    }
    ~ManagerListLink() { Unlink(); }
    ManagerListLink(const ManagerListLink&) = delete;
    ManagerListLink& operator=(const ManagerListLink&) = delete;

    bool IsInList() const { return m_Next != nullptr || m_Group != nullptr; }
    Behaviour* GetOwner() const { return m_Owner; }
    void SetOwner(Behaviour* owner)
    {
        m_Owner = owner;
        if (m_Group != nullptr)
            SyncGroupOwner();
    }
    void Unlink()
    {
        if (m_Group != nullptr)
        {
            LeaveGroup();
            return;
        }
        if (m_Next == nullptr)
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = m_Next = nullptr;
    }

private:
    friend class ManagerList;
    friend class BehaviourGroup;
    void LeaveGroup();
    void SyncGroupOwner();

    ManagerListLink* m_Prev;
    ManagerListLink* m_Next;
    Behaviour* m_Owner;
    BehaviourGroup* m_Group;
    uint32_t m_Slot;
};

// A circular list with a sentinel node.
class ManagerList
{
public:
    ManagerList() { m_Root.m_Prev = m_Root.m_Next = &m_Root; }
    ~ManagerList() { Clear(); }
    ManagerList(const ManagerList&) = delete;
    ManagerList& operator=(const ManagerList&) = delete;

    bool Empty() const { return m_Root.m_Next == &m_Root; }
    ManagerListLink* Front() { return Empty() ? nullptr : m_Root.m_Next; }
    // The node after the given one, or null at the end.
    ManagerListLink* NextOf(ManagerListLink* node) { return node->m_Next == &m_Root ? nullptr : node->m_Next; }
    void PushBack(ManagerListLink& node)
    {
        node.Unlink();
        node.m_Prev = m_Root.m_Prev;
        node.m_Next = &m_Root;
        m_Root.m_Prev->m_Next = &node;
        m_Root.m_Prev = &node;
    }
    // Moves every node of other, in order, to the end of this list.
    void SpliceBack(ManagerList& other)
    {
        if (other.Empty())
            return;
        ManagerListLink* first = other.m_Root.m_Next;
        ManagerListLink* last = other.m_Root.m_Prev;
        other.m_Root.m_Prev = other.m_Root.m_Next = &other.m_Root;
        first->m_Prev = m_Root.m_Prev;
        last->m_Next = &m_Root;
        m_Root.m_Prev->m_Next = first;
        m_Root.m_Prev = last;
    }
    // Unlinks every node.
    void Clear()
    {
        while (!Empty())
            m_Root.m_Next->Unlink();
    }
    int Count() const
    {
        int count = 0;
        for (const ManagerListLink* node = m_Root.m_Next; node != &m_Root; node = node->m_Next)
            ++count;
        return count;
    }

private:
    ManagerListLink m_Root;
};

// The abstract base of every component that can be switched on and off and take part in the frame's updates.
class Behaviour : public Component
{
    VEXIL_DECLARE_OBJECT(Behaviour, Component, kClassBehaviour)
public:
    Behaviour(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode), m_Enabled(1), m_AddedToManager(0) {}

    void Awake(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;

    DECLARE_OBJECT_SERIALIZE()

    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_AddedToManager != 0; }
    void SyncManagerMembership(bool active);
    // Sets the flag without joining or leaving (loading).
    void SetEnabledInternal(bool enabled) { m_Enabled = enabled ? 1 : 0; }

    static void InitializeClass();
    static void CleanupClass();

private:
    uint8_t m_Enabled;
    uint8_t m_AddedToManager;
};

// The behaviours of one execution order in a manager, in joining order: a compact array the pass walks without
// chasing list links. A leaving behaviour leaves a hole, closed when no pass runs.
class BehaviourGroup
{
public:
    struct Entry
    {
        ManagerListLink* node;
        Behaviour* owner;
    };

    BehaviourGroup() : m_Entries(kMemManager) {}
    ~BehaviourGroup();
    BehaviourGroup(const BehaviourGroup&) = delete;
    BehaviourGroup& operator=(const BehaviourGroup&) = delete;

    // Appends the node (leaving whatever it was in); mayCompact when no pass runs.
    void Add(ManagerListLink& node, bool mayCompact);
    void Remove(ManagerListLink& node);
    void SyncOwner(ManagerListLink& node) { m_Entries[node.m_Slot].owner = node.m_Owner; }
    // Closes the holes (never during a pass: the pass walks by index).
    void Compact();
    int Count() const { return (int)(m_Entries.size() - m_Holes); }
    size_t Size() const { return m_Entries.size(); }
    size_t Holes() const { return m_Holes; }
    const Entry& At(size_t index) const { return m_Entries[index]; }

    // The number of entries the running pass visits: those that joined before it began.
    size_t passEnd = 0;

private:
    dynamic_array<Entry> m_Entries;
    size_t m_Holes = 0;
};

// Keeps behaviours grouped by execution order and calls one operation of each per pass, lowest order first and,
// within an order, in joining order. Behaviours that join during a pass wait for the next one; behaviours that leave
// before their turn are not called.
class BaseBehaviourManager
{
public:
    virtual ~BaseBehaviourManager();
    virtual void Update() = 0;

    void Join(ManagerListLink& node, int executionOrder);
    static void Leave(ManagerListLink& node) { node.Unlink(); }
    // The number of behaviours that joined (running and pending).
    int Count() const;

protected:
    template<class Call>
    void RunPass(Call call);

private:
    std::map<int, BehaviourGroup*> m_GroupsByOrder;
    int m_PassDepth = 0;
};

class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();
