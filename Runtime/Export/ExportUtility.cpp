#include "Runtime/Export/ExportUtility.h"

#include <cstring>

#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Mono/ScriptingManager.h"

std::string ScriptingArgumentToUtf8(ScriptingStringPtr text)
{
    return text ? ScriptingStringToString(text) : std::string();
}

ScriptingObjectPtr CreateAsyncOperationWrapper(AsyncOperation* operation, ScriptingClassPtr klass)
{
    if (operation == nullptr)
        return nullptr;
    if (klass == nullptr && ScriptingManagerExists())
        klass = GetScriptingManager().GetCommonClasses().asyncOperation;
    ScriptingObjectPtr wrapper = klass ? CreateScriptingObject(klass) : nullptr;
    if (wrapper == nullptr)
    {
        operation->Release();
        return nullptr;
    }
    SetScriptingHandleWrapperPtr(wrapper, operation);
    return wrapper;
}

AsyncOperation* AsyncOperationOrRaise(ScriptingObjectPtr self)
{
    AsyncOperation* operation = self ? static_cast<AsyncOperation*>(GetScriptingHandleWrapperPtr(self)) : nullptr;
    if (operation == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    return operation;
}

ScriptingArrayPtr CreateScriptingByteArray(const void* bytes, size_t length)
{
    ScriptingArrayPtr array = CreateScriptingArray(GetScriptingByteClass(), length);
    if (array != nullptr && length > 0 && bytes != nullptr)
        memcpy(GetScriptingArrayElementAddress(array, 0, 1), bytes, length);
    return array;
}
