#pragma once

#include <string>
#include <vector>

#include "Runtime/Utilities/LogAssert.h"

// Collects every report made while it lives and keeps the output quiet.
class LogCapture
{
public:
    LogCapture()
    {
        Messages().clear();
        SetLogMessageHook(&LogCapture::Hook, true);
        SetLogOutputHook(&LogCapture::Quiet);
    }
    ~LogCapture()
    {
        SetLogMessageHook(nullptr);
        SetLogOutputHook(nullptr);
    }
    const std::vector<std::string>& messages() const { return Messages(); }
    size_t Count(const std::string& text) const
    {
        size_t n = 0;
        for (const std::string& m : Messages())
            if (m.find(text) != std::string::npos)
                ++n;
        return n;
    }
    void clear() { Messages().clear(); }

private:
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> m;
        return m;
    }
    static void Hook(const std::string& message, const std::string&, LogType) { Messages().push_back(message); }
    static int Quiet(int, const char*, va_list) { return 0; }
};
