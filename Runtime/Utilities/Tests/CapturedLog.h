#pragma once

// The tests' one way to see what the engine reported: while a CapturedLog lives, the text of every report (from any
// thread) is collected, and, if asked, every printed line as well, or the printing silenced. Tests of every module use
// it, under the names their files give it (ErrorCapture, LogRecorder, LogCapture, ...).

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Utilities/LogAssert.h"

class CapturedLog
{
public:
    enum Printed
    {
        kPrintedShown,     // printed text goes on to the log as usual
        kPrintedSilenced,  // printed text is dropped
        kPrintedCollected, // printed text is collected with the reports (and dropped)
    };

    explicit CapturedLog(Printed printed = kPrintedShown) : m_Printed(printed)
    {
        clear();
        SetLogMessageHook(&CapturedLog::Report, true);
        if (printed == kPrintedSilenced)
            SetLogOutputHook(&CapturedLog::Silence);
        else if (printed == kPrintedCollected)
            SetLogOutputHook(&CapturedLog::Print);
    }
    ~CapturedLog()
    {
        SetLogMessageHook(nullptr, true);
        if (m_Printed != kPrintedShown)
            SetLogOutputHook(nullptr);
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // Every text collected so far, oldest first.
    std::vector<std::string> texts() const
    {
        std::lock_guard<std::mutex> lock(Lock());
        return Texts();
    }
    std::vector<std::string> messages() const { return texts(); }
    std::vector<std::string> Messages() const { return texts(); }
    std::vector<std::string> All() const { return texts(); }

    // How many collected texts contain part, and whether one does.
    size_t Count(const std::string& part) const
    {
        std::lock_guard<std::mutex> lock(Lock());
        size_t count = 0;
        for (const std::string& text : Texts())
            if (text.find(part) != std::string::npos)
                ++count;
        return count;
    }
    bool Contains(const std::string& part) const { return Count(part) > 0; }

    void clear()
    {
        std::lock_guard<std::mutex> lock(Lock());
        Texts().clear();
    }
    void Clear() { clear(); }

private:
    static std::mutex& Lock()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> texts;
        return texts;
    }
    static void Report(const std::string& message, const std::string&, LogType)
    {
        std::lock_guard<std::mutex> lock(Lock());
        Texts().push_back(message);
    }
    static int Silence(int, const char*, va_list) { return 0; }
    static int Print(int, const char* format, va_list args)
    {
        char text[4096];
        std::vsnprintf(text, sizeof(text), format, args);
        std::lock_guard<std::mutex> lock(Lock());
        Texts().push_back(text);
        return 0;
    }

    Printed m_Printed;
};
