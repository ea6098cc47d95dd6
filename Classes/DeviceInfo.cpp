#include "Classes/DeviceInfo.h"

#include "Classes/DeferredScriptEvents.h"
#include "Classes/ProgramEntry.h"
#include "Platform/AppKit/DeviceProfile.h"
#include "Platform/Foundation/Foundation.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace
{
bool s_HaveDeviceId = false;
std::string s_DeviceId;
int s_Generation = 0;
int s_PhysicalMemoryMB = 0;
int s_Language = -1;
float s_ScreenDPI = -1.0f;

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, strlen(prefix), prefix) == 0;
}

// The number after the prefix (0 when there is none).
int NumberAfter(const std::string& text, const char* prefix)
{
    size_t pos = strlen(prefix);
    int value = 0;
    while (pos < text.size() && isdigit((unsigned char)text[pos]) && value < 100000)
        value = value * 10 + (text[pos++] - '0');
    return value;
}
} // namespace

std::string GetVendorIdentifier()
{
    return GetIdentifierForVendor();
}

const std::string& GetDeviceUniqueIdentifier()
{
    if (s_HaveDeviceId)
        return s_DeviceId;
    std::string identifier;
    if (!gIOS70OrLater)
    {
        uint8_t address[6];
        if (GetLinkLevelAddress(GetDeviceProfile().linkInterface, address))
        {
            char text[18];
            snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", address[0], address[1], address[2],
                     address[3], address[4], address[5]);
            uint8_t digest[kMD5DigestLength];
            if (ComputeMD5(text, 17, digest))
                identifier = BytesToHexLower(digest, kMD5DigestLength);
        }
    }
    if (identifier.empty())
        identifier = GetVendorIdentifier();
    s_DeviceId = identifier;
    s_HaveDeviceId = !identifier.empty();
    return s_DeviceId;
}

const char* GetAdvertisingIdentifier()
{
    return nullptr;
}

bool IsAdvertisingTrackingEnabled()
{
    return false;
}

std::string GetSystemName()
{
    return GetDeviceProfile().systemName;
}

std::string GetSystemVersion()
{
    return GetDeviceProfile().systemVersion;
}

std::string GetOperatingSystemText()
{
    return GetSystemName() + " " + GetSystemVersion();
}

std::string GetMachineModel()
{
    return GetDeviceProfile().machineModel;
}

int DeviceGenerationForModel(const std::string& model)
{
    if (model == "iPhone2,1")
        return 3;
    if (StartsWith(model, "iPhone3,"))
        return 8;
    if (StartsWith(model, "iPhone4,"))
        return 11;
    if (StartsWith(model, "iPhone6,"))
        return 18;
    if (model == "iPod1,1")
        return 4;
    if (model == "iPod2,1")
        return 5;
    if (model == "iPod3,1")
        return 6;
    if (model == "iPod4,1")
        return 9;
    if (StartsWith(model, "iPod5,"))
        return 14;
    if (model == "iPad1,1")
        return 7;
    if (StartsWith(model, "iPhone5,"))
        return NumberAfter(model, "iPhone5,") < 3 ? 13 : 17;
    if (StartsWith(model, "iPad2,"))
        return NumberAfter(model, "iPad2,") < 5 ? 10 : 15;
    if (StartsWith(model, "iPad3,"))
        return NumberAfter(model, "iPad3,") < 4 ? 12 : 16;
    if (StartsWith(model, "iPad4,"))
        return NumberAfter(model, "iPad4,") < 4 ? 19 : 20;
    if (StartsWith(model, "iPhone"))
        return 10001;
    if (StartsWith(model, "iPad"))
        return 10002;
    if (StartsWith(model, "iPod"))
        return 10003;
    return 0;
}

int GetDeviceGeneration()
{
    if (s_Generation == 0)
        s_Generation = DeviceGenerationForModel(GetMachineModel());
    return s_Generation;
}

std::string GetCpuArchitectureName()
{
    std::string model = GetDeviceProfile().machineModel;
    return model.empty() ? "UNKNOWN" : model;
}

int GetPhysicalMemoryMB()
{
    if (s_PhysicalMemoryMB != 0)
        return s_PhysicalMemoryMB;
    uint64_t bytes = GetMachinePhysicalMemoryBytes();
    int megabytes = 0;
    if (bytes != 0)
        megabytes = int(bytes / 1048576u);
    else
        megabytes = int(GetMachineMemoryStatisticsBytes() >> 20);
    if (megabytes != 0)
        s_PhysicalMemoryMB = megabytes;
    return megabytes;
}

int SystemLanguageForCode(const std::string& language)
{
    static const struct
    {
        const char* code;
        int value;
    } kLanguages[] = {
        {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"cs", 7},
        {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15},
        {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21},
        {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27}, {"pt", 28},
        {"ro", 29}, {"ru", 30}, {"sr", 31}, {"hr", 31}, {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35},
        {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
    };
    if (language.size() < 2)
        return kSystemLanguageUnknown;
    char first = char(tolower((unsigned char)language[0]));
    char second = char(tolower((unsigned char)language[1]));
    for (const auto& entry : kLanguages)
        if (entry.code[0] == first && entry.code[1] == second)
            return entry.value;
    return kSystemLanguageUnknown;
}

int GetSystemLanguage()
{
    if (s_Language >= 0)
        return s_Language;
    s_Language = kSystemLanguageUnknown;
    const std::vector<std::string>& languages = GetDeviceProfile().preferredLanguages;
    if (!languages.empty())
        s_Language = SystemLanguageForCode(languages[0]);
    return s_Language;
}

float ScreenDPIFor(const std::string& model, int generation, float scale)
{
    float dpi = 160.0f;
    if (StartsWith(model, "iPad"))
        dpi = generation == 15 ? 163.0f : 130.0f;
    return dpi * (scale > 0.0f ? scale : 1.0f);
}

float GetScreenDPI()
{
    if (s_ScreenDPI < 0.0f)
        s_ScreenDPI = ScreenDPIFor(GetMachineModel(), GetDeviceGeneration(), GetDeviceProfile().screenScale);
    return s_ScreenDPI;
}

std::string GetDocumentsPath()
{
    return GetDocumentsFolder();
}

std::string GetLibraryPath()
{
    return GetLibraryFolder();
}

std::string GetCachesPath()
{
    return GetCachesFolder();
}

std::string GetBundlePath()
{
    return GetApplicationContentsPath();
}

bool ExcludeFromBackup(const std::string& path)
{
    return PlatformExcludeFromBackup(path);
}

int GetInternetReachability()
{
    // No carrier data network here: a default route means a local network.
    return MachineHasDefaultRoute() ? 2 : 0;
}

bool IsSystemVersionInRange(const std::string& minimum, const std::string& maximum)
{
    std::string version = GetSystemVersion();
    return CompareVersionNumeric(version, minimum) >= 0 && CompareVersionNumeric(version, maximum) < 0;
}

void ResetDeviceInfoCaches()
{
    s_HaveDeviceId = false;
    s_DeviceId.clear();
    s_Generation = 0;
    s_PhysicalMemoryMB = 0;
    s_Language = -1;
    s_ScreenDPI = -1.0f;
}
