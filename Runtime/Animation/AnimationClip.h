#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/Kinetra/ClipConstant.h"
#include "Runtime/Animation/Kinetra/Memory.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Math/AABB.h"

class AnimationState;

// A clip's rotation curve for one transform path.
struct QuaternionCurve
{
    AnimationCurveQuat curve;
    std::string path;
    // The curve address hash, computed on first binding (0: not yet).
    mutable uint32_t hash = 0;
    static const char* GetTypeString() { return "QuaternionCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

// A clip's position or scale curve for one transform path.
struct Vector3Curve
{
    AnimationCurveVec3 curve;
    std::string path;
    mutable uint32_t hash = 0;
    static const char* GetTypeString() { return "Vector3Curve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

// Any other float property, addressed by path, class, attribute and script.
struct FloatCurve
{
    AnimationCurve curve;
    std::string attribute;
    std::string path;
    int classID = 0;
    PPtr<Object> script;
    mutable uint32_t hash = 0;
    static const char* GetTypeString() { return "FloatCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        transfer.Transfer(classID, "classID");
        transfer.TransferWithTypeString(script, "script", "PPtr<MonoScript>");
    }
};

struct PPtrKeyframe
{
    float time = 0;
    PPtr<Object> value;
    static const char* GetTypeString() { return "PPtrKeyframe"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
    }
};

// An object-reference property: keys are object references.
struct PPtrCurve
{
    std::vector<PPtrKeyframe> curve;
    std::string attribute;
    std::string path;
    int classID = 0;
    PPtr<Object> script;
    static const char* GetTypeString() { return "PPtrCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        transfer.Transfer(classID, "classID");
        transfer.TransferWithTypeString(script, "script", "PPtr<MonoScript>");
    }
};

// One animated value of a state-machine clip.
// A generic binding of a transform (class 4) names its channel in `attribute`: 1 position, 2 rotation, 3 scale.
enum
{
    kTransformBindingClassID = 4,
    kGenericBindingPosition = 1,
    kGenericBindingRotation = 2,
    kGenericBindingScale = 3
};

struct GenericBinding
{
    uint32_t path = 0;
    uint32_t attribute = 0;
    PPtr<Object> script;
    uint16_t classID = 0;
    uint8_t customType = 0;
    uint8_t isPPtrCurve = 0;
    static const char* GetTypeString() { return "GenericBinding"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(path, "path");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(script, "script");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(customType, "customType");
        transfer.Transfer(isPPtrCurve, "isPPtrCurve");
    }
};

struct AnimationClipBindingConstant
{
    dynamic_array<GenericBinding> genericBindings{kMemDynamicArray};
    dynamic_array<PPtr<Object>> pptrCurveMapping{kMemDynamicArray};
    static const char* GetTypeString() { return "AnimationClipBindingConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(genericBindings, "genericBindings");
        transfer.Transfer(pptrCurveMapping, "pptrCurveMapping");
    }
};

// The intrusive list of the legacy states that play a clip; each state owns its link.
struct ClipStateLink
{
    ClipStateLink* prev = nullptr;
    ClipStateLink* next = nullptr;
    AnimationState* state = nullptr;
    bool IsLinked() const { return next != nullptr; }
    void Unlink()
    {
        if (next == nullptr)
            return;
        prev->next = next;
        next->prev = prev;
        prev = next = nullptr;
    }
};
struct ClipStateList
{
    ClipStateLink root;
    ClipStateList() { root.prev = root.next = &root; }
    bool Empty() const { return root.next == &root; }
    void PushBack(ClipStateLink& link)
    {
        link.Unlink();
        link.prev = root.prev;
        link.next = &root;
        root.prev->next = &link;
        root.prev = &link;
    }
    template<class Visit>
    void ForEach(Visit visit)
    {
        for (ClipStateLink* link = root.next; link != &root;)
        {
            ClipStateLink* next = link->next;
            visit(*link->state);
            link = next;
        }
    }
};

// The engine's animation asset: keyframed curves for a hierarchy of transforms and other properties, the events
// along its timeline and, for state-machine clips, a muscle clip with its binding constant.
class AnimationClip : public Motion
{
    VEXIL_DECLARE_OBJECT(AnimationClip, Motion, kClassAnimationClip)
public:
    enum
    {
        kLegacy = 1,
        kGeneric = 2,
        kHumanoid = 3
    };
    typedef void (*ClipChangedHook)(AnimationClip* clip, ClipStateList& states);

    AnimationClip(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationClip() override;

    DECLARE_OBJECT_SERIALIZE()
    void Awake(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;

    static void InitializeClass();
    static void SetClipChangedHook(ClipChangedHook hook);
    static ClipChangedHook GetClipChangedHook();

    virtual bool IsStateMachineClip() const { return m_AnimationType == kGeneric || m_AnimationType == kHumanoid; }
    kinetra::ClipMuscleConstant* GetMuscleClip() const { return m_MuscleClipSize != 0 ? m_MuscleClip : nullptr; }
    kinetra::ClipMuscleConstant* GetMuscleClipAlways() const { return m_MuscleClip; }
    const AnimationClipBindingConstant& GetBindingConstant() const { return m_ClipBindingConstant; }

    std::pair<float, float> GetRange();
    float GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode) { m_WrapMode = mode; }
    int GetAnimationType() const { return m_AnimationType; }
    void SetAnimationType(int type) { m_AnimationType = type; }
    bool GetCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }
    ClipStateList& GetStateList() { return m_AnimationStateList; }

    bool HasEvents() const { return !m_Events.empty(); }
    const std::vector<AnimationEvent>& GetEvents() const { return m_Events; }
    std::vector<AnimationEvent>& GetEventsInternal() { return m_Events; }
    // Inserts a copy before the events of equal or later time, then notifies.
    void AddEvent(const AnimationEvent& event);
    // Fires the events crossed when the clip time moves from one time to the other.
    void FireEvents(float from, float to, Component& receiver);

    void NotifyChanged(bool discardMuscleClip);
    // Compiles the keyframed curves into the muscle clip and its binding constant: constant bindings to the constant
    // store, the others streamed, or sampled at denseSampleRate when dense is set.
    void BuildMuscleClip(bool dense = false, float denseSampleRate = 30.0f);

    // Curve editing: assigns or (without a curve) removes one curve.
    void SetCurve(const std::string& path, int classID, PPtr<Object> script, const std::string& property,
                  const AnimationCurve* curve);
    void ClearCurves();
    void EnsureQuaternionContinuity();

    std::vector<QuaternionCurve> m_RotationCurves;
    std::vector<Vector3Curve> m_PositionCurves;
    std::vector<Vector3Curve> m_ScaleCurves;
    std::vector<FloatCurve> m_FloatCurves;
    std::vector<PPtrCurve> m_PPtrCurves;

private:
    void DiscardMuscleClip();
    // Checks a muscle clip just read; one that does not hold together is dropped with one error.
    void CheckMuscleClip();
    // The curves the binding constant covers: transform rotations four, positions and scales three, others one.
    uint32_t GetBindingCurveCount() const;
    template<class TransferFunction>
    void TransferMuscleClip(TransferFunction& transfer);
    void ClearAfterFailedRead();

    kinetra::memory::ChainedAllocator m_ClipAllocator{4096};
    ClipStateList m_AnimationStateList;
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    int m_WrapMode = 0;
    std::vector<AnimationEvent> m_Events;
    int m_AnimationType = kLegacy;
    kinetra::ClipMuscleConstant* m_MuscleClip = nullptr;
    uint32_t m_MuscleClipSize = 0;
    AnimationClipBindingConstant m_ClipBindingConstant;
    std::pair<float, float> m_CachedRange;
    AABB m_Bounds;
    bool m_RefusedPackedData = false;
};

// Minimum stored sizes of the clip's records, so that a reader bounds stored counts by the bytes that remain.
#define VEXIL_CLIP_RECORD_TRAITS(Type, Minimum)                                                                        \
    template<>                                                                                                         \
    struct SerializeTraits<Type>                                                                                       \
    {                                                                                                                  \
        static std::string GetTypeString() { return #Type; }                                                           \
        template<class TransferFunction>                                                                               \
        static void Transfer(Type& data, TransferFunction& transfer)                                                   \
        {                                                                                                              \
            data.Transfer(transfer);                                                                                   \
        }                                                                                                              \
        static constexpr bool IsBasicType() { return false; }                                                          \
        static constexpr size_t MinimumStoredSize() { return Minimum; }                                                \
    };
VEXIL_CLIP_RECORD_TRAITS(QuaternionCurve, 16)
VEXIL_CLIP_RECORD_TRAITS(Vector3Curve, 16)
VEXIL_CLIP_RECORD_TRAITS(FloatCurve, 28)
VEXIL_CLIP_RECORD_TRAITS(PPtrKeyframe, 12)
VEXIL_CLIP_RECORD_TRAITS(PPtrCurve, 24)
VEXIL_CLIP_RECORD_TRAITS(GenericBinding, 20)
#undef VEXIL_CLIP_RECORD_TRAITS
