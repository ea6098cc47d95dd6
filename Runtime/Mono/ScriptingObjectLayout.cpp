#include "Runtime/Mono/ScriptingObjectLayout.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/Utilities/LogAssert.h"

#include <cstring>

namespace
{
    // Until the engine module is loaded: the first two fields after the object header.
    ScriptingObjectLayout g_ObjectLayout = {(int)(2 * sizeof(void*)), (int)(2 * sizeof(void*) + sizeof(void*))};

    inline char* ObjectBytes(ScriptingObjectPtr object)
    {
        return reinterpret_cast<char*>(object);
    }
}

const ScriptingObjectLayout& GetScriptingObjectLayout()
{
    return g_ObjectLayout;
}

bool InitializeScriptingObjectLayout(ScriptingClassPtr engineObjectClass)
{
    if (engineObjectClass == nullptr)
        return false;
    ScriptingFieldPtr instanceID = mono_class_get_field_from_name(engineObjectClass, "instanceID");
    ScriptingFieldPtr cachedPtr = mono_class_get_field_from_name(engineObjectClass, "cachedPtr");
    if (instanceID == nullptr || cachedPtr == nullptr)
    {
        ErrorString("VexilEngine.Object lacks its instanceID and cachedPtr fields");
        return false;
    }
    int idOffset = (int)mono_field_get_offset(instanceID);
    int ptrOffset = (int)mono_field_get_offset(cachedPtr);
    if (idOffset < (int)sizeof(void*) || ptrOffset < (int)sizeof(void*) || ptrOffset % (int)sizeof(void*) != 0)
    {
        ErrorString("VexilEngine.Object has an unexpected field layout");
        return false;
    }
    g_ObjectLayout.instanceIdOffset = idOffset;
    g_ObjectLayout.cachedPtrOffset = ptrOffset;
    return true;
}

int GetScriptingObjectInstanceId(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return 0;
    int32_t id;
    memcpy(&id, ObjectBytes(object) + g_ObjectLayout.instanceIdOffset, sizeof(id));
    return id;
}

void SetScriptingObjectInstanceId(ScriptingObjectPtr object, int instanceID)
{
    if (object == nullptr)
        return;
    int32_t id = instanceID;
    memcpy(ObjectBytes(object) + g_ObjectLayout.instanceIdOffset, &id, sizeof(id));
}

void* GetScriptingObjectCachedPtr(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return nullptr;
    void* pointer;
    memcpy(&pointer, ObjectBytes(object) + g_ObjectLayout.cachedPtrOffset, sizeof(pointer));
    return pointer;
}

void SetScriptingObjectCachedPtr(ScriptingObjectPtr object, void* native)
{
    if (object == nullptr)
        return;
    memcpy(ObjectBytes(object) + g_ObjectLayout.cachedPtrOffset, &native, sizeof(native));
}
