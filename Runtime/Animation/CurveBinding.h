#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/Allocator/LabelledPtr.h"

class Object;
namespace Vexil
{
class GameObject;
}
class Transform;
class TypeTree;

// One animated value of a legacy clip, addressed by text: a path below the root transform, the class of the
// component that holds the value, an attribute name and, for script components, the script. The texts are
// borrowed from the clip and must outlive the address.
struct CurveAddress
{
    const std::string* path = nullptr;
    int classID = 0;
    const std::string* attribute = nullptr;
    int scriptInstanceID = 0;
    uint32_t hash = 0;

    static uint32_t HashText(const std::string& text);
    void ComputeHash();
    bool operator==(const CurveAddress& other) const;
};

enum BoundTargetKind
{
    kBindUnbound = 0,
    kBindTransformPosition = 1,
    kBindTransformRotation = 2,
    kBindTransformScale = 3,
    kBindFloat = 5,
    kBindBool = 6,
    kBindBlendShape = 7,
    kBindGameObjectActive = 8,
    kBindMaterialReference = 9,
    kBindSpriteReference = 10,
    kBindMaterialFloat = 11,
    kBindMaterialColor = 12,
    kBindMaterialScaleOffset = 13
};

// A resolved address: where a float goes and how it is written.
struct BoundTarget
{
    int targetInstanceID = 0;
    // The value's address; for material kinds the slot index; for blend shapes and the active flag, the object.
    uintptr_t location = 0;
    uint32_t kindWord = 0;
    uint32_t stateMask = 0;
    Object* targetObject = nullptr;

    int Kind() const { return int(kindWord & 0xF); }
    int BlendShapeIndex() const { return int(kindWord >> 4); }
    int PropertyID() const { return int((kindWord >> 4) & 0xFFFFF); }
    int Component() const { return int((kindWord >> 28) & 3); }
};

// The addresses of all clips of one component, indexed in insertion order.
class CurveAddressSet
{
public:
    CurveAddressSet() { m_Entries.reserve(1024); }
    // The index of the equal address, adding it when new.
    int Add(const CurveAddress& address);
    int Find(const CurveAddress& address) const;
    int Size() const { return int(m_Entries.size()); }
    const CurveAddress& Get(int index) const { return m_Entries[size_t(index)]; }

private:
    std::vector<CurveAddress> m_Entries;
    std::unordered_multimap<uint32_t, int> m_ByHash;
};

// What the renderer and skinned-mesh modules offer the binding (installed by them; null entries: not bindable).
struct AnimationRendererBindings
{
    int (*materialCount)(Object* renderer);
    // kind 11: float; 12: one component of a colour or vector; 13: one component of a texture scale-and-offset.
    bool (*setMaterialValue)(Object* renderer, int slot, int kind, int propertyID, int component, float value);
    // The blend-shape channel of a skinned mesh renderer's mesh by name, or -1.
    int (*findBlendShape)(Object* renderer, const char* name);
    void (*setBlendShapeWeight)(Object* renderer, int channel, float weight);
};
// Non-null entries replace the installed ones; null removes all.
void SetAnimationRendererBindings(const AnimationRendererBindings* bindings);

// What the scripting module offers for script behaviours (class 114), installed by it; null: not bindable.
struct AnimationScriptBindings
{
    // The first script behaviour of the game object whose script class is or derives from the script's class.
    Object* (*findBehaviour)(Vexil::GameObject& gameObject, int scriptInstanceID);
    // The address range of the behaviour's managed instance; false when it has none.
    bool (*instanceRange)(Object& behaviour, uintptr_t& begin, size_t& size);
    // The behaviour's managed class (the key of its field table); null without one.
    const void* (*scriptClass)(Object& behaviour);
};
void SetAnimationScriptBindings(const AnimationScriptBindings* bindings);
const AnimationScriptBindings* GetAnimationScriptBindings();

// Resolves addresses against live objects; keeps the type tree of each class it has bound.
class CurveBinder
{
public:
    CurveBinder();
    ~CurveBinder();
    bool ResolveTarget(int classID, Object& object, const std::string& attribute, uintptr_t& location,
                       uint32_t& kindWord);
    bool BindOne(const CurveAddress& address, BoundTarget& target, Transform& root);
    void BindAll(const CurveAddressSet& set, Transform& root, std::vector<BoundTarget>& targets,
                 std::vector<Transform*>& transforms, int& channelMask);

private:
    const TypeTree* GetTypeTree(int classID, Object& object);
    std::map<int, LabelledPtr<TypeTree>> m_Trees;
};
CurveBinder& GetCurveBinder();
void CreateCurveBinder();
void DestroyCurveBinder();

// Writes a float through the target; false when nothing was written.
bool SetBoundFloat(const BoundTarget& target, float value);
// After a write into a float or bool field, the target object's post-load hook runs (mode 0).
void NotifyBoundScriptField(const BoundTarget& target);
