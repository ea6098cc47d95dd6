#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "Runtime/Animation/AnimationClip.h"

namespace Vexil
{
class Component;
}
using Vexil::Component;
class Transform;

// Wrap modes shared by clips, states and curves.
enum
{
    kWrapDefault = 0,
    kWrapOnce = 1,
    kWrapLoop = 2,
    kWrapPingPong = 4,
    kWrapClampForever = 8
};

// Maps a time into [start, end] by the wrap mode.
float WrapStateTime(float t, float start, float end, int mode);

// The playing instance of a clip in a legacy Animation component: its own time, speed, weight, layer, wrap mode
// and fade. Its per-target curve table says which clip curve drives each bound target of the component.
class AnimationState
{
public:
    enum Flags : uint32_t
    {
        kFading = 0x1,
        kEnabled = 0x2,
        kStopWhenFaded = 0x4,
        kRemoveWhenStopped = 0x8,
        kOwnsCurves = 0x10,
        kAutoFadeOutStarted = 0x20,
        kToBeRemoved = 0x40,
        kHasEvents = 0x80,
        kIsClone = 0x100,
        kCursorMask = 0x600,
        kCursorValid = 0,
        kCursorSearch = 0x200,
        kCursorNothingFound = 0x400,
        kCursorPaused = 0x600
    };
    enum
    {
        kRebuildCurves = 1,
        kResort = 2
    };
    // One entry per bound target: the clip curve (quaternion, vector or float) that drives it.
    typedef const void* CurveEntry;

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, double now, int wrapMode, bool isClone);

    // Time.
    void SetTime(double seconds);
    double GetTime() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    void SetEffectiveSpeed(float speed) { m_EffectiveSpeed = speed; }
    void SetWrapMode(int mode);
    int GetWrapMode() const { return m_WrapMode; }
    float GetStopTime() const { return m_StopTime; }
    double GetLastUpdateClock() const { return m_LastUpdateClock; }
    // Advances by (now - last clock) x effective speed, fires events, steps fades. True when a stopping fade ended.
    bool UpdateTime(double now, Component& receiver);
    bool FireEvents(float target, bool forward, Component& receiver, double c, float b, bool negate);

    // Weight and fades.
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    void SetWeightImmediate(float weight, bool stopWhenDone);
    void StartFade(float target, float length, bool stopWhenDone);
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }
    float GetFadeOutLength() const { return m_FadeOutLength; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    float GetFadeTarget() const { return m_FadeTarget; }
    void Stop();

    // Flags.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    bool IsClone() const { return (m_Flags & kIsClone) != 0; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlag(uint32_t flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }
    bool HasFlag(uint32_t flag) const { return (m_Flags & flag) != 0; }
    uint32_t GetCursorState() const { return m_Flags & kCursorMask; }
    int GetEventCursor() const { return m_EventCursor; }

    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }
    int GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int mode) { m_BlendMode = mode; }
    uint32_t TakeRebuildBits()
    {
        const uint32_t bits = m_RebuildBits;
        m_RebuildBits = 0;
        return bits;
    }
    void AddRebuildBits(uint32_t bits) { m_RebuildBits |= bits; }
    void ClearRebuildBits() { m_RebuildBits = 0; }

    AnimationClip* GetClip() const { return m_Clip; }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetCloneSourceName() const { return m_CloneSourceName; }
    void SetCloneSourceName(const std::string& name) { m_CloneSourceName = name; }
    float GetRangeStart() const { return m_Range.first; }
    float GetLength() const { return m_Range.second; }

    // Temporary sampling of a state that stopped in this update.
    void BeginTemporarySample();
    void EndTemporarySample();

    // Per-target curve table.
    void AllocateCurveIndices(int count);
    void ShareCurveIndices(AnimationState& other);
    void FreeCurveIndices();
    CurveEntry* GetCurves() const { return m_Curves; }
    int GetCurveCount() const { return m_CurveCount; }

    // Mixing transforms: an empty set mixes every transform.
    void AddMixingTransform(int transformInstanceID, bool recursive) { m_MixingTransforms.insert({transformInstanceID, recursive}); }
    void RemoveMixingTransform(int transformInstanceID);
    bool ShouldMixTransform(Transform& transform) const;

    // The managed wrapper, kept by the scripting bridge.
    void* GetScriptWrapper() const { return m_ScriptWrapper; }
    void SetScriptWrapper(void* wrapper) { m_ScriptWrapper = wrapper; }
    static void SetWrapperReleaser(void (*release)(AnimationState&));

    // Clip notifications.
    static void RegisterClipChangedHook();
    static void UnregisterClipChangedHook();
    void OnClipChanged(AnimationClip* clip);

private:
    void RecomputeStopTime();
    bool UpdateFades(float delta);
    bool StepFade(float delta, bool finishNow);
    float Wrap(double t) const { return WrapStateTime(float(t), m_Range.first, m_Range.second, m_WrapMode); }

    void* m_ScriptWrapper = nullptr;
    CurveEntry* m_Curves = nullptr;
    int m_CurveCount = 0;
    float m_Weight = 0;
    float m_WrappedTime = 0;
    double m_Time = 0;
    double m_LastUpdateClock = 0;
    int m_Layer = 0;
    float m_Speed = 1;
    float m_EffectiveSpeed = 1;
    float m_StopTime = 0;
    float m_FadeOutLength = 0;
    float m_FadeTarget = 0;
    uint32_t m_Flags = 0;
    int m_EventCursor = -1;
    uint32_t m_RebuildBits = 0;
    int m_WrapMode = 0;
    int m_BlendMode = 0;
    float m_FadeSpeed = 0;
    float m_SavedWrappedTime = 0;
    float m_SavedWeight = 0;
    std::pair<float, float> m_Range{0.0f, 1.0f};
    AnimationClip* m_Clip = nullptr;
    ClipStateLink m_ClipLink;
    std::string m_Name;
    std::string m_CloneSourceName;
    std::set<std::pair<int, bool>> m_MixingTransforms;
};
