#pragma once

// Captures the engine's printed log text for the length of a test.

#include "Runtime/Utilities/LogAssert.h"

#include <cstdarg>
#include <cstdio>
#include <string>

inline std::string& CapturedLog()
{
    static std::string s_Text;
    return s_Text;
}

inline int CaptureLogOutput(int, const char* format, va_list args)
{
    char buffer[4096];
    va_list copy;
    va_copy(copy, args);
    vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    CapturedLog() += buffer;
    return 0;
}

struct ScopedLogCapture
{
    ScopedLogCapture()
    {
        CapturedLog().clear();
        SetLogOutputHook(CaptureLogOutput);
    }
    ~ScopedLogCapture() { SetLogOutputHook(nullptr); }
    const std::string& Text() const { return CapturedLog(); }
};
