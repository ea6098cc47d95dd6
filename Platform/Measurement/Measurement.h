#pragma once

#include <string>
#include <vector>

// The advertising-measurement SDK's engine plug-in, as managed code imports it from "__Internal". Linux has no such
// SDK: these entry points answer like an idle library that was never configured (no tracking, no courses, empty
// texts) and record the configure, track and event calls they receive so tests can read them. Texts returned are
// new buffers from the C allocator, freed by the managed caller.

extern "C" {
void _setConfig(const char* mode, int flag);
void _track(const char* applicationId, const char* link);
void _event(const char* applicationId, const char* eventName);
void _eventWithMemberId(const char* applicationId, const char* eventName, const char* memberId);
void _addCourse(const char* course);
void _changeCourse(const char* course);
void _removeCourse(const char* course);
char* _getBrowserUrl(const char* url);
char* _getDeviceId();
// The recorded calls, one line each ("name(arg|arg)"), oldest first; the record is emptied (tests).
char* VexilMeasurementTakeLog();
}

// How many calls reached the stand-in (tests).
int GetMeasurementCallCount();
// The recorded calls without emptying the record (tests).
std::vector<std::string> GetMeasurementLog();
