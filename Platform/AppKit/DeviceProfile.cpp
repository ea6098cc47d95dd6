#include "Platform/AppKit/DeviceProfile.h"

#include "Platform/Foundation/Foundation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <memory>
#include <mutex>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace
{
std::mutex s_ProfileMutex;
std::unique_ptr<DeviceProfile> s_Profile;

std::string NumericPrefix(const char* release)
{
    std::string result;
    for (const char* p = release; *p; ++p)
    {
        if (isdigit((unsigned char)*p) || (*p == '.' && !result.empty()))
            result += *p;
        else
            break;
    }
    while (!result.empty() && result.back() == '.')
        result.pop_back();
    return result;
}

void AppendLocale(std::vector<std::string>& out, const std::string& value)
{
    if (value.empty() || value == "C" || value == "POSIX" || value.compare(0, 2, "C.") == 0)
        return;
    std::string code = value;
    size_t cut = code.find_first_of(".@");
    if (cut != std::string::npos)
        code.erase(cut);
    std::replace(code.begin(), code.end(), '_', '-');
    if (code.empty())
        return;
    if (std::find(out.begin(), out.end(), code) == out.end())
        out.push_back(code);
}
} // namespace

std::vector<std::string> LanguagesFromLocale(const char* language, const char* lcAll, const char* lcMessages,
                                             const char* lang)
{
    std::vector<std::string> result;
    if (language && *language)
    {
        std::string list = language;
        size_t start = 0;
        while (start <= list.size())
        {
            size_t end = list.find(':', start);
            if (end == std::string::npos)
                end = list.size();
            AppendLocale(result, list.substr(start, end - start));
            start = end + 1;
        }
    }
    // LC_ALL overrides LC_MESSAGES, which overrides LANG: only the first one set counts.
    const char* single = (lcAll && *lcAll) ? lcAll : (lcMessages && *lcMessages) ? lcMessages : lang;
    if (single && *single)
        AppendLocale(result, single);
    return result;
}

DeviceProfile ReadMachineDeviceProfile()
{
    DeviceProfile profile;
    utsname name;
    if (uname(&name) == 0)
    {
        profile.systemName = name.sysname;
        profile.systemVersion = NumericPrefix(name.release);
        profile.machineModel = name.machine;
    }
    else
    {
        profile.systemName = "Linux";
    }
    profile.screenScale = 1.0f;
    profile.preferredLanguages = LanguagesFromLocale(getenv("LANGUAGE"), getenv("LC_ALL"), getenv("LC_MESSAGES"),
                                                     getenv("LANG"));
    return profile;
}

const DeviceProfile& GetDeviceProfile()
{
    std::lock_guard<std::mutex> lock(s_ProfileMutex);
    if (!s_Profile)
        s_Profile.reset(new DeviceProfile(ReadMachineDeviceProfile()));
    return *s_Profile;
}

void SetDeviceProfile(const DeviceProfile& profile)
{
    std::lock_guard<std::mutex> lock(s_ProfileMutex);
    s_Profile.reset(new DeviceProfile(profile));
}

void ResetDeviceProfile()
{
    std::lock_guard<std::mutex> lock(s_ProfileMutex);
    s_Profile.reset();
}

int CompareVersionNumeric(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size())
    {
        // Read one numeric component from each side (missing counts as 0); leading zeros do not matter.
        auto readComponent = [](const std::string& s, size_t& pos, bool& valid) {
            std::string digits;
            while (pos < s.size() && isdigit((unsigned char)s[pos]))
                digits += s[pos++];
            valid = !digits.empty();
            size_t first = digits.find_first_not_of('0');
            return first == std::string::npos ? std::string() : digits.substr(first);
        };
        bool va, vb;
        std::string ca = readComponent(a, i, va);
        std::string cb = readComponent(b, j, vb);
        if (ca.size() != cb.size())
            return ca.size() < cb.size() ? -1 : 1;
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Only a dot continues the version; anything else ends it.
        bool moreA = va && i < a.size() && a[i] == '.';
        bool moreB = vb && j < b.size() && b[j] == '.';
        if (moreA)
            ++i;
        else
            i = a.size();
        if (moreB)
            ++j;
        else
            j = b.size();
    }
    return 0;
}

bool GetLinkLevelAddress(const std::string& interfaceName, uint8_t address[6])
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    std::string bestName;
    uint8_t best[6];
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next)
    {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || !entry->ifa_name)
            continue;
        if (entry->ifa_flags & IFF_LOOPBACK)
            continue;
        const sockaddr_ll* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_halen != 6)
            continue;
        static const uint8_t zero[6] = {0, 0, 0, 0, 0, 0};
        if (memcmp(link->sll_addr, zero, 6) == 0)
            continue;
        std::string name = entry->ifa_name;
        bool wanted = interfaceName.empty() ? (bestName.empty() || name < bestName) : name == interfaceName;
        if (wanted)
        {
            bestName = name;
            memcpy(best, link->sll_addr, 6);
        }
    }
    freeifaddrs(list);
    if (bestName.empty())
        return false;
    memcpy(address, best, 6);
    return true;
}

uint64_t GetMachinePhysicalMemoryBytes()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return uint64_t(pages) * uint64_t(pageSize);
}

uint64_t GetMachineMemoryStatisticsBytes()
{
    struct sysinfo info;
    if (sysinfo(&info) != 0)
        return 0;
    return uint64_t(info.totalram) * uint64_t(info.mem_unit ? info.mem_unit : 1);
}

bool MachineHasDefaultRoute()
{
    std::ifstream routes("/proc/net/route");
    std::string line;
    if (!routes || !std::getline(routes, line)) // header
        return false;
    while (std::getline(routes, line))
    {
        char iface[64];
        unsigned long destination = 1, flags = 0;
        if (sscanf(line.c_str(), "%63s %lx %*x %lx", iface, &destination, &flags) == 3)
        {
            const unsigned long kRouteUp = 0x1;
            if (destination == 0 && (flags & kRouteUp))
                return true;
        }
    }
    return false;
}

bool IsValidUUIDText(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (i == 8 || i == 13 || i == 18 || i == 23)
        {
            if (text[i] != '-')
                return false;
        }
        else if (!isxdigit((unsigned char)text[i]))
            return false;
    }
    return true;
}

namespace
{
std::mutex s_VendorMutex;
std::string s_VendorIdentifier;

std::string FormatUUID(const uint8_t bytes[16])
{
    char text[37];
    snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
             bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
             bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

bool WriteFileAtomically(const std::string& path, const std::string& contents)
{
    std::string temporary = path + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = write(fd, contents.data(), contents.size()) == ssize_t(contents.size());
    ok = (fsync(fd) == 0) && ok;
    ok = (close(fd) == 0) && ok;
    if (ok)
        ok = rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}
} // namespace

std::string GetIdentifierForVendor()
{
    std::lock_guard<std::mutex> lock(s_VendorMutex);
    if (!s_VendorIdentifier.empty())
        return s_VendorIdentifier;
    std::string library = GetLibraryFolder();
    if (library.empty())
        return std::string();
    std::string path = library + "/VendorIdentifier";
    {
        std::ifstream file(path);
        std::string stored;
        if (file && std::getline(file, stored))
        {
            while (!stored.empty() && isspace((unsigned char)stored.back()))
                stored.pop_back();
            if (IsValidUUIDText(stored))
            {
                std::transform(stored.begin(), stored.end(), stored.begin(), ::toupper);
                s_VendorIdentifier = stored;
                return s_VendorIdentifier;
            }
        }
    }
    uint8_t bytes[kUUIDLength];
    PlatformCreateUUID(bytes);
    std::string identifier = FormatUUID(bytes);
    if (!WriteFileAtomically(path, identifier + "\n"))
        return std::string();
    s_VendorIdentifier = identifier;
    return s_VendorIdentifier;
}

void ResetIdentifierForVendorCache()
{
    std::lock_guard<std::mutex> lock(s_VendorMutex);
    s_VendorIdentifier.clear();
}
