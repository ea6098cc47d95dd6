#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/TransformScaleKind.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Allocator/dynamic_array.h"

// The component that places a game object in the scene: local rotation, position and scale relative to a parent,
// an ordered list of children and a cached world matrix.
class Transform : public Component
{
    VEXIL_DECLARE_OBJECT(Transform, Component, kClassTransform)
public:
    // SetParent options.
    enum
    {
        kWorldPositionStays = 1
    };
    // The mask of a change notification.
    enum TransformChanged
    {
        kPositionChanged = 1,
        kRotationChanged = 2,
        kScaleChanged = 8,
        kParentingChanged = 32,
        kLocalValuesChanged = kPositionChanged | kRotationChanged | kScaleChanged,
        kAllChanged = kLocalValuesChanged | kParentingChanged
    };

    typedef dynamic_array<TaggedObjectRef<Transform>> TransformList;

    Transform(MemoryLabel label, ObjectCreationMode mode);
    ~Transform() override;

    void Awake(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    int GetMessageInterestMask() override;
    void SetMessageInterestMask(int mask) override;

    DECLARE_OBJECT_SERIALIZE()

    // Hierarchy.
    Transform* GetParent() const { return m_Father.Get(); }
    int GetChildrenCount() const { return (int)m_Children.size(); }
    Transform* GetChildPtr(int index) const { return m_Children[index].Get(); }
    Transform& GetChild(int index) const { return *m_Children[index].Get(); }
    // False (and nothing changed) when a game object involved is being destroyed or activated, or when the new
    // parent is this transform or one of its descendants.
    bool SetParent(Transform* newParent, int options = kWorldPositionStays);
    void RemoveFromParent();
    // The position of the child in the children list, or the children count.
    int FindChildSlot(const Transform* child) const;
    Transform* Find(const char* path);
    Transform& GetRoot();
    bool IsChildOf(const Transform& transform) const;
    int GetDepth() const;
    void InvalidateCache();
    void BroadcastMessageToHierarchy(const EngineMessage& message, MessageData& data);
    void NotifyTransformChange(int mask);
    // Searches the active game objects' root transforms by path (a leading "/" only matches roots).
    static Transform* FindActiveTransformWithPath(const char* path);

    bool GetHasChanged() const { return m_HasChanged; }
    void SetHasChanged(bool changed) { m_HasChanged = changed; }
    bool IsCacheValid() const { return m_CacheValid; }
    bool GetSendsTransformChanged() const { return m_SendsTransformChanged; }
    TransformScaleKindBits GetLocalScaleKind() const { return m_LocalScaleKind; }
    void UpdateLocalScaleKind();
    static TransformScaleKindBits ComputeLocalScaleKind(const Vector3f& scale);

    // Direct access for loading and the hierarchy helpers.
    TransformList& GetChildrenInternal() { return m_Children; }
    TaggedObjectRef<Transform>& GetParentInternal() { return m_Father; }

    // Local values.
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    Vector3f GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3f& degrees);

    // World queries; each walks the parent chain.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    Matrix3x3f GetWorldRotationAndScale() const;
    Vector3f GetLossyScale() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    TransformScaleKindBits GetPositionRotationAndKind(Vector3f& position, Quaternionf& rotation) const;
    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;

    // The cached local-to-world matrix and its scale kind.
    TransformScaleKindBits GetLocalToWorldMatrix(Matrix4x4f& out);
    const Matrix4x4f& GetLocalToWorldMatrix();
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    TransformScaleKindBits GetWorldScaleMatrix(Matrix4x4f& out);
    TransformScaleKindBits GetWorldMatrixSplit(Matrix4x4f& matrix, Matrix4x4f& scaleMatrix,
                                               float& uniformScale) const;
    TransformScaleKindBits GetCachedWorldKind() const { return m_CachedWorldKind; }

    // World setters; each ends with a change notification unless it is silent.
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationUnnormalized(const Quaternionf& rotation);
    void SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationUnnormalized(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionSilently(const Vector3f& position);
    void SetRotationSilently(const Quaternionf& rotation);
    void MovePointTo(const Vector3f& target, const Vector3f& localPoint);
    Vector3f PositionForPointAt(const Vector3f& target, const Vector3f& localPoint) const;
    void RotateAroundLocal(const Vector3f& axis, float radians);
    void RotateAround(const Vector3f& worldAxis, float radians);

    // Visits start, then its descendants depth first in children order, without recursion (hierarchies may be
    // deeper than the stack allows). Only children whose parent link points back are entered, and start is never
    // entered again, so a list that links a transform twice or back up the hierarchy cannot make the walk endless.
    // The children lists are re-read at each step, as visit may change them.
    template<class Visit>
    static void WalkHierarchy(Transform& start, Visit visit);
    // The same walk with work after the children too: enter(transform, state) runs first and returns whether to
    // go below it; if so, leave(transform, state) runs once its descendants are done, with the state enter left.
    // A child that enter takes out of its parent's list does not make the walk skip the next one.
    template<class State, class Enter, class Leave>
    static void WalkHierarchy(Transform& start, Enter enter, Leave leave);

private:
    void NotifySelf(int mask);
    Matrix4x4f LocalMatrix() const;
    Vector3f ParentInverseTransformPoint(const Vector3f& worldPoint) const;
    Quaternionf WorldToLocalRotation(const Quaternionf& worldRotation, bool normalize) const;
    TransformScaleKindBits FinalWorldKind(TransformScaleKindBits ored) const;
    TransformScaleKindBits ComputeWorldMatrixUncached(Matrix4x4f& out);

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    Matrix4x4f m_CachedLocalToWorld;
    TransformScaleKindBits m_CachedWorldKind;
    bool m_CacheValid;
    bool m_HasChanged;
    TransformScaleKindBits m_LocalScaleKind;
    bool m_SendsTransformChanged;
    TransformList m_Children;
    TaggedObjectRef<Transform> m_Father;
};

// Combines scale kinds up a chain: bits 1 and 2 are ORed, bit 4 is the exclusive or, and bit 2 clears bit 1.
TransformScaleKindBits CombineScaleKinds(TransformScaleKindBits a, TransformScaleKindBits b);

template<class Visit>
void Transform::WalkHierarchy(Transform& start, Visit visit)
{
    visit(start, true);
    if (start.m_Children.empty())
        return;
    struct Frame
    {
        Transform* transform;
        size_t next;
    };
    // Hierarchies up to this deep walk without touching the heap; deeper levels go on to the vector.
    enum { kInlineDepth = 48 };
    Frame shallow[kInlineDepth];
    std::vector<Frame> deep;
    size_t depth = 0;
    auto push = [&](const Frame& frame) {
        if (depth < kInlineDepth)
            shallow[depth] = frame;
        else
            deep.push_back(frame);
        ++depth;
    };
    push(Frame{&start, 0});
    while (depth != 0)
    {
        Frame& top = depth <= kInlineDepth ? shallow[depth - 1] : deep.back();
        if (top.next >= top.transform->m_Children.size())
        {
            if (--depth >= kInlineDepth)
                deep.pop_back();
            continue;
        }
        Transform* parent = top.transform;
        Transform* child = parent->m_Children[top.next++].Get();
        if (child == nullptr || child == &start || child->GetParent() != parent)
            continue;
        visit(*child, false);
        push(Frame{child, 0});
    }
}

template<class State, class Enter, class Leave>
void Transform::WalkHierarchy(Transform& start, Enter enter, Leave leave)
{
    struct Frame
    {
        Transform* transform;
        size_t next;
        State state;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{&start, 0, State()});
    if (!enter(start, stack.back().state))
        return;
    while (!stack.empty())
    {
        Frame& top = stack.back();
        if (top.next >= top.transform->m_Children.size())
        {
            Frame done = top;
            stack.pop_back();
            leave(*done.transform, done.state);
            continue;
        }
        Transform* parent = top.transform;
        const size_t slot = top.next++;
        Transform* child = parent->m_Children[slot].Get();
        if (child == nullptr || child == &start || child->GetParent() != parent)
            continue;
        State state = State();
        const bool descend = enter(*child, state);
        Frame& again = stack.back();
        if (slot >= parent->m_Children.size() || parent->m_Children[slot].Get() != child)
            again.next = slot;
        if (descend)
            stack.push_back(Frame{child, 0, state});
    }
}
