#include "Runtime/Utilities/LogAssert.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace
{
    LogOutputHook g_LogOutputHook = nullptr;
    LogMessageHook g_LogMessageHook = nullptr;
    bool g_LogMessageHookAnyThread = false;
    std::atomic<MainThreadQuery> g_IsMainThread{nullptr};
    FILE* g_LogFile = nullptr;
    thread_local bool t_InsideReporter = false;

    FILE* LogFile()
    {
        return g_LogFile ? g_LogFile : stdout;
    }

    void LogOutput(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
    void LogOutput(int level, const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        LogOutputV(level, format, args);
        va_end(args);
    }
}

LogType LogTypeForMode(int mode)
{
    if (mode & 0x20000)
        return kLogTypeException;
    if (mode & 0x102951)
        return kLogTypeError;
    if (mode & 0x2)
        return kLogTypeAssert;
    if (mode & 0x1280)
        return kLogTypeWarning;
    return kLogTypeLog;
}

int OutputLevelForMode(int mode)
{
    if (mode & 0x404)
        return 3;
    if (mode & 0x280)
        return 2;
    if (mode & 0x2)
        return 1;
    return 0;
}

void LogOutputV(int level, const char* format, va_list args)
{
    if (g_LogOutputHook)
    {
        va_list copy;
        va_copy(copy, args);
        int pass = g_LogOutputHook(level, format, copy);
        va_end(copy);
        if (pass != 1)
            return;
    }
    FILE* file = LogFile();
    vfprintf(file, format, args);
    fflush(file);
}

void LogPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogOutputV(5, format, args);
    va_end(args);
}

void SetLogOutputHook(LogOutputHook hook)
{
    g_LogOutputHook = hook;
}

LogOutputHook GetLogOutputHook()
{
    return g_LogOutputHook;
}

void SetLogMainThreadQuery(MainThreadQuery query)
{
    g_IsMainThread.store(query, std::memory_order_release);
}

bool IsLogMainThread()
{
    MainThreadQuery query = g_IsMainThread.load(std::memory_order_acquire);
    return query == nullptr || query();
}

void SetLogMessageHook(LogMessageHook hook, bool anyThread)
{
    g_LogMessageHook = hook;
    g_LogMessageHookAnyThread = anyThread;
}

void SetLogFile(FILE* file)
{
    g_LogFile = file;
}

void FormatMessageText(const char* message, const char* hookTrace, const char* printedTrace, int errorNum,
                       const char* file, int line, int mode, int instanceID, int identifier)
{
    LogType type = LogTypeForMode(mode);
    if (t_InsideReporter)
        return;
    t_InsideReporter = true;

    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";

    if (g_LogMessageHook && (g_LogMessageHookAnyThread || IsLogMainThread()))
        g_LogMessageHook(message, hookTrace ? hookTrace : "", type);

    std::string text = message;
    if (printedTrace != nullptr)
    {
        text += "\n";
        text += printedTrace;
    }

    int level = OutputLevelForMode(mode);
    bool multiLine = text.find('\n') != std::string::npos;
    if (multiLine)
    {
        if (errorNum != 0)
            LogOutput(level, "%s \n(Error: %li Filename: %s Line: %li)\n\n", text.c_str(), (long)errorNum, file, (long)line);
        else
            LogOutput(level, "%s \n(Filename: %s Line: %li)\n\n", text.c_str(), file, (long)line);
    }
    else
    {
        if (errorNum != 0)
            LogOutput(level, "%s (Error: %li Filename: %s Line: %li)\n", text.c_str(), (long)errorNum, file, (long)line);
        else
            LogOutput(level, "%s (Filename: %s Line: %li)\n", text.c_str(), file, (long)line);
    }

    t_InsideReporter = false;
}

void ReportMessage(const char* message, int errorNum, const char* file, int line, int mode, int instanceID,
                   int identifier)
{
    FormatMessageText(message, "", "", errorNum, file, line, mode, instanceID, identifier);
}

void PrintLongText(const char* text, int width)
{
    if (text == nullptr)
        return;
    size_t limit = width <= 0 ? 1023 : (size_t)width;
    const char* p = text;
    while (*p == '\r' || *p == '\n')
        ++p;
    while (*p)
    {
        size_t len = strcspn(p, "\r\n");
        bool cut = false;
        if (len > limit)
        {
            len = limit;
            cut = true;
        }
        LogPrintf("%s\n", std::string(p, len).c_str());
        p += len;
        if (!cut)
        {
            while (*p == '\r' || *p == '\n')
                ++p;
        }
    }
}
