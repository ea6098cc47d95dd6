#include "Runtime/Animation/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const float kStatePositiveInfinity = std::numeric_limits<float>::infinity();
void (*gWrapperReleaser)(AnimationState&) = nullptr;

double AnimationClock()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetTime() : 0.0;
}

int SpeedSign(float v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

double LoopTime(double t, double s, double e)
{
    const double length = e - s;
    if (length <= 0)
        return s;
    return s + (t - s) - length * std::floor((t - s) / length);
}

double PingPongTime(double t, double s, double e)
{
    const double length = e - s;
    if (length <= 0)
        return s;
    const double a = t - s;
    const double c = std::fabs(a - 2 * length * std::floor(a / (2 * length)) - length);
    return s + (length - c);
}

void OnClipChangedForStates(AnimationClip* clip, ClipStateList& states)
{
    states.ForEach([clip](AnimationState& state) { state.OnClipChanged(clip); });
}
} // namespace

float WrapStateTime(float t, float s, float e, int mode)
{
    if (t >= s && t < e)
        return t;
    switch (mode)
    {
    case kWrapOnce:
    case kWrapClampForever:
        return t >= e ? e : s;
    case kWrapLoop:
        return float(LoopTime(t, s, e));
    case kWrapPingPong:
        return float(PingPongTime(t, s, e));
    default:
        return t;
    }
}

AnimationState::AnimationState()
{
    m_ClipLink.state = this;
}

AnimationState::~AnimationState()
{
    if (m_ScriptWrapper != nullptr && gWrapperReleaser != nullptr)
        gWrapperReleaser(*this);
    m_ScriptWrapper = nullptr;
    FreeCurveIndices();
    m_ClipLink.Unlink();
}

void AnimationState::SetWrapperReleaser(void (*release)(AnimationState&))
{
    gWrapperReleaser = release;
}

void AnimationState::Init(const std::string& name, AnimationClip* clip, double now, int wrapMode, bool isClone)
{
    m_Flags = isClone ? uint32_t(kIsClone) : 0u;
    m_Clip = clip;
    if (clip != nullptr)
    {
        m_Range = clip->GetRange();
        clip->GetStateList().PushBack(m_ClipLink);
        if (clip->HasEvents())
            m_Flags |= kHasEvents;
    }
    m_Name = name;
    m_Weight = 0;
    m_WrappedTime = 0;
    m_Layer = 0;
    m_BlendMode = 0;
    m_EventCursor = -1;
    m_Time = 0;
    m_LastUpdateClock = now;
    m_Speed = m_EffectiveSpeed = 1.0f;
    m_Flags = (m_Flags & ~kCursorMask) | kCursorSearch;
    SetWrapMode(wrapMode);
    m_Time = 0;
    m_WrappedTime = Wrap(0);
    m_RebuildBits = kRebuildCurves | kResort;
}

void AnimationState::RecomputeStopTime()
{
    if (m_WrapMode > kWrapOnce)
        m_StopTime = m_Speed >= 0 ? kStatePositiveInfinity : -kStatePositiveInfinity;
    else
        m_StopTime = m_Speed >= 0 ? m_Range.second : m_Range.first;
}

void AnimationState::SetTime(double seconds)
{
    m_Time = seconds;
    m_WrappedTime = Wrap(seconds);
    m_Flags = (m_Flags & ~kCursorMask) | kCursorSearch;
}

void AnimationState::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    m_WrappedTime = Wrap(float(m_Time));
    RecomputeStopTime();
}

void AnimationState::SetSpeed(float speed)
{
    if (GetCursorState() != kCursorPaused)
    {
        if (SpeedSign(speed) != SpeedSign(m_Speed))
            m_Flags = (m_Flags & ~kCursorMask) | kCursorSearch;
    }
    else if (speed != 0)
    {
        int step = speed > 0 ? 1 : -1;
        const float length = m_Range.second - m_Range.first;
        if (m_WrapMode == kWrapPingPong && length > 0 &&
            (long long)std::floor((m_Time - m_Range.first) / length) % 2 != 0)
            step = -step;
        m_Flags = (m_Flags & ~kCursorMask) | kCursorValid;
        m_EventCursor += step;
    }
    m_Speed = m_EffectiveSpeed = speed;
    RecomputeStopTime();
}

void AnimationState::SetEnabled(bool enabled)
{
    if (enabled && !IsEnabled())
        m_LastUpdateClock = AnimationClock();
    SetFlag(kEnabled, enabled);
}

void AnimationState::SetWeightImmediate(float weight, bool stopWhenDone)
{
    m_Weight = weight;
    m_Flags &= ~(kFading | kStopWhenFaded | kAutoFadeOutStarted);
    SetFlag(kStopWhenFaded, stopWhenDone);
}

void AnimationState::StartFade(float target, float length, bool stopWhenDone)
{
    float speed = length > 0.001f ? (target - m_Weight) / length : (target - m_Weight) * 100000.0f;
    const bool keepRunning = IsFading() && std::fabs(m_FadeTarget - target) < 0.0001f &&
                             std::fabs(m_FadeSpeed) > std::fabs(speed);
    if (!keepRunning)
        m_FadeSpeed = speed;
    if (std::fabs(m_FadeSpeed) < 0.0001f)
        m_FadeSpeed = 100000.0f;
    m_FadeTarget = target;
    m_Flags &= ~(kFading | kStopWhenFaded | kAutoFadeOutStarted);
    SetFlag(kStopWhenFaded, stopWhenDone);
    m_Flags |= kFading;
}

void AnimationState::Stop()
{
    if ((m_Flags & kEnabled) && (m_Flags & kRemoveWhenStopped))
        m_Flags |= kToBeRemoved;
    m_Flags &= ~kEnabled;
    m_Time = 0;
    m_WrappedTime = Wrap(0);
    m_Flags &= ~(kFading | kStopWhenFaded | kCursorMask);
    m_Flags |= kCursorSearch;
}

bool AnimationState::StepFade(float delta, bool finishNow)
{
    m_Weight += delta * m_FadeSpeed;
    const bool done = finishNow || (m_FadeSpeed > 0 && m_Weight > m_FadeTarget) ||
                      (m_FadeSpeed <= 0 && m_Weight < m_FadeTarget);
    if (!done)
        return false;
    m_Weight = m_FadeTarget;
    m_Flags &= ~(kFading | kAutoFadeOutStarted);
    if (m_Flags & kStopWhenFaded)
    {
        m_SavedWrappedTime = m_WrappedTime;
        Stop();
        return true;
    }
    return false;
}

bool AnimationState::UpdateFades(float delta)
{
    if ((m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce) && !(m_Flags & kAutoFadeOutStarted))
    {
        const float overshoot = m_Speed >= 0 ? float(m_Time - (m_StopTime - m_FadeOutLength))
                                             : float(m_StopTime + m_FadeOutLength - m_Time);
        if (overshoot > 0)
        {
            StartFade(0, m_FadeOutLength, true);
            m_Flags |= kAutoFadeOutStarted;
            return StepFade(overshoot, m_FadeOutLength == 0);
        }
    }
    if (IsFading())
        return StepFade(delta, false);
    return false;
}

bool AnimationState::FireEvents(float target, bool forward, Component& receiver, double c, float b, bool negate)
{
    if (m_Clip == nullptr)
        return true;
    const std::vector<AnimationEvent>& events = m_Clip->GetEvents();
    if (GetCursorState() == kCursorSearch)
    {
        int found = -1;
        const int count = int(events.size());
        if (forward)
        {
            for (int i = 0; i < count && found < 0; ++i)
                if (events[i].time >= m_WrappedTime)
                    found = i;
        }
        else
        {
            for (int i = count - 1; i >= 0 && found < 0; --i)
                if (events[i].time <= m_WrappedTime)
                    found = i;
        }
        m_Flags &= ~kCursorMask;
        if (found >= 0)
        {
            m_EventCursor = found;
            m_Flags |= kCursorValid;
        }
        else
            m_Flags |= kCursorNothingFound;
    }
    const int sign = SpeedSign(m_EffectiveSpeed);
    const float wrapped = m_WrappedTime;
    const int step = forward ? 1 : -1;
    while (m_Clip != nullptr && m_EventCursor >= 0 && m_EventCursor < int(m_Clip->GetEvents().size()))
    {
        // A copy: the handler may edit the clip's event list.
        AnimationEvent event = m_Clip->GetEvents()[m_EventCursor];
        const float h = event.time;
        if (forward ? h > target : h < target)
            break;
        FireAnimationEvent(event, this, receiver);
        if (GetCursorState() == kCursorSearch)
        {
            if (SpeedSign(m_EffectiveSpeed) == sign || m_WrappedTime != wrapped)
                return false;
            m_Time = negate ? c - (h - b) : c + (h - b);
            m_WrappedTime = h;
            m_Flags &= ~kCursorMask;
            if (m_EffectiveSpeed == 0)
                m_Flags |= kCursorPaused;
            else
            {
                m_Flags |= kCursorValid;
                m_EventCursor -= step;
            }
            return false;
        }
        if (GetCursorState() == kCursorPaused)
            return false;
        m_EventCursor += step;
    }
    return true;
}

bool AnimationState::UpdateTime(double now, Component& receiver)
{
    const float realDelta = float(now - m_LastUpdateClock);
    m_LastUpdateClock = now;
    const float delta = realDelta * m_EffectiveSpeed;
    if (delta == 0)
        return UpdateFades(realDelta);

    const double previousTime = m_Time;
    const float oldWrapped = m_WrappedTime;
    m_Time += delta;
    float w = oldWrapped + delta;
    const float s = m_Range.first, e = m_Range.second;
    const bool forward = m_EffectiveSpeed >= 0;
    const bool events = (m_Flags & kHasEvents) && m_Clip != nullptr;
    // The wrapped time the firing passes start from; a handler that sets the time changes it.
    const uint32_t cursorBefore = GetCursorState();
    (void)cursorBefore;

    bool handlerMoved = false;
    auto fire = [&](float target, bool dir, double c, float b, bool negate) {
        if (!events || handlerMoved)
            return;
        const double timeBefore = m_Time;
        if (!FireEvents(target, dir, receiver, c, b, negate))
            handlerMoved = true;
        else if (m_Time != timeBefore)
            handlerMoved = true;
    };

    switch (m_WrapMode)
    {
    case kWrapDefault:
        fire(w, forward, s, s, false);
        break;
    case kWrapOnce:
    case kWrapClampForever:
        w = float(std::min<double>(std::max<double>(m_Time, s), e));
        fire(float(m_Time), forward, s, s, false);
        break;
    case kWrapLoop:
        if (w >= e || w < s)
        {
            const float wrappedNow = float(LoopTime(m_Time, s, e));
            const double firstCycle = previousTime - (oldWrapped - s);
            const double secondCycle = m_Time - (wrappedNow - s);
            if (forward)
            {
                fire(e, true, firstCycle, s, false);
                if (events && !handlerMoved)
                {
                    m_EventCursor = 0;
                    m_Flags = (m_Flags & ~kCursorMask) | kCursorValid;
                    m_WrappedTime = s;
                }
                fire(wrappedNow, true, secondCycle, s, false);
            }
            else
            {
                fire(s, false, firstCycle, s, false);
                if (events && !handlerMoved)
                {
                    m_EventCursor = int(m_Clip->GetEvents().size()) - 1;
                    m_Flags = (m_Flags & ~kCursorMask) | kCursorValid;
                    m_WrappedTime = e;
                }
                fire(wrappedNow, false, secondCycle, s, false);
            }
            w = wrappedNow;
        }
        else
            fire(w, forward, m_Time - (w - s), s, false);
        break;
    case kWrapPingPong:
    {
        const double length = e - s;
        w = float(PingPongTime(m_Time, s, e));
        if (length > 0 && events)
        {
            const long long oldHalf = (long long)std::floor((previousTime - s) / length);
            const long long newHalf = (long long)std::floor((m_Time - s) / length);
            const bool oldDir = forward == (oldHalf % 2 == 0);
            if (oldHalf == newHalf)
                fire(w, oldDir, s, s, false);
            else
            {
                const float bounce = oldDir ? e : s;
                const double bounceTime = s + double(forward ? oldHalf + 1 : oldHalf) * length;
                fire(bounce, oldDir, bounceTime, bounce, oldDir);
                if (!handlerMoved)
                {
                    const std::vector<AnimationEvent>& list = m_Clip->GetEvents();
                    const int count = int(list.size());
                    int cursor = oldDir ? count - 1 : 0;
                    if (count > 0 && list[cursor].time == bounce)
                        cursor += oldDir ? -1 : 1;
                    m_EventCursor = cursor;
                    m_Flags = (m_Flags & ~kCursorMask) | kCursorValid;
                    m_WrappedTime = bounce;
                }
                fire(w, !oldDir, bounceTime, bounce, oldDir);
            }
        }
        break;
    }
    default:
        ErrorString("Unknown wrapMode");
        break;
    }
    if (!handlerMoved)
        m_WrappedTime = w;
    return UpdateFades(realDelta);
}

void AnimationState::BeginTemporarySample()
{
    std::swap(m_WrappedTime, m_SavedWrappedTime);
    m_SavedWeight = m_Weight;
    m_Weight = 0.0001001f;
    m_Flags |= kEnabled;
}

void AnimationState::EndTemporarySample()
{
    std::swap(m_WrappedTime, m_SavedWrappedTime);
    m_Weight = m_SavedWeight;
    m_Flags &= ~kEnabled;
}

void AnimationState::AllocateCurveIndices(int count)
{
    FreeCurveIndices();
    if (count <= 0)
        return;
    m_Curves = static_cast<CurveEntry*>(VEXIL_MALLOC(kMemAnimation, sizeof(CurveEntry) * size_t(count)));
    std::fill(m_Curves, m_Curves + count, CurveEntry());
    m_CurveCount = count;
    m_Flags |= kOwnsCurves;
}

void AnimationState::ShareCurveIndices(AnimationState& other)
{
    FreeCurveIndices();
    m_Curves = other.m_Curves;
    m_CurveCount = other.m_CurveCount;
    m_Flags &= ~kOwnsCurves;
}

void AnimationState::FreeCurveIndices()
{
    if (m_Flags & kOwnsCurves)
        VEXIL_FREE(kMemAnimation, m_Curves);
    m_Curves = nullptr;
    m_CurveCount = 0;
    m_Flags &= ~kOwnsCurves;
}

void AnimationState::RemoveMixingTransform(int transformInstanceID)
{
    m_MixingTransforms.erase({transformInstanceID, false});
    m_MixingTransforms.erase({transformInstanceID, true});
}

bool AnimationState::ShouldMixTransform(Transform& transform) const
{
    if (m_MixingTransforms.empty())
        return true;
    for (const auto& entry : m_MixingTransforms)
    {
        if (entry.first == transform.GetInstanceID())
            return true;
        if (!entry.second)
            continue;
        for (Transform* parent = transform.GetParent(); parent != nullptr; parent = parent->GetParent())
            if (parent->GetInstanceID() == entry.first)
                return true;
    }
    return false;
}

void AnimationState::OnClipChanged(AnimationClip* clip)
{
    if (clip != nullptr)
    {
        m_Range = clip->GetRange();
        SetFlag(kHasEvents, clip->HasEvents());
        RecomputeStopTime();
    }
    else
    {
        m_Clip = nullptr;
        m_Flags &= ~kHasEvents;
        m_ClipLink.Unlink();
    }
    m_RebuildBits |= kRebuildCurves;
}

void AnimationState::RegisterClipChangedHook()
{
    AnimationClip::SetClipChangedHook(&OnClipChangedForStates);
}

void AnimationState::UnregisterClipChangedHook()
{
    AnimationClip::SetClipChangedHook(nullptr);
}
