// Native bodies of VexilEngine.Random and the global generator they share.

#include "Runtime/Mono/RandomGenerator.h"
#include "Runtime/Mono/ScriptingRuntime.h"

#include <ctime>

RandomGenerator& GetScriptingRandom()
{
    static RandomGenerator generator(uint32_t(std::time(nullptr)));
    return generator;
}

static float Random_CUSTOM_Range(float min, float max)
{
    return GetScriptingRandom().Range(min, max);
}

static int32_t Random_CUSTOM_RandomRangeInt(int32_t min, int32_t max)
{
    return GetScriptingRandom().Range(min, max);
}

static float Random_CUSTOM_get_value()
{
    return GetScriptingRandom().GetFloat();
}

void Register_VexilEngine_Random_Range()
{
    ScriptingAddInternalCall("VexilEngine.Random::Range", (const void*)&Random_CUSTOM_Range);
}

void Register_VexilEngine_Random_RandomRangeInt()
{
    ScriptingAddInternalCall("VexilEngine.Random::RandomRangeInt", (const void*)&Random_CUSTOM_RandomRangeInt);
}

void Register_VexilEngine_Random_get_value()
{
    ScriptingAddInternalCall("VexilEngine.Random::get_value", (const void*)&Random_CUSTOM_get_value);
}
