#pragma once
// Managed exceptions raised by internal calls.

#include "Runtime/Mono/ScriptingTypes.h"

// These set the exception as pending and return: the runtime raises it when the internal call returns, so the
// caller returns at once (no destructor is skipped).
void RaiseManagedException(const char* ns, const char* className, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseNullReferenceException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseVexilException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseNullReferenceExceptionNoMessage();
// The pointer itself when it is not null; otherwise a NullReferenceException "(null)" is made pending and null
// comes back, and the internal call returns.
template<class T> inline T* ScriptingNullCheck(T* pointer)
{
    if (pointer == nullptr)
        RaiseNullReferenceException("(null)");
    return pointer;
}
// The size of the buffer the raise operations format into; longer messages are cut.
enum { kScriptingExceptionMessageSize = 5120 };
