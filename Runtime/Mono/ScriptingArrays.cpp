#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/MonoHeaders.h"

size_t GetScriptingArrayLength(ScriptingArrayPtr array)
{
    return array ? mono_array_length(array) : 0;
}

void* GetScriptingArrayElementAddress(ScriptingArrayPtr array, size_t index, int elementSize)
{
    return mono_array_addr_with_size(array, elementSize, index);
}

ScriptingArrayPtr CreateScriptingArray(ScriptingClassPtr elementClass, size_t length)
{
    return mono_array_new(mono_domain_get(), elementClass, length);
}

ScriptingArrayPtr CreateScriptingObjectArray(size_t length)
{
    return mono_array_new(mono_domain_get(), mono_get_object_class(), length);
}

void SetScriptingArrayValueElement(ScriptingArrayPtr array, size_t index, ScriptingObjectPtr boxed)
{
    if (array == nullptr || boxed == nullptr)
        return;
    MonoClass* elementClass = mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(array)));
    const int elementSize = mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(array)));
    mono_gc_wbarrier_value_copy(mono_array_addr_with_size(array, elementSize, index), mono_object_unbox(boxed), 1,
                                elementClass);
}

int GetScriptingArrayElementSize(ScriptingArrayPtr array)
{
    return array != nullptr ? mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(array))) : 0;
}

void SetScriptingArrayObjectElement(ScriptingArrayPtr array, size_t index, ScriptingObjectPtr value)
{
    mono_array_setref(array, index, value);
}

void StoreScriptingReference(void* address, ScriptingObjectPtr value)
{
    mono_gc_wbarrier_generic_store(address, value);
}
