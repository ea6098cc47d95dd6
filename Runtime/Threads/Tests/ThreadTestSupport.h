#pragma once

#include "Runtime/Utilities/LogAssert.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

// Captures the reporter's output from any thread while alive.
class CapturedLog
{
public:
    CapturedLog()
    {
        Text().clear();
        SetLogOutputHook(&CapturedLog::Hook);
    }
    ~CapturedLog() { SetLogOutputHook(nullptr); }

    std::string Get()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        return Text();
    }

    int Count(const std::string& needle)
    {
        std::string text = Get();
        int count = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
            ++count;
        return count;
    }

private:
    static std::string& Text()
    {
        static std::string text;
        return text;
    }
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static int Hook(int, const char* format, va_list args)
    {
        char buffer[4096];
        vsnprintf(buffer, sizeof(buffer), format, args);
        std::lock_guard<std::mutex> lock(Mutex());
        Text() += buffer;
        return 0;
    }
};
