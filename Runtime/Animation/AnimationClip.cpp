#include "Runtime/Animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/LogAssert.h"

// The clip's bounds: centre, then extent.
template<>
struct SerializeTraits<AABB>
{
    static std::string GetTypeString() { return "AABB"; }
    template<class TransferFunction>
    static void Transfer(AABB& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Center, "m_Center");
        transfer.Transfer(data.m_Extent, "m_Extent");
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return 24; }
};

VEXIL_IMPLEMENT_OBJECT(AnimationClip)

namespace
{
AnimationClip::ClipChangedHook gClipChangedHook = nullptr;
const float kPositiveInfinity = std::numeric_limits<float>::infinity();

bool IsEmptyRange(const std::pair<float, float>& range)
{
    return range.first == kPositiveInfinity && range.second == -kPositiveInfinity;
}

void Fold(std::pair<float, float>& range, float start, float stop)
{
    range.first = std::min(range.first, start);
    range.second = std::max(range.second, stop);
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}
} // namespace

AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode)
    : Motion(label, mode), m_CachedRange(kPositiveInfinity, -kPositiveInfinity), m_Bounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0))
{
}

AnimationClip::~AnimationClip()
{
    if (gClipChangedHook != nullptr)
        gClipChangedHook(nullptr, m_AnimationStateList);
    m_MuscleClip = nullptr;
    SendMessageToUsers(kOnDidModifyMotion);
    m_ClipBindingConstant.genericBindings.clear_dealloc();
    m_ClipBindingConstant.pptrCurveMapping.clear_dealloc();
    while (!m_AnimationStateList.Empty())
        m_AnimationStateList.root.next->Unlink();
    m_ClipAllocator.Reset();
}

void AnimationClip::InitializeClass()
{
    RegisterFieldNameConversion("AnimationClip", "m_UseCompression", "m_Compressed");
    RegisterFieldNameConversion("AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings");
}

void AnimationClip::SetClipChangedHook(ClipChangedHook hook)
{
    gClipChangedHook = hook;
}

AnimationClip::ClipChangedHook AnimationClip::GetClipChangedHook()
{
    return gClipChangedHook;
}

void AnimationClip::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    NotifyChanged(false);
}

void AnimationClip::DiscardMuscleClip()
{
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_ClipAllocator.Reset();
    m_ClipBindingConstant.genericBindings.clear_dealloc();
    m_ClipBindingConstant.pptrCurveMapping.clear_dealloc();
}

void AnimationClip::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_AnimationType == kLegacy || m_AnimationType == kGeneric || m_AnimationType == kHumanoid)
        return;
    DiscardMuscleClip();
    m_AnimationType = kLegacy;
}

void AnimationClip::NotifyChanged(bool discardMuscleClip)
{
    if (discardMuscleClip)
        DiscardMuscleClip();
    SendMessageToUsers(kOnDidModifyMotion);
    m_CachedRange = std::make_pair(kPositiveInfinity, -kPositiveInfinity);
    if (gClipChangedHook != nullptr)
        gClipChangedHook(this, m_AnimationStateList);
}

std::pair<float, float> AnimationClip::GetRange()
{
    if (!IsEmptyRange(m_CachedRange))
        return m_CachedRange;
    std::pair<float, float> range(kPositiveInfinity, -kPositiveInfinity);
    for (const auto& c : m_RotationCurves)
        Fold(range, c.curve.GetRange().first, c.curve.GetRange().second);
    for (const auto& c : m_PositionCurves)
        Fold(range, c.curve.GetRange().first, c.curve.GetRange().second);
    for (const auto& c : m_ScaleCurves)
        Fold(range, c.curve.GetRange().first, c.curve.GetRange().second);
    for (const auto& c : m_FloatCurves)
        Fold(range, c.curve.GetRange().first, c.curve.GetRange().second);
    for (const auto& c : m_PPtrCurves)
        if (!c.curve.empty())
            Fold(range, c.curve.front().time, c.curve.back().time + 1.0f / m_SampleRate);
    if (!m_Events.empty())
        Fold(range, m_Events.front().time, m_Events.back().time);
    if (IsEmptyRange(range))
        range = std::make_pair(0.0f, 1.0f);
    m_CachedRange = range;
    return range;
}

void AnimationClip::AddEvent(const AnimationEvent& event)
{
    auto at = std::lower_bound(m_Events.begin(), m_Events.end(), event.time,
                               [](const AnimationEvent& e, float time) { return e.time < time; });
    AnimationEvent copy = event;
    copy.stateSender = nullptr;
    m_Events.insert(at, copy);
    NotifyChanged(true);
}

void AnimationClip::FireEvents(float from, float to, Component& receiver)
{
    if (from == to || m_Events.empty())
        return;
    // Firing may run scripts that edit the clip: walk by index over a copy of the count.
    if (from < to)
    {
        if (from == 0 && m_Events[0].time == 0)
            FireAnimationEvent(m_Events[0], nullptr, receiver);
        for (size_t i = 0; i < m_Events.size(); ++i)
            if (m_Events[i].time > from && m_Events[i].time <= to)
                FireAnimationEvent(m_Events[i], nullptr, receiver);
        return;
    }
    for (size_t i = 0; i < m_Events.size(); ++i)
        if (m_Events[i].time > from)
            FireAnimationEvent(m_Events[i], nullptr, receiver);
    for (size_t i = 0; i < m_Events.size(); ++i)
        if (m_Events[i].time < to)
            FireAnimationEvent(m_Events[i], nullptr, receiver);
}

// Curve editing -----------------------------------------------------------------------------------------------

namespace
{
template<class Record>
Record* FindByPath(std::vector<Record>& records, const std::string& path)
{
    for (auto& record : records)
        if (record.path == path)
            return &record;
    return nullptr;
}

template<class Record>
void EraseByPath(std::vector<Record>& records, const std::string& path)
{
    for (auto it = records.begin(); it != records.end(); ++it)
        if (it->path == path)
        {
            records.erase(it);
            return;
        }
}
} // namespace

void AnimationClip::SetCurve(const std::string& path, int classID, PPtr<Object> script, const std::string& property,
                             const AnimationCurve* curve)
{
    if (classID == -1)
    {
        ErrorString("Can't assign curve because the type does not inherit from Component.");
        return;
    }
    if (classID == kClassTransform)
    {
        struct Family
        {
            const char* names[2];
            int kind;
            const char* removeMessage;
        };
        static const Family kFamilies[] = {
            {{"m_LocalRotation", "localRotation"}, 0, "Can't remove individual animation rotation curve %s you must remove the entire animation curve with m_LocalRotation."},
            {{"m_LocalPosition", "localPosition"}, 1, "Can't remove individual position animation curve %s you must remove the entire animation curve with m_LocalPosition."},
            {{"m_LocalScale", "localScale"}, 2, "Can't remove individual scale animation curve %s you must remove the entire animation curve with m_LocalScale."}};
        for (const Family& family : kFamilies)
        {
            const char* name = StartsWith(property, family.names[0]) ? family.names[0]
                               : StartsWith(property, family.names[1]) ? family.names[1]
                                                                        : nullptr;
            if (name == nullptr)
                continue;
            if (curve == nullptr)
            {
                if (property != name)
                {
                    char message[512];
                    std::snprintf(message, sizeof(message), family.removeMessage, property.c_str());
                    ErrorString(message);
                    return;
                }
                const bool found = family.kind == 0   ? FindByPath(m_RotationCurves, path) != nullptr
                                   : family.kind == 1 ? FindByPath(m_PositionCurves, path) != nullptr
                                                      : FindByPath(m_ScaleCurves, path) != nullptr;
                if (!found)
                    return;
                if (family.kind == 0)
                    EraseByPath(m_RotationCurves, path);
                else if (family.kind == 1)
                    EraseByPath(m_PositionCurves, path);
                else
                    EraseByPath(m_ScaleCurves, path);
                NotifyChanged(true);
                return;
            }
            const char last = property.empty() ? 0 : property.back();
            int component = last == 'x' ? 0 : last == 'y' ? 1 : last == 'z' ? 2 : (last == 'w' && family.kind == 0) ? 3 : -1;
            if (family.kind == 0)
            {
                QuaternionCurve* record = FindByPath(m_RotationCurves, path);
                if (record == nullptr)
                {
                    m_RotationCurves.emplace_back();
                    m_RotationCurves.back().path = path;
                    record = &m_RotationCurves.back();
                }
                if (component >= 0)
                    CombineIntoQuaternionCurve(*curve, component, record->curve);
            }
            else
            {
                std::vector<Vector3Curve>& list = family.kind == 1 ? m_PositionCurves : m_ScaleCurves;
                Vector3Curve* record = FindByPath(list, path);
                if (record == nullptr)
                {
                    list.emplace_back();
                    list.back().path = path;
                    record = &list.back();
                }
                if (component >= 0)
                    CombineIntoVector3Curve(*curve, component, record->curve);
            }
            if (component < 0)
                ErrorString(("Can't assign curve because " + property + " is not a valid Transform property.").c_str());
            NotifyChanged(true);
            return;
        }
    }
    for (auto it = m_FloatCurves.begin(); it != m_FloatCurves.end(); ++it)
    {
        if (it->classID != classID || it->path != path || it->attribute != property || it->script != script)
            continue;
        if (curve == nullptr)
            m_FloatCurves.erase(it);
        else
        {
            it->curve = *curve;
            it->curve.InvalidateCache();
        }
        NotifyChanged(true);
        return;
    }
    if (curve == nullptr)
        return;
    FloatCurve record;
    record.path = path;
    record.attribute = property;
    record.classID = classID;
    record.script = script;
    record.curve = *curve;
    record.curve.InvalidateCache();
    m_FloatCurves.push_back(record);
    NotifyChanged(true);
}

void AnimationClip::ClearCurves()
{
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    NotifyChanged(true);
}

void AnimationClip::EnsureQuaternionContinuity()
{
    for (auto& record : m_RotationCurves)
        ::EnsureQuaternionContinuity(record.curve);
    if (gClipChangedHook != nullptr)
        gClipChangedHook(this, m_AnimationStateList);
}

// Stored form ---------------------------------------------------------------------------------------------------

template<class TransferFunction>
void AnimationClip::TransferMuscleClip(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsRemapPPtrTransfer() || TransferFunction::IsTypeTreeTransfer())
    {
        // Described over a default constant on a temporary, never allocated in the clip.
        kinetra::memory::ChainedAllocator temporaryAllocator;
        kinetra::ClipMuscleConstant temporary;
        kinetra::memory::Allocator* previous = transfer.GetAllocator();
        transfer.SetAllocator(&temporaryAllocator);
        transfer.Transfer(temporary, "m_MuscleClip");
        transfer.SetAllocator(previous);
    }
    else
    {
        if (m_MuscleClip == nullptr)
        {
            bool reserve = true;
            if constexpr (TransferFunction::IsReading())
                reserve = m_MuscleClipSize <= transfer.GetCachedReader().GetBytesRemaining();
            if (reserve)
                m_ClipAllocator.Reserve(m_MuscleClipSize);
            m_MuscleClip = m_ClipAllocator.Construct<kinetra::ClipMuscleConstant>();
        }
        kinetra::memory::Allocator* previous = transfer.GetAllocator();
        transfer.SetAllocator(&m_ClipAllocator);
        if (m_MuscleClip != nullptr)
            transfer.Transfer(*m_MuscleClip, "m_MuscleClip");
        else
        {
            kinetra::ClipMuscleConstant temporary;
            transfer.Transfer(temporary, "m_MuscleClip");
        }
        transfer.SetAllocator(previous);
    }
}

template<class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_AnimationType, "m_AnimationType");
    transfer.Transfer(m_Compressed, "m_Compressed", 16);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", 16);
    transfer.Align();

    if constexpr (TransferFunction::IsReading())
    {
        std::vector<QuaternionCurve> rotations;
        std::vector<CompressedAnimationCurve> compressed;
        transfer.Transfer(m_Compressed ? rotations : m_RotationCurves, "m_RotationCurves", kHideInEditorMask);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditorMask);
        if (m_Compressed && !DecompressRotationCurves(compressed, m_RotationCurves))
            m_RefusedPackedData = true;
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        std::vector<QuaternionCurve> empty;
        std::vector<CompressedAnimationCurve> compressed;
        if (m_Compressed)
            CompressRotationCurves(m_RotationCurves, compressed, GetName(), GetInstanceID());
        transfer.Transfer(m_Compressed ? empty : m_RotationCurves, "m_RotationCurves", kHideInEditorMask);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditorMask);
    }
    else
    {
        std::vector<QuaternionCurve> emptyRotations;
        std::vector<CompressedAnimationCurve> compressed;
        transfer.Transfer(m_Compressed ? emptyRotations : m_RotationCurves, "m_RotationCurves", kHideInEditorMask);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditorMask);
    }
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", kHideInEditorMask);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kHideInEditorMask);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kHideInEditorMask);
    transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kHideInEditorMask);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");
    transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
    TransferMuscleClip(transfer);
    transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
    transfer.Transfer(m_Events, "m_Events", kHideInEditorMask);
}

void AnimationClip::ClearAfterFailedRead()
{
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    m_Events.clear();
    DiscardMuscleClip();
    m_CachedRange = std::make_pair(kPositiveInfinity, -kPositiveInfinity);
}

void AnimationClip::TransferWrite(StreamWriteTransfer& transfer)
{
    Transfer(transfer);
}

void AnimationClip::TransferRead(StreamReadTransfer& transfer)
{
    m_RefusedPackedData = false;
    Transfer(transfer);
    if (transfer.HasFailed() || m_RefusedPackedData)
    {
        // A clip whose stored data do not hold together loads empty; the rest of the file loads on.
        ErrorStringObject((std::string("The AnimationClip '") + GetName() + "' could not be read and loads empty.")
                              .c_str(),
                          GetInstanceID());
        ClearAfterFailedRead();
        return;
    }
    CheckMuscleClip();
}

uint32_t AnimationClip::GetBindingCurveCount() const
{
    uint64_t curves = 0;
    for (const GenericBinding& binding : m_ClipBindingConstant.genericBindings)
    {
        if (binding.classID == kTransformBindingClassID && binding.attribute == kGenericBindingRotation)
            curves += 4;
        else if (binding.classID == kTransformBindingClassID &&
                 (binding.attribute == kGenericBindingPosition || binding.attribute == kGenericBindingScale))
            curves += 3;
        else
            curves += 1;
    }
    return curves > UINT32_MAX ? UINT32_MAX : uint32_t(curves);
}

void AnimationClip::CheckMuscleClip()
{
    if (m_MuscleClip == nullptr)
        return;
    std::string reason;
    if (kinetra::CheckClipMuscleConstant(*m_MuscleClip, GetBindingCurveCount(), reason))
        return;
    // Its curves stay playable by the legacy component; state machines see a clip without a muscle clip.
    ErrorStringObject((std::string("The AnimationClip '") + GetName() + "' has a muscle clip that does not hold together (" +
                       reason + ") and loses it.")
                          .c_str(),
                      GetInstanceID());
    DiscardMuscleClip();
}

void AnimationClip::TransferRemap(RemapTransfer& transfer)
{
    Transfer(transfer);
}

void AnimationClip::TransferTypeTree(TypeTreeBuilder& transfer)
{
    transfer.BeginField("Base", "AnimationClip", this, 0);
    Transfer(transfer);
    transfer.EndField();
}
