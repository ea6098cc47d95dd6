#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstring>
#include <string>
#include <unordered_map>

// ---- Argument list ----

ScriptingArguments::ScriptingArguments()
{
    memset(static_cast<void*>(this), 0, sizeof(*this));
}

bool ScriptingArguments::Reserve()
{
    if (count < kMaxArguments)
        return true;
    ErrorString("A managed call takes at most 10 arguments; the extra argument is dropped");
    return false;
}

void ScriptingArguments::AddBoolean(bool value)
{
    if (!Reserve())
        return;
    values[count].intValue = 0;
    values[count].boolValue = value ? 1 : 0;
    arguments[count] = &values[count];
    kinds[count++] = kBoolean;
}

void ScriptingArguments::AddInt(int value)
{
    if (!Reserve())
        return;
    values[count].intValue = value;
    arguments[count] = &values[count];
    kinds[count++] = kInt;
}

void ScriptingArguments::AddFloat(float value)
{
    if (!Reserve())
        return;
    values[count].floatValue = value;
    arguments[count] = &values[count];
    kinds[count++] = kFloat;
}

int ScriptingArguments::AddString(const char* text)
{
    if (!Reserve())
        return count;
    arguments[count] = ScriptingStringFromCString(text);
    kinds[count++] = kString;
    return count;
}

void ScriptingArguments::AddObject(ScriptingObjectPtr object)
{
    if (!Reserve())
        return;
    arguments[count] = object;
    kinds[count++] = kObject;
}

void ScriptingArguments::AddArray(ScriptingArrayPtr array)
{
    if (!Reserve())
        return;
    arguments[count] = array;
    kinds[count++] = kArray;
}

bool ScriptingArguments::MatchesMethod(ScriptingMethodPtr method) const
{
    MonoMethodSignature* signature = mono_method_signature(method->method);
    if (signature == nullptr || (int)mono_signature_get_param_count(signature) != count)
        return false;
    void* iterator = nullptr;
    for (int i = 0; i < count; ++i)
    {
        MonoType* parameter = mono_signature_get_params(signature, &iterator);
        if (kinds[i] != kObject || arguments[i] == nullptr || parameter == nullptr)
            continue;  // a null object fits every reference parameter
        MonoClass* parameterClass = mono_class_from_mono_type(parameter);
        MonoClass* argumentClass = mono_object_get_class(static_cast<MonoObject*>(arguments[i]));
        if (!mono_class_is_subclass_of(argumentClass, parameterClass, false))
            return false;
    }
    return true;
}

void ScriptingArguments::AdjustArgumentCountToMethod(ScriptingMethodPtr method)
{
    if (method == nullptr)
        return;
    int parameters = GetScriptingMethodParamCount(method);
    if (parameters < count)
        count = parameters;
}

// ---- Invocations ----

namespace
{
    ScriptingArguments& EmptyArguments()
    {
        static ScriptingArguments arguments;
        return arguments;
    }
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Threw(ScriptingExceptionPtr thrown)
{
    exception = thrown;
    if (logException)
        LogScriptingException(exception, logContext, std::string());
    return nullptr;
}

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeWithArguments(ScriptingArguments& arguments,
                                                                  ScriptingExceptionPtr* exceptionOut)
{
    *exceptionOut = nullptr;
    if (method == nullptr)
    {
        ErrorString("Failed to call function because it was null");
        return nullptr;
    }
    ScriptingObjectPtr result = InvokeScriptingMethod(method, object, arguments, exceptionOut);
    if (*exceptionOut == nullptr)
        return result;
    return Threw(*exceptionOut);
}

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeWithoutArguments(ScriptingExceptionPtr* exceptionOut)
{
    return InvokeWithArguments(EmptyArguments(), exceptionOut);
}

bool ScriptingInvocationNoArgs::Check()
{
    if (method == nullptr)
    {
        ErrorString("Failed to call function because it was null");
        return false;
    }
    MonoMethodSignature* signature = mono_method_signature(method->method);
    bool instance = signature && mono_signature_is_instance(signature);
    if (instance && object == nullptr)
    {
        std::string message = "Failed to call instance function ";
        message += GetScriptingMethodName(method);
        message += " because the no object was provided";
        ErrorStringObject(message.c_str(), logContext);
        return false;
    }
    if (!instance && object != nullptr)
    {
        std::string message = "Failed to call static function ";
        message += GetScriptingMethodName(method);
        message += " because an object was provided";
        ErrorStringObject(message.c_str(), logContext);
        return false;
    }
    return true;
}

ScriptingInvocation::ScriptingInvocation() {}

ScriptingInvocation::ScriptingInvocation(ScriptingMethodPtr m) : ScriptingInvocationNoArgs(m) {}

ScriptingInvocation::ScriptingInvocation(const char* ns, const char* className, const char* methodName)
{
    if (ScriptingManagerExists())
        method = GetScriptingManager().GetScriptingMethodRegistry().GetMethod(ns, className, methodName, 0);
}

ScriptingInvocation::ScriptingInvocation(ScriptingClassPtr klass, const char* methodName)
{
    if (ScriptingManagerExists())
        method = GetScriptingManager().GetScriptingMethodRegistry().GetMethod(klass, methodName, 0);
}

ScriptingObjectPtr ScriptingInvocation::InvokeWithException(ScriptingExceptionPtr* exceptionOut)
{
    return InvokeWithArguments(arguments, exceptionOut);
}

ScriptingObjectPtr ScriptingInvocation::Invoke()
{
    ScriptingExceptionPtr local = nullptr;
    return Invoke(&local);
}

bool ScriptingInvocation::Check()
{
    if (!ScriptingInvocationNoArgs::Check())
        return false;
    return arguments.MatchesMethod(method);
}

ScriptingObjectPtr ScriptingInvocation::InvokeChecked()
{
    if (!Check())
        return nullptr;
    return Invoke();
}

bool ScriptingInvocation::InvokeReturningBool(ScriptingExceptionPtr* exceptionOut)
{
    *exceptionOut = nullptr;
    if (method != nullptr && method->boolMessage.IsBound())
    {
        // The hot path of coroutine steps: no boxing.
        const ScriptingBool value = method->boolMessage.Call(object, exceptionOut);
        if (*exceptionOut == nullptr)
            return value != 0;
        exception = *exceptionOut;
        if (logException)
            LogScriptingException(exception, logContext, std::string());
        return false;
    }
    ScriptingObjectPtr result = Invoke(exceptionOut);
    if (*exceptionOut != nullptr)
        return false;
    return ScriptingBoolValue(result);
}

// ---- Direct static calls ----

ScriptingObjectPtr CallStaticMethod(ScriptingClassPtr klass, const char* methodName, void** parameters,
                                    ScriptingExceptionPtr* exception)
{
    MonoMethod* method = klass ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    if (method == nullptr)
    {
        std::string message = "Couldn't call method ";
        message += methodName;
        message += " in class ";
        message += GetScriptingClassName(klass);
        message += " because it wasn't found.";
        ErrorString(message.c_str());
        return nullptr;
    }
    ScriptingExceptionPtr local = nullptr;
    return CallRuntimeMethod(method, parameters, exception ? exception : &local);
}

ScriptingObjectPtr CallStaticMethodByClassName(const char* className, const char* methodName, void** parameters,
                                               ScriptingExceptionPtr* exception)
{
    ScriptingMethodPtr method = nullptr;
    if (MonoManager* manager = GetMonoManagerPtr())
        method = manager->FindEngineMethod(className, methodName);
    if (method == nullptr)
    {
        std::string message = "Couldn't call method ";
        message += methodName;
        message += " because the class ";
        message += className;
        message += " couldn't be found.";
        ErrorString(message.c_str());
        return nullptr;
    }
    ScriptingExceptionPtr local = nullptr;
    return CallRuntimeMethod(method->method, parameters, exception ? exception : &local);
}

ScriptingObjectPtr CallRuntimeMethod(ScriptingRuntimeMethodPtr method, void** parameters,
                                     ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    if (!IsCurrentThreadAttachedToScripting())
    {
        ErrorString("Thread is not attached to scripting runtime");
        return nullptr;
    }
    ScriptingObjectPtr result = mono_runtime_invoke(method, nullptr, parameters, reinterpret_cast<MonoObject**>(exception));
    if (*exception != nullptr)
    {
        LogScriptingException(*exception, 0, std::string());
        return nullptr;
    }
    return result;
}

// ---- The call primitive ----

bool IsCurrentThreadAttachedToScripting()
{
    return IsScriptingRuntimeInitialized() && mono_domain_get() != nullptr;
}

ScriptingObjectPtr InvokeScriptingMethod(ScriptingMethodPtr method, ScriptingObjectPtr instance,
                                         ScriptingArguments& arguments, ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    if (method->voidMessage.IsBound())
    {
        method->voidMessage.Call(instance, exception);
        return nullptr;
    }
    if (method->objectMessage.IsBound())
    {
        ScriptingObjectPtr result = method->objectMessage.Call(instance, exception);
        return *exception != nullptr ? nullptr : result;
    }
    if (method->boolMessage.IsBound())
    {
        MonoBoolean value = method->boolMessage.Call(instance, exception);
        if (*exception != nullptr)
            return nullptr;
        return mono_value_box(mono_domain_get(), mono_get_boolean_class(), &value);
    }
    return mono_runtime_invoke(method->method, instance, arguments.InArgs(), reinterpret_cast<MonoObject**>(exception));
}

ScriptingObjectPtr ScriptingRuntimeInvoke(ScriptingRuntimeMethodPtr method, ScriptingObjectPtr instance,
                                          void** arguments, ScriptingExceptionPtr* exception)
{
    return mono_runtime_invoke(method, instance, arguments, reinterpret_cast<MonoObject**>(exception));
}

namespace
{
    // The parameterless constructor of each class whose methods were searched without a fault (null: it has none),
    // kept until the assemblies reload: objects of one class are made again and again while data is read, and the
    // search walks every method of the class. Objects are made on the main thread and on the loading thread.
    struct DefaultConstructors
    {
        Mutex mutex;
        std::unordered_map<ScriptingClassPtr, ScriptingRuntimeMethodPtr> byClass;
    };

    DefaultConstructors& GetDefaultConstructors()
    {
        static DefaultConstructors* constructors = VEXIL_NEW(DefaultConstructors, kMemScriptManager)();
        return *constructors;
    }

    // Reports each method whose signature cannot be read, as every search does.
    ScriptingRuntimeMethodPtr SearchDefaultConstructor(ScriptingClassPtr klass, bool& faultless)
    {
        faultless = true;
        void* iterator = nullptr;
        while (ScriptingRuntimeMethodPtr method = mono_class_get_methods(klass, &iterator))
        {
            MonoMethodSignature* signature = mono_method_signature(method);
            if (signature == nullptr)
            {
                std::string message = "Error looking up signature for method ";
                message += mono_class_get_name(klass);
                message += ".";
                message += mono_method_get_name(method);
                ErrorString(message.c_str());
                faultless = false;
                continue;
            }
            if (strcmp(mono_method_get_name(method), ".ctor") == 0 && mono_signature_get_param_count(signature) == 0)
                return method;
        }
        return nullptr;
    }

    ScriptingRuntimeMethodPtr FindDefaultConstructor(ScriptingClassPtr klass)
    {
        DefaultConstructors& cache = GetDefaultConstructors();
        {
            Mutex::AutoLock lock(cache.mutex);
            auto it = cache.byClass.find(klass);
            if (it != cache.byClass.end())
                return it->second;
        }
        bool faultless = true;
        ScriptingRuntimeMethodPtr method = SearchDefaultConstructor(klass, faultless);
        if (faultless)
        {
            Mutex::AutoLock lock(cache.mutex);
            cache.byClass[klass] = method;
        }
        return method;
    }
}

void ForgetDefaultConstructors()
{
    DefaultConstructors& cache = GetDefaultConstructors();
    Mutex::AutoLock lock(cache.mutex);
    cache.byClass.clear();
}

void InvokeDefaultConstructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    if (object == nullptr)
        return;
    ScriptingRuntimeMethodPtr method = FindDefaultConstructor(mono_object_get_class(object));
    if (method == nullptr)
        return;
    if (!IsCurrentThreadAttachedToScripting())
    {
        ReportMessage("Thread is not attached to scripting runtime", 0, "", __LINE__, 0x40001);
        return;
    }
    mono_runtime_invoke(method, object, nullptr, reinterpret_cast<MonoObject**>(exception));
}

void InvokeDefaultConstructorLogged(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return;
    ScriptingExceptionPtr exception = nullptr;
    InvokeDefaultConstructor(object, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, std::string());
}
