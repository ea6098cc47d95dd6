#pragma once

// What the application kit would say about the device, read from the Linux machine: the system's name and
// version, the machine model, the screen scale, the user's preferred languages, the link-level address of the
// primary network interface, memory, and the identifier for vendor kept across runs. Read once on first use;
// tests replace the profile.

#include <cstdint>
#include <string>
#include <vector>

struct DeviceProfile
{
    std::string systemName;    // "Linux"
    std::string systemVersion; // the numeric part of the kernel release, e.g. "6.1.0"
    std::string machineModel;  // the machine hardware name, e.g. "x86_64"
    float screenScale = 1.0f;
    // The main screen's size in points; its pixel size is the size times the scale.
    int screenWidthPoints = 320;
    int screenHeightPoints = 480;
    // Preferred languages, most preferred first, as language codes with an optional region ("pt-PT", "en").
    std::vector<std::string> preferredLanguages;
    // The network interface whose link-level address identifies the device on systems before 7.0: "en0" as on the
    // phone (Linux machines seldom have one, so the device identifier then falls back to the identifier for vendor,
    // which is kept across runs); empty picks the first interface (by name) with a six-byte hardware address other
    // than the loopback.
    std::string linkInterface = "en0";
};

// The profile of this machine (computed on first use) or the one a test installed.
const DeviceProfile& GetDeviceProfile();
void SetDeviceProfile(const DeviceProfile& profile);
// Forgets an installed profile; the next GetDeviceProfile reads the machine again.
void ResetDeviceProfile();

// Builds the profile from the machine: uname for system and model, the locale environment for the languages.
DeviceProfile ReadMachineDeviceProfile();

// Preferred languages from locale environment values, in the order LANGUAGE (a colon-separated list), LC_ALL,
// LC_MESSAGES, LANG; "C" and "POSIX" are skipped; "pt_PT.UTF-8@euro" becomes "pt-PT". Empty values are skipped.
std::vector<std::string> LanguagesFromLocale(const char* language, const char* lcAll, const char* lcMessages,
                                             const char* lang);

// Numeric comparison of dotted version texts (each run of digits compared as a number, so "4.10" > "4.2";
// a missing component counts as 0; characters after the numeric part are ignored). Returns -1, 0 or 1.
int CompareVersionNumeric(const std::string& a, const std::string& b);

// The six-byte link-level address of the profile's interface; false when there is none.
bool GetLinkLevelAddress(const std::string& interfaceName, uint8_t address[6]);

// Physical memory in bytes from the system (0 when unknown), and the fallback sum of the memory in use and free.
uint64_t GetMachinePhysicalMemoryBytes();
uint64_t GetMachineMemoryStatisticsBytes();

// True when the machine has a default route (a local network connection).
bool MachineHasDefaultRoute();

// The identifier for vendor: a UUID text ("XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", upper case) kept in the file
// "VendorIdentifier" of the Library folder, created on first use and kept across runs. Empty when there is no
// Library folder and nothing can be stored. A file that does not hold a valid identifier is replaced.
std::string GetIdentifierForVendor();
// Forgets the cached identifier (tests that change the sandbox root).
void ResetIdentifierForVendorCache();
bool IsValidUUIDText(const std::string& text);
