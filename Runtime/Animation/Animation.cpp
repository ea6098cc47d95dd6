#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/Animation/LegacyAnimationManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/PersistentManager/ObjectCopy.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(Animation)

namespace
{
const float kWeightEpsilon = 0.0001f;
bool (*gRendererVisible)(Object*) = nullptr;

double CurrentTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetTime() : 0.0;
}

const uint32_t kStrongReference = 2048;

Quaternionf NormalizeOrIdentity(const Quaternionf& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length < 0.00001f)
        return Quaternionf(0, 0, 0, 1);
    return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
}

float QuatDot(const Quaternionf& a, const Quaternionf& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Quaternionf Multiply(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                       a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

bool IsTransformKind(int kind)
{
    return kind == kBindTransformPosition || kind == kBindTransformRotation || kind == kBindTransformScale;
}

template<class T>
T Evaluate(const void* curve, float time)
{
    return const_cast<AnimationCurveTpl<T>*>(static_cast<const AnimationCurveTpl<T>*>(curve))->Evaluate(time);
}

// Layer weights of the candidates: groups begin where a selected candidate's layer differs from the candidate
// before it; each group gets what the groups above left, scaled down when it asks for more.
void CalculateLayerWeights(AnimationState* const* candidates, int count, const bool* selected, float* weights)
{
    float remaining = 1.0f;
    int groupStart = -1;
    float groupSum = 0;
    int previousLayer = count > 0 ? candidates[0]->GetLayer() : 0;
    std::vector<int> groupOf(size_t(count), -1);
    std::vector<float> sums;
    for (int i = 0; i < count; ++i)
    {
        const int layer = candidates[i]->GetLayer();
        if (selected[i])
        {
            if (groupStart < 0 || layer != previousLayer)
            {
                sums.push_back(0);
                groupStart = i;
            }
            sums.back() += candidates[i]->GetWeight();
            groupOf[size_t(i)] = int(sums.size()) - 1;
        }
        previousLayer = layer;
    }
    (void)groupSum;
    std::vector<float> scales(sums.size());
    for (size_t g = 0; g < sums.size(); ++g)
    {
        scales[g] = remaining / std::max(sums[g], 1.0f);
        remaining = std::max(remaining - remaining * sums[g], 0.0f);
    }
    float total = 0;
    for (int i = 0; i < count; ++i)
    {
        weights[i] = selected[i] ? candidates[i]->GetWeight() * scales[size_t(groupOf[size_t(i)])] : 0.0f;
        total += weights[i];
    }
    for (int i = 0; i < count; ++i)
        weights[i] = total > kWeightEpsilon ? weights[i] / total : 0.0f;
}

bool Qualifies(const AnimationState& state, int blendMode)
{
    return state.GetClip() != nullptr && state.IsEnabled() && state.GetWeight() > kWeightEpsilon &&
           state.GetBlendMode() == blendMode;
}
} // namespace

void SetRendererVisibilityQuery(bool (*isVisible)(Object* renderer))
{
    gRendererVisible = isVisible;
}

Animation::Animation(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_ManagerNode(this) {}

Animation::~Animation()
{
    ClearRendererList();
    DestroyAllStates();
    m_BoundCurves.clear();
    m_Queue.clear();
    m_Animations.clear();
    m_SyncedLayers.clear();
    m_ManagerNode.Unlink();
}

void Animation::InitializeClass()
{
    RegisterFieldNameConversion("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterFieldNameConversion("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
    AnimationState::RegisterClipChangedHook();
    LegacyAnimationManager::Create();
}

void Animation::CleanupClass()
{
    AnimationState::UnregisterClipChangedHook();
    LegacyAnimationManager::Destroy();
}

template<class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", kStrongReference);
    transfer.Transfer(m_Animations, "m_Animations", kStrongReference);
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kStrongReference);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    if (transfer.IsReading() && (m_CullingType == 2 || m_CullingType == 3))
        m_CullingType = kAnimateWhenVisible;
}
IMPLEMENT_OBJECT_SERIALIZE(Animation)

// States ---------------------------------------------------------------------------------------------------------

AnimationClip* Animation::CheckLegacyClip(AnimationClip* clip)
{
    if (clip == nullptr)
        return nullptr;
    if (clip->GetAnimationType() == AnimationClip::kLegacy)
        return clip;
    char message[1024];
    std::snprintf(message, sizeof(message),
                  "The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.",
                  clip->GetName(), GetName());
    WarningStringObject(message, clip->GetInstanceID());
    return nullptr;
}

int Animation::WrapModeFor(AnimationClip& clip) const
{
    return clip.GetWrapMode() != 0 ? clip.GetWrapMode() : m_WrapMode;
}

void Animation::BuildAnimationStates()
{
    if (!m_AnimationStates.empty() || m_Animations.empty())
        return;
    DestroyAllStates();
    m_AnimationStates.reserve(m_Animations.size());
    for (size_t i = 0; i < m_Animations.size(); ++i)
    {
        AnimationClip* clip = CheckLegacyClip(m_Animations[i].Get());
        if (clip == nullptr)
            continue;
        AnimationState* state = VEXIL_NEW(AnimationState, kMemAnimation)();
        state->Init(clip->GetName(), clip, CurrentTime(), WrapModeFor(*clip), false);
        m_AnimationStates.push_back(state);
    }
    if (m_CullingType == kAnimateWhenVisible)
        RebuildRendererList();
    m_DirtyMask |= kDirtyBoundCurves;
    AddToManager();
}

void Animation::DestroyStateAt(size_t index)
{
    AnimationState* state = m_AnimationStates[index];
    for (int i = 0; i < kMaxActiveStates; ++i)
        if (m_ActiveStates[i] == state)
            m_ActiveStates[i] = nullptr;
    // A queued play of the state goes with it; clones sharing its curve table stop using it.
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(), [state](const QueuedPlay& q) { return q.state == state; }),
                  m_Queue.end());
    for (AnimationState* other : m_AnimationStates)
        if (other != state && other->GetCurves() == state->GetCurves() && state->HasFlag(AnimationState::kOwnsCurves))
        {
            other->FreeCurveIndices();
            m_DirtyMask |= kDirtyBoundCurves;
        }
    m_AnimationStates.erase(m_AnimationStates.begin() + std::ptrdiff_t(index));
    VEXIL_DELETE(state, kMemAnimation);
    m_ActiveStateCount = 0;
}

void Animation::DestroyAllStates()
{
    while (!m_AnimationStates.empty())
        DestroyStateAt(m_AnimationStates.size() - 1);
    m_ActiveStateCount = 0;
    for (auto& slot : m_ActiveStates)
        slot = nullptr;
}

bool Animation::Owns(const AnimationState* state) const
{
    return std::find(m_AnimationStates.begin(), m_AnimationStates.end(), state) != m_AnimationStates.end();
}

void Animation::AddClip(AnimationClip* source, const std::string& name, int firstFrame, int lastFrame,
                        bool addLoopFrame)
{
    if (CheckLegacyClip(source) == nullptr)
        return;
    const bool whole = firstFrame == std::numeric_limits<int>::min() && lastFrame == std::numeric_limits<int>::max() &&
                       !addLoopFrame;
    AnimationClip* clip = source;
    if (!(whole && name == source->GetName()))
    {
        clip = CreateObjectFromCode<AnimationClip>(kMemAnimation);
        CopySerialized(*source, *clip);
        clip->SetName(name.c_str());
        if (!whole)
        {
            clip->ClearCurves();
            const float rate = source->GetSampleRate();
            CopyClipCurvesInRange(*source, *clip, float(firstFrame) / rate, float(lastFrame) / rate, addLoopFrame);
            clip->NotifyChanged(true);
        }
    }
    bool replaced = false;
    for (auto& entry : m_Animations)
    {
        AnimationClip* existing = entry.Get();
        if (existing != nullptr && name == existing->GetName())
        {
            entry = PPtr<AnimationClip>(clip);
            replaced = true;
            break;
        }
    }
    if (!replaced)
        m_Animations.push_back(PPtr<AnimationClip>(clip));
    if (m_AnimationStates.empty())
        return;
    m_DirtyMask |= kDirtyBoundCurves;
    for (size_t i = 0; i < m_AnimationStates.size(); ++i)
        if (m_AnimationStates[i]->GetName() == name)
        {
            DestroyStateAt(i);
            break;
        }
    AnimationState* state = VEXIL_NEW(AnimationState, kMemAnimation)();
    state->Init(name, clip, CurrentTime(), WrapModeFor(*clip), false);
    m_AnimationStates.push_back(state);
}

void Animation::RemoveClip(AnimationClip* clip)
{
    bool erased = false;
    for (size_t i = m_Animations.size(); i-- > 0;)
        if (m_Animations[i].Get() == clip && clip != nullptr)
        {
            m_Animations.erase(m_Animations.begin() + std::ptrdiff_t(i));
            erased = true;
        }
    if (!erased)
        return;
    for (size_t i = m_AnimationStates.size(); i-- > 0;)
        if (m_AnimationStates[i]->GetClip() == clip)
            DestroyStateAt(i);
    m_DirtyMask |= kDirtyBoundCurves;
}

void Animation::RemoveClipByName(const std::string& name)
{
    bool erased = false;
    for (size_t i = m_Animations.size(); i-- > 0;)
    {
        AnimationClip* clip = m_Animations[i].Get();
        if (clip != nullptr && name == clip->GetName())
        {
            m_Animations.erase(m_Animations.begin() + std::ptrdiff_t(i));
            erased = true;
        }
    }
    if (!erased)
        return;
    for (size_t i = m_AnimationStates.size(); i-- > 0;)
        if (m_AnimationStates[i]->GetName() == name)
            DestroyStateAt(i);
    m_DirtyMask |= kDirtyBoundCurves;
}

AnimationState* Animation::GetStateByClip(AnimationClip* clip)
{
    for (AnimationState* state : m_AnimationStates)
        if (state->GetClip() == clip)
            return state;
    return nullptr;
}

bool Animation::PlayDefaultAnimation(int playMode)
{
    AnimationClip* clip = m_Animation.Get();
    if (clip == nullptr)
        return false;
    BuildAnimationStates();
    AnimationState* state = GetStateByClip(clip);
    if (state == nullptr)
    {
        ReportMessage("Default clip could not be found in attached animations list.", 0, "", __LINE__, kReportLog,
                      GetInstanceID(), 0);
        return false;
    }
    Play(*state, playMode);
    return true;
}

int Animation::GetStateCount()
{
    BuildAnimationStates();
    return int(m_AnimationStates.size());
}

AnimationState* Animation::GetStateAtIndex(int index)
{
    BuildAnimationStates();
    if (index < 0 || index >= int(m_AnimationStates.size()))
        return nullptr;
    return m_AnimationStates[size_t(index)];
}

// Life cycle -----------------------------------------------------------------------------------------------------

void Animation::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    ClearRendererList();
    if (m_CullingType == kAnimateWhenVisible && !m_AnimationStates.empty())
        RebuildRendererList();
    GameObject* gameObject = GetGameObjectPtr();
    if (m_PlayAutomatically && (int(mode) & 13) != 0 && gameObject != nullptr && gameObject->IsActive() &&
        IsPlayMode())
        PlayDefaultAnimation(kPlayStopAll);
}

void Animation::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    if (operation == 1)
        return;
    Stop();
    if (!m_BoundCurves.empty())
    {
        m_BoundCurves.clear();
        m_DirtyMask |= kDirtyBoundCurves;
    }
}

void Animation::AddToManager()
{
    m_ManagerNode.Unlink();
    LegacyAnimationManager* manager = GetLegacyAnimationManager();
    if (manager == nullptr)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    if (IsPlayMode())
    {
        if (!GetEnabled() || !(m_Visible || m_CullingType == kAnimateAlways) || m_AnimationStates.empty())
            return;
        manager->Add(m_ManagerNode, m_AnimatePhysics);
    }
    else
        manager->Add(m_ManagerNode, false);
}

void Animation::RemoveFromManager()
{
    m_ManagerNode.Unlink();
}

void Animation::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    for (AnimationState* state : m_AnimationStates)
        state->SetWrapMode(mode);
}

void Animation::SetAnimatePhysics(bool animatePhysics)
{
    m_AnimatePhysics = animatePhysics;
    if (m_ManagerNode.IsInList())
        if (LegacyAnimationManager* manager = GetLegacyAnimationManager())
            manager->Add(m_ManagerNode, m_AnimatePhysics);
}

void Animation::SetCullingType(int type)
{
    if (type == 2 || type == 3)
        type = kAnimateWhenVisible;
    if (m_CullingType == kAnimateAlways)
        RemoveFromManager();
    else if (m_CullingType == kAnimateWhenVisible)
        ClearRendererList();
    m_CullingType = type;
    if (type == kAnimateAlways)
    {
        if (!m_ManagerNode.IsInList())
            AddToManager();
    }
    else if (type == kAnimateWhenVisible && !m_AnimationStates.empty())
        RebuildRendererList();
}

// Visibility -----------------------------------------------------------------------------------------------------

void Animation::RebuildRendererList()
{
    ClearRendererList();
    if (GameObject* gameObject = GetGameObjectPtr())
        if (Transform* transform = gameObject->QueryComponent<Transform>())
            CollectRenderers(*transform);
    RecomputeVisibility();
}

void Animation::CollectRenderers(Transform& root)
{
    Transform::WalkHierarchy(root, [this](Transform& transform, bool) {
        GameObject* gameObject = transform.GetGameObjectPtr();
        if (gameObject == nullptr)
            return;
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            if (::IsDerivedFrom(gameObject->GetComponentClassIDAtIndex(i), kClassRenderer))
            {
                Object* renderer = &gameObject->GetComponentAtIndex(i);
                m_VisibilityRenderers.push_back(renderer);
                renderer->AddEvent(&Animation::OnRendererEvent, this);
                break;
            }
    });
}

void Animation::ClearRendererList()
{
    for (Object* renderer : m_VisibilityRenderers)
        renderer->RemoveEvent(&Animation::OnRendererEvent, this);
    m_VisibilityRenderers.clear();
}

void Animation::OnRendererEvent(void* userData, Object* sender, int eventKind)
{
    Animation& self = *static_cast<Animation*>(userData);
    if (eventKind == kEventRendererBecameVisible)
        self.SetVisible(true);
    else if (eventKind == kEventRendererBecameInvisible)
        self.RecomputeVisibility();
    else if (eventKind == kEventWillDestroy)
    {
        auto& list = self.m_VisibilityRenderers;
        auto it = std::find(list.begin(), list.end(), sender);
        if (it != list.end())
        {
            *it = list.back();
            list.pop_back();
        }
        self.RecomputeVisibility();
    }
}

void Animation::RecomputeVisibility()
{
    bool visible = false;
    for (Object* renderer : m_VisibilityRenderers)
        visible = visible || (gRendererVisible != nullptr && gRendererVisible(renderer));
    SetVisible(visible);
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    if (!IsPlayMode())
        return;
    const bool wasLinked = m_ManagerNode.IsInList();
    AddToManager();
    if (m_ManagerNode.IsInList() && !wasLinked)
        UpdateAnimation(CurrentTime());
}

// Commands -------------------------------------------------------------------------------------------------------

void Animation::NotFound(const std::string& name)
{
    char message[1024];
    std::snprintf(message, sizeof(message),
                  "The animation state %s could not be played because it couldn't be found!\nPlease attach an "
                  "animation clip with the name '%s' or call this function only for existing animations.",
                  name.c_str(), name.c_str());
    ErrorStringObject(message, GetInstanceID());
}

void Animation::NotAttached(const AnimationState& state)
{
    char message[1024];
    std::snprintf(message, sizeof(message),
                  "The animation state %s could not be played because it is not attached to the animation "
                  "component!\nYou have to provide an animation state that is attached to the same animation "
                  "component.",
                  state.GetName().c_str());
    ErrorStringObject(message, GetInstanceID());
}

AnimationState* Animation::GetState(const std::string& name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_AnimationStates)
        if (state->GetName() == name)
            return state;
    return nullptr;
}

bool Animation::Play(const std::string& name, int mode)
{
    if (mode == kPlayEnqueue)
        CrossFadeQueued(name, 0, kQueueAfterOthers, kPlayStopSameLayer);
    else
        CrossFade(name, 0, mode);
    return true;
}

bool Animation::Play(AnimationState& state, int mode)
{
    if (mode == kPlayEnqueue)
        CrossFadeQueued(state, 0, kQueueAfterOthers, kPlayStopSameLayer);
    else
        CrossFade(state, 0, mode, true);
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength, int mode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
        NotFound(name);
    else
        CrossFade(*state, fadeLength, mode, true);
}

void Animation::CrossFade(AnimationState& target, float fadeLength, int mode, bool purgeQueue)
{
    const bool all = (mode & kPlayStopAll) != 0;
    bool found = false;
    for (AnimationState* state : m_AnimationStates)
    {
        if (!all && state->GetLayer() != target.GetLayer())
            continue;
        if (state == &target)
        {
            found = true;
            state->SetEnabled(true);
            if (fadeLength > 0.001f)
                state->StartFade(1.0f, fadeLength, false);
            else
                state->SetWeightImmediate(1.0f, false);
            state->SetFadeOutLength(fadeLength);
        }
        else if (fadeLength > 0.001f)
            state->StartFade(0, fadeLength, true);
        else
        {
            state->Stop();
            state->SetWeight(0);
        }
    }
    if (purgeQueue)
    {
        for (size_t i = 0; i < m_Queue.size();)
        {
            AnimationState* queued = m_Queue[i].state;
            if (all || queued->GetLayer() == target.GetLayer())
            {
                queued->Stop();
                queued->SetFlag(AnimationState::kRemoveWhenStopped | AnimationState::kToBeRemoved, true);
                m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(i));
            }
            else
                ++i;
        }
    }
    if (!found)
        NotAttached(target);
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
        NotFound(name);
    else
        Blend(*state, targetWeight, fadeLength);
}

void Animation::Blend(AnimationState& target, float targetWeight, float fadeLength)
{
    if (!Owns(&target))
    {
        NotAttached(target);
        return;
    }
    target.SetEnabled(true);
    target.StartFade(targetWeight, fadeLength, false);
    target.SetFadeOutLength(fadeLength);
}

AnimationState* Animation::CrossFadeQueued(const std::string& name, float fadeLength, int queueMode, int playMode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        NotFound(name);
        return nullptr;
    }
    return CrossFadeQueued(*state, fadeLength, queueMode, playMode);
}

AnimationState* Animation::CrossFadeQueued(AnimationState& state, float fadeLength, int queueMode, int playMode)
{
    AnimationState* clone = CloneState(state);
    if (clone == nullptr)
    {
        NotAttached(state);
        return nullptr;
    }
    clone->SetFlag(AnimationState::kRemoveWhenStopped, true);
    if (queueMode == kQueueAfterOthers)
        m_Queue.push_back(QueuedPlay{playMode, fadeLength, clone});
    else
        CrossFade(*clone, fadeLength, playMode, true);
    return clone;
}

AnimationState* Animation::CloneState(AnimationState& state)
{
    BuildAnimationStates();
    if (!Owns(&state))
        return nullptr;
    AnimationState* clone = VEXIL_NEW(AnimationState, kMemAnimation)();
    clone->Init(state.GetName() + " - Queued Clone", state.GetClip(), CurrentTime(), state.GetWrapMode(), true);
    clone->SetCloneSourceName(state.GetName());
    clone->SetLayer(state.GetLayer());
    clone->ShareCurveIndices(state);
    clone->ClearRebuildBits();
    m_AnimationStates.push_back(clone);
    m_DirtyMask |= kDirtySort;
    return clone;
}

void Animation::Stop()
{
    for (AnimationState* state : m_AnimationStates)
        state->Stop();
    m_Queue.clear();
}

void Animation::StopByName(const std::string& name)
{
    for (AnimationState* state : m_AnimationStates)
        if (state->IsClone() ? state->GetCloneSourceName() == name : state->GetName() == name)
            state->Stop();
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(),
                                 [&name](const QueuedPlay& q) { return q.state->GetCloneSourceName() == name; }),
                  m_Queue.end());
}

void Animation::Rewind()
{
    for (AnimationState* state : m_AnimationStates)
        state->SetTime(0);
}

void Animation::RewindByName(const std::string& name)
{
    if (m_AnimationStates.empty())
        return;
    if (AnimationState* state = GetState(name))
        state->SetTime(0);
}

bool Animation::IsPlaying() const
{
    for (AnimationState* state : m_AnimationStates)
        if (state->IsEnabled())
            return true;
    return false;
}

bool Animation::IsPlayingByName(const std::string& name)
{
    AnimationState* named = GetState(name);
    if (named != nullptr && named->IsEnabled())
        return true;
    for (AnimationState* state : m_AnimationStates)
        if (state->IsClone() && state->IsEnabled() && state->GetCloneSourceName() == name)
            return true;
    return false;
}

void Animation::SyncLayer(int layer)
{
    auto it = std::lower_bound(m_SyncedLayers.begin(), m_SyncedLayers.end(), layer);
    if (it == m_SyncedLayers.end() || *it != layer)
        m_SyncedLayers.insert(it, layer);
}

void Animation::SyncLayerTimes(int layer)
{
    float weightSum = 0, timeSum = 0, speedSum = 0;
    double timeSumD = 0;
    for (AnimationState* state : m_AnimationStates)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        const float length = state->GetLength();
        const float w = std::max(state->GetWeight(), 0.0f);
        weightSum += w;
        timeSumD += (state->GetTime() / length) * w;
        speedSum += (state->GetSpeed() / length) * w;
    }
    timeSum = float(timeSumD);
    if (weightSum <= 0.0001f)
        return;
    const float t = timeSum / weightSum, s = speedSum / weightSum;
    for (AnimationState* state : m_AnimationStates)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        const float length = state->GetLength();
        state->SetEffectiveSpeed(length * s);
        state->SetTime(length * t);
    }
}

void Animation::RemainingPlayTime(int layer, float& all, float& layerOnly)
{
    all = 0;
    layerOnly = 0;
    const float infinity = std::numeric_limits<float>::infinity();
    for (AnimationState* state : m_AnimationStates)
    {
        if (!state->IsEnabled())
            continue;
        if (state->GetWrapMode() >= kWrapLoop)
        {
            all = infinity;
            if (state->GetLayer() == layer)
                layerOnly = infinity;
            continue;
        }
        const float remaining = state->GetLength() - float(state->GetTime());
        all = std::max(all, remaining);
        if (state->GetLayer() == layer)
            layerOnly = std::max(layerOnly, remaining);
    }
}

void Animation::ProcessQueue(bool& started)
{
    float all = -1, layerOnly = -1;
    int cachedLayer = 0;
    bool haveLayer = false;
    for (size_t i = 0; i < m_Queue.size();)
    {
        QueuedPlay play = m_Queue[i];
        const int layer = play.state->GetLayer();
        float value;
        if (play.playMode & kPlayStopAll)
        {
            if (all < 0)
            {
                RemainingPlayTime(layer, all, layerOnly);
                cachedLayer = layer;
                haveLayer = true;
            }
            value = all;
        }
        else
        {
            if (!(haveLayer && cachedLayer == layer && layerOnly >= 0))
            {
                RemainingPlayTime(layer, all, layerOnly);
                cachedLayer = layer;
                haveLayer = true;
            }
            value = layerOnly;
        }
        if (play.fadeLength >= value)
        {
            m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(i));
            CrossFade(*play.state, play.fadeLength, play.playMode, false);
            started = true;
            all = layerOnly = -1;
            haveLayer = false;
        }
        else
            ++i;
    }
}

// Update and blending ---------------------------------------------------------------------------------------------

void Animation::UpdateAnimation(double time)
{
    for (size_t i = 0; i < m_SyncedLayers.size(); ++i)
        SyncLayerTimes(m_SyncedLayers[i]);
    std::vector<AnimationState*> stoppedNow;
    bool needSample = false;
    for (size_t i = 0; i < m_AnimationStates.size();)
    {
        AnimationState* state = m_AnimationStates[i];
        if (state->IsEnabled())
        {
            const bool stopped = state->UpdateTime(time, *this);
            // Event handlers may have changed the list.
            if (i >= m_AnimationStates.size() || m_AnimationStates[i] != state)
                continue;
            if (stopped && !state->HasFlag(AnimationState::kToBeRemoved))
                stoppedNow.push_back(state);
        }
        if (state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > kWeightEpsilon)
            needSample = true;
        m_DirtyMask |= int(state->TakeRebuildBits());
        if (state->HasFlag(AnimationState::kToBeRemoved))
        {
            stoppedNow.erase(std::remove(stoppedNow.begin(), stoppedNow.end(), state), stoppedNow.end());
            DestroyStateAt(i);
            m_DirtyMask |= kDirtySort;
            m_ActiveStateCount = 0;
        }
        else
            ++i;
    }
    ProcessQueue(needSample);
    if (!stoppedNow.empty())
    {
        for (AnimationState* state : stoppedNow)
            state->BeginTemporarySample();
        SampleInternal();
        for (AnimationState* state : stoppedNow)
            if (Owns(state))
                state->EndTemporarySample();
    }
    else if (needSample)
        SampleInternal();
}

void Animation::Sample()
{
    bool needSample = false;
    for (AnimationState* state : m_AnimationStates)
    {
        if (state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > kWeightEpsilon)
            needSample = true;
        m_DirtyMask |= int(state->TakeRebuildBits());
    }
    if (needSample)
        SampleInternal();
}

void Animation::SampleInternal()
{
    // Event handlers may have edited clips of states already visited in this update: their curves must be bound
    // again before anything reads them.
    for (AnimationState* state : m_AnimationStates)
        m_DirtyMask |= int(state->TakeRebuildBits());
    ValidateBoundCurves();
    if (m_DirtyMask & kDirtyBoundCurves)
        RebuildBoundCurves();
    if (m_DirtyMask & kDirtySort)
        SortStates();
    if (m_BoundCurves.empty())
        return;
    if (UpdateActiveStates())
    {
        if (m_ActiveStateCount > 0)
            BlendActiveStates();
    }
    else
        BlendAllStates();
    BlendAdditiveStates();
    SendTransformChanged();
}

void Animation::ValidateBoundCurves()
{
    for (size_t i = m_BoundCurves.size(); i-- > 0;)
    {
        const BoundTarget& target = m_BoundCurves[i];
        if (target.Kind() == kBindUnbound)
            continue;
        if (FindLoadedObject(target.targetInstanceID) != target.targetObject)
        {
            m_BoundCurves.clear();
            m_DirtyMask |= kDirtyBoundCurves;
            return;
        }
    }
}

namespace
{
enum CurveType
{
    kCurveQuaternion,
    kCurveVector,
    kCurveFloat
};

// The curve type a target kind is written from: a curve of another type never drives it.
CurveType CurveTypeForKind(int kind)
{
    return kind == kBindTransformRotation                                   ? kCurveQuaternion
           : (kind == kBindTransformPosition || kind == kBindTransformScale) ? kCurveVector
                                                                             : kCurveFloat;
}

// Walks a clip's curves with their addresses, in binding order: rotation, position, scale, float.
template<class Visit>
void ForEachClipCurve(AnimationClip& clip, Visit visit)
{
    static const std::string kRotation = "m_LocalRotation";
    static const std::string kPosition = "m_LocalPosition";
    static const std::string kScale = "m_LocalScale";
    for (const QuaternionCurve& c : clip.m_RotationCurves)
    {
        CurveAddress address{&c.path, kClassTransform, &kRotation, 0, c.hash};
        if (address.hash == 0)
        {
            address.ComputeHash();
            c.hash = address.hash;
        }
        visit(address, static_cast<const void*>(&c.curve), c.curve.GetKeyCount(), kCurveQuaternion);
    }
    for (const Vector3Curve& c : clip.m_PositionCurves)
    {
        CurveAddress address{&c.path, kClassTransform, &kPosition, 0, c.hash};
        if (address.hash == 0)
        {
            address.ComputeHash();
            c.hash = address.hash;
        }
        visit(address, static_cast<const void*>(&c.curve), c.curve.GetKeyCount(), kCurveVector);
    }
    for (const Vector3Curve& c : clip.m_ScaleCurves)
    {
        CurveAddress address{&c.path, kClassTransform, &kScale, 0, c.hash};
        if (address.hash == 0)
        {
            address.ComputeHash();
            c.hash = address.hash;
        }
        visit(address, static_cast<const void*>(&c.curve), c.curve.GetKeyCount(), kCurveVector);
    }
    for (const FloatCurve& c : clip.m_FloatCurves)
    {
        CurveAddress address{&c.path, c.classID, &c.attribute, c.script.GetInstanceID(), c.hash};
        if (address.hash == 0)
        {
            address.ComputeHash();
            c.hash = address.hash;
        }
        visit(address, static_cast<const void*>(&c.curve), c.curve.GetKeyCount(), kCurveFloat);
    }
}
} // namespace

void Animation::RebuildBoundCurves()
{
    CurveAddressSet set;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject ? gameObject->QueryComponent<Transform>() : nullptr;
    for (AnimationState* state : m_AnimationStates)
        if (AnimationClip* clip = state->GetClip())
            ForEachClipCurve(*clip, [&set](const CurveAddress& address, const void*, int, CurveType) { set.Add(address); });
    if (root != nullptr)
        GetCurveBinder().BindAll(set, *root, m_BoundCurves, m_AffectedTransforms, m_AffectedChannels);
    else
    {
        m_BoundCurves.assign(size_t(set.Size()), BoundTarget());
        m_AffectedTransforms.clear();
        m_AffectedChannels = 0;
    }
    for (AnimationState* state : m_AnimationStates)
    {
        state->FreeCurveIndices();
        state->AllocateCurveIndices(set.Size());
        AnimationClip* clip = state->GetClip();
        if (clip == nullptr || set.Size() == 0)
            continue;
        AnimationState::CurveEntry* entries = state->GetCurves();
        ForEachClipCurve(*clip, [&](const CurveAddress& address, const void* curve, int keyCount, CurveType type) {
            if (keyCount < 2)
                return;
            const int k = set.Find(address);
            if (k < 0)
                return;
            const BoundTarget& target = m_BoundCurves[size_t(k)];
            if (target.Kind() != kBindUnbound && CurveTypeForKind(target.Kind()) != type)
                return;
            if (IsTransformKind(target.Kind()) &&
                !state->ShouldMixTransform(*static_cast<Transform*>(target.targetObject)))
                return;
            entries[k] = curve;
        });
    }
    m_ActiveStateCount = 0;
    m_DirtyMask &= ~kDirtyBoundCurves;
}

void Animation::SortStates()
{
    std::sort(m_AnimationStates.begin(), m_AnimationStates.end(), [](AnimationState* a, AnimationState* b) {
        if (a->GetLayer() != b->GetLayer())
            return a->GetLayer() > b->GetLayer();
        return a->GetName() > b->GetName();
    });
    m_ActiveStateCount = 0;
    m_DirtyMask &= ~kDirtySort;
}

bool Animation::UpdateActiveStates()
{
    AnimationState* slots[kMaxActiveStates];
    int filled = 0;
    bool changed = false;
    size_t i = 0;
    for (; i < m_AnimationStates.size() && filled < kMaxActiveStates; ++i)
    {
        AnimationState* state = m_AnimationStates[i];
        if (!Qualifies(*state, 0))
            continue;
        if (m_ActiveStates[filled] != state)
            changed = true;
        slots[filled++] = state;
    }
    if (filled == kMaxActiveStates && i < m_AnimationStates.size())
        return false;
    if (filled == m_ActiveStateCount && !changed)
        return true;
    for (int s = 0; s < filled; ++s)
        m_ActiveStates[s] = slots[s];
    for (int s = filled; s < kMaxActiveStates; ++s)
        m_ActiveStates[s] = nullptr;
    m_ActiveStateCount = filled;
    for (size_t k = 0; k < m_BoundCurves.size(); ++k)
    {
        uint32_t mask = 0;
        for (int s = 0; s < filled; ++s)
        {
            AnimationState::CurveEntry* entries = m_ActiveStates[s]->GetCurves();
            if (entries != nullptr && k < size_t(m_ActiveStates[s]->GetCurveCount()) && entries[k] != nullptr)
                mask |= 1u << s;
        }
        m_BoundCurves[k].stateMask = mask;
    }
    return true;
}

namespace
{
// Writes one target from the contributing states and their weights; float targets of fields notify their object
// once per run of consecutive targets.
struct TargetWriter
{
    Object* pending = nullptr;
    void Flush()
    {
        if (pending != nullptr)
            pending->Awake(kDefaultAwakeFromLoad);
        pending = nullptr;
    }
    void Write(const BoundTarget& target, int count, AnimationState* const* states, const float* weights,
               const int* indices, size_t k)
    {
        const int kind = target.Kind();
        if (kind == kBindUnbound || count == 0)
            return;
        switch (kind)
        {
        case kBindTransformPosition:
        case kBindTransformScale:
        {
            Vector3f sum(0, 0, 0);
            for (int n = 0; n < count; ++n)
            {
                AnimationState* state = states[n];
                const Vector3f v = Evaluate<Vector3f>(state->GetCurves()[k], state->GetWrappedTime());
                const float w = weights[indices[n]];
                sum = Vector3f(sum.x + v.x * w, sum.y + v.y * w, sum.z + v.z * w);
            }
            *reinterpret_cast<Vector3f*>(target.location) = sum;
            if (kind == kBindTransformScale)
                static_cast<Transform*>(target.targetObject)->UpdateLocalScaleKind();
            break;
        }
        case kBindTransformRotation:
        {
            Quaternionf sum(0, 0, 0, 0);
            for (int n = 0; n < count; ++n)
            {
                AnimationState* state = states[n];
                const Quaternionf q = Evaluate<Quaternionf>(state->GetCurves()[k], state->GetWrappedTime());
                const float w = weights[indices[n]] * (QuatDot(sum, q) < 0 ? -1.0f : 1.0f);
                sum = Quaternionf(sum.x + q.x * w, sum.y + q.y * w, sum.z + q.z * w, sum.w + q.w * w);
            }
            *reinterpret_cast<Quaternionf*>(target.location) = NormalizeOrIdentity(sum);
            break;
        }
        default:
        {
            float sum = 0;
            for (int n = 0; n < count; ++n)
            {
                AnimationState* state = states[n];
                sum += Evaluate<float>(state->GetCurves()[k], state->GetWrappedTime()) * weights[indices[n]];
            }
            if (kind == kBindFloat || kind == kBindBool)
            {
                if (target.targetObject != pending)
                {
                    Flush();
                    pending = target.targetObject;
                }
            }
            SetBoundFloat(target, sum);
            break;
        }
        }
    }
};
} // namespace

void Animation::BlendActiveStates()
{
    float weights[kMaxActiveStates];
    bool selected[kMaxActiveStates];
    uint32_t lastMask = 0;
    bool haveWeights = false;
    TargetWriter writer;
    for (size_t k = 0; k < m_BoundCurves.size(); ++k)
    {
        const uint32_t mask = m_BoundCurves[k].stateMask;
        if (mask == 0)
            continue;
        if (!haveWeights || mask != lastMask)
        {
            for (int s = 0; s < m_ActiveStateCount; ++s)
                selected[s] = (mask >> s) & 1u;
            CalculateLayerWeights(m_ActiveStates, m_ActiveStateCount, selected, weights);
            lastMask = mask;
            haveWeights = true;
        }
        AnimationState* states[kMaxActiveStates];
        int indices[kMaxActiveStates];
        int count = 0;
        for (int s = 0; s < m_ActiveStateCount; ++s)
            if ((mask >> s) & 1u)
            {
                states[count] = m_ActiveStates[s];
                indices[count++] = s;
            }
        writer.Write(m_BoundCurves[k], count, states, weights, indices, k);
    }
    writer.Flush();
}

void Animation::BlendAllStates()
{
    const size_t n = m_AnimationStates.size();
    std::vector<float> weights(n);
    std::unique_ptr<bool[]> selected = std::make_unique<bool[]>(n);
    std::vector<AnimationState*> states(n);
    std::vector<int> indices(n);
    TargetWriter writer;
    for (size_t k = 0; k < m_BoundCurves.size(); ++k)
    {
        for (size_t i = 0; i < n; ++i)
        {
            AnimationState* state = m_AnimationStates[i];
            selected[i] = Qualifies(*state, 0) && state->GetCurves() != nullptr &&
                          k < size_t(state->GetCurveCount()) && state->GetCurves()[k] != nullptr;
        }
        CalculateLayerWeights(m_AnimationStates.data(), int(n), selected.get(), weights.data());
        int count = 0;
        for (size_t i = 0; i < n; ++i)
            if (selected[i] && weights[i] > kWeightEpsilon)
            {
                states[size_t(count)] = m_AnimationStates[i];
                indices[size_t(count++)] = int(i);
            }
        writer.Write(m_BoundCurves[k], count, states.data(), weights.data(), indices.data(), k);
    }
    writer.Flush();
}

void Animation::BlendAdditiveStates()
{
    std::vector<AnimationState*> additive;
    for (AnimationState* state : m_AnimationStates)
        if (Qualifies(*state, 1))
            additive.push_back(state);
    if (additive.empty())
        return;
    for (size_t k = 0; k < m_BoundCurves.size(); ++k)
    {
        const BoundTarget& target = m_BoundCurves[k];
        const int kind = target.Kind();
        if (!IsTransformKind(kind))
            continue;
        bool any = false;
        if (kind == kBindTransformRotation)
        {
            Quaternionf a = *reinterpret_cast<const Quaternionf*>(target.location);
            for (AnimationState* state : additive)
            {
                if (state->GetCurves() == nullptr || k >= size_t(state->GetCurveCount()) ||
                    state->GetCurves()[k] == nullptr)
                    continue;
                const auto* curve = static_cast<const AnimationCurveQuat*>(state->GetCurves()[k]);
                const Quaternionf q = Evaluate<Quaternionf>(curve, state->GetWrappedTime());
                const Quaternionf r = curve->GetKey(0).value;
                Quaternionf d = Multiply(Quaternionf(-r.x, -r.y, -r.z, r.w), q);
                if (d.w < 0)
                    d = Quaternionf(-d.x, -d.y, -d.z, -d.w);
                const float w = std::max(0.0f, std::min(state->GetWeight(), 1.0f));
                const Quaternionf weighted =
                    NormalizeOrIdentity(Quaternionf(d.x * w, d.y * w, d.z * w, 1 + (d.w - 1) * w));
                a = Multiply(a, weighted);
                any = true;
            }
            if (any)
                *reinterpret_cast<Quaternionf*>(target.location) = NormalizeOrIdentity(a);
            continue;
        }
        Vector3f value = *reinterpret_cast<const Vector3f*>(target.location);
        for (AnimationState* state : additive)
        {
            if (state->GetCurves() == nullptr || k >= size_t(state->GetCurveCount()) || state->GetCurves()[k] == nullptr)
                continue;
            const auto* curve = static_cast<const AnimationCurveVec3*>(state->GetCurves()[k]);
            const Vector3f v = Evaluate<Vector3f>(curve, state->GetWrappedTime());
            const Vector3f first = curve->GetKey(0).value;
            const float w = std::max(0.0f, std::min(state->GetWeight(), 1.0f));
            value = Vector3f(value.x + w * (v.x - first.x), value.y + w * (v.y - first.y), value.z + w * (v.z - first.z));
            any = true;
        }
        if (any)
        {
            *reinterpret_cast<Vector3f*>(target.location) = value;
            if (kind == kBindTransformScale)
                static_cast<Transform*>(target.targetObject)->UpdateLocalScaleKind();
        }
    }
}

void Animation::SendTransformChanged()
{
    const int mask = m_AffectedChannels | (m_AnimatePhysics ? 16 : 0);
    for (Transform* transform : m_AffectedTransforms)
        transform->NotifyTransformChange(mask);
}

// Sampling one clip onto a game object ----------------------------------------------------------------------------

void SampleAnimation(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode)
{
    const std::pair<float, float> range = clip.GetRange();
    const float t = WrapStateTime(time, range.first, range.second, wrapMode);
    Transform* root = gameObject.QueryComponent<Transform>();
    if (root == nullptr)
        return;
    // An animator poses its hierarchy through its own machinery, from the unmapped time.
    if (Animator* animator = gameObject.QueryComponent<Animator>())
        if (animator->SampleClipPose(clip, time))
            return;
    CurveBinder& binder = GetCurveBinder();
    ForEachClipCurve(clip, [&](const CurveAddress& address, const void* curve, int keyCount, CurveType type) {
        if (keyCount < 2)
            return;
        BoundTarget target;
        if (!binder.BindOne(address, target, *root) || CurveTypeForKind(target.Kind()) != type)
            return;
        switch (target.Kind())
        {
        case kBindTransformRotation:
            *reinterpret_cast<Quaternionf*>(target.location) = NormalizeOrIdentity(Evaluate<Quaternionf>(curve, t));
            target.targetObject->Awake(kDefaultAwakeFromLoad);
            static_cast<Transform*>(target.targetObject)->NotifyTransformChange(Transform::kRotationChanged);
            break;
        case kBindTransformPosition:
        case kBindTransformScale:
            *reinterpret_cast<Vector3f*>(target.location) = Evaluate<Vector3f>(curve, t);
            if (target.Kind() == kBindTransformScale)
                static_cast<Transform*>(target.targetObject)->UpdateLocalScaleKind();
            target.targetObject->Awake(kDefaultAwakeFromLoad);
            static_cast<Transform*>(target.targetObject)->NotifyTransformChange(
                target.Kind() == kBindTransformScale ? Transform::kScaleChanged : Transform::kPositionChanged);
            break;
        default:
            if (SetBoundFloat(target, Evaluate<float>(curve, t)))
                NotifyBoundScriptField(target);
            break;
        }
    });
}
