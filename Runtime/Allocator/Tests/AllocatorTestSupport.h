#pragma once

#include "Runtime/Utilities/LogAssert.h"

#include <cstdarg>
#include <cstdio>
#include <string>

// Collects everything printed while it exists (nothing reaches the log file).
class LogCapture
{
public:
    LogCapture() : m_Previous(GetLogOutputHook())
    {
        Text().clear();
        SetLogOutputHook(&Hook);
    }
    ~LogCapture() { SetLogOutputHook(m_Previous); }

    const std::string& text() const { return Text(); }
    size_t Count(const std::string& needle) const
    {
        size_t count = 0;
        for (size_t at = Text().find(needle); at != std::string::npos; at = Text().find(needle, at + 1))
            ++count;
        return count;
    }

private:
    static std::string& Text()
    {
        static std::string text;
        return text;
    }
    static int Hook(int, const char* format, va_list args)
    {
        char buffer[32 * 1024];
        vsnprintf(buffer, sizeof(buffer), format, args);
        Text() += buffer;
        return 0;
    }

    LogOutputHook m_Previous;
};
