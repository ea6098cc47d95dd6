#pragma once

#include <cstdarg>
#include <string>

// Mode bits of a report. The reporter derives the log type and the output level from them.
enum ReportModeBits
{
    kReportError = 1,
    kReportAssert = 2,
    kReportLog = 4,
    kReportWarning = 0x200,
    kReportOutOfMemory = 0x8011,
    kReportScriptException = 0x20104,
};

// What the log-message hook receives.
enum LogType
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
};

LogType LogTypeForMode(int mode);
int OutputLevelForMode(int mode);

// The single reporter of errors, assertions, warnings, log lines and script exceptions.
void ReportMessage(const char* message, int errorNum, const char* file, int line, int mode, int instanceID = 0,
                   int identifier = 0);
inline void ReportMessage(const std::string& message, int errorNum, const char* file, int line, int mode,
                          int instanceID = 0, int identifier = 0)
{
    ReportMessage(message.c_str(), errorNum, file, line, mode, instanceID, identifier);
}

// Formats and prints one report. A null printedTrace means "no trace at all" (the printed text is the message alone).
void FormatMessageText(const char* message, const char* hookTrace, const char* printedTrace, int errorNum,
                       const char* file, int line, int mode, int instanceID, int identifier);

// Plain printf-style text at level 5; nothing is added.
void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogOutputV(int level, const char* format, va_list args);

// Called first for every printed text; returning 1 lets the text through to the log file as well.
typedef int (*LogOutputHook)(int level, const char* format, va_list args);
void SetLogOutputHook(LogOutputHook hook);
LogOutputHook GetLogOutputHook();

// Receives (message, stack trace, log type). Without anyThread only reports made on the main thread reach it.
typedef void (*LogMessageHook)(const std::string& message, const std::string& stackTrace, LogType type);
void SetLogMessageHook(LogMessageHook hook, bool anyThread = false);

// Whether the calling thread is the main thread, for the message hook above. The threads module installs its test
// when it records the main thread; until then every thread counts as the main thread, as it does there.
typedef bool (*MainThreadQuery)();
void SetLogMainThreadQuery(MainThreadQuery query);
bool IsLogMainThread();

// The file the log output goes to (standard output by default).
void SetLogFile(FILE* file);

// Prints a long text line by line through LogPrintf; width -1 means 1,023 characters.
void PrintLongText(const char* text, int width = -1);

// Engine call sites pass an empty file text and their line number.
#define ErrorString(msg) ReportMessage((msg), 0, "", __LINE__, kReportError, 0, 0)
#define ErrorStringObject(msg, instanceID) ReportMessage((msg), 0, "", __LINE__, kReportError, (instanceID), 0)
#define WarningString(msg) ReportMessage((msg), 0, "", __LINE__, kReportWarning, 0, 0)
#define WarningStringObject(msg, instanceID) ReportMessage((msg), 0, "", __LINE__, kReportWarning, (instanceID), 0)
#define LogString(msg) ReportMessage((msg), 0, "", __LINE__, kReportLog, 0, 0)
#define AssertString(msg) ReportMessage((msg), 0, "", __LINE__, kReportAssert, 0, 0)
