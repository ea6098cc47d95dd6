#include "Runtime/Mono/ScriptingThunk.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Utilities/LogAssert.h"

#include <string>

namespace
{
    const uint32_t kMethodAttributeAbstract = 0x0400;
    const uint32_t kTypeAttributeInterface = 0x0020;

    // True when a value of the managed type travels through a thunk as the C++ kind.
    bool TypeTravelsAs(MonoType* type, ScriptingThunkKind kind)
    {
        if (type == nullptr)
            return kind == kThunkVoid;
        if (mono_type_is_byref(type))
            return kind == kThunkPointer;
        int code = mono_type_get_type(type);
        if (code == MONO_TYPE_VALUETYPE)
        {
            MonoClass* klass = mono_class_from_mono_type(type);
            if (klass != nullptr && mono_class_is_enum(klass))
            {
                MonoType* underlying = mono_class_enum_basetype(klass);
                code = underlying ? mono_type_get_type(underlying) : MONO_TYPE_I4;
            }
        }
        switch (code)
        {
            case MONO_TYPE_VOID: return kind == kThunkVoid;
            case MONO_TYPE_BOOLEAN: return kind == kThunkBool;
            case MONO_TYPE_I4: return kind == kThunkInt32;
            case MONO_TYPE_U4: return kind == kThunkUInt32;
            case MONO_TYPE_I8: return kind == kThunkInt64;
            case MONO_TYPE_R4: return kind == kThunkFloat;
            case MONO_TYPE_R8: return kind == kThunkDouble;
            case MONO_TYPE_I: return kind == kThunkPointer;
            case MONO_TYPE_STRING: return kind == kThunkString || kind == kThunkObject;
            case MONO_TYPE_SZARRAY:
            case MONO_TYPE_ARRAY: return kind == kThunkArray || kind == kThunkObject;
            case MONO_TYPE_CLASS:
            case MONO_TYPE_OBJECT:
            case MONO_TYPE_VALUETYPE:    // a struct travels boxed
            case MONO_TYPE_GENERICINST:  // a closed generic class, or a closed generic struct (boxed)
                return kind == kThunkObject;
            default:
                return false;  // other primitives, pointers, open type parameters
        }
    }

    bool Callable(MonoMethod* method)
    {
        uint32_t implementationFlags = 0;
        const uint32_t flags = mono_method_get_flags(method, &implementationFlags);
        MonoClass* owner = mono_method_get_class(method);
        return !(flags & kMethodAttributeAbstract) && owner != nullptr &&
               !(mono_class_get_flags(owner) & kTypeAttributeInterface) && !ScriptingMethodHasTypeParameters(method);
    }

    std::string MethodText(MonoMethod* method)
    {
        MonoClass* owner = mono_method_get_class(method);
        std::string text = owner ? mono_class_get_namespace(owner) : "";
        if (!text.empty())
            text += ".";
        text += owner ? mono_class_get_name(owner) : "";
        text += ":";
        text += mono_method_get_name(method);
        return text;
    }
}

bool ScriptingThunkSignatureMatches(ScriptingRuntimeMethodPtr method, const ScriptingThunkSignature& signature)
{
    if (method == nullptr)
        return false;
    MonoMethodSignature* managed = mono_method_signature(method);
    if (managed == nullptr)
        return false;
    const bool instance = mono_signature_is_instance(managed);
    const int managedCount = (int)mono_signature_get_param_count(managed);
    if (signature.parameterCount != managedCount + (instance ? 1 : 0))
        return false;
    int index = 0;
    if (instance)
    {
        // The instance: a reference, or (for a struct's own methods) the boxed struct.
        if (signature.parameters[0] != kThunkObject)
            return false;
        index = 1;
    }
    void* iterator = nullptr;
    while (MonoType* parameter = mono_signature_get_params(managed, &iterator))
    {
        if (!TypeTravelsAs(parameter, signature.parameters[index++]))
            return false;
    }
    return TypeTravelsAs(mono_signature_get_return_type(managed), signature.returnKind);
}

void* BindScriptingThunkEntry(ScriptingRuntimeMethodPtr method, const ScriptingThunkSignature& signature, bool quiet)
{
    if (method == nullptr)
        return nullptr;
    if (!Callable(method))
    {
        if (!quiet)
            ErrorString(("The method " + MethodText(method) + " cannot be called directly").c_str());
        return nullptr;
    }
    if (!ScriptingThunkSignatureMatches(method, signature))
    {
        if (!quiet)
            ErrorString(("The method " + MethodText(method) + " does not have the signature the engine calls it with")
                            .c_str());
        return nullptr;
    }
    return mono_method_get_unmanaged_thunk(method);
}
