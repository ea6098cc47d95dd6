#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdlib>

void ConvertPathSeparators(std::string& text)
{
    for (char& c : text)
    {
        if (c == '\\')
            c = '/';
    }
}

namespace
{
    // One "(at file:line" frame from position; false when there is no further frame or no ':' after it.
    bool NextFrame(const std::string& text, size_t& position, std::string& file, int& line)
    {
        size_t at = text.find("(at ", position);
        if (at == std::string::npos)
            return false;
        size_t fileStart = at + 4;
        size_t colon = text.find(':', fileStart);
        if (colon == std::string::npos)
            return false;
        file = text.substr(fileStart, colon - fileStart);
        line = atoi(text.c_str() + colon + 1);
        ConvertPathSeparators(file);
        position = colon + 1;
        return true;
    }
}

bool ParseStackTraceLocation(const std::string& stackTrace, int& line, std::string& file)
{
    size_t position = 0;
    std::string frameFile;
    int frameLine = 0;
    if (!NextFrame(stackTrace, position, frameFile, frameLine))
        return false;
    file = frameFile;
    line = frameLine;

    const std::string& dataFolder = GetScriptingDataFolder();
    bool insideData = !dataFolder.empty() && file.compare(0, dataFolder.size(), dataFolder) == 0;
    bool absolute = !file.empty() && file[0] == '/';
    if (insideData || !absolute)
        return false;

    // A frame in code outside the project: the first later frame with a relative file is the better location.
    while (NextFrame(stackTrace, position, frameFile, frameLine))
    {
        if (frameFile.empty() || frameFile[0] != '/')
        {
            file = frameFile;
            line = frameLine;
            break;
        }
    }
    return true;
}

bool ExtractExceptionInfo(ScriptingExceptionPtr exception, ScriptingExceptionInfo& info)
{
    if (exception == nullptr)
        return false;
    ScriptingMethodPtr extract = nullptr;
    if (ScriptingManagerExists())
        extract = GetScriptingManager().GetCommonClasses().extractStringFromExceptionInternal;
    if (extract == nullptr)
    {
        // Without the engine's helper the class name is the best message there is.
        ScriptingClassPtr klass = mono_object_get_class(reinterpret_cast<MonoObject*>(exception));
        info.message = std::string(mono_class_get_namespace(klass)) + "." + mono_class_get_name(klass);
        return true;
    }

    MonoString* message = nullptr;
    MonoString* stackTrace = nullptr;
    void* arguments[3] = {exception, &message, &stackTrace};
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(extract->method, nullptr, arguments, &thrown);
    if (thrown != nullptr)
    {
        std::string text = "Couldn't extract exception string from exception (another exception of class '";
        text += mono_class_get_name(mono_object_get_class(thrown));
        text += "' was thrown while processing the stack trace)";
        ErrorString(text.c_str());
        return false;
    }

    std::string messageText = ScriptingStringToString(message);
    std::string rawTrace = ScriptingStringToString(stackTrace);
    std::string processed = rawTrace;
    std::string file;
    int line = -1;
    if (!rawTrace.empty())
    {
        PostprocessStackTraceText(rawTrace, processed);
        ParseStackTraceLocation(processed, line, file);
    }
    info.message = messageText;
    info.processedStackTrace = processed;
    info.rawStackTrace = rawTrace;
    info.reserved = 0;
    info.file = file;
    info.line = line;
    return true;
}
