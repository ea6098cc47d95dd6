#include "Tools/DataBuilder/DataBuilderAnimation.h"

#include <cmath>
#include <map>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarBuilding.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Animation/Kinetra/XformMath.h"
#include "Runtime/Utilities/CRC32.h"

using namespace kinetra;

namespace
{
bool TakeField(std::vector<std::pair<std::string, DataValue>>& fields, const char* name, DataValue& out)
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].first == name)
        {
            out = fields[i].second;
            fields.erase(fields.begin() + long(i));
            return true;
        }
    return false;
}

float Number(const DataValue& record, const char* name, float fallback)
{
    const DataValue* value = record.Field(name);
    if (value == nullptr)
        return fallback;
    if (value->kind == DataValue::kBool)
        return value->boolean ? 1.0f : 0.0f;
    return value->kind == DataValue::kNumber ? float(value->number) : fallback;
}

bool Flag(const DataValue& record, const char* name, bool fallback)
{
    const DataValue* value = record.Field(name);
    if (value == nullptr)
        return fallback;
    if (value->kind == DataValue::kBool)
        return value->boolean;
    return value->kind == DataValue::kNumber ? value->number != 0 : fallback;
}

std::string Text(const DataValue& record, const char* name)
{
    const DataValue* value = record.Field(name);
    return value && value->kind == DataValue::kString ? value->text : std::string();
}

const std::vector<DataValue>& List(const DataValue& record, const char* name)
{
    static const std::vector<DataValue> empty;
    const DataValue* value = record.Field(name);
    return value && value->kind == DataValue::kList ? value->items : empty;
}

template<class T>
OffsetPtr<T>* PointerArray(memory::Allocator& allocator, const std::vector<T*>& records)
{
    OffsetPtr<T>* array = allocator.ConstructArray<OffsetPtr<T>>(records.size());
    for (size_t i = 0; array && i < records.size(); ++i)
        array[i].Set(records[i]);
    return array;
}

template<class T>
T* CopyArray(memory::Allocator& allocator, const std::vector<T>& values)
{
    T* array = allocator.ConstructArray<T>(values.size());
    for (size_t i = 0; array && i < values.size(); ++i)
        array[i] = values[i];
    return array;
}

struct ControllerCompiler
{
    memory::Allocator& allocator;
    const std::function<int32_t(const DataValue&)>& resolve;
    std::string error;
    std::map<uint32_t, std::string> names;
    std::vector<PPtr<AnimationClip>> clips;
    std::map<std::string, uint32_t> parameterTypes;

    uint32_t Name(const std::string& name)
    {
        const uint32_t id = ComputeCRC32(name.c_str());
        names.emplace(id, name);
        return id;
    }

    bool Fail(const std::string& message)
    {
        if (error.empty())
            error = message;
        return false;
    }

    // Appends the nodes of a motion in pre-order (parents before children, leaves in clip order).
    bool CompileMotion(const DataValue& motion, std::vector<BlendTreeNodeConstant*>& nodes, std::vector<uint32_t>& events,
                       bool mirror, float cycleOffset)
    {
        BlendTreeNodeConstant* node = allocator.Construct<BlendTreeNodeConstant>();
        nodes.push_back(node);
        if (motion.kind == DataValue::kReference)
        {
            node->m_ClipID = uint32_t(clips.size());
            node->m_Duration = 1.0f;
            node->m_Mirror = mirror;
            node->m_CycleOffset = cycleOffset;
            clips.push_back(PPtr<AnimationClip>::FromInstanceID(resolve(motion)));
            return true;
        }
        if (motion.kind != DataValue::kRecord)
            return Fail("a motion is a clip reference or a blend tree record");
        const uint32_t type = uint32_t(Number(motion, "type", 0));
        if (type > kBlend2DFreeformCartesian)
            return Fail("a blend tree's type is 0 (1D), 1 (simple directional), 2 (freeform directional) or 3 (freeform cartesian)");
        node->m_BlendType = type;
        for (const char* field : {"parameter", "parameterY"})
        {
            if (type == kBlend1D && std::string(field) == "parameterY")
                break;
            const std::string parameter = Text(motion, field);
            if (parameterTypes.count(parameter) == 0)
                return Fail("a blend tree names a parameter '" + parameter + "' the controller does not have");
            const uint32_t id = Name(parameter);
            (std::string(field) == "parameter" ? node->m_BlendEventID : node->m_BlendEventYID) = id;
            if (std::find(events.begin(), events.end(), id) == events.end())
                events.push_back(id);
        }
        const std::vector<DataValue>& children = List(motion, "children");
        std::vector<float> thresholds;
        std::vector<Vector2f> positions;
        std::vector<uint32_t> childIndices;
        for (const DataValue& child : children)
        {
            const DataValue* childMotion = child.Field("motion");
            if (childMotion == nullptr)
                return Fail("a blend tree child has no motion");
            thresholds.push_back(Number(child, "threshold", 0));
            const std::vector<DataValue>* position = child.Field("position") ? &child.Field("position")->items : nullptr;
            positions.push_back(position && position->size() == 2
                                    ? Vector2f(float((*position)[0].number), float((*position)[1].number))
                                    : Vector2f(0, 0));
            childIndices.push_back(uint32_t(nodes.size()));
            if (!CompileMotion(*childMotion, nodes, events, Flag(child, "mirror", false), Number(child, "cycleOffset", 0)))
                return false;
        }
        const uint32_t n = uint32_t(childIndices.size());
        node->m_ChildIndices.Set(CopyArray(allocator, childIndices));
        node->m_ChildCount = n;
        if (type == kBlend1D)
        {
            Blend1dDataConstant* data = allocator.Construct<Blend1dDataConstant>();
            data->m_ChildThresholdArray.Set(CopyArray(allocator, thresholds));
            data->m_ChildCount = n;
            node->m_Blend1dData.Set(data);
            return true;
        }
        Blend2dDataConstant* data = allocator.Construct<Blend2dDataConstant>();
        std::vector<float> magnitudes, avgMagInv(size_t(n) * n, 0.0f);
        std::vector<Vector2f> pairs(size_t(n) * n, Vector2f(0, 0));
        for (const Vector2f& p : positions)
            magnitudes.push_back(std::sqrt(p.x * p.x + p.y * p.y));
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t j = 0; j < n; ++j)
            {
                const size_t k = i + size_t(j) * n;
                if (type == kBlend2DFreeformDirectional)
                {
                    // Polar space: the angle from child i to child j and the difference of their magnitudes.
                    const Vector2f& a = positions[i];
                    const Vector2f& b = positions[j];
                    float angle = 0.0f;
                    if (magnitudes[i] > 0 && magnitudes[j] > 0)
                        angle = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
                    const float average = 0.5f * (magnitudes[i] + magnitudes[j]);
                    pairs[k] = Vector2f(angle, magnitudes[j] - magnitudes[i]);
                    avgMagInv[k] = average > 0 ? 1.0f / average : 0.0f;
                    // The magnitude axis in units comparable with the angle.
                    pairs[k].y *= avgMagInv[k];
                }
                else
                {
                    const Vector2f d(positions[j].x - positions[i].x, positions[j].y - positions[i].y);
                    const float lengthSquared = d.x * d.x + d.y * d.y;
                    pairs[k] = d;
                    avgMagInv[k] = lengthSquared > 0 ? 1.0f / lengthSquared : 0.0f;
                }
            }
        data->m_ChildPositionArray.Set(CopyArray(allocator, positions));
        data->m_ChildPositionCount = n;
        if (type != kBlend2DSimpleDirectional)
        {
            data->m_ChildMagnitudeArray.Set(CopyArray(allocator, magnitudes));
            data->m_ChildMagnitudeCount = n;
            data->m_ChildPairVectorArray.Set(CopyArray(allocator, pairs));
            data->m_ChildPairVectorCount = n * n;
            data->m_ChildPairAvgMagInvArray.Set(CopyArray(allocator, avgMagInv));
            data->m_ChildPairAvgMagInvCount = n * n;
            // Neighbours: as the description lists them (one list of child indices per child), else every other child.
            std::vector<std::vector<uint32_t>> neighbors(n);
            if (const DataValue* given = motion.Field("neighbors"))
            {
                if (given->kind != DataValue::kList || given->items.size() != n)
                    return Fail("a blend tree's neighbors give one list of child indices per child");
                for (uint32_t i = 0; i < n; ++i)
                {
                    const DataValue& list = given->items[i];
                    if (list.kind != DataValue::kList)
                        return Fail("a blend tree's neighbors give one list of child indices per child");
                    for (const DataValue& index : list.items)
                    {
                        if (index.kind != DataValue::kNumber || !index.isInteger || index.integer < 0 ||
                            index.integer >= int64_t(n) || index.integer == int64_t(i))
                            return Fail("a blend tree's neighbor is the index of another child of the same tree");
                        neighbors[i].push_back(uint32_t(index.integer));
                    }
                }
            }
            else
                for (uint32_t i = 0; i < n; ++i)
                    for (uint32_t j = 0; j < n; ++j)
                        if (j != i)
                            neighbors[i].push_back(j);
            MotionNeighborList* lists = allocator.ConstructArray<MotionNeighborList>(n);
            for (uint32_t i = 0; lists && i < n; ++i)
            {
                lists[i].m_NeighborArray.Set(CopyArray(allocator, neighbors[i]));
                lists[i].m_Count = uint32_t(neighbors[i].size());
            }
            data->m_ChildNeighborListArray.Set(lists);
            data->m_ChildNeighborListCount = n;
        }
        node->m_Blend2dData.Set(data);
        return true;
    }

    BlendTreeConstant* CompileTree(const DataValue* motion)
    {
        if (motion == nullptr || motion->kind == DataValue::kNull)
            return nullptr;
        std::vector<BlendTreeNodeConstant*> nodes;
        std::vector<uint32_t> events;
        if (!CompileMotion(*motion, nodes, events, false, 0))
            return nullptr;
        BlendTreeConstant* tree = allocator.Construct<BlendTreeConstant>();
        tree->m_NodeArray.Set(PointerArray(allocator, nodes));
        tree->m_NodeCount = uint32_t(nodes.size());
        if (!events.empty())
        {
            ValueArrayConstant* constant = CreateValueArrayConstant(kFloatType, uint32_t(events.size()), allocator);
            for (size_t i = 0; i < events.size(); ++i)
                constant->m_ValueArray[i].m_ID = events[i];
            tree->m_BlendEventArrayConstant.Set(constant);
        }
        return tree;
    }

    ConditionConstant* Condition(uint32_t mode, const std::string& parameter, float threshold, float exitTime)
    {
        ConditionConstant* condition = allocator.Construct<ConditionConstant>();
        condition->m_ConditionMode = mode;
        condition->m_EventID = parameter.empty() ? 0 : Name(parameter);
        condition->m_EventThreshold = threshold;
        condition->m_ExitTime = exitTime;
        return condition;
    }

    TransitionConstant* CompileTransition(const DataValue& description, const std::map<std::string, uint32_t>& states)
    {
        const std::string to = Text(description, "to");
        const auto destination = states.find(to);
        if (destination == states.end())
        {
            Fail("a transition leads to a state '" + to + "' its state machine does not have");
            return nullptr;
        }
        std::vector<ConditionConstant*> conditions;
        static const std::map<std::string, uint32_t> kModes = {{"if", 1},     {"ifnot", 2},  {"greater", 3},
                                                                 {"less", 4},   {"equals", 6}, {"notequal", 7}};
        for (const DataValue& condition : List(description, "conditions"))
        {
            const std::string parameter = Text(condition, "parameter");
            if (parameterTypes.count(parameter) == 0)
            {
                Fail("a condition names a parameter '" + parameter + "' the controller does not have");
                return nullptr;
            }
            const DataValue* mode = condition.Field("mode");
            uint32_t modeNumber = 1;
            if (mode && mode->kind == DataValue::kString)
            {
                const auto found = kModes.find(mode->text);
                if (found == kModes.end())
                {
                    Fail("unknown condition mode '" + mode->text + "'");
                    return nullptr;
                }
                modeNumber = found->second;
            }
            else if (mode && mode->kind == DataValue::kNumber)
                modeNumber = uint32_t(mode->number);
            conditions.push_back(this->Condition(modeNumber, parameter, Number(condition, "threshold", 0), 0));
        }
        if (description.Field("exitTime") != nullptr)
            conditions.push_back(this->Condition(kConditionExitTime, "", 0, Number(description, "exitTime", 0)));
        TransitionConstant* transition = allocator.Construct<TransitionConstant>();
        transition->m_ConditionConstantArray.Set(PointerArray(allocator, conditions));
        transition->m_ConditionConstantCount = uint32_t(conditions.size());
        transition->m_DestinationState = destination->second;
        transition->m_TransitionDuration = Number(description, "duration", 0);
        transition->m_TransitionOffset = Number(description, "offset", 0);
        transition->m_Atomic = Flag(description, "atomic", true);
        return transition;
    }

    ControllerConstant* Compile(const DataValue& description)
    {
        ControllerConstant* constant = allocator.Construct<ControllerConstant>();
        // Parameters.
        static const std::map<std::string, uint32_t> kTypes = {
            {"float", kFloatType}, {"int", kIntType}, {"bool", kBoolType}, {"trigger", kTriggerType}};
        std::vector<uint32_t> types;
        std::vector<const DataValue*> parameterList;
        for (const DataValue& parameter : List(description, "parameters"))
        {
            const auto type = kTypes.find(Text(parameter, "type").empty() ? "float" : Text(parameter, "type"));
            if (type == kTypes.end())
            {
                Fail("a parameter's type is float, int, bool or trigger");
                return nullptr;
            }
            parameterTypes[Text(parameter, "name")] = type->second;
            types.push_back(type->second);
            parameterList.push_back(&parameter);
        }
        ValueArrayConstant* values = CreateValueArrayConstantFromTypes(types.data(), uint32_t(types.size()), allocator);
        ValueArray* defaults = CreateValueArray(values, allocator);
        for (size_t i = 0; i < parameterList.size(); ++i)
        {
            ValueConstant& entry = values->m_ValueArray[i];
            entry.m_ID = Name(Text(*parameterList[i], "name"));
            const float value = Number(*parameterList[i], "default", 0);
            if (entry.m_Type == kFloatType)
                defaults->m_FloatValues[entry.m_Index] = value;
            else if (entry.m_Type == kIntType)
                defaults->m_IntValues[entry.m_Index] = int32_t(value);
            else
                defaults->m_BoolValues[entry.m_Index] = value != 0;
        }
        constant->m_Values.Set(values);
        constant->m_DefaultValues.Set(defaults);

        // Layers: the machine each plays and its motion set.
        const std::vector<DataValue>& layerList = List(description, "layers");
        struct MachineBuild
        {
            const DataValue* description;
            std::string layerName;
            std::map<std::string, uint32_t> stateIndex;
            std::vector<std::vector<BlendTreeConstant*>> trees; // per state, per motion set
            uint32_t motionSets = 1;
        };
        std::vector<MachineBuild> machines;
        std::vector<LayerConstant*> layers;
        std::vector<std::pair<uint32_t, uint32_t>> layerMachine; // machine, motion set
        for (const DataValue& layer : layerList)
        {
            Name(Text(layer, "name"));
            const DataValue* machine = layer.Field("machine");
            const DataValue* synced = layer.Field("syncedLayer");
            if (machine != nullptr)
            {
                MachineBuild build{machine, Text(layer, "name"), {}, {}, 1};
                const std::vector<DataValue>& states = List(*machine, "states");
                for (size_t s = 0; s < states.size(); ++s)
                    build.stateIndex[Text(states[s], "name")] = uint32_t(s);
                build.trees.resize(states.size());
                layerMachine.push_back({uint32_t(machines.size()), 0});
                machines.push_back(build);
            }
            else if (synced != nullptr && synced->kind == DataValue::kNumber && synced->number >= 0 &&
                     size_t(synced->number) < layerMachine.size() && layerMachine[size_t(synced->number)].first != kNoStateMachine)
            {
                const uint32_t target = layerMachine[size_t(synced->number)].first;
                layerMachine.push_back({target, machines[target].motionSets++});
            }
            else if (synced != nullptr)
            {
                Fail("a synchronized layer names an earlier layer with a state machine");
                return nullptr;
            }
            else
                layerMachine.push_back({kNoStateMachine, 0});
        }
        // Motions in the layers' clip order.
        for (size_t l = 0; l < layerList.size(); ++l)
        {
            const auto [machineIndex, motionSet] = layerMachine[l];
            if (machineIndex == kNoStateMachine)
                continue;
            MachineBuild& machine = machines[machineIndex];
            const std::vector<DataValue>& states = List(*machine.description, "states");
            const std::vector<DataValue>& motions = List(layerList[l], "motions");
            for (size_t s = 0; s < states.size(); ++s)
            {
                machine.trees[s].resize(machine.motionSets, nullptr);
                const DataValue* motion = motionSet == 0 ? states[s].Field("motion") : (s < motions.size() ? &motions[s] : nullptr);
                machine.trees[s][motionSet] = CompileTree(motion);
                if (!error.empty())
                    return nullptr;
            }
        }
        // States and machines.
        std::vector<StateMachineConstant*> machineConstants;
        for (MachineBuild& machine : machines)
        {
            const std::vector<DataValue>& states = List(*machine.description, "states");
            std::vector<StateConstant*> stateConstants;
            for (size_t s = 0; s < states.size(); ++s)
            {
                const DataValue& state = states[s];
                std::vector<TransitionConstant*> transitions;
                for (const DataValue& transition : List(state, "transitions"))
                {
                    transitions.push_back(CompileTransition(transition, machine.stateIndex));
                    if (!error.empty())
                        return nullptr;
                }
                const std::string name = Text(state, "name");
                const std::string tag = Text(state, "tag");
                machine.trees[s].resize(machine.motionSets, nullptr);
                stateConstants.push_back(CreateStateConstant(
                    transitions.data(), uint32_t(transitions.size()), Number(state, "speed", 1), Flag(state, "ikOnFeet", true),
                    Flag(state, "mirror", false), Number(state, "cycleOffset", 0), machine.trees[s].data(),
                    machine.motionSets, Name(name), Name(machine.layerName + "." + name), tag.empty() ? 0 : Name(tag),
                    Flag(state, "loop", false), allocator));
            }
            std::vector<TransitionConstant*> any;
            for (const DataValue& transition : List(*machine.description, "anyTransitions"))
            {
                any.push_back(CompileTransition(transition, machine.stateIndex));
                if (!error.empty())
                    return nullptr;
            }
            const std::string defaultName = Text(*machine.description, "default");
            const auto defaultState = machine.stateIndex.find(defaultName);
            if (!defaultName.empty() && defaultState == machine.stateIndex.end())
            {
                Fail("the default state '" + defaultName + "' is not a state of its machine");
                return nullptr;
            }
            machineConstants.push_back(CreateStateMachineConstant(
                stateConstants.data(), uint32_t(stateConstants.size()),
                defaultState == machine.stateIndex.end() ? 0 : defaultState->second, any.data(), uint32_t(any.size()),
                machine.motionSets, allocator));
        }
        for (size_t l = 0; l < layerList.size(); ++l)
        {
            const DataValue& description = layerList[l];
            LayerConstant* layer = allocator.Construct<LayerConstant>();
            layer->m_StateMachineIndex = layerMachine[l].first;
            layer->m_StateMachineMotionSetIndex = layerMachine[l].second;
            layer->m_DefaultWeight = Number(description, "weight", l == 0 ? 1.0f : 0.0f);
            layer->m_LayerBlendingMode = int32_t(Number(description, "blending", 0));
            layer->m_IKPass = Flag(description, "ikPass", false);
            layer->m_SyncedLayerAffectsTiming = Flag(description, "syncedTiming", false);
            const std::vector<DataValue>& body = List(description, "bodyMask");
            if (body.size() == 2)
            {
                layer->m_BodyMask.word0 = uint32_t(body[0].integer);
                layer->m_BodyMask.word1 = uint32_t(body[1].integer);
            }
            std::vector<SkeletonMaskElement> elements;
            for (const DataValue& element : List(description, "skeletonMask"))
                elements.push_back({ComputeCRC32(Text(element, "path").c_str()), Number(element, "weight", 1)});
            SkeletonMask* mask = allocator.Construct<SkeletonMask>();
            mask->m_Data.Set(CopyArray(allocator, elements));
            mask->m_Count = uint32_t(elements.size());
            layer->m_SkeletonMask.Set(mask);
            layers.push_back(layer);
        }
        constant->m_LayerArray.Set(PointerArray(allocator, layers));
        constant->m_LayerCount = uint32_t(layers.size());
        constant->m_StateMachineArray.Set(PointerArray(allocator, machineConstants));
        constant->m_StateMachineCount = uint32_t(machineConstants.size());
        return constant;
    }
};
} // namespace

bool TakeMuscleClipSource(Object* object, std::vector<std::pair<std::string, DataValue>>& fields,
                          MuscleClipSource& source, std::string& error)
{
    DataValue value;
    if (dynamic_pptr_cast<AnimationClip>(object) == nullptr || !TakeField(fields, "muscleClip", value))
        return true;
    source.build = true;
    if (value.kind == DataValue::kString)
    {
        if (value.text != "streamed" && value.text != "dense")
        {
            error = "muscleClip is \"streamed\", \"dense\" or {dense: true, rate: N}";
            return false;
        }
        source.dense = value.text == "dense";
    }
    else if (value.kind == DataValue::kRecord)
    {
        source.dense = Flag(value, "dense", false);
        source.rate = Number(value, "rate", 30.0f);
        source.settings = value;
        if (!(source.rate > 0.0f) || source.rate > 1000.0f)
        {
            error = "muscleClip rate lies in (0, 1000]";
            return false;
        }
    }
    else
    {
        error = "muscleClip is \"streamed\", \"dense\" or {dense: true, rate: N}";
        return false;
    }
    return true;
}

namespace
{
float4 Vector4Of(const DataValue* value, float4 fallback, bool& ok);

// An explicit transform of the record form: {t: [x, y, z], q: [x, y, z, w]}.
bool ExplicitXform(const DataValue& settings, const char* name, kinetra::xform& x)
{
    const DataValue* value = settings.Field(name);
    if (value == nullptr)
        return true;
    if (value->kind != DataValue::kRecord)
        return false;
    bool ok = true;
    x.t = Vector4Of(value->Field("t"), x.t, ok);
    x.t.w = 0;
    x.q = kinetra::QuatNormalize(Vector4Of(value->Field("q"), x.q, ok));
    return ok;
}
} // namespace

bool ApplyMuscleClipSource(Object* object, const MuscleClipSource& source, std::string& error)
{
    if (!source.build)
        return true;
    AnimationClip* clip = dynamic_pptr_cast<AnimationClip>(object);
    if (clip == nullptr)
        return true;
    clip->BuildMuscleClip(source.dense, source.rate);
    kinetra::ClipMuscleConstant* muscle = clip->GetMuscleClipAlways();
    // A compiled clip is a state-machine clip: humanoid when it animates human values beyond the root motion.
    if (muscle != nullptr && clip->GetAnimationType() == AnimationClip::kLegacy)
    {
        bool human = false;
        for (size_t slot = 7; slot < kinetra::ClipMuscleConstant::kIndexArrayCapacity; ++slot)
            human = human || muscle->m_IndexArray[slot] != -1;
        clip->SetAnimationType(human ? AnimationClip::kHumanoid : AnimationClip::kGeneric);
    }
    if (muscle == nullptr || source.settings.kind != DataValue::kRecord)
        return true;
    // Values the description gives win over those read from the curves.
    const DataValue& settings = source.settings;
    muscle->m_Mirror = Flag(settings, "mirror", muscle->m_Mirror);
    muscle->m_LoopTime = Flag(settings, "loopTime", muscle->m_LoopTime);
    muscle->m_LoopBlend = Flag(settings, "loopBlend", muscle->m_LoopBlend);
    muscle->m_LoopBlendOrientation = Flag(settings, "loopBlendOrientation", muscle->m_LoopBlendOrientation);
    muscle->m_LoopBlendPositionY = Flag(settings, "loopBlendPositionY", muscle->m_LoopBlendPositionY);
    muscle->m_LoopBlendPositionXZ = Flag(settings, "loopBlendPositionXZ", muscle->m_LoopBlendPositionXZ);
    muscle->m_KeepOriginalOrientation = Flag(settings, "keepOriginalOrientation", muscle->m_KeepOriginalOrientation);
    muscle->m_KeepOriginalPositionY = Flag(settings, "keepOriginalPositionY", muscle->m_KeepOriginalPositionY);
    muscle->m_KeepOriginalPositionXZ = Flag(settings, "keepOriginalPositionXZ", muscle->m_KeepOriginalPositionXZ);
    muscle->m_HeightFromFeet = Flag(settings, "heightFromFeet", muscle->m_HeightFromFeet);
    muscle->m_Level = Number(settings, "level", muscle->m_Level);
    muscle->m_CycleOffset = Number(settings, "cycleOffset", muscle->m_CycleOffset);
    muscle->m_OrientationOffsetY = Number(settings, "orientationOffsetY", muscle->m_OrientationOffsetY);
    const std::pair<const char*, kinetra::xform*> xforms[] = {
        {"startX", &muscle->m_StartX},           {"leftFootStartX", &muscle->m_LeftFootStartX},
        {"rightFootStartX", &muscle->m_RightFootStartX}, {"motionStartX", &muscle->m_MotionStartX},
        {"motionStopX", &muscle->m_MotionStopX}};
    for (const auto& [name, x] : xforms)
        if (!ExplicitXform(settings, name, *x))
        {
            error = std::string("muscleClip ") + name + " is {t: [x, y, z], q: [x, y, z, w]}";
            return false;
        }
    return true;
}

bool ApplyControllerSource(Object* object, std::vector<std::pair<std::string, DataValue>>& fields,
                           const std::function<int32_t(const DataValue&)>& resolve, std::string& error)
{
    AnimatorController* controller = dynamic_pptr_cast<AnimatorController>(object);
    DataValue description;
    if (controller == nullptr || !TakeField(fields, "controller", description))
        return true;
    if (description.kind != DataValue::kRecord)
    {
        error = "controller is a record: {parameters: [...], layers: [...]}";
        return false;
    }
    controller->GetAllocator().Reset();
    ControllerCompiler compiler{controller->GetAllocator(), resolve, {}, {}, {}, {}};
    ControllerConstant* constant = compiler.Compile(description);
    if (constant == nullptr)
    {
        error = compiler.error.empty() ? "the controller could not be compiled" : compiler.error;
        return false;
    }
    std::string reason;
    if (!CheckControllerConstant(*constant, uint32_t(compiler.clips.size()), reason))
    {
        error = "the compiled controller does not hold together: " + reason;
        return false;
    }
    controller->SetController(constant, compiler.names, compiler.clips);
    return true;
}

// Avatars -----------------------------------------------------------------------------------------------------------

namespace
{
float4 Vector4Of(const DataValue* value, float4 fallback, bool& ok)
{
    if (value == nullptr)
        return fallback;
    if (value->kind != DataValue::kList || value->items.size() < 3 || value->items.size() > 4)
    {
        ok = false;
        return fallback;
    }
    float lanes[4] = {fallback.x, fallback.y, fallback.z, fallback.w};
    for (size_t i = 0; i < value->items.size(); ++i)
    {
        if (value->items[i].kind != DataValue::kNumber)
            ok = false;
        lanes[i] = float(value->items[i].number);
    }
    return float4(lanes[0], lanes[1], lanes[2], lanes[3]);
}

// The bone of a human map key: a body bone name, or "<LeftHand|RightHand>.<finger>.<1-3>" for a phalanx.
bool HumanMapKey(const std::string& key, int& bone, int& hand, int& phalanx)
{
    bone = hand = phalanx = -1;
    for (int b = 0; b < kHumanBoneCount; ++b)
        if (key == HumanBoneName(b))
        {
            bone = b;
            return true;
        }
    for (int side = 0; side < 2; ++side)
        for (int finger = 0; finger < kFingerCount; ++finger)
            for (int p = 0; p < 3; ++p)
                if (key == std::string(side == 0 ? "LeftHand." : "RightHand.") + GetFingerName(finger) + "." +
                               std::to_string(p + 1))
                {
                    hand = side;
                    phalanx = 3 * finger + p;
                    return true;
                }
    return false;
}

void CollectHierarchy(Transform& transform, int parent, AvatarBuildDescription& description)
{
    AvatarBuildNode node;
    node.name = transform.GetName();
    node.parent = parent;
    const Vector3f& position = transform.GetLocalPosition();
    const Quaternionf& rotation = transform.GetLocalRotation();
    const Vector3f& scale = transform.GetLocalScale();
    node.local.t = float4(position.x, position.y, position.z, 0);
    node.local.q = float4(rotation.x, rotation.y, rotation.z, rotation.w);
    node.local.s = float4(scale.x, scale.y, scale.z, 1);
    description.nodes.push_back(node);
    const int index = int(description.nodes.size()) - 1;
    for (int c = 0; c < transform.GetChildrenCount(); ++c)
        if (Transform* child = transform.GetChildPtr(c))
            CollectHierarchy(*child, index, description);
}
} // namespace

bool TakeAvatarSource(Object* object, std::vector<std::pair<std::string, DataValue>>& fields, DataValue& source)
{
    return dynamic_pptr_cast<Avatar>(object) != nullptr && TakeField(fields, "avatar", source);
}

bool ApplyAvatarSource(Object* object, const DataValue& source,
                       const std::function<int32_t(const DataValue&)>& resolve, std::string& error)
{
    Avatar* avatar = dynamic_pptr_cast<Avatar>(object);
    if (avatar == nullptr)
        return true;
    const DataValue* rootValue = source.kind == DataValue::kRecord ? source.Field("root") : nullptr;
    if (rootValue == nullptr || rootValue->kind != DataValue::kReference)
    {
        error = "avatar is a record whose root is a reference to a transform or game object";
        return false;
    }
    Object* rootObject = FindLoadedObject(resolve(*rootValue));
    Transform* root = dynamic_pptr_cast<Transform>(rootObject);
    if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(rootObject))
        root = gameObject->QueryComponent<Transform>();
    if (root == nullptr)
    {
        error = "the avatar's root is not a transform or a game object with one";
        return false;
    }
    AvatarBuildDescription description;
    CollectHierarchy(*root, -1, description);
    std::map<std::string, int> byPath;
    for (size_t i = 0; i < description.nodes.size(); ++i)
        byPath[AvatarNodePath(description, int(i))] = int(i);
    auto findPath = [&](const std::string& path, int& node) {
        const auto found = byPath.find(path);
        if (found == byPath.end())
        {
            error = "the avatar has no transform at path '" + path + "'";
            return false;
        }
        node = found->second;
        return true;
    };

    if (const DataValue* human = source.Field("human"))
    {
        if (human->kind != DataValue::kRecord)
        {
            error = "an avatar's human is a record of bone names and transform paths";
            return false;
        }
        description.human = true;
        for (const auto& entry : human->fields)
        {
            int bone, hand, phalanx, node;
            if (!HumanMapKey(entry.first, bone, hand, phalanx))
            {
                error = "'" + entry.first + "' is not a human bone (or LeftHand.Index.1 and the like)";
                return false;
            }
            if (entry.second.kind != DataValue::kString || !findPath(entry.second.text, node))
            {
                if (error.empty())
                    error = "human bone " + entry.first + " names a transform path";
                return false;
            }
            if (bone >= 0)
                description.humanBones[bone] = node;
            else
                (hand == 0 ? description.leftHand : description.rightHand)[phalanx] = node;
        }
    }
    if (const DataValue* axes = source.Field("axes"))
        for (const auto& entry : axes->fields)
        {
            int node;
            if (!findPath(entry.first, node))
                return false;
            AvatarBuildAxes& built = description.nodes[node].axes;
            bool ok = entry.second.kind == DataValue::kRecord;
            built.preQ = Vector4Of(entry.second.Field("preQ"), built.preQ, ok);
            built.postQ = Vector4Of(entry.second.Field("postQ"), built.postQ, ok);
            built.sgn = Vector4Of(entry.second.Field("sgn"), built.sgn, ok);
            built.minimum = Vector4Of(entry.second.Field("min"), built.minimum, ok);
            built.maximum = Vector4Of(entry.second.Field("max"), built.maximum, ok);
            built.length = Number(entry.second, "length", built.length);
            built.type = uint32_t(Number(entry.second, "type", float(built.type)));
            if (!ok)
            {
                error = "the axes of '" + entry.first + "' take lists of 3 or 4 numbers";
                return false;
            }
            description.nodes[node].hasAxes = true;
        }
    const std::string motion = Text(source, "rootMotion");
    if (!motion.empty() && !findPath(motion, description.rootMotionNode))
        return false;
    description.scale = Number(source, "scale", description.scale);
    description.armTwist = Number(source, "armTwist", description.armTwist);
    description.foreArmTwist = Number(source, "foreArmTwist", description.foreArmTwist);
    description.upperLegTwist = Number(source, "upperLegTwist", description.upperLegTwist);
    description.legTwist = Number(source, "legTwist", description.legTwist);
    description.armStretch = Number(source, "armStretch", description.armStretch);
    description.legStretch = Number(source, "legStretch", description.legStretch);
    description.feetSpacing = Number(source, "feetSpacing", description.feetSpacing);

    avatar->GetAllocator().Reset();
    AvatarConstant* constant = BuildAvatarConstant(description, avatar->GetAllocator(), error);
    if (constant == nullptr)
        return false;
    std::map<uint32_t, std::string> names;
    for (size_t i = 0; i < description.nodes.size(); ++i)
    {
        const std::string path = AvatarNodePath(description, int(i));
        names[ComputeCRC32(path.c_str())] = path;
        names[ComputeCRC32(description.nodes[i].name.c_str())] = description.nodes[i].name;
    }
    if (!avatar->SetAsset(constant, names))
    {
        error = "the compiled avatar does not hold together";
        return false;
    }
    return true;
}
