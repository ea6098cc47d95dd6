#include "Platform/Measurement/Measurement.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace
{
std::atomic<int> s_Calls{0};

char* NewText(const char* text)
{
    const size_t length = strlen(text);
    char* copy = static_cast<char*>(malloc(length + 1));
    if (copy)
        memcpy(copy, text, length + 1);
    return copy;
}
} // namespace

extern "C" {
void _setConfig(const char*) { ++s_Calls; }
void _track(const char*) { ++s_Calls; }
void _event(const char*) { ++s_Calls; }
void _eventWithMemberId(const char*, const char*) { ++s_Calls; }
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
}

int GetMeasurementCallCount()
{
    return s_Calls.load();
}
