#include "Runtime/Serialize/PPtrConversion.h"

LocalObjectRef InstanceIDToLocalObjectRef(int32_t instanceID)
{
    return LocalObjectRef();
}

int32_t LocalObjectRefToInstanceID(const LocalObjectRef& ref)
{
    return 0;
}
