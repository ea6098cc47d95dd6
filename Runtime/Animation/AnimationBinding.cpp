#include "Runtime/Animation/AnimationBinding.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/LabelledPtr.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializationFlags.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeBuilder.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
// The global callback array that flushes the script tables.
const int kFlushCallbackArray = 1;

GenericBindingCache& CacheInstance()
{
    static GenericBindingCache cache;
    return cache;
}

bool IsNonZero(float value)
{
    return value > 0.001f || value < -0.001f;
}

void CollectAnimatableFields(const TypeTree& field, uint32_t parentState, bool hasParent, uintptr_t instanceBegin,
                             size_t instanceSize, std::vector<FieldHashEntry>& entries)
{
    // Running CRC-32 of the dotted path (zlib style: each step takes and gives a finished value).
    uint32_t state = hasParent ? UpdateCRC32(parentState, ".", 1) : 0u;
    state = UpdateCRC32(state, field.m_Name.data(), field.m_Name.size());
    bool hasOffset = false;
    uint32_t offset = 0;
    if (instanceBegin != 0)
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(field.m_DirectPtr);
        if (address >= instanceBegin && address - instanceBegin < instanceSize)
        {
            hasOffset = true;
            offset = uint32_t(address - instanceBegin);
        }
    }
    else if (field.m_ByteOffset >= 0)
    {
        hasOffset = true;
        offset = uint32_t(field.m_ByteOffset);
    }
    if (hasOffset && !(field.m_MetaFlag & kDontAnimateFlag))
    {
        int kind = kBoundGenericUnbound;
        if (field.m_Type == "float")
            kind = kBoundGenericFloat;
        else if (field.m_Type == "bool" || (field.m_Type == "UInt8" && (field.m_MetaFlag & kTreatIntegerValueAsBoolean)))
            kind = kBoundGenericBool;
        if (kind != kBoundGenericUnbound)
            entries.push_back(FieldHashEntry{state, offset, kind});
    }
    for (const TypeTree& child : field.m_Children)
        CollectAnimatableFields(child, state, true, instanceBegin, instanceSize, entries);
}

int LookupFieldHash(const FieldHashTable* table, const GenericBinding& binding, Object* target, uintptr_t base,
                    BoundGenericValue& bound)
{
    bound = BoundGenericValue();
    if (table == nullptr)
        return kBindResultNone;
    const FieldHashEntry* begin = table->Entries();
    const FieldHashEntry* end = begin + table->count;
    const FieldHashEntry* found = std::lower_bound(
        begin, end, binding.attribute, [](const FieldHashEntry& e, uint32_t hash) { return e.pathHash < hash; });
    if (found == end || found->pathHash != binding.attribute)
        return kBindResultNone;
    bound.location = base + found->offset;
    bound.kind = found->kind;
    bound.target = target;
    return found->kind == kBoundGenericBool ? kBindResultBool : kBindResultFloat;
}

// The target of a custom or script binding: for scripts the first behaviour whose class derives from the binding's
// script class, else the first component derived from the class.
Object* FindBindingTarget(GameObject& gameObject, const GenericBinding& binding)
{
    if (binding.classID == kClassMonoBehaviour)
    {
        const AnimationScriptBindings* scripts = GetAnimationScriptBindings();
        if (scripts == nullptr || scripts->findBehaviour == nullptr)
            return nullptr;
        return scripts->findBehaviour(gameObject, binding.script.GetInstanceID());
    }
    return gameObject.FindComponentDerivedFrom(binding.classID);
}
} // namespace

FieldHashTable* BuildFieldHashTable(int classID, Object& object, uintptr_t instanceBegin, size_t instanceSize,
                                    const void* owner)
{
    LabelledPtr<TypeTree> tree = MakeLabelled<TypeTree>(kMemAnimation);
    GenerateTypeTree(object, *tree);
    std::vector<FieldHashEntry> entries;
    for (const TypeTree& field : tree->m_Children)
        CollectAnimatableFields(field, 0, false, instanceBegin, instanceSize, entries);
    std::sort(entries.begin(), entries.end(),
              [](const FieldHashEntry& a, const FieldHashEntry& b) { return a.pathHash < b.pathHash; });
    const size_t bytes = sizeof(FieldHashTable) + entries.size() * sizeof(FieldHashEntry);
    FieldHashTable* table = static_cast<FieldHashTable*>(VEXIL_MALLOC_ALIGNED(kMemAnimation, bytes, 8));
    table->owner = owner;
    table->classID = classID;
    table->count = uint32_t(entries.size());
    if (!entries.empty())
        std::memcpy(table->Entries(), entries.data(), entries.size() * sizeof(FieldHashEntry));
    return table;
}

void FreeFieldHashTable(FieldHashTable* table)
{
    if (table != nullptr)
        VEXIL_FREE(kMemAnimation, table);
}

GenericBindingCache::GenericBindingCache() : m_Custom(), m_CustomClass(), m_ClassTables()
{
    m_IsActiveHash = ComputeCRC32("m_IsActive");
}

GenericBindingCache::~GenericBindingCache()
{
    FreeTables();
}

GenericBindingCache& GetGenericBindingCache()
{
    return CacheInstance();
}

void GenericBindingCache::Create()
{
    GetCRC32Table();
    CacheInstance();
    GetGlobalCallbacks().arrays[kFlushCallbackArray].Unregister(&GenericBindingCache::FlushScriptTables);
    GetGlobalCallbacks().arrays[kFlushCallbackArray].Register(&GenericBindingCache::FlushScriptTables);
}

void GenericBindingCache::Destroy()
{
    GetGlobalCallbacks().arrays[kFlushCallbackArray].Unregister(&GenericBindingCache::FlushScriptTables);
    CacheInstance().FreeTables();
}

void GenericBindingCache::FlushScriptTables()
{
    GenericBindingCache& cache = CacheInstance();
    for (FieldHashTable* table : cache.m_ScriptTables)
        FreeFieldHashTable(table);
    cache.m_ScriptTables.clear();
}

void GenericBindingCache::FreeTables()
{
    FlushScriptTables();
    for (FieldHashTable*& table : m_ClassTables)
    {
        FreeFieldHashTable(table);
        table = nullptr;
    }
}

void GenericBindingCache::RegisterCustomBinding(int classID, int customType, IAnimationBinding* binding)
{
    if (customType < 0 || customType >= kCustomBindingSlots)
        return;
    m_Custom[customType] = binding;
    m_CustomClass[customType] = binding ? classID : 0;
}

IAnimationBinding* GenericBindingCache::GetCustomBinding(int customType) const
{
    return customType >= 0 && customType < kCustomBindingSlots ? m_Custom[customType] : nullptr;
}

bool GenericBindingCache::GenerateCustomBinding(int classID, const std::string& attribute, bool isReference,
                                                uint32_t& word, int& customType) const
{
    for (int type = 0; type < kCustomBindingSlots; ++type)
    {
        const IAnimationBinding* binding = m_Custom[type];
        if (binding == nullptr || !(m_CustomClass[type] == classID || IsDerivedFrom(classID, m_CustomClass[type])))
            continue;
        GenericBinding generated;
        if (!binding->GenerateBinding(attribute, isReference, generated))
            continue;
        word = generated.attribute;
        customType = type;
        return true;
    }
    return false;
}

const FieldHashTable* GenericBindingCache::GetClassTable(int classID) const
{
    return classID >= 0 && classID < kClassTableSlots ? m_ClassTables[classID] : nullptr;
}

const FieldHashTable* GenericBindingCache::ScriptTable(Object& behaviour, const void* scriptClass)
{
    for (const FieldHashTable* table : m_ScriptTables)
        if (table->owner == scriptClass)
            return table;
    const AnimationScriptBindings* scripts = GetAnimationScriptBindings();
    uintptr_t begin = 0;
    size_t size = 0;
    if (scripts == nullptr || scripts->instanceRange == nullptr || !scripts->instanceRange(behaviour, begin, size))
        return nullptr;
    FieldHashTable* table = BuildFieldHashTable(kClassMonoBehaviour, behaviour, begin, size, scriptClass);
    m_ScriptTables.push_back(table);
    return table;
}

int GenericBindingCache::BindValue(const GenericBinding& binding, Transform& transform, BoundGenericValue& bound)
{
    bound = BoundGenericValue();
    GameObject* gameObject = transform.GetGameObjectPtr();
    if (gameObject == nullptr)
        return kBindResultNone;
    // Parameter curves of the animator itself: the evaluation reads them, nothing is bound.
    if (binding.classID == kClassAnimator)
        return kBindResultFloat;
    if (binding.classID == kClassGameObject)
    {
        // The animator's own game object cannot be switched off by its clips.
        if (binding.attribute != m_IsActiveHash || binding.path == 0)
            return kBindResultNone;
        bound.kind = kBoundGenericGameObjectActive;
        bound.target = gameObject;
        return kBindResultBool;
    }
    if (binding.customType != 0)
    {
        Object* target = FindBindingTarget(*gameObject, binding);
        IAnimationBinding* custom = GetCustomBinding(binding.customType);
        if (target == nullptr || custom == nullptr)
            return kBindResultNone;
        bound.kind = binding.customType;
        bound.binding = custom;
        bound.target = target;
        const int result = custom->BindValue(*target, binding, bound.location);
        if (result < 0)
            bound = BoundGenericValue();
        return result;
    }
    if (binding.classID == kClassMonoBehaviour)
    {
        Object* behaviour = FindBindingTarget(*gameObject, binding);
        const AnimationScriptBindings* scripts = GetAnimationScriptBindings();
        uintptr_t begin = 0;
        size_t size = 0;
        if (behaviour == nullptr || scripts == nullptr || scripts->instanceRange == nullptr ||
            scripts->scriptClass == nullptr || !scripts->instanceRange(*behaviour, begin, size))
            return kBindResultNone;
        const FieldHashTable* table = ScriptTable(*behaviour, scripts->scriptClass(*behaviour));
        return LookupFieldHash(table, binding, behaviour, begin, bound);
    }
    // Every engine class ID is below the table's size; anything else binds nothing.
    if (binding.classID >= kClassTableSlots)
        return kBindResultNone;
    Object* component = gameObject->FindComponentDerivedFrom(binding.classID);
    if (component == nullptr)
        return kBindResultNone;
    FieldHashTable*& table = m_ClassTables[binding.classID];
    if (table == nullptr)
        table = BuildFieldHashTable(binding.classID, *component, 0, 0, nullptr);
    return LookupFieldHash(table, binding, component, reinterpret_cast<uintptr_t>(component), bound);
}

void SetBoundGenericFloat(const BoundGenericValue& bound, float value)
{
    switch (bound.kind)
    {
    case kBoundGenericUnbound: break;
    case kBoundGenericGameObjectActive:
    {
        GameObject* gameObject = static_cast<GameObject*>(bound.target);
        if (IsNonZero(value))
            gameObject->Activate();
        else
            gameObject->Deactivate(kDefaultDeactivate);
        break;
    }
    case kBoundGenericBool: *reinterpret_cast<uint8_t*>(bound.location) = IsNonZero(value) ? 1 : 0; break;
    case kBoundGenericFloat: *reinterpret_cast<float*>(bound.location) = value; break;
    default:
        if (bound.binding != nullptr)
            bound.binding->SetFloatValue(bound, value);
        break;
    }
}

float GetBoundGenericFloat(const BoundGenericValue& bound)
{
    switch (bound.kind)
    {
    case kBoundGenericUnbound: return 0.0f;
    case kBoundGenericGameObjectActive:
        return static_cast<GameObject*>(bound.target)->IsSelfActive() ? 1.0f : 0.0f;
    case kBoundGenericBool: return *reinterpret_cast<const uint8_t*>(bound.location) != 0 ? 1.0f : 0.0f;
    case kBoundGenericFloat: return *reinterpret_cast<const float*>(bound.location);
    default: return bound.binding != nullptr ? bound.binding->GetFloatValue(bound) : 0.0f;
    }
}

void SetBoundGenericReference(const BoundGenericValue& bound, int instanceID)
{
    if (bound.binding != nullptr)
        bound.binding->SetReferenceValue(bound, instanceID);
}

int GetBoundGenericReference(const BoundGenericValue& bound)
{
    return bound.binding != nullptr ? bound.binding->GetReferenceValue(bound) : 0;
}

void NotifyTargetAwake(Object* object)
{
    if (object != nullptr)
        object->Awake(kDefaultAwakeFromLoad);
}

// ---------------------------------------------------------------------------------------------------------------
// Script behaviours' enabled flag

float MonoBehaviourPropertyBinding::GetFloatValue(const BoundGenericValue& bound) const
{
    const Behaviour* behaviour = dynamic_cast<const Behaviour*>(bound.target);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(const BoundGenericValue& bound, float value) const
{
    if (Behaviour* behaviour = dynamic_cast<Behaviour*>(bound.target))
        behaviour->SetEnabled(IsNonZero(value));
}

bool MonoBehaviourPropertyBinding::GenerateBinding(const std::string& attribute, bool isReference,
                                                   GenericBinding& binding) const
{
    if (isReference || attribute != "m_Enabled")
        return false;
    binding.attribute = ComputeCRC32("m_Enabled");
    return true;
}

int MonoBehaviourPropertyBinding::BindValue(Object& target, const GenericBinding&, uintptr_t& targetWord) const
{
    if (dynamic_cast<Behaviour*>(&target) == nullptr)
        return kBindResultNone;
    targetWord = 0;
    return kBindResultFloat;
}
