#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Allocator/dynamic_array.h"

// ---------------------------------------------------------------------------------------------------------------
// Primitives

enum PrimitiveType
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
    kPrimitiveQuad = 5
};

// What the mesh, renderer, physics and resource modules provide to primitive creation. Each is optional: a missing
// operation leaves that part of the primitive as it is.
struct PrimitiveHooks
{
    // The instance ID of the built-in mesh resource of that name, or 0.
    int (*findBuiltinMesh)(const char* name);
    void (*setSharedMesh)(Component* meshFilter, int meshInstanceID);
    void (*setCapsuleHeight)(Component* capsuleCollider, float height);
    // The instance ID of the default material (made once from the built-in shader "Diffuse"), or 0.
    int (*defaultMaterial)();
    void (*setMaterial)(Component* renderer, int materialInstanceID, int index);
};
void SetPrimitiveHooks(const PrimitiveHooks* hooks);

// A new active game object of the kind with a mesh filter, its collider and a mesh renderer; null for a kind
// outside 0 to 5. Components whose classes this build does not declare are left out.
GameObject* CreatePrimitive(int kind);

// ---------------------------------------------------------------------------------------------------------------
// Shader property IDs from script strings

typedef int (*PropertyNameToIdFunc)(const char* name);
void SetPropertyNameToIdFunc(PropertyNameToIdFunc func);
// The property ID of a UTF-16 name; -1 for a null name.
int PropertyIdFromUtf16(const uint16_t* units, int length);

// ---------------------------------------------------------------------------------------------------------------
// The input event record behind the scripting Event class.

struct InputEvent
{
    int type;
    float mousePosition[2];
    float delta[2];
    int button;
    int modifiers;
    float pressure;
    int clickCount;
    uint16_t character;
    uint16_t keycode;
    char* commandString;

    InputEvent() : commandString(nullptr) { Init(); }
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent() { Cleanup(); }

    void Init();
    void Cleanup();
    void SetCommandString(const char* text);
};

// ---------------------------------------------------------------------------------------------------------------
// Vertex welding

// Merges vertices of equal position: the positions shrink to the distinct ones, remap gets each old vertex's new
// index and the triangle indices are rewritten. False (nothing changed) when all positions are distinct.
bool WeldVertices(dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& triangles, dynamic_array<int>& remap);

// ---------------------------------------------------------------------------------------------------------------
// Object usage lists: which objects use which, kept consistent on both sides.

class ObjectUsageList;

struct ObjectUsageLink
{
    Object* owner;
    ObjectUsageList* list;
    int index;

    explicit ObjectUsageLink(Object* ownerObject = nullptr) : owner(ownerObject), list(nullptr), index(-1) {}
    ~ObjectUsageLink() { Clear(); }
    ObjectUsageLink(const ObjectUsageLink&) = delete;
    ObjectUsageLink& operator=(const ObjectUsageLink&) = delete;

    void SetList(ObjectUsageList* newList);
    void Clear();
};

class ObjectUsageList
{
public:
    // A target is an ObjectUsageLink (index -1) or another ObjectUsageList (the index of the entry there that
    // refers back); either way the entry reaches the target's owner.
    struct Entry
    {
        void* target;
        int index;
    };

    Object* owner;

    explicit ObjectUsageList(Object* ownerObject = nullptr) : owner(ownerObject), m_Entries(kMemBaseObject) {}
    ~ObjectUsageList() { Clear(); }
    ObjectUsageList(const ObjectUsageList&) = delete;
    ObjectUsageList& operator=(const ObjectUsageList&) = delete;

    void AddMutual(ObjectUsageList& other);
    void RemoveIndex(int index);
    void Clear();
    void SendMessage(const EngineMessage& message, MessageData& data);
    void Reserve(int count);

    int Count() const { return (int)m_Entries.size(); }
    const Entry& GetEntry(int index) const { return m_Entries[index]; }

private:
    friend struct ObjectUsageLink;
    void Append(void* target, int index);
    static Object* OwnerOf(const Entry& entry);

    dynamic_array<Entry> m_Entries;
};
