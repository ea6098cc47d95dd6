#pragma once

// The advertising-measurement SDK's engine plug-in, as managed code imports it from "__Internal". Linux has no such
// SDK: these entry points answer like an idle library that was never configured (no tracking, no courses, empty
// texts) and log nothing. Texts returned are new buffers from the C allocator, freed by the managed caller.

extern "C" {
void _setConfig(const char* configuration);
void _track(const char* name);
void _event(const char* name);
void _eventWithMemberId(const char* name, const char* memberId);
void _addCourse(const char* course);
void _changeCourse(const char* course);
void _removeCourse(const char* course);
char* _getBrowserUrl(const char* url);
char* _getDeviceId();
}

// How many calls reached the stand-in (tests).
int GetMeasurementCallCount();
