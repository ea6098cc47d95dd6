#include "Platform/Measurement/Measurement.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{
std::atomic<int> s_Calls{0};
std::mutex s_LogLock;
std::vector<std::string> s_Log;
// The record keeps at most this many calls; older ones are dropped.
constexpr size_t kLogLimit = 256;

char* NewText(const char* text)
{
    const size_t length = strlen(text);
    char* copy = static_cast<char*>(malloc(length + 1));
    if (copy)
        memcpy(copy, text, length + 1);
    return copy;
}

void Record(const char* name, std::initializer_list<const char*> args)
{
    ++s_Calls;
    std::string line = name;
    line += '(';
    bool first = true;
    for (const char* arg : args)
    {
        if (!first)
            line += '|';
        line += arg ? arg : "<null>";
        first = false;
    }
    line += ')';
    std::lock_guard<std::mutex> lock(s_LogLock);
    if (s_Log.size() >= kLogLimit)
        s_Log.erase(s_Log.begin());
    s_Log.push_back(line);
}
} // namespace

extern "C" {
void _setConfig(const char* mode, int flag) { Record("_setConfig", {mode, flag ? "1" : "0"}); }
void _track(const char* applicationId, const char* link) { Record("_track", {applicationId, link}); }
void _event(const char* applicationId, const char* eventName) { Record("_event", {applicationId, eventName}); }
void _eventWithMemberId(const char* applicationId, const char* eventName, const char* memberId)
{
    Record("_eventWithMemberId", {applicationId, eventName, memberId});
}
void _addCourse(const char*) { ++s_Calls; }
void _changeCourse(const char*) { ++s_Calls; }
void _removeCourse(const char*) { ++s_Calls; }

char* _getBrowserUrl(const char* url)
{
    ++s_Calls;
    // Nothing to add to the address: it comes back unchanged.
    return NewText(url ? url : "");
}

char* _getDeviceId()
{
    ++s_Calls;
    return NewText("");
}

char* VexilMeasurementTakeLog()
{
    std::string text;
    {
        std::lock_guard<std::mutex> lock(s_LogLock);
        for (const std::string& line : s_Log)
            text += line + "\n";
        s_Log.clear();
    }
    return NewText(text.c_str());
}
}

int GetMeasurementCallCount()
{
    return s_Calls.load();
}

std::vector<std::string> GetMeasurementLog()
{
    std::lock_guard<std::mutex> lock(s_LogLock);
    return s_Log;
}
