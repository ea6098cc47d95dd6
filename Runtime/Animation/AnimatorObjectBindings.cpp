#include "Runtime/Animation/AnimatorObjectBindings.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/CRC32.h"

using namespace kinetra;
using kinetra::memory::Allocator;

namespace
{
struct HierarchyPathEntry
{
    uint32_t pathHash;
    Transform* transform;
    int32_t node;
};

enum HierarchyMode
{
    kFullHierarchy,
    kOptimizedHierarchy
};

int32_t NodeOfPath(const AvatarConstant& avatar, uint32_t hash, HierarchyMode mode)
{
    if (mode == kFullHierarchy)
    {
        const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
        return skeleton != nullptr ? FindSkeletonNode(*skeleton, hash) : -1;
    }
    const uint32_t* ids = avatar.m_SkeletonNameIDArray.Get();
    for (uint32_t i = 0; i < avatar.m_SkeletonNameIDCount; ++i)
        if (ids[i] == hash)
            return int32_t(i);
    return -1;
}

std::vector<HierarchyPathEntry> CollectHierarchyPaths(Transform& root, const AvatarConstant& avatar,
                                                      HierarchyMode mode)
{
    std::vector<HierarchyPathEntry> entries;
    std::unordered_map<const Transform*, uint32_t> hashes;
    Transform::WalkHierarchy(root, [&](Transform& transform, bool) {
        uint32_t hash = 0;
        if (&transform != &root)
        {
            const Transform* parent = transform.GetParent();
            auto found = hashes.find(parent);
            const uint32_t parentHash = found != hashes.end() ? found->second : 0;
            hash = ChildPathHash(parentHash, parent == &root, transform.GetGameObject().GetName());
        }
        hashes[&transform] = hash;
        entries.push_back({hash, &transform, NodeOfPath(avatar, hash, mode)});
    });
    return entries;
}

void OnAvatarTargetEvent(void* userData, Object* sender, int kind)
{
    if (kind != kEventWillDestroy)
        return;
    AvatarTransformBindings& bindings = *static_cast<AvatarTransformBindings*>(userData);
    for (uint32_t i = 0; i < bindings.nodeCount; ++i)
        if (bindings.transforms[i] == sender)
            bindings.transforms[i] = nullptr;
    for (uint32_t i = 0; i < bindings.exposedCount; ++i)
        if (bindings.exposed[i].transform == sender)
            bindings.exposed[i].transform = nullptr;
}

void OnObjectTargetEvent(void* userData, Object* sender, int kind)
{
    if (kind != kEventWillDestroy)
        return;
    AnimatorObjectBindings& bindings = *static_cast<AnimatorObjectBindings*>(userData);
    for (uint32_t i = 0; i < bindings.transformCount; ++i)
        if (bindings.transforms[i].transform == sender)
            bindings.transforms[i].transform = nullptr;
    for (BoundGenericValue* values : {bindings.floats, bindings.references})
    {
        const uint32_t count = values == bindings.floats ? bindings.floatCount : bindings.referenceCount;
        for (uint32_t i = 0; i < count; ++i)
            if (values[i].target == sender)
                values[i] = BoundGenericValue();
    }
}

void Listen(Object* object, ObjectEventCallback callback, void* userData)
{
    if (object != nullptr && !object->HasEvent(callback, userData))
        object->AddEvent(callback, userData);
}

void Unlisten(Object* object, ObjectEventCallback callback, void* userData)
{
    if (object != nullptr)
        object->RemoveEvent(callback, userData);
}

// Normalization by a reciprocal square root refined by two Newton steps.
Quaternionf NormalizedRotation(float x, float y, float z, float w)
{
    const float d = x * x + y * y + z * z + w * w;
    if (!(d > 0.0f))
        return Quaternionf();
    float r = 1.0f / std::sqrt(d);
    r = r * (1.5f - 0.5f * d * r * r);
    r = r * (1.5f - 0.5f * d * r * r);
    Quaternionf q;
    q.x = x * r;
    q.y = y * r;
    q.z = z * r;
    q.w = w * r;
    return q;
}

void FindEntries(const AnimationSetBindings& set, const std::vector<HierarchyPathEntry>& entries,
                 std::vector<const HierarchyPathEntry*>& found)
{
    std::unordered_map<uint32_t, const HierarchyPathEntry*> byHash;
    for (const HierarchyPathEntry& entry : entries)
        byHash.emplace(entry.pathHash, &entry);
    found.assign(set.transformBindingCount, nullptr);
    for (uint32_t i = 0; i < set.transformBindingCount; ++i)
    {
        auto it = byHash.find(set.transformBindings[i].pathHash);
        if (it != byHash.end())
            found[i] = it->second;
    }
}

// The local values of a transform channel as floats (position 3, rotation 4, scale 3).
void ChannelValues(const Transform& transform, uint32_t channel, float* out)
{
    if (channel == kGenericBindingPosition)
    {
        const Vector3f& p = transform.GetLocalPosition();
        out[0] = p.x, out[1] = p.y, out[2] = p.z;
    }
    else if (channel == kGenericBindingRotation)
    {
        const Quaternionf& q = transform.GetLocalRotation();
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
    }
    else
    {
        const Vector3f& s = transform.GetLocalScale();
        out[0] = s.x, out[1] = s.y, out[2] = s.z;
    }
}

void PoseChannelValues(const xform& x, uint32_t channel, float* out)
{
    const float4& v = channel == kGenericBindingPosition ? x.t : (channel == kGenericBindingRotation ? x.q : x.s);
    out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = v.w;
}

// The first transform binding from which every later one must be written: constant bindings whose scene value
// already equals their constant need no writing.
template<class ReadValues>
uint32_t CountTransformBindingsToWrite(const AnimationSetBindings& set, ReadValues read)
{
    uint32_t n = set.animatedTransformCount;
    uint32_t cursor = 0;
    for (uint32_t i = set.animatedTransformCount; i < set.transformBindingCount; ++i)
    {
        const uint32_t channel = set.transformBindings[i].bindType;
        const int count = TransformChannelValueCount(channel);
        float current[4] = {};
        if (read(i, channel, current) && cursor + uint32_t(count) <= set.defaultValueCount)
            for (int k = 0; k < count; ++k)
                if (std::fabs(current[k] - set.defaultValues[cursor + uint32_t(k)]) >= 1e-5f)
                {
                    n = i + 1;
                    break;
                }
        cursor += uint32_t(count);
    }
    return n;
}

void FillLayerRootMotion(AnimatorObjectBindings& bindings, const AvatarConstant& avatar,
                         const ControllerConstant& controller, Allocator& allocator)
{
    DefaultValueSet& defaults = bindings.defaults;
    defaults.m_LayerCount = controller.m_LayerCount;
    defaults.m_LayerRootMotion = allocator.ConstructArray<bool>(controller.m_LayerCount);
    uint32_t rootID = 0;
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (avatar.m_RootMotionBoneIndex >= 0 && skeleton != nullptr &&
        uint32_t(avatar.m_RootMotionBoneIndex) < skeleton->m_NodeCount)
        rootID = skeleton->m_ID[uint32_t(avatar.m_RootMotionBoneIndex)];
    for (uint32_t l = 0; l < controller.m_LayerCount && defaults.m_LayerRootMotion != nullptr; ++l)
    {
        const SkeletonMask* mask = controller.m_LayerArray[l]->m_SkeletonMask.Get();
        bool admits = false;
        for (uint32_t e = 0; mask != nullptr && e < mask->m_Count && !admits; ++e)
            admits = mask->m_Data[e].m_PathHash == rootID && mask->m_Data[e].m_Weight > 0.0f;
        defaults.m_LayerRootMotion[l] = admits;
    }
}

AnimatorObjectBindings* BindObjects(const AnimationSetBindings& set, Transform& root, const AvatarConstant& avatar,
                                    const ControllerConstant& controller, Allocator& allocator, bool optimized)
{
    AnimatorObjectBindings* bindings = allocator.Construct<AnimatorObjectBindings>();
    if (bindings == nullptr || set.animationSet == nullptr || set.animationSet->m_DynamicValuesConstant == nullptr)
        return bindings;
    const std::vector<HierarchyPathEntry> entries =
        CollectHierarchyPaths(root, avatar, optimized ? kOptimizedHierarchy : kFullHierarchy);
    std::vector<const HierarchyPathEntry*> found;
    FindEntries(set, entries, found);
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    const SkeletonPose* avatarPose = avatar.m_AvatarSkeletonPose.Get();

    // Transform channels: optimized hierarchies compare against the avatar's pose, full ones against the scene.
    std::vector<int32_t> transformNodes(set.transformBindingCount, -1);
    for (uint32_t i = 0; i < set.transformBindingCount; ++i)
    {
        if (optimized)
            transformNodes[i] =
                skeleton != nullptr ? FindSkeletonNode(*skeleton, set.transformBindings[i].pathHash) : -1;
        else if (found[i] != nullptr)
            transformNodes[i] = found[i]->node;
    }
    const uint32_t n = CountTransformBindingsToWrite(set, [&](uint32_t i, uint32_t channel, float* out) {
        if (optimized)
        {
            if (transformNodes[i] < 0 || avatarPose == nullptr || uint32_t(transformNodes[i]) >= avatarPose->m_Count)
                return false;
            PoseChannelValues(avatarPose->m_X[uint32_t(transformNodes[i])], channel, out);
            return true;
        }
        if (found[i] == nullptr)
            return false;
        ChannelValues(*found[i]->transform, channel, out);
        return true;
    });
    bindings->constantsMatch = n == set.animatedTransformCount;
    if (!optimized)
    {
        bindings->transformCount = n;
        bindings->transforms = allocator.ConstructArray<TransformWriteRecord>(n);
        for (uint32_t i = 0; i < n && bindings->transforms != nullptr; ++i)
        {
            const uint32_t channel = set.transformBindings[i].bindType;
            Transform* transform = found[i] != nullptr ? found[i]->transform : nullptr;
            bindings->transforms[i] = {channel, transform};
            if (transform != nullptr)
                bindings->channelBits |= 3 | (channel == kGenericBindingScale ? 8 : 0);
        }
    }

    // Floats and references on the objects of the transform at each binding's path.
    std::unordered_map<uint32_t, Transform*> byHash;
    std::unordered_map<int32_t, Transform*> byNode;
    for (const HierarchyPathEntry& entry : entries)
    {
        byHash.emplace(entry.pathHash, entry.transform);
        if (entry.node >= 0)
            byNode.emplace(entry.node, entry.transform);
    }
    auto transformAt = [&](uint32_t path) -> Transform* {
        if (optimized)
        {
            if (path == 0)
                return &root;
            const int32_t node = skeleton != nullptr ? FindSkeletonNode(*skeleton, path) : -1;
            auto it = byNode.find(node);
            return it != byNode.end() ? it->second : nullptr;
        }
        auto it = byHash.find(path);
        return it != byHash.end() ? it->second : nullptr;
    };
    GenericBindingCache& cache = GetGenericBindingCache();
    bindings->floatCount = set.floatBindingCount;
    bindings->floats = allocator.ConstructArray<BoundGenericValue>(set.floatBindingCount);
    for (uint32_t i = 0; i < set.floatBindingCount && bindings->floats != nullptr; ++i)
        if (Transform* transform = transformAt(set.floatBindings[i].path))
            cache.BindValue(set.floatBindings[i], *transform, bindings->floats[i]);
    bindings->referenceCount = set.referenceBindingCount;
    bindings->references = allocator.ConstructArray<BoundGenericValue>(set.referenceBindingCount);
    for (uint32_t i = 0; i < set.referenceBindingCount && bindings->references != nullptr; ++i)
    {
        const GenericBinding& binding = set.referenceBindings[i];
        if (binding.customType == 0)
            continue;
        if (Transform* transform = transformAt(binding.path))
            cache.BindValue(binding, *transform, bindings->references[i]);
    }

    // The default value set: every value but the trailing constant transforms that need no writing.
    DefaultValueSet& defaults = bindings->defaults;
    const ValueArrayConstant& all = *set.animationSet->m_DynamicValuesConstant;
    const uint32_t valueCount = all.m_Count - (set.transformBindingCount - n);
    defaults.m_Constant = CopyValueArrayConstant(all, valueCount, allocator);
    defaults.m_DefaultValues = CreateValueArray(defaults.m_Constant, allocator);
    defaults.m_Avatar = &avatar;
    defaults.m_Controller = &controller;
    defaults.m_AnimationSet = set.animationSet;
    const uint32_t nodes = skeleton != nullptr ? skeleton->m_NodeCount : 0;
    if (nodes > 0)
    {
        defaults.m_SkeletonNodeCount = nodes;
        defaults.m_PositionIndex = allocator.ConstructArray<int32_t>(nodes);
        defaults.m_RotationIndex = allocator.ConstructArray<int32_t>(nodes);
        defaults.m_ScaleIndex = allocator.ConstructArray<int32_t>(nodes);
        for (uint32_t k = 0; k < nodes; ++k)
            defaults.m_PositionIndex[k] = defaults.m_RotationIndex[k] = defaults.m_ScaleIndex[k] = -1;
        int32_t counters[4] = {};
        for (uint32_t i = 0; i < n; ++i)
        {
            const uint32_t channel = set.transformBindings[i].bindType;
            const int32_t index = counters[channel]++;
            const int32_t node = transformNodes[i];
            if (node < 0 || uint32_t(node) >= nodes)
                continue;
            int32_t* table = channel == kGenericBindingPosition
                                 ? defaults.m_PositionIndex
                                 : (channel == kGenericBindingRotation ? defaults.m_RotationIndex : defaults.m_ScaleIndex);
            table[node] = index;
        }
    }
    FillLayerRootMotion(*bindings, avatar, controller, allocator);

    // Listen for destruction of every target.
    for (uint32_t i = 0; i < bindings->transformCount; ++i)
        Listen(bindings->transforms[i].transform, &OnObjectTargetEvent, bindings);
    for (uint32_t i = 0; i < bindings->floatCount; ++i)
        Listen(bindings->floats[i].target, &OnObjectTargetEvent, bindings);
    for (uint32_t i = 0; i < bindings->referenceCount; ++i)
        Listen(bindings->references[i].target, &OnObjectTargetEvent, bindings);

    // Defaults: the scene's current values.
    ValueArray* values = defaults.m_DefaultValues;
    if (values == nullptr)
        return bindings;
    if (!optimized)
    {
        int32_t counters[4] = {};
        for (uint32_t i = 0; i < bindings->transformCount; ++i)
        {
            const TransformWriteRecord& record = bindings->transforms[i];
            const int32_t index = counters[record.channel]++;
            if (record.transform == nullptr)
                continue;
            float v[4] = {0, 0, 0, 0};
            ChannelValues(*record.transform, record.channel, v);
            if (record.channel == kGenericBindingPosition && uint32_t(index) < values->m_PositionCount)
                values->m_PositionValues[index] = float4(v[0], v[1], v[2], 0.0f);
            else if (record.channel == kGenericBindingRotation && uint32_t(index) < values->m_QuaternionCount)
                values->m_QuaternionValues[index] = float4(v[0], v[1], v[2], v[3]);
            else if (record.channel == kGenericBindingScale && uint32_t(index) < values->m_ScaleCount)
                values->m_ScaleValues[index] = float4(v[0], v[1], v[2], 1.0f);
        }
    }
    else if (skeleton != nullptr && avatarPose != nullptr)
        ValuesFromSkeletonPose(*skeleton, *avatarPose, defaults, *values);
    for (uint32_t i = 0; i < bindings->floatCount && i < values->m_FloatCount; ++i)
        values->m_FloatValues[i] = GetBoundGenericFloat(bindings->floats[i]);
    for (uint32_t i = 0; i < bindings->referenceCount && i < values->m_IntCount; ++i)
        values->m_IntValues[i] = GetBoundGenericReference(bindings->references[i]);
    // Parameters driven by curves start from the controller's defaults.
    const int32_t* links = set.animationSet->m_ParameterValueBinding;
    const ValueArrayConstant* parameters = controller.m_Values.Get();
    const ValueArray* parameterDefaults = controller.m_DefaultValues.Get();
    for (uint32_t p = 0; links != nullptr && parameters != nullptr && parameterDefaults != nullptr &&
                         p < parameters->m_Count && p < set.animationSet->m_ValueCount;
         ++p)
    {
        const int32_t link = links[p];
        const ValueConstant& parameter = parameters->m_ValueArray[p];
        if (link < 0 || uint32_t(link) >= defaults.m_Constant->m_Count || parameter.m_Type != kFloatType ||
            parameter.m_Index >= parameterDefaults->m_FloatCount)
            continue;
        const uint32_t index = defaults.m_Constant->m_ValueArray[uint32_t(link)].m_Index;
        if (index < values->m_FloatCount)
            values->m_FloatValues[index] = parameterDefaults->m_FloatValues[parameter.m_Index];
    }
    return bindings;
}

void NotifyRootOrChildren(Transform& root, bool children, int mask)
{
    if (!children)
    {
        root.NotifyTransformChange(mask);
        return;
    }
    for (int i = 0; i < root.GetChildrenCount(); ++i)
        root.GetChild(i).NotifyTransformChange(mask);
}
} // namespace

uint32_t ChildPathHash(uint32_t parentHash, bool parentIsRoot, const char* name)
{
    uint32_t hash = parentIsRoot ? 0u : UpdateCRC32(parentHash, "/", 1);
    return UpdateCRC32(hash, name, name != nullptr ? std::strlen(name) : 0);
}

AvatarTransformBindings* BindAvatarTransforms(Transform& root, const AvatarConstant& avatar, Allocator& allocator)
{
    AvatarTransformBindings* bindings = allocator.Construct<AvatarTransformBindings>();
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (bindings == nullptr || skeleton == nullptr || skeleton->m_NodeCount == 0)
        return bindings;
    const uint32_t nodes = skeleton->m_NodeCount;
    bindings->nodeCount = nodes;
    bindings->transforms = allocator.ConstructArray<Transform*>(nodes);
    if (bindings->transforms == nullptr)
    {
        bindings->nodeCount = 0;
        return bindings;
    }
    std::vector<bool> marked(nodes, false);
    const int32_t* human = avatar.m_HumanSkeletonIndexArray.Get();
    if (avatar.m_HumanSkeletonIndexCount > 0 && human != nullptr)
    {
        const Node* nodeArray = skeleton->m_Node.Get();
        for (int32_t k = human[0], guard = 0; k >= 0 && uint32_t(k) < nodes && guard <= int32_t(nodes);
             k = nodeArray[k].m_ParentId, ++guard)
            marked[uint32_t(k)] = true;
        for (uint32_t i = 0; i < avatar.m_HumanSkeletonIndexCount; ++i)
            if (human[i] >= 0 && uint32_t(human[i]) < nodes)
                marked[uint32_t(human[i])] = true;
    }
    for (const HierarchyPathEntry& entry : CollectHierarchyPaths(root, avatar, kFullHierarchy))
        if (entry.node >= 0 && marked[uint32_t(entry.node)] && bindings->transforms[entry.node] == nullptr)
        {
            bindings->transforms[entry.node] = entry.transform;
            bindings->channelBits = 3;
            Listen(entry.transform, &OnAvatarTargetEvent, bindings);
        }
    return bindings;
}

AvatarTransformBindings* BindExposedTransforms(Transform& root, const AvatarConstant& avatar, Allocator& allocator)
{
    AvatarTransformBindings* bindings = allocator.Construct<AvatarTransformBindings>();
    if (bindings == nullptr)
        return bindings;
    std::vector<ExposedTransform> exposed;
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    for (const HierarchyPathEntry& entry : CollectHierarchyPaths(root, avatar, kOptimizedHierarchy))
    {
        if (entry.transform->GetParent() != &root)
            continue;
        int32_t driving = entry.node;
        // A skinned mesh follows the node of its mesh's root bone.
        if (SkinnedMeshRenderer* skin = entry.transform->GetGameObject().QueryComponent<SkinnedMeshRenderer>())
            if (Mesh* mesh = skin->GetSharedMesh())
                if (mesh->GetRootBoneNameHash() != 0 && skeleton != nullptr)
                {
                    const int32_t node = FindSkeletonNode(*skeleton, mesh->GetRootBoneNameHash());
                    if (node >= 0)
                        driving = node;
                }
        if (driving >= 0)
            exposed.push_back({entry.transform, entry.node, driving});
    }
    bindings->exposedCount = uint32_t(exposed.size());
    bindings->exposed = allocator.ConstructArray<ExposedTransform>(exposed.size());
    if (bindings->exposed == nullptr)
        bindings->exposedCount = 0;
    for (uint32_t i = 0; i < bindings->exposedCount; ++i)
    {
        bindings->exposed[i] = exposed[i];
        Listen(exposed[i].transform, &OnAvatarTargetEvent, bindings);
    }
    return bindings;
}

void DestroyAvatarTransformBindings(AvatarTransformBindings* bindings)
{
    if (bindings == nullptr)
        return;
    for (uint32_t i = 0; i < bindings->nodeCount; ++i)
        Unlisten(bindings->transforms[i], &OnAvatarTargetEvent, bindings);
    for (uint32_t i = 0; i < bindings->exposedCount; ++i)
        Unlisten(bindings->exposed[i].transform, &OnAvatarTargetEvent, bindings);
    bindings->nodeCount = 0;
    bindings->exposedCount = 0;
}

AnimatorObjectBindings* BindAnimatorObjects(const AnimationSetBindings& set, Transform& root,
                                            const AvatarConstant& avatar, const ControllerConstant& controller,
                                            Allocator& allocator)
{
    return BindObjects(set, root, avatar, controller, allocator, false);
}

AnimatorObjectBindings* BindAnimatorObjectsOptimized(const AnimationSetBindings& set, Transform& root,
                                                     const AvatarConstant& avatar,
                                                     const ControllerConstant& controller, Allocator& allocator)
{
    return BindObjects(set, root, avatar, controller, allocator, true);
}

void DestroyAnimatorObjectBindings(AnimatorObjectBindings* bindings)
{
    if (bindings == nullptr)
        return;
    for (uint32_t i = 0; i < bindings->transformCount; ++i)
        Unlisten(bindings->transforms[i].transform, &OnObjectTargetEvent, bindings);
    for (uint32_t i = 0; i < bindings->floatCount; ++i)
        Unlisten(bindings->floats[i].target, &OnObjectTargetEvent, bindings);
    for (uint32_t i = 0; i < bindings->referenceCount; ++i)
        Unlisten(bindings->references[i].target, &OnObjectTargetEvent, bindings);
    bindings->transformCount = bindings->floatCount = bindings->referenceCount = 0;
}

void WriteTransformValues(const AnimatorObjectBindings& bindings, const ValueArray& values, const Transform* skip)
{
    uint32_t counters[4] = {};
    for (uint32_t i = 0; i < bindings.transformCount; ++i)
    {
        const TransformWriteRecord& record = bindings.transforms[i];
        const uint32_t index = counters[record.channel]++;
        Transform* transform = record.transform;
        if (transform == nullptr || transform == skip)
            continue;
        if (record.channel == kGenericBindingPosition && index < values.m_PositionCount)
        {
            const float4& p = values.m_PositionValues[index];
            Vector3f& local = const_cast<Vector3f&>(transform->GetLocalPosition());
            local = Vector3f(p.x, p.y, p.z);
        }
        else if (record.channel == kGenericBindingRotation && index < values.m_QuaternionCount)
        {
            const float4& q = values.m_QuaternionValues[index];
            const_cast<Quaternionf&>(transform->GetLocalRotation()) = NormalizedRotation(q.x, q.y, q.z, q.w);
        }
        else if (record.channel == kGenericBindingScale && index < values.m_ScaleCount)
        {
            const float4& s = values.m_ScaleValues[index];
            const_cast<Vector3f&>(transform->GetLocalScale()) = Vector3f(s.x, s.y, s.z);
            transform->UpdateLocalScaleKind();
        }
    }
}

void WriteFloatValues(const AnimatorObjectBindings& bindings, const ValueArray& values)
{
    Object* scriptTarget = nullptr;
    for (uint32_t i = 0; i < bindings.floatCount && i < values.m_FloatCount; ++i)
    {
        const BoundGenericValue& bound = bindings.floats[i];
        if (bound.kind == kBoundGenericUnbound)
            continue;
        if (IsScriptFieldKind(bound) && bound.target != scriptTarget)
        {
            NotifyTargetAwake(scriptTarget);
            scriptTarget = bound.target;
        }
        SetBoundGenericFloat(bound, values.m_FloatValues[i]);
    }
    NotifyTargetAwake(scriptTarget);
}

void WriteReferenceValues(const AnimatorObjectBindings& bindings, const ValueArray& values)
{
    for (uint32_t i = 0; i < bindings.referenceCount && i < values.m_IntCount; ++i)
        if (bindings.references[i].kind != kBoundGenericUnbound)
            SetBoundGenericReference(bindings.references[i], values.m_IntValues[i]);
}

void WriteSkeletonPoseToTransforms(const AvatarTransformBindings& bindings, const SkeletonPose& pose)
{
    for (uint32_t i = 1; i < bindings.nodeCount && i < pose.m_Count; ++i)
    {
        Transform* transform = bindings.transforms[i];
        if (transform == nullptr)
            continue;
        const xform& x = pose.m_X[i];
        const_cast<Vector3f&>(transform->GetLocalPosition()) = Vector3f(x.t.x, x.t.y, x.t.z);
        const_cast<Quaternionf&>(transform->GetLocalRotation()) = NormalizedRotation(x.q.x, x.q.y, x.q.z, x.q.w);
    }
}

void WriteExposedTransforms(const AvatarTransformBindings& bindings, const SkeletonPose& pose)
{
    for (uint32_t i = 0; i < bindings.exposedCount; ++i)
    {
        const ExposedTransform& entry = bindings.exposed[i];
        if (entry.transform == nullptr || entry.drivingNode < 0 || uint32_t(entry.drivingNode) >= pose.m_Count)
            continue;
        const xform& x = pose.m_X[uint32_t(entry.drivingNode)];
        entry.transform->SetPositionAndRotation(Vector3f(x.t.x, x.t.y, x.t.z),
                                                NormalizedRotation(x.q.x, x.q.y, x.q.z, x.q.w));
    }
}

void NotifyBoundTransformsChanged(Transform& root, const AnimatorObjectBindings* bindings,
                                  const AvatarTransformBindings* avatarBindings, bool children)
{
    const int bits = bindings != nullptr ? bindings->channelBits : 0;
    if (bits != 0)
        NotifyRootOrChildren(root, children, bits);
    NotifyAvatarTransformsChanged(root, avatarBindings, children, ~bits);
}

void NotifyAvatarTransformsChanged(Transform& root, const AvatarTransformBindings* avatarBindings, bool children,
                                   int mask)
{
    const int bits = avatarBindings != nullptr ? (mask & avatarBindings->channelBits) : 0;
    if (bits != 0)
        NotifyRootOrChildren(root, children, bits);
}
