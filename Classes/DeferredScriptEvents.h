#pragma once

// Platform events that must reach scripts but arrive when no script may run: native code raises a flag, and the
// player loop calls the bound managed static method once per raised flag, right after the frame-start delayed
// calls. Also the small services beside them: the GUI copy buffer, MD5 digests and the stop on an unhandled
// script exception on the main thread.

#include <cstddef>
#include <cstdint>
#include <string>

enum DeferredScriptEvent
{
    kDeferredDisplaysUpdated = 1,
    kDeferredBannerClicked = 2,
    kDeferredBannerLoaded = 3,
    kDeferredInterstitialLoaded = 4,
    kDeferredScriptEventCount = 4,
};

void RaiseDisplaysUpdated();
void RaiseBannerClicked();
void RaiseBannerLoaded();
void RaiseInterstitialLoaded();
bool IsDeferredScriptEventRaised(DeferredScriptEvent event);

// The managed class ("VexilEngine.Display") and method ("FireDisplaysUpdated") bound to an event.
const char* DeferredScriptEventClass(DeferredScriptEvent event);
const char* DeferredScriptEventMethod(DeferredScriptEvent event);

// Calls a managed static method without arguments; installed by the engine start-up (tests install their own).
typedef void (*DeferredScriptEventInvoker)(const char* className, const char* methodName);
void SetDeferredScriptEventInvoker(DeferredScriptEventInvoker invoker);

// In flag order 1 to 4: when the flag is set, invokes its method and clears the flag. A flag raised several times
// before a dispatch gives one call. Main thread, once per frame.
void DispatchDeferredScriptEvents();

// The immediate-mode GUI's copy buffer: an in-process text, empty at start; the desktop clipboard is not touched.
std::string GetSystemCopyBuffer();
void SetSystemCopyBuffer(const std::string& text);

enum { kMD5DigestLength = 16 };
// The MD5 digest (RFC 1321) of length bytes; true on success.
bool ComputeMD5(const void* data, size_t length, uint8_t output[kMD5DigestLength]);
// Lower-case hexadecimal text of bytes, two digits per byte, high nibble first.
std::string BytesToHexLower(const uint8_t* bytes, size_t count);

// Ends the process at once (abnormal termination).
[[noreturn]] void StopOnUnhandledException();
