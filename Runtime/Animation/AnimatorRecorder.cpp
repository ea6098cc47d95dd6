#include "Runtime/Animation/AnimatorRecorder.h"

#include <cstring>

#include "Runtime/Animation/Kinetra/AnimatorRuntime.h"
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"

using namespace kinetra;

namespace
{
// Walks a source record tree and a destination of the same shape: with an allocator the destination's records are
// made as it goes (a copy), without one they must exist already (a restore) and a differing count fails.
class RecordCopier
{
public:
    explicit RecordCopier(memory::Allocator* allocator) : m_Allocator(allocator) {}
    bool ok = true;

    template<class T>
    T* Record(OffsetPtr<T>& destination, const OffsetPtr<T>& source)
    {
        if (source.IsNull())
        {
            if (m_Allocator != nullptr)
                destination.Set(nullptr);
            return nullptr;
        }
        if (m_Allocator != nullptr)
            destination.Set(m_Allocator->Construct<T>());
        if (destination.IsNull())
            ok = false;
        return destination.Get();
    }

    // count elements of plain values.
    template<class T>
    void Values(OffsetPtr<T>& destination, const OffsetPtr<T>& source, uint32_t count)
    {
        if (count == 0 || source.IsNull())
        {
            if (m_Allocator != nullptr)
                destination.Set(nullptr);
            return;
        }
        if (m_Allocator != nullptr)
            destination.Set(m_Allocator->ConstructArray<T>(count));
        if (destination.IsNull())
        {
            ok = false;
            return;
        }
        std::memcpy(static_cast<void*>(destination.Get()), source.Get(), sizeof(T) * count);
    }

    bool Count(uint32_t& destination, uint32_t source)
    {
        if (m_Allocator != nullptr)
            destination = source;
        else if (destination != source)
            ok = false;
        return ok;
    }

    template<class Array>
    void ValueArrays(Array& d, const Array& s)
    {
        if (!Count(d.m_BoolCount, s.m_BoolCount) || !Count(d.m_IntCount, s.m_IntCount) ||
            !Count(d.m_FloatCount, s.m_FloatCount) || !Count(d.m_PositionCount, s.m_PositionCount) ||
            !Count(d.m_QuaternionCount, s.m_QuaternionCount) || !Count(d.m_ScaleCount, s.m_ScaleCount))
            return;
        Values(d.m_BoolValues, s.m_BoolValues, s.m_BoolCount);
        Values(d.m_IntValues, s.m_IntValues, s.m_IntCount);
        Values(d.m_FloatValues, s.m_FloatValues, s.m_FloatCount);
        Values(d.m_PositionValues, s.m_PositionValues, s.m_PositionCount);
        Values(d.m_QuaternionValues, s.m_QuaternionValues, s.m_QuaternionCount);
        Values(d.m_ScaleValues, s.m_ScaleValues, s.m_ScaleCount);
    }

    void BlendTree(BlendTreeMemory& d, const BlendTreeMemory& s)
    {
        if (!Count(d.m_NodeCount, s.m_NodeCount))
            return;
        if (m_Allocator != nullptr)
            d.m_NodeDurationArray = s.m_NodeCount ? m_Allocator->ConstructArray<float>(s.m_NodeCount) : nullptr;
        if (s.m_NodeCount == 0 || s.m_NodeDurationArray == nullptr)
            return;
        if (d.m_NodeDurationArray == nullptr)
        {
            ok = false;
            return;
        }
        std::memcpy(d.m_NodeDurationArray, s.m_NodeDurationArray, sizeof(float) * s.m_NodeCount);
    }

    void State(StateMemory& d, const StateMemory& s)
    {
        d.m_PreviousTime = s.m_PreviousTime;
        d.m_Duration = s.m_Duration;
        if (!Count(d.m_BlendTreeCount, s.m_BlendTreeCount))
            return;
        PointerArray(d.m_BlendTreeMemoryArray, s.m_BlendTreeMemoryArray, s.m_BlendTreeCount,
                     [this](BlendTreeMemory& a, const BlendTreeMemory& b) { BlendTree(a, b); });
    }

    void Machine(StateMachineMemory& d, const StateMachineMemory& s)
    {
        d.m_CurrentStateIndex = s.m_CurrentStateIndex;
        d.m_NextStateIndex = s.m_NextStateIndex;
        d.m_TransitionId = s.m_TransitionId;
        d.m_TransitionTime = s.m_TransitionTime;
        d.m_TransitionDuration = s.m_TransitionDuration;
        d.m_TransitionOffset = s.m_TransitionOffset;
        d.m_InInterruptedTransition = s.m_InInterruptedTransition;
        d.m_InTransition = s.m_InTransition;
        d.m_ActiveGotoState = s.m_ActiveGotoState;
        if (!Count(d.m_MotionSetCount, s.m_MotionSetCount) || !Count(d.m_StateMemoryCount, s.m_StateMemoryCount))
            return;
        Values(d.m_MotionSetAutoWeightArray, s.m_MotionSetAutoWeightArray, s.m_MotionSetCount);
        PointerArray(d.m_StateMemoryArray, s.m_StateMemoryArray, s.m_StateMemoryCount,
                     [this](StateMemory& a, const StateMemory& b) { State(a, b); });
    }

    void Blending(BlendingState& d, const BlendingState& s)
    {
        d.m_BlendFactor = s.m_BlendFactor;
        if (ValueArray* values = Record(d.m_DynamicValuesBlending, s.m_DynamicValuesBlending))
            ValueArrays(*values, *s.m_DynamicValuesBlending);
        if (ValueArrayMask* mask = Record(d.m_DynamicValuesBlendingMask, s.m_DynamicValuesBlendingMask))
            ValueArrays(*mask, *s.m_DynamicValuesBlendingMask);
        if (MotionOutput* motion = Record(d.m_MotionBlending, s.m_MotionBlending))
            *motion = *s.m_MotionBlending;
        if (HumanPose* pose = Record(d.m_HumanPoseBlending, s.m_HumanPoseBlending))
            *pose = *s.m_HumanPoseBlending;
    }

    void Controller(ControllerMemory& d, const ControllerMemory& s)
    {
        if (!Count(d.m_StateMachineCount, s.m_StateMachineCount) || !Count(d.m_LayerCount, s.m_LayerCount))
            return;
        PointerArray(d.m_StateMachineMemory, s.m_StateMachineMemory, s.m_StateMachineCount,
                     [this](StateMachineMemory& a, const StateMachineMemory& b) { Machine(a, b); });
        if (!s.m_InteruptedTransitionsBlendingStateArray.IsNull() && s.m_LayerCount > 0)
        {
            if (m_Allocator != nullptr)
                d.m_InteruptedTransitionsBlendingStateArray.Set(
                    m_Allocator->ConstructArray<BlendingState>(s.m_LayerCount));
            if (d.m_InteruptedTransitionsBlendingStateArray.IsNull())
                ok = false;
            else
                for (uint32_t i = 0; i < s.m_LayerCount; ++i)
                    Blending(d.m_InteruptedTransitionsBlendingStateArray[i],
                             s.m_InteruptedTransitionsBlendingStateArray[i]);
        }
        Values(d.m_LayerWeights, s.m_LayerWeights, s.m_LayerCount);
        if (ValueArray* values = Record(d.m_Values, s.m_Values))
            ValueArrays(*values, *s.m_Values);
    }

    void Avatar(AvatarMemory& d, const AvatarMemory& s)
    {
        d.m_AvatarX = s.m_AvatarX;
        d.m_LeftFootX = s.m_LeftFootX;
        d.m_RightFootX = s.m_RightFootX;
        d.m_Pivot = s.m_Pivot;
        d.m_PivotWeight = s.m_PivotWeight;
        d.m_FirstEval = s.m_FirstEval;
        d.m_SkeletonPoseOutputReady = s.m_SkeletonPoseOutputReady;
        if (ControllerMemory* controller = Record(d.m_ControllerMemory, s.m_ControllerMemory))
            Controller(*controller, *s.m_ControllerMemory);
    }

private:
    template<class T, class Visit>
    void PointerArray(OffsetPtr<OffsetPtr<T>>& destination, const OffsetPtr<OffsetPtr<T>>& source, uint32_t count,
                      Visit visit)
    {
        if (count == 0 || source.IsNull())
        {
            if (m_Allocator != nullptr)
                destination.Set(nullptr);
            return;
        }
        if (m_Allocator != nullptr)
            destination.Set(m_Allocator->ConstructArray<OffsetPtr<T>>(count));
        if (destination.IsNull())
        {
            ok = false;
            return;
        }
        for (uint32_t i = 0; i < count && ok; ++i)
            if (T* record = Record(destination[i], source[i]))
                visit(*record, *source[i]);
    }

    memory::Allocator* m_Allocator;
};
} // namespace

AvatarMemory* CopyAvatarMemory(const AvatarMemory& source, memory::Allocator& allocator)
{
    AvatarMemory* copy = allocator.Construct<AvatarMemory>();
    if (copy == nullptr)
        return nullptr;
    RecordCopier copier(&allocator);
    copier.Avatar(*copy, source);
    return copier.ok ? copy : nullptr;
}

bool RestoreAvatarMemory(const AvatarMemory& snapshot, AvatarMemory& destination)
{
    RecordCopier copier(nullptr);
    copier.Avatar(destination, snapshot);
    return copier.ok;
}

void AnimatorRecorder::Allocate(int32_t capacity)
{
    Clear();
    m_Capacity = capacity < 0 ? 0 : capacity;
    if (m_Capacity > 0)
        m_Frames.resize(size_t(m_Capacity));
}

void AnimatorRecorder::Clear()
{
    m_Frames.clear();
    m_Frames.shrink_to_fit();
    m_Capacity = -1;
    m_StartIndex = m_StopIndex = m_CurrentIndex = -1;
}

void AnimatorRecorder::RecordFrame(float scaledDeltaTime, const AvatarMemory& memory)
{
    Frame frame;
    frame.time = m_StartIndex == -1 || m_CurrentIndex == -1 ? 0.0f : Slot(m_CurrentIndex).time + scaledDeltaTime;
    frame.storage = std::make_shared<memory::ChainedAllocator>(4096);
    frame.snapshot = CopyAvatarMemory(memory, *frame.storage);
    if (frame.snapshot == nullptr)
        frame.storage.reset();
    m_CurrentIndex = Next(m_CurrentIndex);
    if (m_StartIndex == -1 || m_CurrentIndex == m_StartIndex)
    {
        // A full ring drops its oldest frame.
        if (m_StartIndex != -1)
            m_Frames[size_t(m_CurrentIndex)] = Frame();
        m_StartIndex = Next(m_StartIndex);
    }
    m_StopIndex = m_CurrentIndex;
    if (m_Capacity > 0)
        m_Frames[size_t(m_CurrentIndex)] = std::move(frame);
    else
    {
        // After a rewind the frames past the restored one are no longer this recording's: the new frame takes the
        // place after it, as in a ring.
        m_Frames.resize(size_t(m_CurrentIndex));
        m_Frames.push_back(std::move(frame));
    }
}

const AnimatorRecorder::Frame* AnimatorRecorder::FindFrameAt(float time)
{
    if (m_StartIndex == -1)
        return nullptr;
    int32_t taken = m_StopIndex;
    int32_t previous = m_StartIndex;
    for (int32_t index = m_StartIndex;; index = Next(index))
    {
        if (Slot(index).time > time)
        {
            taken = previous;
            break;
        }
        if (index == m_StopIndex)
            break;
        previous = index;
    }
    m_CurrentIndex = taken;
    return &Slot(taken);
}

float AnimatorRecorder::CurrentFrameTime() const
{
    return m_CurrentIndex == -1 ? -1.0f : Slot(m_CurrentIndex).time;
}

float AnimatorRecorder::StartTime() const
{
    return m_StartIndex == -1 ? -1.0f : Slot(m_StartIndex).time;
}

float AnimatorRecorder::StopTime() const
{
    return m_CurrentIndex == -1 ? -1.0f : Slot(m_StopIndex).time;
}

int32_t AnimatorRecorder::GetFrameCount() const
{
    return int32_t(GetFrames().size());
}

std::vector<const AnimatorRecorder::Frame*> AnimatorRecorder::GetFrames() const
{
    std::vector<const Frame*> frames;
    if (m_StartIndex == -1)
        return frames;
    for (int32_t index = m_StartIndex;; index = Next(index))
    {
        frames.push_back(&Slot(index));
        if (index == m_StopIndex)
            break;
    }
    return frames;
}
