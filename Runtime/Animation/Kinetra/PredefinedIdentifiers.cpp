#include "Runtime/Animation/Kinetra/PredefinedIdentifiers.h"

#include "Runtime/Utilities/CRC32.h"

namespace kinetra
{
namespace
{
const char* const kPredefinedNames[kPredefinedIdentifierCount] = {
    "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W",
    "Result", "Min", "Max", "Value", "MinMin", "MinMax", "MaxMin", "MaxMax", "In", "Out",
    "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA", "WeightB", "WeightC", "WeightD", "WeightE",
    "OutA", "OutB", "OutC", "OutD", "OutE",
    "Num", "Den", "Rem", "DampTime", "DeltaTime", "PreviousValue", "GravityWeight",
    "SrcRefX", "DstRefX", "SrcPivotX", "DstPivotX", "RefWeight", "PivotWeight", "XI", "XO", "Condition",
    "StateTime", "StateSpeed", "StateExitTime", "DoTransition", "NextStateStartTime", "TransitionDuration",
    "TransitionOffset", "TransitionStartTime", "StateMachineWeight", "TransitionTime", "BlendWeight", "StateWeight",
    "StabilizeFeet", "RootX", "LeftFoot.WeightT", "LeftFoot.WeightR", "RightFoot.WeightT", "RightFoot.WeightR",
    "ComputeSource", "LookAt", "LeftFootX", "RightFootX",
    "LeftFootSpeedT", "LeftFootSpeedQ", "RightFootSpeedT", "RightFootSpeedQ", "LeftFootStableT", "LeftFootStableQ",
    "RightFootStableT", "RightFootStableQ", "RootSpeedT", "RootSpeedQ", "RootStableT", "RootStableQ",
    "LeftFootProjX", "RightFootProjX", "PlantFeet", "LeftFootSafeX", "RightFootSafeX",
    "PositionX", "PositionY", "PositionZ", "QuaternionX", "QuaternionY", "QuaternionZ", "QuaternionW", "ScaleX",
    "ScaleY", "ScaleZ", "DynamicCurve"};

struct PredefinedIdentifierTable
{
    PredefinedIdentifierEntry entries[kPredefinedIdentifierCount];
    PredefinedIdentifierTable()
    {
        for (int i = 0; i < kPredefinedIdentifierCount; ++i)
            entries[i] = {ComputeCRC32(kPredefinedNames[i]), kPredefinedNames[i]};
    }
};
} // namespace

const PredefinedIdentifierEntry* GetPredefinedIdentifierTable()
{
    static const PredefinedIdentifierTable table;
    return table.entries;
}

uint32_t GetPredefinedIdentifier(int entry)
{
    return GetPredefinedIdentifierTable()[entry].identifier;
}
} // namespace kinetra
