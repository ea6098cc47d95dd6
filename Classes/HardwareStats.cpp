#include "Classes/HardwareStats.h"

#include "Classes/DeferredScriptEvents.h"
#include "Classes/DeviceInfo.h"
#include "Platform/Foundation/Foundation.h"
#include "Runtime/Download/WWW.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/PlayerPrefs.h"

#include <cstdio>
#include <cstring>

namespace
{
// Mixed into the report's hash.
const char kStatsSalt[] = "vexil-hwstats-salt-20131204a";
static_assert(sizeof(kStatsSalt) - 1 == 28, "the salt is 28 characters");

const char kEngineVersion[] = "4.3.4f1";
const char kStatsDoneKey[] = "StatsDone";

std::string s_Endpoint;
HardwareStatsEnvironment s_Environment;
} // namespace

uint32_t HardwareStatsFlags(uint8_t buildBits, bool depthTextures, bool shadowSamplers)
{
    uint32_t flags = uint32_t(buildBits | 0xC0u);
    flags |= 1u << 11;
    if (depthTextures)
        flags |= 1u << 24;
    if (shadowSamplers)
        flags |= 1u << 25;
    return flags;
}

std::string CleanGfxVersionText(const std::string& version, const std::string& driver)
{
    if (driver.empty())
        return version;
    size_t pos = version.find(driver);
    if (pos == std::string::npos || pos < 2)
        return version;
    std::string cleaned = version;
    cleaned.erase(pos - 1, driver.size() + 1);
    return cleaned;
}

std::string UrlEscapeForStats(const std::string& text)
{
    static const char kDigits[] = "0123456789abcdef";
    static const char kReserved[] = "@&;:<>=?\"'/\\!#%+";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
    {
        if (c == ' ')
            out += '+';
        else if (c < 32 || c > 126 || strchr(kReserved, c) != nullptr)
        {
            out += '%';
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        }
        else
            out += char(c);
    }
    return out;
}

std::string HardwareStatsHash(const HardwareStatsInputs& in)
{
    std::string text = std::string(kStatsSalt) + in.deviceId + in.operatingSystem + in.cpuName + in.gfxRenderer +
                       in.gfxVendor + CleanGfxVersionText(in.gfxVersion, in.gfxDriver);
    uint8_t digest[kMD5DigestLength];
    if (!ComputeMD5(text.data(), text.size(), digest))
        memset(digest, 0, sizeof(digest));
    return BytesToHexLower(digest, kMD5DigestLength);
}

std::string BuildHardwareStatsReport(const HardwareStatsInputs& in)
{
    char screen[64];
    snprintf(screen, sizeof(screen), "%u x %u", in.screenWidth, in.screenHeight);
    std::string body;
    body += "os=" + UrlEscapeForStats(in.operatingSystem);
    body += "&cpu=" + UrlEscapeForStats(in.cpuName);
    body += "&gfxname=" + UrlEscapeForStats(in.gfxRenderer);
    body += "&gfxvendor=" + UrlEscapeForStats(in.gfxVendor);
    body += "&gfxversion=" + UrlEscapeForStats(CleanGfxVersionText(in.gfxVersion, in.gfxDriver));
    body += "&gfxdriver=" + UrlEscapeForStats(in.gfxDriver);
    body += "&cpucount=" + std::to_string(in.cpuCount);
    body += "&ram=" + std::to_string(in.ramMB);
    body += "&vram=" + std::to_string(int(in.vramMB));
    body += "&screen=" + UrlEscapeForStats(screen);
    body += "&platform=8";
    body += "&flags=" + std::to_string(in.flags);
    body += "&hash=" + HardwareStatsHash(in);
    body += "&appId=" + UrlEscapeForStats(in.appId);
    body += "&uuid=" + in.deviceId;
    body += "&model=" + in.model;
    if (in.advertisingId)
        body += std::string("&adid=") + in.advertisingId;
    body += std::string("&adtrack=") + (in.advertisingTracking ? "1" : "0");
    body += std::string("&vexil=") + kEngineVersion;
    body += "&build=" + (in.buildVersion.empty() ? std::string("0.0.0") : in.buildVersion);
    return body;
}

bool SetHardwareStatsEndpoint(const std::string& url)
{
    if (url.compare(0, 7, "http://") == 0 || url.compare(0, 8, "https://") == 0)
    {
        s_Endpoint = url;
        return true;
    }
    s_Endpoint.clear();
    return url.empty();
}

const std::string& GetHardwareStatsEndpoint()
{
    return s_Endpoint;
}

void SetHardwareStatsEnvironment(const HardwareStatsEnvironment& environment)
{
    s_Environment = environment;
}

void CollectDeviceHardwareStats(HardwareStatsInputs& in)
{
    in.operatingSystem = GetOperatingSystemText();
    in.cpuName = GetCpuArchitectureName();
    in.cpuCount = GetProcessorCount();
    in.ramMB = GetPhysicalMemoryMB();
    in.deviceId = GetDeviceUniqueIdentifier();
    in.model = GetMachineModel();
    in.advertisingId = GetAdvertisingIdentifier();
    in.advertisingTracking = IsAdvertisingTrackingEnabled();
    if (in.flags == 0)
        in.flags = HardwareStatsFlags(0, false, false);
    if (in.buildVersion.empty())
        in.buildVersion = "0.0.0";
}

void ReportHardwareStats(WWW** slot)
{
    if (!IsInteractive())
        return;
    if (!s_Environment.isStatisticsEnabled || !s_Environment.isStatisticsEnabled())
        return;
    if (GetBoolPreference(kStatsDoneKey, false))
        return;
    // Only to an address the settings give: without one the report is neither built nor marked as sent.
    if (s_Endpoint.empty())
        return;
    SetBoolPreference(kStatsDoneKey, true);

    HardwareStatsInputs inputs;
    if (s_Environment.collect)
        s_Environment.collect(inputs);
    else
        CollectDeviceHardwareStats(inputs);
    std::string body = BuildHardwareStatsReport(inputs);
    WWW* download = nullptr;
    if (s_Environment.post)
        download = s_Environment.post(s_Endpoint, body);
    else
    {
        WWWHeaders headers;
        headers["Content-Type"] = "application/x-www-form-urlencoded";
        download = CreateWWW(s_Endpoint.c_str(), reinterpret_cast<const uint8_t*>(body.data()), int(body.size()),
                             headers, false, 0, 0);
    }
    if (slot)
    {
        if (*slot)
            (*slot)->Release();
        *slot = download;
    }
    else if (download)
        download->Release();
}

void ReleaseHardwareStatsRequest(WWW** slot)
{
    if (!slot || !*slot)
        return;
    (*slot)->Release();
    *slot = nullptr;
}
