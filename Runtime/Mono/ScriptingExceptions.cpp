#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/Mono/MonoManager.h"

#include <cstdarg>
#include <cstdio>

namespace
{
    void RaiseFormatted(MonoImage* image, const char* ns, const char* className, const char* format, va_list args)
    {
        char message[kScriptingExceptionMessageSize];
        vsnprintf(message, sizeof(message), format ? format : "", args);
        MonoException* exception = mono_exception_from_name_msg(image, ns, className, message);
        if (exception != nullptr)
            mono_runtime_set_pending_exception(exception, true);
    }
}

void RaiseManagedException(const char* ns, const char* className, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    RaiseFormatted(mono_get_corlib(), ns, className, format, args);
    va_end(args);
}

#define VEXIL_DEFINE_RAISE(functionName, ns, className)          \
    void functionName(const char* format, ...)                    \
    {                                                             \
        va_list args;                                             \
        va_start(args, format);                                   \
        RaiseFormatted(mono_get_corlib(), ns, className, format, args); \
        va_end(args);                                             \
    }

VEXIL_DEFINE_RAISE(RaiseIndexOutOfRangeException, "System", "IndexOutOfRangeException")
VEXIL_DEFINE_RAISE(RaiseNullReferenceException, "System", "NullReferenceException")
VEXIL_DEFINE_RAISE(RaiseArgumentException, "System", "ArgumentException")
VEXIL_DEFINE_RAISE(RaiseSecurityException, "System.Security", "SecurityException")
#undef VEXIL_DEFINE_RAISE

void RaiseVexilException(const char* format, ...)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoImage* image = manager ? manager->GetEngineImage() : nullptr;
    va_list args;
    va_start(args, format);
    if (image != nullptr)
        RaiseFormatted(image, "VexilEngine", "VexilException", format, args);
    else
        RaiseFormatted(mono_get_corlib(), "System", "Exception", format, args);
    va_end(args);
}

void RaiseNullReferenceExceptionNoMessage()
{
    RaiseNullReferenceException("%s", "");
}
