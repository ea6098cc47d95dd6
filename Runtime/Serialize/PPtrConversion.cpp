#include "Runtime/Serialize/PPtrConversion.h"

namespace
{
const PPtrConversionHooks* gConversionHooks = nullptr;
}

void SetPPtrConversionHooks(const PPtrConversionHooks* hooks)
{
    gConversionHooks = hooks;
}

LocalObjectRef InstanceIDToLocalObjectRef(int32_t instanceID)
{
    return gConversionHooks ? gConversionHooks->instanceIDToLocal(instanceID) : LocalObjectRef();
}

int32_t LocalObjectRefToInstanceID(const LocalObjectRef& ref)
{
    return gConversionHooks ? gConversionHooks->localToInstanceID(ref) : 0;
}
