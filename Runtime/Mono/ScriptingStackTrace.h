#pragma once
// A managed exception turned into text: message, stack trace (post-processed by the engine's managed helper), and
// the file and line of the frame that best names the project's code.

#include "Runtime/Mono/ScriptingTypes.h"

#include <string>

struct ScriptingExceptionInfo
{
    std::string message;
    std::string processedStackTrace;
    std::string rawStackTrace;
    int reserved = 0;
    std::string file;
    int line = -1;
};
// False (record unchanged) when the managed helper itself threw; that is reported instead.
bool ExtractExceptionInfo(ScriptingExceptionPtr exception, ScriptingExceptionInfo& info);
bool ParseStackTraceLocation(const std::string& stackTrace, int& line, std::string& file);
void ConvertPathSeparators(std::string& text);
