#include "Platform/Keychain/Keychain.h"

#include "Platform/Foundation/Foundation.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::mutex s_Mutex;
std::string s_TestPath;
bool s_WritesFail = false;

typedef std::vector<std::pair<std::string, std::string>> Items;

const char kMagic[4] = {'V', 'X', 'K', 'C'};
const uint32_t kFormatVersion = 1;

void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

bool GetU32(const std::string& in, uint64_t& offset, uint32_t& value)
{
    if (offset > in.size() || in.size() - offset < 4)
        return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(uint8_t(in[offset + i])) << (8 * i);
    offset += 4;
    return true;
}

bool GetBytes(const std::string& in, uint64_t& offset, std::string& out)
{
    uint32_t length = 0;
    if (!GetU32(in, offset, length))
        return false;
    if (uint64_t(in.size()) - offset < length)
        return false;
    out.assign(in, offset, length);
    offset += length;
    return true;
}

std::string StorePath()
{
    if (!s_TestPath.empty())
        return s_TestPath;
    std::string library = GetLibraryFolder();
    return library.empty() ? std::string() : library + "/Keychain.items";
}

bool ReadWholeFile(const std::string& path, std::string& bytes, bool& missing)
{
    missing = false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        missing = errno == ENOENT;
        return false;
    }
    bytes.clear();
    char buffer[4096];
    for (;;)
    {
        ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buffer, size_t(n));
    }
    close(fd);
    return true;
}

// The items now stored. A missing file is an empty store; an unreadable or malformed one is an error.
KeychainStatus LoadItems(Items& items)
{
    items.clear();
    std::string path = StorePath();
    if (path.empty())
        return kKeychainNotAvailable;
    std::string bytes;
    bool missing = false;
    if (!ReadWholeFile(path, bytes, missing))
        return missing ? kKeychainSuccess : kKeychainNotAvailable;
    if (!ParseKeychainFile(bytes, &items))
        return kKeychainDecode;
    return kKeychainSuccess;
}

KeychainStatus StoreItems(const Items& items)
{
    if (s_WritesFail)
        return kKeychainNotAvailable;
    std::string path = StorePath();
    if (path.empty())
        return kKeychainNotAvailable;
    const std::string bytes = SerializeKeychainFile(items);
    const std::string temporary = path + ".new";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return kKeychainNotAvailable;
    // The mode is set explicitly: the process's umask must not widen or narrow it.
    bool ok = fchmod(fd, 0600) == 0 && PlatformWriteAll(fd, bytes.data(), bytes.size());
    ok = ok && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
    {
        unlink(temporary.c_str());
        return kKeychainNotAvailable;
    }
    return kKeychainSuccess;
}

Items::iterator Find(Items& items, const std::string& account)
{
    for (Items::iterator it = items.begin(); it != items.end(); ++it)
        if (it->first == account)
            return it;
    return items.end();
}

// Logs the operation with its account (never the data), then, under the lock, loads the items and hands them to
// `use` with the account's item (or end()).
template<class Use>
KeychainStatus WithItems(const char* operation, const std::string& account, Use use)
{
    LogPrintf("Keychain: %s item for account %s\n", operation, account.c_str());
    std::lock_guard<std::mutex> lock(s_Mutex);
    Items items;
    KeychainStatus status = LoadItems(items);
    if (status != kKeychainSuccess)
        return status;
    return use(items, Find(items, account));
}
} // namespace

bool ParseKeychainFile(const std::string& bytes, Items* items)
{
    items->clear();
    if (bytes.size() < 12 || memcmp(bytes.data(), kMagic, 4) != 0)
        return false;
    uint64_t offset = 4;
    uint32_t version = 0, count = 0;
    if (!GetU32(bytes, offset, version) || version != kFormatVersion || !GetU32(bytes, offset, count))
        return false;
    // Each item takes at least its two length words.
    if (uint64_t(count) * 8 > uint64_t(bytes.size()) - offset)
        return false;
    Items parsed;
    parsed.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string account, data;
        if (!GetBytes(bytes, offset, account) || !GetBytes(bytes, offset, data))
            return false;
        parsed.emplace_back(std::move(account), std::move(data));
    }
    if (offset != bytes.size())
        return false;
    items->swap(parsed);
    return true;
}

std::string SerializeKeychainFile(const Items& items)
{
    std::string out(kMagic, 4);
    PutU32(out, kFormatVersion);
    PutU32(out, uint32_t(items.size()));
    for (const auto& item : items)
    {
        PutU32(out, uint32_t(item.first.size()));
        out += item.first;
        PutU32(out, uint32_t(item.second.size()));
        out += item.second;
    }
    return out;
}

KeychainStatus KeychainAddItem(const std::string& account, const std::string& data)
{
    return WithItems("add", account, [&](Items& items, Items::iterator it) -> KeychainStatus {
        if (it != items.end())
            return kKeychainDuplicateItem;
        items.emplace_back(account, data);
        return StoreItems(items);
    });
}

KeychainStatus KeychainCopyItem(const std::string& account, std::string* data)
{
    return WithItems("copy", account, [&](Items& items, Items::iterator it) -> KeychainStatus {
        if (it == items.end())
            return kKeychainItemNotFound;
        if (data)
            *data = it->second;
        return kKeychainSuccess;
    });
}

KeychainStatus KeychainUpdateItem(const std::string& account, const std::string& data)
{
    return WithItems("update", account, [&](Items& items, Items::iterator it) -> KeychainStatus {
        if (it == items.end())
            return kKeychainItemNotFound;
        it->second = data;
        return StoreItems(items);
    });
}

KeychainStatus KeychainDeleteItem(const std::string& account)
{
    return WithItems("delete", account, [&](Items& items, Items::iterator it) -> KeychainStatus {
        if (it == items.end())
            return kKeychainItemNotFound;
        items.erase(it);
        return StoreItems(items);
    });
}

std::string KeychainFilePath()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return StorePath();
}

void SetKeychainFilePathForTests(const std::string& path)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_TestPath = path;
}

void SetKeychainWritesFailForTests(bool fail)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_WritesFail = fail;
}
