#include "Runtime/Animation/AnimatorRecorder.h"

#include <cstring>
#include <new>

#include "Runtime/Animation/Kinetra/AnimatorRuntime.h"
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"

using namespace kinetra;

namespace
{
// Lays a record tree out in one block: each record or element block is placed at the end, at its own alignment,
// right when the pointer to it is met (the record first, then what it points to, in field order). Without a block
// it only measures.
class SnapshotLayout
{
public:
    SnapshotLayout(uint8_t* block, size_t capacity) : m_Block(block), m_Capacity(capacity) {}
    size_t GetSize() const { return m_Size; }
    bool Failed() const { return m_Failed; }

    AvatarMemory* Avatar(const AvatarMemory& s)
    {
        AvatarMemory* d = Place<AvatarMemory>(1);
        if (d != nullptr)
        {
            d->m_AvatarX = s.m_AvatarX;
            d->m_LeftFootX = s.m_LeftFootX;
            d->m_RightFootX = s.m_RightFootX;
            d->m_Pivot = s.m_Pivot;
            d->m_PivotWeight = s.m_PivotWeight;
            d->m_FirstEval = s.m_FirstEval;
            d->m_SkeletonPoseOutputReady = s.m_SkeletonPoseOutputReady;
        }
        ControllerMemory* controller = s.m_ControllerMemory.IsNull() ? nullptr : Controller(*s.m_ControllerMemory);
        if (d != nullptr)
            d->m_ControllerMemory.Set(controller);
        return d;
    }

private:
    template<class T>
    T* Place(size_t count)
    {
        const size_t at = (m_Size + alignof(T) - 1) / alignof(T) * alignof(T);
        m_Size = at + sizeof(T) * count;
        if (m_Block == nullptr)
            return nullptr;
        if (m_Size > m_Capacity)
        {
            m_Failed = true;
            m_Block = nullptr;
            return nullptr;
        }
        T* elements = reinterpret_cast<T*>(m_Block + at);
        for (size_t i = 0; i < count; ++i)
            new (elements + i) T();
        return elements;
    }

    // count plain values; a count of 0 (or no values) gives a null pointer.
    template<class T>
    void Values(OffsetPtr<T>* destination, const OffsetPtr<T>& source, uint32_t count)
    {
        if (count == 0 || source.IsNull())
            return;
        T* values = Place<T>(count);
        if (values == nullptr)
            return;
        std::memcpy(static_cast<void*>(values), source.Get(), sizeof(T) * count);
        destination->Set(values);
    }

    template<class T, class Lay>
    void PointerArray(OffsetPtr<OffsetPtr<T>>* destination, const OffsetPtr<OffsetPtr<T>>& source, uint32_t count,
                      Lay lay)
    {
        if (count == 0 || source.IsNull())
            return;
        OffsetPtr<T>* elements = Place<OffsetPtr<T>>(count);
        if (elements != nullptr)
            destination->Set(elements);
        for (uint32_t i = 0; i < count; ++i)
        {
            T* record = source[i].IsNull() ? nullptr : lay(*source[i]);
            if (elements != nullptr)
                elements[i].Set(record);
        }
    }

    template<class T>
    T* Plain(const OffsetPtr<T>& source)
    {
        if (source.IsNull())
            return nullptr;
        T* d = Place<T>(1);
        if (d != nullptr)
            *d = *source;
        return d;
    }

    template<class Array>
    Array* ValueArrays(const OffsetPtr<Array>& source)
    {
        if (source.IsNull())
            return nullptr;
        const Array& s = *source;
        Array* d = Place<Array>(1);
        Array scratch;
        Array& t = d != nullptr ? *d : scratch;
        t.m_BoolCount = s.m_BoolCount;
        t.m_IntCount = s.m_IntCount;
        t.m_FloatCount = s.m_FloatCount;
        t.m_PositionCount = s.m_PositionCount;
        t.m_QuaternionCount = s.m_QuaternionCount;
        t.m_ScaleCount = s.m_ScaleCount;
        Values(&t.m_BoolValues, s.m_BoolValues, s.m_BoolCount);
        Values(&t.m_IntValues, s.m_IntValues, s.m_IntCount);
        Values(&t.m_FloatValues, s.m_FloatValues, s.m_FloatCount);
        Values(&t.m_PositionValues, s.m_PositionValues, s.m_PositionCount);
        Values(&t.m_QuaternionValues, s.m_QuaternionValues, s.m_QuaternionCount);
        Values(&t.m_ScaleValues, s.m_ScaleValues, s.m_ScaleCount);
        return d;
    }

    BlendTreeMemory* BlendTree(const BlendTreeMemory& s)
    {
        BlendTreeMemory* d = Place<BlendTreeMemory>(1);
        BlendTreeMemory scratch;
        BlendTreeMemory& t = d != nullptr ? *d : scratch;
        t.m_NodeCount = s.m_NodeCount;
        Values(&t.m_NodeDurationArray, s.m_NodeDurationArray, s.m_NodeCount);
        return d;
    }

    StateMemory* State(const StateMemory& s)
    {
        StateMemory* d = Place<StateMemory>(1);
        StateMemory scratch;
        StateMemory& t = d != nullptr ? *d : scratch;
        t.m_BlendTreeCount = s.m_BlendTreeCount;
        PointerArray(&t.m_BlendTreeMemoryArray, s.m_BlendTreeMemoryArray, s.m_BlendTreeCount,
                     [this](const BlendTreeMemory& tree) { return BlendTree(tree); });
        t.m_PreviousTime = s.m_PreviousTime;
        t.m_Duration = s.m_Duration;
        return d;
    }

    StateMachineMemory* Machine(const StateMachineMemory& s)
    {
        StateMachineMemory* d = Place<StateMachineMemory>(1);
        StateMachineMemory scratch;
        StateMachineMemory& t = d != nullptr ? *d : scratch;
        t.m_MotionSetCount = s.m_MotionSetCount;
        Values(&t.m_MotionSetAutoWeightArray, s.m_MotionSetAutoWeightArray, s.m_MotionSetCount);
        t.m_StateMemoryCount = s.m_StateMemoryCount;
        PointerArray(&t.m_StateMemoryArray, s.m_StateMemoryArray, s.m_StateMemoryCount,
                     [this](const StateMemory& state) { return State(state); });
        t.m_CurrentStateIndex = s.m_CurrentStateIndex;
        t.m_NextStateIndex = s.m_NextStateIndex;
        t.m_TransitionId = s.m_TransitionId;
        t.m_TransitionTime = s.m_TransitionTime;
        t.m_TransitionDuration = s.m_TransitionDuration;
        t.m_TransitionOffset = s.m_TransitionOffset;
        t.m_InInterruptedTransition = s.m_InInterruptedTransition;
        t.m_InTransition = s.m_InTransition;
        t.m_ActiveGotoState = s.m_ActiveGotoState;
        return d;
    }

    ControllerMemory* Controller(const ControllerMemory& s)
    {
        ControllerMemory* d = Place<ControllerMemory>(1);
        ControllerMemory scratch;
        ControllerMemory& t = d != nullptr ? *d : scratch;
        t.m_StateMachineCount = s.m_StateMachineCount;
        PointerArray(&t.m_StateMachineMemory, s.m_StateMachineMemory, s.m_StateMachineCount,
                     [this](const StateMachineMemory& machine) { return Machine(machine); });
        t.m_LayerCount = s.m_LayerCount;
        if (s.m_LayerCount != 0 && !s.m_InteruptedTransitionsBlendingStateArray.IsNull())
        {
            BlendingState* states = Place<BlendingState>(s.m_LayerCount);
            if (states != nullptr)
                t.m_InteruptedTransitionsBlendingStateArray.Set(states);
            for (uint32_t i = 0; i < s.m_LayerCount; ++i)
            {
                const BlendingState& from = s.m_InteruptedTransitionsBlendingStateArray[i];
                ValueArray* values = ValueArrays(from.m_DynamicValuesBlending);
                ValueArrayMask* mask = ValueArrays(from.m_DynamicValuesBlendingMask);
                MotionOutput* motion = Plain(from.m_MotionBlending);
                HumanPose* pose = Plain(from.m_HumanPoseBlending);
                if (states == nullptr)
                    continue;
                states[i].m_DynamicValuesBlending.Set(values);
                states[i].m_DynamicValuesBlendingMask.Set(mask);
                states[i].m_MotionBlending.Set(motion);
                states[i].m_HumanPoseBlending.Set(pose);
                states[i].m_BlendFactor = from.m_BlendFactor;
            }
        }
        Values(&t.m_LayerWeights, s.m_LayerWeights, s.m_LayerCount);
        ValueArray* values = ValueArrays(s.m_Values);
        if (d != nullptr)
            t.m_Values.Set(values);
        return d;
    }

    uint8_t* m_Block;
    size_t m_Capacity;
    size_t m_Size = 0;
    bool m_Failed = false;
};

// Follows every offset pointer of a block (which refreshes its cache word) and checks that each leads, with all its
// elements, inside the block.
class SnapshotRelocation
{
public:
    SnapshotRelocation(const void* block, size_t size)
        : m_Begin(reinterpret_cast<uintptr_t>(block)), m_End(reinterpret_cast<uintptr_t>(block) + size)
    {
    }
    bool ok = true;

    void Avatar(const AvatarMemory& memory)
    {
        if (const ControllerMemory* controller = Follow(memory.m_ControllerMemory, 1))
            Controller(*controller);
    }

private:
    template<class T>
    const T* Follow(const OffsetPtr<T>& pointer, size_t count)
    {
        if (pointer.IsNull() || !ok)
            return nullptr;
        const uintptr_t target = reinterpret_cast<uintptr_t>(pointer.Get());
        if (target < m_Begin || target >= m_End || target % alignof(T) != 0 || count > (m_End - target) / sizeof(T))
        {
            ok = false;
            return nullptr;
        }
        return reinterpret_cast<const T*>(target);
    }

    template<class Array>
    void ValueArrays(const OffsetPtr<Array>& pointer)
    {
        const Array* a = Follow(pointer, 1);
        if (a == nullptr)
            return;
        Follow(a->m_BoolValues, a->m_BoolCount);
        Follow(a->m_IntValues, a->m_IntCount);
        Follow(a->m_FloatValues, a->m_FloatCount);
        Follow(a->m_PositionValues, a->m_PositionCount);
        Follow(a->m_QuaternionValues, a->m_QuaternionCount);
        Follow(a->m_ScaleValues, a->m_ScaleCount);
    }

    void Controller(const ControllerMemory& c)
    {
        if (const OffsetPtr<StateMachineMemory>* machines = Follow(c.m_StateMachineMemory, c.m_StateMachineCount))
            for (uint32_t m = 0; m < c.m_StateMachineCount && ok; ++m)
            {
                const StateMachineMemory* machine = Follow(machines[m], 1);
                if (machine == nullptr)
                    continue;
                Follow(machine->m_MotionSetAutoWeightArray, machine->m_MotionSetCount);
                const OffsetPtr<StateMemory>* states = Follow(machine->m_StateMemoryArray, machine->m_StateMemoryCount);
                for (uint32_t s = 0; states != nullptr && s < machine->m_StateMemoryCount && ok; ++s)
                {
                    const StateMemory* state = Follow(states[s], 1);
                    if (state == nullptr)
                        continue;
                    const OffsetPtr<BlendTreeMemory>* trees =
                        Follow(state->m_BlendTreeMemoryArray, state->m_BlendTreeCount);
                    for (uint32_t b = 0; trees != nullptr && b < state->m_BlendTreeCount && ok; ++b)
                        if (const BlendTreeMemory* tree = Follow(trees[b], 1))
                            Follow(tree->m_NodeDurationArray, tree->m_NodeCount);
                }
            }
        if (const BlendingState* blending = Follow(c.m_InteruptedTransitionsBlendingStateArray, c.m_LayerCount))
            for (uint32_t i = 0; i < c.m_LayerCount && ok; ++i)
            {
                ValueArrays(blending[i].m_DynamicValuesBlending);
                ValueArrays(blending[i].m_DynamicValuesBlendingMask);
                Follow(blending[i].m_MotionBlending, 1);
                Follow(blending[i].m_HumanPoseBlending, 1);
            }
        Follow(c.m_LayerWeights, c.m_LayerCount);
        ValueArrays(c.m_Values);
    }

    uintptr_t m_Begin;
    uintptr_t m_End;
};

bool SnapshotNullnessMatches(bool a, bool b)
{
    return a == b;
}

template<class Array>
bool SameValueArrayShape(const OffsetPtr<Array>& a, const OffsetPtr<Array>& b)
{
    if (a.IsNull() || b.IsNull())
        return a.IsNull() == b.IsNull();
    return a->m_BoolCount == b->m_BoolCount && a->m_IntCount == b->m_IntCount && a->m_FloatCount == b->m_FloatCount &&
           a->m_PositionCount == b->m_PositionCount && a->m_QuaternionCount == b->m_QuaternionCount &&
           a->m_ScaleCount == b->m_ScaleCount && SnapshotNullnessMatches(a->m_BoolValues.IsNull(), b->m_BoolValues.IsNull()) &&
           SnapshotNullnessMatches(a->m_IntValues.IsNull(), b->m_IntValues.IsNull()) &&
           SnapshotNullnessMatches(a->m_FloatValues.IsNull(), b->m_FloatValues.IsNull()) &&
           SnapshotNullnessMatches(a->m_PositionValues.IsNull(), b->m_PositionValues.IsNull()) &&
           SnapshotNullnessMatches(a->m_QuaternionValues.IsNull(), b->m_QuaternionValues.IsNull()) &&
           SnapshotNullnessMatches(a->m_ScaleValues.IsNull(), b->m_ScaleValues.IsNull());
}

bool SameStateShape(const StateMemory& a, const StateMemory& b)
{
    if (a.m_BlendTreeCount != b.m_BlendTreeCount ||
        !(a.m_BlendTreeMemoryArray.IsNull() == b.m_BlendTreeMemoryArray.IsNull()))
        return false;
    for (uint32_t i = 0; i < a.m_BlendTreeCount && !a.m_BlendTreeMemoryArray.IsNull(); ++i)
    {
        const OffsetPtr<BlendTreeMemory>& x = a.m_BlendTreeMemoryArray[i];
        const OffsetPtr<BlendTreeMemory>& y = b.m_BlendTreeMemoryArray[i];
        if (x.IsNull() || y.IsNull())
        {
            if (x.IsNull() != y.IsNull())
                return false;
            continue;
        }
        if (x->m_NodeCount != y->m_NodeCount ||
            !(x->m_NodeDurationArray.IsNull() == y->m_NodeDurationArray.IsNull()))
            return false;
    }
    return true;
}

bool SameMachineShape(const StateMachineMemory& a, const StateMachineMemory& b)
{
    if (a.m_MotionSetCount != b.m_MotionSetCount || a.m_StateMemoryCount != b.m_StateMemoryCount ||
        !SnapshotNullnessMatches(a.m_MotionSetAutoWeightArray.IsNull(), b.m_MotionSetAutoWeightArray.IsNull()) ||
        !(a.m_StateMemoryArray.IsNull() == b.m_StateMemoryArray.IsNull()))
        return false;
    for (uint32_t i = 0; i < a.m_StateMemoryCount && !a.m_StateMemoryArray.IsNull(); ++i)
    {
        const OffsetPtr<StateMemory>& x = a.m_StateMemoryArray[i];
        const OffsetPtr<StateMemory>& y = b.m_StateMemoryArray[i];
        if (x.IsNull() || y.IsNull())
        {
            if (x.IsNull() != y.IsNull())
                return false;
            continue;
        }
        if (!SameStateShape(*x, *y))
            return false;
    }
    return true;
}

bool SameControllerShape(const ControllerMemory& a, const ControllerMemory& b)
{
    if (a.m_StateMachineCount != b.m_StateMachineCount || a.m_LayerCount != b.m_LayerCount ||
        !SnapshotNullnessMatches(a.m_StateMachineMemory.IsNull(), b.m_StateMachineMemory.IsNull()) ||
        !SnapshotNullnessMatches(a.m_InteruptedTransitionsBlendingStateArray.IsNull(),
                  b.m_InteruptedTransitionsBlendingStateArray.IsNull()) ||
        !SnapshotNullnessMatches(a.m_LayerWeights.IsNull(), b.m_LayerWeights.IsNull()) || !SameValueArrayShape(a.m_Values, b.m_Values))
        return false;
    for (uint32_t i = 0; i < a.m_StateMachineCount && !a.m_StateMachineMemory.IsNull(); ++i)
    {
        const OffsetPtr<StateMachineMemory>& x = a.m_StateMachineMemory[i];
        const OffsetPtr<StateMachineMemory>& y = b.m_StateMachineMemory[i];
        if (x.IsNull() || y.IsNull())
        {
            if (x.IsNull() != y.IsNull())
                return false;
            continue;
        }
        if (!SameMachineShape(*x, *y))
            return false;
    }
    for (uint32_t i = 0; i < a.m_LayerCount && !a.m_InteruptedTransitionsBlendingStateArray.IsNull(); ++i)
    {
        const BlendingState& x = a.m_InteruptedTransitionsBlendingStateArray[i];
        const BlendingState& y = b.m_InteruptedTransitionsBlendingStateArray[i];
        if (!SameValueArrayShape(x.m_DynamicValuesBlending, y.m_DynamicValuesBlending) ||
            !SameValueArrayShape(x.m_DynamicValuesBlendingMask, y.m_DynamicValuesBlendingMask) ||
            !SnapshotNullnessMatches(x.m_MotionBlending.IsNull(), y.m_MotionBlending.IsNull()) ||
            !(x.m_HumanPoseBlending.IsNull() == y.m_HumanPoseBlending.IsNull()))
            return false;
    }
    return true;
}
} // namespace

size_t MeasureAvatarMemory(const AvatarMemory& source)
{
    SnapshotLayout layout(nullptr, 0);
    layout.Avatar(source);
    return layout.GetSize();
}

AvatarMemory* WriteAvatarMemory(const AvatarMemory& source, void* block, size_t size)
{
    if (block == nullptr || reinterpret_cast<uintptr_t>(block) % alignof(AvatarMemory) != 0)
        return nullptr;
    SnapshotLayout layout(static_cast<uint8_t*>(block), size);
    AvatarMemory* root = layout.Avatar(source);
    return layout.Failed() ? nullptr : root;
}

AvatarMemory* CopyAvatarMemoryBlock(const AvatarMemory& snapshot, size_t size, void* destination)
{
    if (destination == nullptr || reinterpret_cast<uintptr_t>(destination) % alignof(AvatarMemory) != 0 ||
        !RelocateAvatarMemory(snapshot, size))
        return nullptr;
    if (destination != &snapshot)
        std::memmove(destination, &snapshot, size);
    AvatarMemory* copy = static_cast<AvatarMemory*>(destination);
    RelocateAvatarMemory(*copy, size);
    return copy;
}

bool RelocateAvatarMemory(const AvatarMemory& memory, size_t size)
{
    if (size < sizeof(AvatarMemory))
        return false;
    SnapshotRelocation relocation(&memory, size);
    relocation.Avatar(memory);
    return relocation.ok;
}

bool SameAvatarMemoryShape(const AvatarMemory& a, const AvatarMemory& b)
{
    if (a.m_ControllerMemory.IsNull() || b.m_ControllerMemory.IsNull())
        return a.m_ControllerMemory.IsNull() == b.m_ControllerMemory.IsNull();
    return SameControllerShape(*a.m_ControllerMemory, *b.m_ControllerMemory);
}

void AnimatorRecorder::Allocate(int32_t capacity)
{
    Clear();
    m_Capacity = capacity < 0 ? 0 : capacity;
    if (m_Capacity > 0)
        m_Frames.resize(size_t(m_Capacity));
}

void AnimatorRecorder::Free(Frame& frame)
{
    if (frame.snapshot != nullptr)
        m_Allocator.Deallocate(frame.snapshot);
    frame = Frame();
}

void AnimatorRecorder::Clear()
{
    for (Frame& frame : m_Frames)
        Free(frame);
    m_Frames.clear();
    m_Frames.shrink_to_fit();
    m_Capacity = -1;
    m_StartIndex = m_StopIndex = m_CurrentIndex = -1;
}

void AnimatorRecorder::RecordFrame(float scaledDeltaTime, const AvatarMemory& memory, uint32_t flattenedSize)
{
    Frame frame;
    frame.time = m_StartIndex == -1 || m_CurrentIndex == -1 ? 0.0f : Slot(m_CurrentIndex).time + scaledDeltaTime;
    // A block-shaped memory is copied as it lies; a record tree is laid out into the block.
    const size_t size = flattenedSize != 0 ? flattenedSize : MeasureAvatarMemory(memory);
    void* block = size != 0 && size <= UINT32_MAX ? m_Allocator.Allocate(size, alignof(AvatarMemory)) : nullptr;
    if (block != nullptr)
    {
        frame.snapshot = flattenedSize != 0 ? CopyAvatarMemoryBlock(memory, size, block)
                                            : WriteAvatarMemory(memory, block, size);
        if (frame.snapshot == nullptr)
            m_Allocator.Deallocate(block);
        else
            frame.size = uint32_t(size);
    }
    m_CurrentIndex = Next(m_CurrentIndex);
    if (m_StartIndex == -1 || m_CurrentIndex == m_StartIndex)
    {
        // A full ring drops its oldest frame.
        if (m_StartIndex != -1)
            Free(m_Frames[size_t(m_CurrentIndex)]);
        m_StartIndex = Next(m_StartIndex);
    }
    m_StopIndex = m_CurrentIndex;
    if (m_Capacity > 0)
    {
        // After a rewind the slot may still hold a frame past the restored one.
        Free(m_Frames[size_t(m_CurrentIndex)]);
        m_Frames[size_t(m_CurrentIndex)] = frame;
    }
    else
    {
        // After a rewind the frames past the restored one are no longer this recording's: the new frame takes the
        // place after it, as in a ring.
        for (size_t i = size_t(m_CurrentIndex); i < m_Frames.size(); ++i)
            Free(m_Frames[i]);
        m_Frames.resize(size_t(m_CurrentIndex));
        m_Frames.push_back(frame);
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
