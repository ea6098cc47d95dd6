#include "Runtime/Animation/CurveBinding.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace
{
const AnimationRendererBindings* gRendererBindings = nullptr;
const AnimationScriptBindings* gScriptBindings = nullptr;
CurveBinder* gCurveBinder = nullptr;
const uint32_t kTreatIntegerAsBoolean = 1u << 8;

bool BindingStartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool ResolveMaterial(const std::string& attribute, uintptr_t& location, uint32_t& kindWord)
{
    std::string rest = attribute;
    long slot = 0;
    if (!rest.empty() && rest[0] == '[')
    {
        const size_t dot = rest.find('.');
        if (dot == std::string::npos)
            return false;
        slot = std::atol(rest.c_str() + 1);
        rest = rest.substr(dot + 1);
    }
    const size_t dot = rest.find('.');
    int kind = kBindMaterialFloat, component = 0;
    std::string property = rest;
    if (dot != std::string::npos)
    {
        property = rest.substr(0, dot);
        const char suffix = dot + 1 < rest.size() ? rest[dot + 1] : 0;
        const bool suffixIsLast = dot + 2 == rest.size();
        const char last = attribute.back();
        kind = kBindMaterialColor;
        switch (suffix)
        {
        case 'r':
            if (!suffixIsLast)
                return false;
            component = 0;
            break;
        case 'x': component = 0; break;
        case 'g':
        case 'y': component = 1; break;
        case 'b':
        case 'z': component = 2; break;
        case 'a':
        case 'w': component = 3; break;
        case 's':
            kind = kBindMaterialScaleOffset;
            component = last == 'x' ? 0 : 1;
            break;
        case 'o':
            kind = kBindMaterialScaleOffset;
            component = last == 'x' ? 2 : 3;
            break;
        default: return false;
        }
    }
    const int id = PropertyNameToId(property.c_str());
    kindWord = uint32_t(kind) | ((uint32_t(id) & 0xFFFFF) << 4) | (uint32_t(component) << 28);
    location = uintptr_t(slot);
    return true;
}
} // namespace

uint32_t CurveAddress::HashText(const std::string& text)
{
    uint32_t h = 0;
    for (char ch : text)
    {
        const uint32_t x = (h << 4) + uint32_t(int32_t(int8_t(ch)));
        const uint32_t g = x & 0xF0000000u;
        h = x ^ g ^ (g >> 24);
    }
    return h;
}

void CurveAddress::ComputeHash()
{
    uint32_t h = HashText(path ? *path : std::string()) ^ 4u ^ HashText(attribute ? *attribute : std::string());
    hash = h <= 1 ? 2 : h;
}

bool CurveAddress::operator==(const CurveAddress& other) const
{
    return hash == other.hash && classID == other.classID && *path == *other.path &&
           *attribute == *other.attribute && scriptInstanceID == other.scriptInstanceID;
}

int CurveAddressSet::Add(const CurveAddress& address)
{
    const int existing = Find(address);
    if (existing >= 0)
        return existing;
    const int index = int(m_Entries.size());
    m_Entries.push_back(address);
    m_ByHash.emplace(address.hash, index);
    return index;
}

int CurveAddressSet::Find(const CurveAddress& address) const
{
    auto range = m_ByHash.equal_range(address.hash);
    for (auto it = range.first; it != range.second; ++it)
        if (m_Entries[size_t(it->second)] == address)
            return it->second;
    return -1;
}

void SetAnimationRendererBindings(const AnimationRendererBindings* bindings)
{
    // The material and the blend-shape entries come from different modules: each installs only its own.
    static AnimationRendererBindings table = {};
    if (bindings == nullptr)
    {
        table = AnimationRendererBindings();
        gRendererBindings = nullptr;
        return;
    }
    if (bindings->materialCount)
        table.materialCount = bindings->materialCount;
    if (bindings->setMaterialValue)
        table.setMaterialValue = bindings->setMaterialValue;
    if (bindings->findBlendShape)
        table.findBlendShape = bindings->findBlendShape;
    if (bindings->setBlendShapeWeight)
        table.setBlendShapeWeight = bindings->setBlendShapeWeight;
    gRendererBindings = &table;
}

void SetAnimationScriptBindings(const AnimationScriptBindings* bindings)
{
    gScriptBindings = bindings;
}

const AnimationScriptBindings* GetAnimationScriptBindings()
{
    return gScriptBindings;
}

CurveBinder::CurveBinder() = default;
CurveBinder::~CurveBinder() = default;

CurveBinder& GetCurveBinder()
{
    if (gCurveBinder == nullptr)
        gCurveBinder = VEXIL_NEW(CurveBinder, kMemAnimation)();
    return *gCurveBinder;
}

void CreateCurveBinder()
{
    GetCurveBinder();
}

void DestroyCurveBinder()
{
    VEXIL_DELETE(gCurveBinder, kMemAnimation);
    gCurveBinder = nullptr;
}

const TypeTree* CurveBinder::GetTypeTree(int classID, Object& object)
{
    auto it = m_Trees.find(classID);
    if (it != m_Trees.end())
        return it->second.get();
    LabelledPtr<TypeTree> tree = MakeLabelled<TypeTree>(kMemAnimation);
    GenerateTypeTree(object, *tree);
    const TypeTree* result = tree.get();
    m_Trees[classID] = std::move(tree);
    return result;
}

bool CurveBinder::ResolveTarget(int classID, Object& object, const std::string& attribute, uintptr_t& location,
                                uint32_t& kindWord)
{
    if (classID == kClassGameObject && attribute == "m_IsActive")
    {
        kindWord = kBindGameObjectActive;
        location = reinterpret_cast<uintptr_t>(&object);
        return true;
    }
    if (classID == kClassTransform)
    {
        Transform& transform = static_cast<Transform&>(object);
        if (attribute == "m_LocalPosition" || attribute == "m_LocalRotation" || attribute == "m_LocalScale")
        {
            const bool position = attribute == "m_LocalPosition";
            const bool rotation = attribute == "m_LocalRotation";
            kindWord = position ? kBindTransformPosition : rotation ? kBindTransformRotation : kBindTransformScale;
            location = position   ? reinterpret_cast<uintptr_t>(&transform.GetLocalPosition())
                       : rotation ? reinterpret_cast<uintptr_t>(&transform.GetLocalRotation())
                                  : reinterpret_cast<uintptr_t>(&transform.GetLocalScale());
            return true;
        }
    }
    if (classID == kClassMaterial)
        return !attribute.empty() && ResolveMaterial(attribute, location, kindWord);
    if (classID == kClassSkinnedMeshRenderer && BindingStartsWith(attribute, "blendShape.") && gRendererBindings &&
        gRendererBindings->findBlendShape)
    {
        const int channel = gRendererBindings->findBlendShape(&object, attribute.c_str() + std::strlen("blendShape."));
        if (channel >= 0)
        {
            kindWord = (uint32_t(channel) << 4) + kBindBlendShape;
            location = reinterpret_cast<uintptr_t>(&object);
            return true;
        }
    }
    // Generic serialized field, found through the class's type tree; a script behaviour's tree depends on its
    // script, so it is made for this call only.
    LabelledPtr<TypeTree> scriptTree;
    uintptr_t instanceBegin = 0;
    size_t instanceSize = 0;
    if (classID == kClassMonoBehaviour)
    {
        if (gScriptBindings == nullptr || gScriptBindings->instanceRange == nullptr ||
            !gScriptBindings->instanceRange(object, instanceBegin, instanceSize))
            return false;
        scriptTree = MakeLabelled<TypeTree>(kMemAnimation);
        GenerateTypeTree(object, *scriptTree);
    }
    const TypeTree* node = scriptTree ? scriptTree.get() : GetTypeTree(classID, object);
    for (size_t start = 0; node != nullptr;)
    {
        const size_t dot = attribute.find('.', start);
        const std::string name = attribute.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const TypeTree* child = nullptr;
        for (const TypeTree& candidate : node->m_Children)
            if (candidate.m_Name == name)
            {
                child = &candidate;
                break;
            }
        node = child;
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    if (node == nullptr)
        return false;
    if (scriptTree)
    {
        // A managed field: its direct address must lie inside the behaviour's managed instance.
        const uintptr_t address = reinterpret_cast<uintptr_t>(node->m_DirectPtr);
        if (address < instanceBegin || address >= instanceBegin + instanceSize)
            return false;
        location = address;
    }
    else if (node->m_ByteOffset < 0)
        return false;
    else
        location = reinterpret_cast<uintptr_t>(&object) + uintptr_t(node->m_ByteOffset);
    if (node->m_Type == "float")
        kindWord = kBindFloat;
    else if (node->m_Type == "bool" || (node->m_Type == "UInt8" && (node->m_MetaFlag & kTreatIntegerAsBoolean)))
        kindWord = kBindBool;
    else if (node->m_Type == "PPtr<Material>")
        kindWord = kBindMaterialReference;
    else if (node->m_Type == "PPtr<Sprite>")
        kindWord = kBindSpriteReference;
    else
        return false;
    return true;
}

bool CurveBinder::BindOne(const CurveAddress& address, BoundTarget& target, Transform& root)
{
    Transform* transform = &root;
    if (address.path != nullptr && !address.path->empty())
        transform = root.Find(address.path->c_str());
    if (transform == nullptr)
        return false;
    GameObject* gameObject = transform->GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;
    Object* object = nullptr;
    if (address.classID == kClassGameObject)
        object = gameObject;
    else if (address.classID == kClassMonoBehaviour)
    {
        if (gScriptBindings != nullptr && gScriptBindings->findBehaviour != nullptr)
            object = gScriptBindings->findBehaviour(*gameObject, address.scriptInstanceID);
    }
    else
    {
        const int wanted = address.classID == kClassMaterial ? int(kClassRenderer) : address.classID;
        for (int i = 0; i < gameObject->GetComponentCount() && object == nullptr; ++i)
            if (IsDerivedFrom(gameObject->GetComponentClassIDAtIndex(i), wanted))
                object = &gameObject->GetComponentAtIndex(i);
    }
    if (object == nullptr)
        return false;
    uintptr_t location = 0;
    uint32_t kindWord = 0;
    if (!ResolveTarget(address.classID, *object, *address.attribute, location, kindWord))
        return false;
    target.targetInstanceID = object->GetInstanceID();
    target.location = location;
    target.kindWord = kindWord;
    target.targetObject = object;
    return true;
}

void CurveBinder::BindAll(const CurveAddressSet& set, Transform& root, std::vector<BoundTarget>& targets,
                          std::vector<Transform*>& transforms, int& channelMask)
{
    targets.assign(size_t(set.Size()), BoundTarget());
    transforms.clear();
    channelMask = 0;
    std::vector<Transform*> marked;
    for (int i = 0; i < set.Size(); ++i)
    {
        const CurveAddress& address = set.Get(i);
        BoundTarget target;
        if (!BindOne(address, target, root))
            continue;
        if (address.classID == kClassTransform)
        {
            Transform* transform = static_cast<Transform*>(target.targetObject);
            if (std::find(marked.begin(), marked.end(), transform) == marked.end())
                marked.push_back(transform);
            if (BindingStartsWith(*address.attribute, "m_LocalRotation"))
                channelMask |= 2;
            else if (BindingStartsWith(*address.attribute, "m_LocalPosition"))
                channelMask |= 1;
            else if (BindingStartsWith(*address.attribute, "m_LocalScale"))
                channelMask |= 8;
        }
        targets[size_t(i)] = target;
    }
    // Root first, then depth first through the children in child order.
    std::vector<Transform*> stack{&root};
    while (!stack.empty())
    {
        Transform* transform = stack.back();
        stack.pop_back();
        if (std::find(marked.begin(), marked.end(), transform) != marked.end())
            transforms.push_back(transform);
        for (int c = transform->GetChildrenCount() - 1; c >= 0; --c)
            if (Transform* child = transform->GetChildPtr(c))
                stack.push_back(child);
    }
}

bool SetBoundFloat(const BoundTarget& target, float value)
{
    switch (target.Kind())
    {
    case kBindFloat:
        *reinterpret_cast<float*>(target.location) = value;
        return true;
    case kBindBool:
        *reinterpret_cast<uint8_t*>(target.location) = (value > 0.001f || value < -0.001f) ? 1 : 0;
        return true;
    case kBindBlendShape:
        if (gRendererBindings == nullptr || gRendererBindings->setBlendShapeWeight == nullptr)
            return false;
        gRendererBindings->setBlendShapeWeight(target.targetObject, target.BlendShapeIndex(), value);
        return true;
    case kBindGameObjectActive:
    {
        GameObject* gameObject = static_cast<GameObject*>(target.targetObject);
        const bool active = value > 0.001f || value < -0.001f;
        if (active)
            gameObject->Activate();
        else
            gameObject->Deactivate(kDefaultDeactivate);
        return true;
    }
    case kBindMaterialFloat:
    case kBindMaterialColor:
    case kBindMaterialScaleOffset:
    {
        if (gRendererBindings == nullptr || gRendererBindings->materialCount == nullptr ||
            gRendererBindings->setMaterialValue == nullptr)
            return false;
        const int slot = int(target.location);
        if (gRendererBindings->materialCount(target.targetObject) <= slot)
            return false;
        return gRendererBindings->setMaterialValue(target.targetObject, slot, target.Kind(), target.PropertyID(),
                                                   target.Component(), value);
    }
    default:
        return false;
    }
}

void NotifyBoundScriptField(const BoundTarget& target)
{
    if ((target.Kind() == kBindFloat || target.Kind() == kBindBool) && target.targetObject != nullptr)
        target.targetObject->Awake(kDefaultAwakeFromLoad);
}
