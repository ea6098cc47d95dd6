#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Mono/MonoHeaders.h"

#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/row-indexes.h>
#include <mono/metadata/tokentype.h>

#include <cstring>

namespace
{
    bool g_DirectCallsEnabled = true;

    // True when the metadata row (a type or method definition) declares type parameters of its own. The generic
    // parameter table is sorted by its owner column.
    bool DeclaresTypeParameters(MonoImage* image, uint32_t token)
    {
        const uint32_t table = mono_metadata_token_table(token);
        const uint32_t row = mono_metadata_token_index(token);
        if (image == nullptr || row == 0 || (table != MONO_TABLE_TYPEDEF && table != MONO_TABLE_METHOD))
            return false;
        const uint32_t owner =
            (row << MONO_TYPEORMETHOD_BITS) | (table == MONO_TABLE_TYPEDEF ? MONO_TYPEORMETHOD_TYPE : MONO_TYPEORMETHOD_METHOD);
        const MonoTableInfo* parameters = mono_image_get_table_info(image, MONO_TABLE_GENERICPARAM);
        int low = 0;
        int high = parameters ? mono_table_info_get_rows(parameters) : 0;
        while (low < high)
        {
            const int middle = low + (high - low) / 2;
            const uint32_t value = mono_metadata_decode_row_col(parameters, middle, MONO_GENERICPARAM_OWNER);
            if (value == owner)
                return true;
            if (value < owner)
                low = middle + 1;
            else
                high = middle;
        }
        return false;
    }
}

bool ScriptingMethodHasTypeParameters(ScriptingRuntimeMethodPtr method)
{
    if (method == nullptr)
        return false;
    MonoClass* owner = mono_method_get_class(method);
    MonoImage* image = owner ? mono_class_get_image(owner) : nullptr;
    // A generic method definition is the method its token names; a method made from it with type arguments
    // (GetComponent<Camera>) shares the token but is another method, and runs.
    const uint32_t token = mono_method_get_token(method);
    if (DeclaresTypeParameters(image, token) && mono_get_method(image, token, nullptr) == method)
        return true;
    // Methods of a generic type definition (or of a class nested in one, which repeats its parameters); a closed
    // instance of the type is a generic instance and runs like any class.
    for (MonoClass* klass = owner; klass != nullptr; klass = mono_class_get_nesting_type(klass))
    {
        if (mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_GENERICINST)
            return false;
        if (DeclaresTypeParameters(mono_class_get_image(klass), mono_class_get_type_token(klass)))
            return true;
    }
    return false;
}

void SetScriptingDirectCallsEnabled(bool enabled)
{
    g_DirectCallsEnabled = enabled;
}

bool GetScriptingDirectCallsEnabled()
{
    return g_DirectCallsEnabled;
}

bool MethodPassesLookupFlags(bool isInstance, int parameterCount, int flags)
{
    if ((flags & kMethodLookupStaticOnly) && isInstance)
        return false;
    if ((flags & kMethodLookupInstanceOnly) && !isInstance)
        return false;
    if ((flags & kMethodLookupNoParameters) && parameterCount > 0)
        return false;
    return true;
}

ScriptingMethodPtr ScriptingMethodFactory_Mono::FindMethod(ScriptingClassPtr klass, const char* name, int searchFlags)
{
    if (klass == nullptr || name == nullptr)
        return nullptr;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (strcmp(mono_method_get_name(method), name) != 0)
            continue;
        MonoMethodSignature* signature = mono_method_signature(method);
        if (signature == nullptr)
            continue;
        if (!MethodPassesLookupFlags(mono_signature_is_instance(signature),
                                     (int)mono_signature_get_param_count(signature), searchFlags))
            continue;
        if (ScriptingMethodPtr record = CreateMethod(method))
            return record;
    }
    return nullptr;
}

ScriptingMethodPtr ScriptingMethodFactory_Mono::CreateMethod(ScriptingRuntimeMethodPtr method)
{
    if (method == nullptr)
        return nullptr;
    MonoMethodSignature* signature = mono_method_signature(method);
    if (signature == nullptr)
        return nullptr;
    // A method with open type parameters (Component.GetComponent<T>, a method of a generic class definition) has no
    // compiled form: the runtime aborts the process when asked for its direct entry or told to invoke it. It gets no
    // record, so no lookup or message table can hand it to a call.
    if (ScriptingMethodHasTypeParameters(method))
        return nullptr;
    ScriptingMethod* record = VEXIL_NEW(ScriptingMethod, kMemScriptManager)();
    record->method = method;
    record->instance = mono_signature_is_instance(signature) ? 1 : 0;

    // Parameterless instance methods are the per-frame script messages: they get a direct entry, typed by what they
    // return. Methods returning other value types keep the runtime's invoke, which boxes the result.
    if (g_DirectCallsEnabled && record->instance && mono_signature_get_param_count(signature) == 0)
    {
        const bool quiet = true;  // abstract and interface methods simply stay on the invoke
        if (!record->voidMessage.Bind(method, quiet) && !record->boolMessage.Bind(method, quiet))
        {
            MonoType* returned = mono_signature_get_return_type(signature);
            if (returned != nullptr && mono_type_is_reference(returned))
                record->objectMessage.Bind(method, quiet);
        }
    }
    return record;
}

void ScriptingMethodFactory_Mono::DestroyMethod(ScriptingMethodPtr method)
{
    VEXIL_DELETE(method, kMemScriptManager);
}
