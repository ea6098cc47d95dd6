#pragma once
// Application services the script bindings answer with, split from the binding bodies so that tests can reach them.

#include <string>

// The numeric form of an engine version text ("4.3.4f1" gives 0x04348001); 0 for an empty text.
int GetNumericVexilVersion(const std::string& version);

// Opens a URL with the system's handler. Only http and https URLs without control characters or blanks are
// accepted; the handler program is started directly (no shell) with the URL as its one argument. False when the
// URL is refused or the handler cannot be started.
bool OpenURLWithSystem(const std::string& url);
bool IsOpenableURL(const std::string& url);
// Tests replace the handler (null restores the system's).
typedef bool (*OpenURLHandler)(const std::string& url);
void SetOpenURLHandler(OpenURLHandler handler);

// The folder, created with its parents when missing; an empty text when that fails or a file stands in the way.
std::string EnsureFolder(const std::string& path);

// Installs (or removes) the forwarder of engine log lines to Application.CallLogCallback.
void SetLogCallbackDefined(bool defined, bool threaded);

// The target frame rate scripts set; -1 until one is set.
int GetScriptTargetFrameRate();
void SetScriptTargetFrameRate(int rate);
// The display link's frame interval for a target frame rate set by a script.
int FrameIntervalForScriptTarget(int rate);
