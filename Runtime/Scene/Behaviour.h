#pragma once

#include <cstdint>
#include <map>

#include "Runtime/BaseClasses/GameObject.h"

class Behaviour;

// An intrusive list node a behaviour embeds, one per manager it may join. Unlinking needs neither the list nor
// the manager.
class ManagerListLink
{
public:
    explicit ManagerListLink(Behaviour* owner = nullptr) : m_Prev(nullptr), m_Next(nullptr), m_Owner(owner) {}
    ~ManagerListLink() { Unlink(); }
    ManagerListLink(const ManagerListLink&) = delete;
    ManagerListLink& operator=(const ManagerListLink&) = delete;

    bool IsInList() const { return m_Next != nullptr; }
    Behaviour* GetOwner() const { return m_Owner; }
    void SetOwner(Behaviour* owner) { m_Owner = owner; }
    void Unlink()
    {
        if (m_Next == nullptr)
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = m_Next = nullptr;
    }

private:
    friend class ManagerList;
    ManagerListLink* m_Prev;
    ManagerListLink* m_Next;
    Behaviour* m_Owner;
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

// Keeps behaviours grouped by execution order and calls one operation of each per pass, lowest order first and,
// within an order, in joining order. Behaviours that join during a pass wait for the next one.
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
    struct Lists
    {
        ManagerList running;
        ManagerList pending;
    };
    std::map<int, Lists*> m_GroupsByOrder;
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
