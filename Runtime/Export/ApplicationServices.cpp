// The application services behind the script bindings: engine version numbers, opening URLs, folders, the log
// callback's forwarder and the target frame rate set by scripts.

#include "Runtime/Export/ApplicationServices.h"

#include "Platform/AppKit/SystemURL.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FrameRate.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/UrlUtility.h"

namespace
{
int s_TargetFrameRate = -1;
OpenURLHandler s_OpenURLHandler = nullptr;
thread_local bool t_ForwardingLog = false;

int Digit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

void ForwardLogMessage(const std::string& message, const std::string& stackTrace, LogType type)
{
    // Managed code is called only from threads attached to the runtime, and never again from a line that the
    // callback itself logs.
    if (t_ForwardingLog || !ScriptingManagerExists() || !IsCurrentThreadAttachedToScripting())
        return;
    ScriptingMethodPtr method = GetScriptingManager().GetCommonClasses().callLogCallback;
    if (method == nullptr)
        return;
    t_ForwardingLog = true;
    ScriptingInvocation invocation(method);
    invocation.AddString(message.c_str());
    invocation.AddString(stackTrace.c_str());
    invocation.AddInt((int)type);
    invocation.Invoke();
    t_ForwardingLog = false;
}
} // namespace

int GetNumericVexilVersion(const std::string& text)
{
    if (text.empty())
        return 0;
    const size_t n = text.size();
    size_t i = 0;
    auto at = [&](size_t k) { return k < n ? text[k] : '\0'; };
    uint32_t result = 0;
    // Major: one or two digits.
    int first = Digit(at(0));
    int second = Digit(at(1));
    if (second >= 0)
    {
        result |= (uint32_t)(first < 0 ? 0 : first) << 28;
        result |= (uint32_t)second << 24;
        i = 2;
    }
    else
    {
        result |= (uint32_t)(first < 0 ? 0 : first) << 24;
        i = 1;
    }
    // ".minor.patch"
    if (at(i) == '.')
        ++i;
    if (int minor = Digit(at(i)); minor >= 0)
    {
        result |= (uint32_t)minor << 20;
        ++i;
    }
    if (at(i) == '.')
        ++i;
    if (int patch = Digit(at(i)); patch >= 0)
    {
        result |= (uint32_t)patch << 16;
        ++i;
    }
    if (i >= n)
        return (int)(result | 0x8000);
    switch (text[i])
    {
    case 'd': case 'D': result |= 0x2000; break;
    case 'a': case 'A': result |= 0x4000; break;
    case 'b': case 'B': result |= 0x6000; break;
    case 'f': case 'F': case 'r': case 'R': result |= 0x8000; break;
    default: break;
    }
    ++i;
    int digits[3];
    int count = 0;
    while (count < 3 && Digit(at(i)) >= 0)
        digits[count++] = Digit(text[i++]);
    for (int k = 0; k < count; ++k)
        result |= (uint32_t)digits[k] << (4 * (count - 1 - k));
    return (int)result;
}

bool IsOpenableURL(const std::string& url)
{
    size_t colon = url.find(':');
    if (colon == std::string::npos)
        return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme)
        c = (char)tolower((unsigned char)c);
    if (scheme != "http" && scheme != "https")
        return false;
    if (url.compare(colon, 3, "://") != 0 || url.size() <= colon + 3)
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

bool OpenURLWithSystem(const std::string& url)
{
    if (!IsOpenableURL(url))
    {
        ErrorString(("OpenURL refused \"" + RedactUrlForLog(url) + "\": only http and https addresses are opened.").c_str());
        return false;
    }
    return s_OpenURLHandler ? s_OpenURLHandler(url) : PlatformOpenURL(url);
}

void SetOpenURLHandler(OpenURLHandler handler)
{
    s_OpenURLHandler = handler;
}

std::string EnsureFolder(const std::string& path)
{
    if (path.empty())
        return std::string();
    if (IsDirectory(path))
        return path;
    if (IsFile(path))
        return std::string();
    // Parents first.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        const std::string parent = path.substr(0, slash);
        if (!IsDirectory(parent) && !CreateDirectory(parent))
            return std::string();
    }
    if (!CreateDirectory(path) && !IsDirectory(path))
        return std::string();
    return IsDirectory(path) ? path : std::string();
}

void SetLogCallbackDefined(bool defined, bool threaded)
{
    SetLogMessageHook(defined ? &ForwardLogMessage : nullptr, threaded);
}

int GetScriptTargetFrameRate()
{
    return s_TargetFrameRate;
}

void SetScriptTargetFrameRate(int rate)
{
    s_TargetFrameRate = rate;
}

int FrameIntervalForScriptTarget(int rate)
{
    return FrameIntervalForFrameRate(rate);
}
