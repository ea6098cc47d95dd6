#pragma once

// What the engine asks about the device and the system: identifiers, model and generation, system name and
// version, processor and memory, the user's language, the standard folders, reachability and backup exclusion.
// Answers are computed on first request and kept for the life of the process. The processor count and the
// monotonic clock come from the platform foundation (GetProcessorCount, TimeSinceStartup).

#include <string>

// The device identifier: the vendor identifier from system version 7.0 on; before that the MD5 (lower-case hex) of
// the link-level address of the primary interface written as "%02X:%02X:%02X:%02X:%02X:%02X", or the vendor
// identifier when there is no such address.
const std::string& GetDeviceUniqueIdentifier();
// The identifier for vendor (a UUID text kept across runs); empty when none can be kept.
std::string GetVendorIdentifier();
// Never available here: null and false.
const char* GetAdvertisingIdentifier();
bool IsAdvertisingTrackingEnabled();

std::string GetSystemName();
std::string GetSystemVersion();
// "%s %s" of system name and version.
std::string GetOperatingSystemText();
std::string GetMachineModel();
int GetDeviceGeneration();
int DeviceGenerationForModel(const std::string& model);
// The processor architecture's name, or "UNKNOWN".
std::string GetCpuArchitectureName();
int GetPhysicalMemoryMB();

// Language codes of the engine (0 Afrikaans ... 39 Vietnamese, 40 unknown).
enum { kSystemLanguageUnknown = 40 };
int GetSystemLanguage();
// The code for a language text, compared over its first two characters ignoring case.
int SystemLanguageForCode(const std::string& language);

float GetScreenDPI();
float ScreenDPIFor(const std::string& model, int generation, float scale);

std::string GetDocumentsPath();
std::string GetLibraryPath();
std::string GetCachesPath();
std::string GetBundlePath();

// Marks the file so that backups skip it (an extended attribute); false when the file system refuses.
bool ExcludeFromBackup(const std::string& path);

// 0 not reachable, 1 through a carrier's data network, 2 through a local network.
int GetInternetReachability();

// minimum <= system version < maximum, numerically.
bool IsSystemVersionInRange(const std::string& minimum, const std::string& maximum);

// Forgets the cached answers (tests that install another device profile).
void ResetDeviceInfoCaches();
