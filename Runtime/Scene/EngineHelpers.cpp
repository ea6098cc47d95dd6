#include "Runtime/Scene/EngineHelpers.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <string>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectUtility.h"

// ---------------------------------------------------------------------------------------------------------------
// Primitives

namespace
{
const PrimitiveHooks* gPrimitiveHooks;
PropertyNameToIdFunc gPropertyNameToId;

struct PrimitiveKind
{
    const char* name;
    const char* collider;
    const char* mesh;
};
const PrimitiveKind kPrimitiveKinds[] = {
    {"Sphere", "SphereCollider", "New-Sphere.fbx"},     {"Capsule", "CapsuleCollider", "New-Capsule.fbx"},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx"}, {"Cube", "BoxCollider", "Cube.fbx"},
    {"Plane", "MeshCollider", "New-Plane.fbx"},         {"Quad", "MeshCollider", "Quad.fbx"},
};
} // namespace

void SetPrimitiveHooks(const PrimitiveHooks* hooks)
{
    gPrimitiveHooks = hooks;
}

GameObject* CreatePrimitive(int kind)
{
    if (kind < 0 || kind > kPrimitiveQuad)
        return nullptr;
    const PrimitiveKind& info = kPrimitiveKinds[kind];
    GameObject* go = CreateGameObject(info.name, "MeshFilter", info.collider, "MeshRenderer", nullptr);
    if (go == nullptr)
        return nullptr;
    const PrimitiveHooks* hooks = gPrimitiveHooks;

    Component* meshFilter = go->FindComponentByClass(kClassMeshFilter);
    if (meshFilter != nullptr && hooks && hooks->findBuiltinMesh && hooks->setSharedMesh)
        if (const int mesh = hooks->findBuiltinMesh(info.mesh))
            hooks->setSharedMesh(meshFilter, mesh);

    if (kind == kPrimitiveCapsule || kind == kPrimitiveCylinder)
    {
        // The capsule collider is not part of every build: without the class there is nothing to adjust.
        Component* capsule =
            IsClassDeclared(kClassCapsuleCollider) ? go->FindComponentByClass(kClassCapsuleCollider) : nullptr;
        if (capsule != nullptr && hooks && hooks->setCapsuleHeight)
            hooks->setCapsuleHeight(capsule, 2.0f);
    }
    else if (kind >= kPrimitiveCube)
    {
        if (Component* collider = go->FindComponentDerivedFrom(kClassCollider))
            ResetAndAwake(*collider);
    }

    Component* renderer = go->FindComponentDerivedFrom(kClassRenderer);
    if (renderer != nullptr && hooks && hooks->defaultMaterial && hooks->setMaterial)
        hooks->setMaterial(renderer, hooks->defaultMaterial(), 0);
    return go;
}

// ---------------------------------------------------------------------------------------------------------------
// Property IDs

void SetPropertyNameToIdFunc(PropertyNameToIdFunc func)
{
    gPropertyNameToId = func;
}

namespace
{
int LookUpProperty(const char* name)
{
    return gPropertyNameToId ? gPropertyNameToId(name) : -1;
}

void AppendUtf8(std::string& out, uint32_t codePoint)
{
    if (codePoint < 0x80)
        out += (char)codePoint;
    else if (codePoint < 0x800)
    {
        out += (char)(0xC0 | (codePoint >> 6));
        out += (char)(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint < 0x10000)
    {
        out += (char)(0xE0 | (codePoint >> 12));
        out += (char)(0x80 | ((codePoint >> 6) & 0x3F));
        out += (char)(0x80 | (codePoint & 0x3F));
    }
    else
    {
        out += (char)(0xF0 | (codePoint >> 18));
        out += (char)(0x80 | ((codePoint >> 12) & 0x3F));
        out += (char)(0x80 | ((codePoint >> 6) & 0x3F));
        out += (char)(0x80 | (codePoint & 0x3F));
    }
}
} // namespace

int PropertyIdFromUtf16(const uint16_t* units, int length)
{
    if (units == nullptr || length < 0)
        return -1;
    if (length < 256)
    {
        char buffer[256];
        bool ascii = true;
        for (int i = 0; i < length && ascii; ++i)
        {
            if (units[i] >= 128)
                ascii = false;
            else
                buffer[i] = (char)units[i];
        }
        if (ascii)
        {
            buffer[length] = '\0';
            return LookUpProperty(buffer);
        }
    }
    // Longer or non-ASCII names go through a full conversion; unpaired surrogates become U+FFFD.
    std::string text;
    text.reserve((size_t)length * 3);
    for (int i = 0; i < length; ++i)
    {
        uint32_t unit = units[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
        {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        else if (unit >= 0xD800 && unit < 0xE000)
            unit = 0xFFFD;
        AppendUtf8(text, unit);
    }
    return LookUpProperty(text.c_str());
}

// ---------------------------------------------------------------------------------------------------------------
// Input events

void InputEvent::Init()
{
    Cleanup();
    type = 11;
    mousePosition[0] = mousePosition[1] = 0.0f;
    delta[0] = delta[1] = 0.0f;
    button = 0;
    modifiers = 0;
    pressure = 0.0f;
    clickCount = 0;
    character = 0;
    keycode = 0;
}

void InputEvent::Cleanup()
{
    VEXIL_FREE(kMemString, commandString);
    commandString = nullptr;
}

void InputEvent::SetCommandString(const char* text)
{
    char* copy = nullptr;
    if (text != nullptr)
    {
        const size_t length = std::strlen(text);
        copy = static_cast<char*>(VEXIL_MALLOC(kMemString, length + 1));
        std::memcpy(copy, text, length + 1);
    }
    VEXIL_FREE(kMemString, commandString);
    commandString = copy;
}

InputEvent::InputEvent(const InputEvent& other) : commandString(nullptr)
{
    *this = other;
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    if (this == &other)
        return *this;
    type = other.type;
    mousePosition[0] = other.mousePosition[0];
    mousePosition[1] = other.mousePosition[1];
    delta[0] = other.delta[0];
    delta[1] = other.delta[1];
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keycode = other.keycode;
    SetCommandString(other.commandString);
    return *this;
}

// ---------------------------------------------------------------------------------------------------------------
// Vertex welding

bool WeldVertices(dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& triangles, dynamic_array<int>& remap)
{
    const size_t n = vertices.size();
    size_t heads = 1;
    while (heads < n)
        heads <<= 1;
    std::vector<int> table(heads + n, -1);
    int* head = table.data();
    int* next = table.data() + heads;

    remap.resize_uninitialized(n);
    size_t unique = 0;
    for (size_t j = 0; j < n; ++j)
    {
        const Vector3f v = vertices[j];
        uint32_t bx, by, bz;
        std::memcpy(&bx, &v.x, 4);
        std::memcpy(&by, &v.y, 4);
        std::memcpy(&bz, &v.z, 4);
        uint32_t h = (bx + 11u * by - 17u * bz) & 0x7FFFFFFFu;
        const size_t bucket = (h ^ (h >> 22) ^ (h >> 12)) & (heads - 1);
        int match = -1;
        for (int l = head[bucket]; l != -1; l = next[l])
        {
            const Vector3f& u = vertices[l];
            if (u.x == v.x && u.y == v.y && u.z == v.z)
            {
                match = l;
                break;
            }
        }
        if (match != -1)
        {
            remap[j] = match;
            continue;
        }
        remap[j] = (int)unique;
        vertices[unique] = v;
        next[unique] = head[bucket];
        head[bucket] = (int)unique;
        ++unique;
    }
    if (unique == n)
        return false;
    vertices.resize_uninitialized(unique);
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < n)
            triangles[i] = (uint16_t)remap[triangles[i]];
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Object usage lists

Object* ObjectUsageList::OwnerOf(const Entry& entry)
{
    if (entry.index == -1)
        return static_cast<ObjectUsageLink*>(entry.target)->owner;
    return static_cast<ObjectUsageList*>(entry.target)->owner;
}

void ObjectUsageList::Append(void* target, int index)
{
    if (m_Entries.size() == m_Entries.capacity())
        m_Entries.reserve(m_Entries.capacity() == 0 ? 1 : m_Entries.capacity() * 2);
    Entry entry;
    entry.target = target;
    entry.index = index;
    m_Entries.push_back(entry);
}

void ObjectUsageList::Reserve(int count)
{
    if (count > 0)
        m_Entries.reserve((size_t)count);
}

void ObjectUsageLink::SetList(ObjectUsageList* newList)
{
    Clear();
    if (newList == nullptr)
        return;
    list = newList;
    index = newList->Count();
    newList->Append(this, -1);
}

void ObjectUsageLink::Clear()
{
    if (list != nullptr)
        list->RemoveIndex(index);
    list = nullptr;
    index = -1;
}

void ObjectUsageList::AddMutual(ObjectUsageList& other)
{
    const int ownCount = Count();
    Append(&other, other.Count());
    other.Append(this, ownCount);
}

void ObjectUsageList::RemoveIndex(int i)
{
    const int last = Count() - 1;
    if (i < 0 || i > last)
        return;
    if (i != last)
    {
        m_Entries[i] = m_Entries[last];
        const Entry& moved = m_Entries[i];
        if (moved.index == -1)
            static_cast<ObjectUsageLink*>(moved.target)->index = i;
        else
            static_cast<ObjectUsageList*>(moved.target)->m_Entries[moved.index].index = i;
    }
    m_Entries.pop_back();
}

void ObjectUsageList::Clear()
{
    while (!m_Entries.empty())
    {
        const Entry entry = m_Entries.back();
        m_Entries.pop_back();
        if (entry.index == -1)
        {
            ObjectUsageLink* link = static_cast<ObjectUsageLink*>(entry.target);
            link->list = nullptr;
            link->index = -1;
        }
        else
            static_cast<ObjectUsageList*>(entry.target)->RemoveIndex(entry.index);
    }
    m_Entries.clear_dealloc();
}

void ObjectUsageList::SendMessage(const EngineMessage& message, MessageData& data)
{
    int i = Count() - 1;
    while (i >= 0 && i < Count())
    {
        SendMessageToObject(OwnerOf(m_Entries[i]), message, data);
        i = std::min(i - 1, Count() - 1);
    }
}
