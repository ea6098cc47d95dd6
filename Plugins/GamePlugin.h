#pragma once

// The game's own plug-in: native entry points that managed code imports from "__Internal". Texts cross as
// zero-terminated UTF-8; a returned text is a new buffer from the C allocator that the managed caller frees.
// Answers that cannot be returned at once are plug-in messages to the object "World2D" ("GetClipboard", "Battery").

#include <cstdint>

extern "C" {
void KrelInitialize_();
void StartTitle_();
void NotifyToCAR_(const char* a, const char* b);
int32_t GetByteCount_(const char* text);
void CopyClipboard_(const char* text);
void GetClipboard_();
char* GetDeviceID_();
char* GetKeyChain_(const char* key);
void SetKeyChain_(const char* key, const char* value);
}

// A new zero-terminated copy of the text from the C allocator, or null for a null text.
char* CopyNativeText(const char* text);

class BravixBatteryNotify;
// The notifier StartTitle_ made last (null before the first call).
BravixBatteryNotify* GetBatteryNotifier();
