#include "Runtime/Scene/Transform.h"

#include <cmath>
#include <cstring>

#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(Transform)

namespace
{
const float kScaleKindTolerance = 0.0001f;
int gFindDepth = 0;
const int kMaxFindDepth = 2000;

bool IsFiniteBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return (bits & 0x7F800000u) != 0x7F800000u;
}

// True when the parent chain of start leads back to start. Chains that end in a cycle elsewhere are cut when
// one of the transforms on that cycle is checked.
bool ParentChainCyclesThrough(Transform* start)
{
    Transform* slow = start;
    Transform* fast = start;
    for (;;)
    {
        fast = fast->GetParent();
        if (fast == nullptr)
            return false;
        fast = fast->GetParent();
        if (fast == nullptr)
            return false;
        slow = slow->GetParent();
        if (slow == fast)
            break;
    }
    Transform* walk = slow;
    do
    {
        if (walk == start)
            return true;
        walk = walk->GetParent();
    } while (walk != slow);
    return false;
}

struct FindDepthGuard
{
    FindDepthGuard() { ++gFindDepth; }
    ~FindDepthGuard() { --gFindDepth; }
    bool TooDeep() const { return gFindDepth > kMaxFindDepth; }
};
} // namespace

TransformScaleKindBits CombineScaleKinds(TransformScaleKindBits a, TransformScaleKindBits b)
{
    TransformScaleKindBits result = (TransformScaleKindBits)(((a | b) & 3) | ((a ^ b) & 4));
    if (result & kScaleNonUniform)
        result &= ~kScaleUniform;
    return result;
}

Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_LocalRotation(0.0f, 0.0f, 0.0f, 1.0f), m_LocalPosition(0.0f, 0.0f, 0.0f),
      m_LocalScale(0.0f, 0.0f, 0.0f), m_CachedWorldKind(0), m_CacheValid(false), m_HasChanged(false),
      m_LocalScaleKind(0), m_SendsTransformChanged(false), m_Children(kMemDynamicArray)
{
    m_CachedLocalToWorld.SetIdentity();
}

Transform::~Transform()
{
}

TransformScaleKindBits Transform::ComputeLocalScaleKind(const Vector3f& s)
{
    if (std::fabs(s.x - s.y) < kScaleKindTolerance && std::fabs(s.y - s.z) < kScaleKindTolerance)
    {
        if (std::fabs(s.x - 1.0f) < kScaleKindTolerance)
            return kScaleNone;
        return s.x < 0.0f ? (TransformScaleKindBits)(kScaleNonUniform | kScaleMirrored) : (TransformScaleKindBits)kScaleUniform;
    }
    return (TransformScaleKindBits)(kScaleNonUniform | (s.x * s.y * s.z < 0.0f ? kScaleMirrored : 0));
}

void Transform::UpdateLocalScaleKind()
{
    m_LocalScaleKind = ComputeLocalScaleKind(m_LocalScale);
}

void Transform::Reset()
{
    Super::Reset();
    m_LocalRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    UpdateLocalScaleKind();
    m_CacheValid = false;
    m_HasChanged = true;
    if (GetGameObjectPtr() != nullptr)
        NotifyTransformChange(kAllChanged);
}

void Transform::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    InvalidateCache();
    if (mode & kDidLoadFromDisk)
        return;
    UpdateLocalScaleKind();
    NotifyTransformChange(kLocalValuesChanged);
}

int Transform::GetMessageInterestMask()
{
    GameObject* go = GetGameObjectPtr();
    if (go != nullptr && go->WillHandleMessage(kOnTransformChanged))
        return Vexil::kInterestTransformChanged;
    return 0;
}

void Transform::SetMessageInterestMask(int mask)
{
    m_SendsTransformChanged = (mask & Vexil::kInterestTransformChanged) != 0;
}

void Transform::CheckConsistency()
{
    // The hierarchy links are repaired before the component check below: that check may add this transform to its
    // game object and wake it, and waking walks the children.
    float* values[10] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                         &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z, &m_LocalScale.x,
                         &m_LocalScale.y,    &m_LocalScale.z};
    for (float* value : values)
        if (!IsFiniteBits(*value))
            *value = 0.0f;
    m_LocalRotation = NormalizeSafe(m_LocalRotation);
    UpdateLocalScaleKind();

    // A loaded parent chain that comes back to this transform is cut here, so that no walk up the hierarchy
    // can loop forever.
    if (ParentChainCyclesThrough(this))
    {
        ErrorStringObject("CheckConsistency: Transform parent chain forms a cycle; detaching from parent",
                          GetInstanceID());
        RemoveFromParent();
        m_Father = nullptr;
    }

    if (Transform* parent = GetParent())
    {
        if (parent->FindChildSlot(this) == parent->GetChildrenCount())
            parent->m_Children.push_back(TaggedObjectRef<Transform>(this));
    }

    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i].Get();
        if (child == nullptr)
        {
            ErrorStringObject("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        if (child->GetParent() != this)
        {
            ErrorStringObject("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        bool removed = false;
        for (size_t j = i + 1; j < m_Children.size();)
        {
            if (m_Children[j].Get() == child)
            {
                m_Children.erase(m_Children.begin() + j);
                removed = true;
            }
            else
                ++j;
        }
        if (removed)
            ErrorStringObject(
                "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from "
                "parent",
                child->GetInstanceID());
        ++i;
    }

    Super::CheckConsistency();
}

int Transform::FindChildSlot(const Transform* child) const
{
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (m_Children[i].Get() == child)
            return (int)i;
    return (int)m_Children.size();
}

void Transform::RemoveFromParent()
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    const int slot = parent->FindChildSlot(this);
    if (slot < parent->GetChildrenCount())
        parent->m_Children.erase(parent->m_Children.begin() + slot);
}

bool Transform::SetParent(Transform* newParent, int options)
{
    GameObject* ownGO = GetGameObjectPtr();
    GameObject* newParentGO = newParent ? newParent->GetGameObjectPtr() : nullptr;
    if ((ownGO && ownGO->IsDestroying()) || (newParentGO && newParentGO->IsDestroying()))
        return false;

    Transform* oldParent = GetParent();
    GameObject* oldParentGO = oldParent ? oldParent->GetGameObjectPtr() : nullptr;
    if ((oldParentGO && oldParentGO->IsActivating()) || (newParentGO && newParentGO->IsActivating()))
    {
        ErrorStringObject("Cannot change GameObject hierarchy while activating or deactivating the parent.",
                          GetInstanceID());
        return false;
    }

    for (Transform* walk = newParent; walk != nullptr; walk = walk->GetParent())
        if (walk == this)
            return false;

    const Vector3f worldPosition = GetPosition();
    const Quaternionf worldRotation = GetRotation();
    const Matrix3x3f worldRotationAndScale = GetWorldRotationAndScale();

    if (oldParent != nullptr)
        RemoveFromParent();
    if (newParent != nullptr)
        newParent->m_Children.push_back(TaggedObjectRef<Transform>(this));
    m_Father = newParent;

    if (options & kWorldPositionStays)
    {
        SetRotation(worldRotation);
        SetPosition(worldPosition);
        SetWorldRotationAndScale(worldRotationAndScale);
        NotifyTransformChange(kParentingChanged);
    }
    else
    {
        NotifyTransformChange(kAllChanged);
    }
    InvalidateCache();
    return true;
}

void Transform::NotifyTransformChange(int mask)
{
    WalkHierarchy(*this, [mask](Transform& transform, bool isStart) {
        transform.NotifySelf(isStart ? mask : (mask | kPositionChanged));
    });
}

void Transform::NotifySelf(int mask)
{
    m_CacheValid = false;
    m_HasChanged = true;
    if (m_SendsTransformChanged || (mask & kParentingChanged))
    {
        GameObject* go = GetGameObjectPtr();
        if (m_SendsTransformChanged && go != nullptr)
        {
            MessageData data;
            data.SetInt(mask);
            go->SendMessageToComponents(kOnTransformChanged, data);
        }
        if ((mask & kParentingChanged) && go != nullptr)
            go->TransformParentChanged();
    }
}

void Transform::InvalidateCache()
{
    WalkHierarchy(*this, [](Transform& transform, bool) {
        transform.m_CacheValid = false;
        transform.m_HasChanged = true;
    });
}

Transform& Transform::GetRoot()
{
    Transform* walk = this;
    while (Transform* parent = walk->GetParent())
        walk = parent;
    return *walk;
}

bool Transform::IsChildOf(const Transform& transform) const
{
    for (const Transform* walk = this; walk != nullptr; walk = walk->GetParent())
        if (walk == &transform)
            return true;
    return false;
}

int Transform::GetDepth() const
{
    int depth = 0;
    for (const Transform* walk = GetParent(); walk != nullptr; walk = walk->GetParent())
        ++depth;
    return depth;
}

void Transform::BroadcastMessageToHierarchy(const EngineMessage& message, MessageData& data)
{
    WalkHierarchy(*this, [&message, &data](Transform& transform, bool) {
        if (GameObject* go = transform.GetGameObjectPtr())
            go->SendMessageToComponents(message, data);
    });
}

namespace
{
// True when the name equals the segment [segment, segment + length) exactly.
bool NameEqualsSegment(const char* name, const char* segment, size_t length)
{
    return std::strncmp(name, segment, length) == 0 && name[length] == '\0';
}
} // namespace

Transform* Transform::Find(const char* path)
{
    FindDepthGuard guard;
    if (guard.TooDeep() || path == nullptr)
        return nullptr;
    if (*path == '\0')
        return this;

    if (path[0] == '.' && path[1] == '.' && path[2] == '\0')
        return GetParent();
    if (path[0] == '.' && path[1] == '.' && path[2] == '/')
    {
        Transform* parent = GetParent();
        return parent ? parent->Find(path + 3) : nullptr;
    }
    if (path[0] == '/')
        return FindActiveTransformWithPath(path);

    const char* slash = std::strchr(path, '/');
    const size_t length = slash ? (size_t)(slash - path) : std::strlen(path);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        Transform* child = m_Children[i].Get();
        if (child == nullptr || child->GetGameObjectPtr() == nullptr)
            continue;
        if (!NameEqualsSegment(child->GetGameObjectPtr()->GetName(), path, length))
            continue;
        if (slash == nullptr)
            return child;
        if (Transform* found = child->Find(slash + 1))
            return found;
    }
    return nullptr;
}

Transform* Transform::FindActiveTransformWithPath(const char* path)
{
    FindDepthGuard guard;
    if (guard.TooDeep() || path == nullptr)
        return nullptr;
    bool rootOnly = false;
    if (*path == '/')
    {
        rootOnly = true;
        ++path;
    }
    if (*path == '\0')
        return nullptr;

    const char* slash = std::strchr(path, '/');
    const size_t length = slash ? (size_t)(slash - path) : std::strlen(path);
    Transform* result = nullptr;
    for (int list = 0; list < 2 && result == nullptr; ++list)
    {
        ActiveListNode* head = GameObject::GetActiveList(list);
        if (head == nullptr)
            continue;
        for (ActiveListNode* node = head->next; node != head && result == nullptr; node = node->next)
        {
            GameObject& go = *node->owner;
            if (!NameEqualsSegment(go.GetName(), path, length))
                continue;
            Transform* transform = go.QueryTransform();
            if (transform == nullptr || (rootOnly && transform->GetParent() != nullptr))
                continue;
            if (slash == nullptr)
            {
                if (IsGameObjectActive(go))
                    result = transform;
                continue;
            }
            Transform* found = transform->Find(slash + 1);
            if (found != nullptr && found->GetGameObjectPtr() && IsGameObjectActive(*found->GetGameObjectPtr()))
                result = found;
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------------------------
// The transform hierarchy as game objects see it (GameObjectHierarchyHooks), installed whenever this class is linked.

Transform* Component::QueryTransform() const
{
    GameObject* go = GetGameObjectPtr();
    return go ? go->QueryTransform() : nullptr;
}

Transform* GameObject::QueryTransform() const
{
    return static_cast<Transform*>(FindComponentByClass(kClassTransform));
}

namespace
{
Component* HierarchyParent(Component& transform)
{
    return static_cast<Transform&>(transform).GetParent();
}

void HierarchyWalk(Component& transform, bool (*enter)(GameObject&, GameObjectWalkState&, void*),
                   void (*leave)(GameObject&, GameObjectWalkState&, void*), void* context)
{
    Transform::WalkHierarchy<GameObjectWalkState>(
        static_cast<Transform&>(transform),
        [enter, context](Transform& t, GameObjectWalkState& state) {
            GameObject* go = t.GetGameObjectPtr();
            return go != nullptr && enter(*go, state, context);
        },
        [leave, context](Transform& t, GameObjectWalkState& state) { leave(*t.GetGameObjectPtr(), state, context); });
}

void HierarchyDetach(Component& transform)
{
    static_cast<Transform&>(transform).SetParent(nullptr, Transform::kWorldPositionStays);
}

GameObject* HierarchyCreateEmpty(const char* name)
{
    return CreateGameObject(name, nullptr);
}

void HierarchyAddTransform(GameObject& gameObject)
{
    ProduceAndAddComponent(gameObject, kClassTransform, nullptr, nullptr);
}

const GameObjectHierarchyHooks kHierarchyHooks = {&HierarchyParent, &HierarchyWalk, &HierarchyDetach,
                                                  &HierarchyCreateEmpty, &HierarchyAddTransform};
[[maybe_unused]] const bool kHierarchyHooksInstalled = (SetGameObjectHierarchyHooks(&kHierarchyHooks), true);
} // namespace
