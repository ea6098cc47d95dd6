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

int KeychainFileSystem::Open(const char* path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

ssize_t KeychainFileSystem::Read(int fd, void* buffer, size_t size)
{
    return ::read(fd, buffer, size);
}

ssize_t KeychainFileSystem::Write(int fd, const void* data, size_t size)
{
    return ::write(fd, data, size);
}

int KeychainFileSystem::Fchmod(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

int KeychainFileSystem::Fsync(int fd)
{
    return ::fsync(fd);
}

int KeychainFileSystem::Close(int fd)
{
    return ::close(fd);
}

int KeychainFileSystem::Rename(const char* from, const char* to)
{
    return ::rename(from, to);
}

int KeychainFileSystem::Unlink(const char* path)
{
    return ::unlink(path);
}

namespace
{
std::mutex s_Mutex;
KeychainFileSystem s_SystemFiles;
KeychainFileSystem* s_Files = &s_SystemFiles;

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
    std::string library = GetLibraryFolder();
    return library.empty() ? std::string() : library + "/Keychain.items";
}

bool ReadWholeFile(const std::string& path, std::string& bytes, bool& missing)
{
    missing = false;
    int fd = s_Files->Open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
    {
        missing = errno == ENOENT;
        return false;
    }
    bytes.clear();
    char buffer[4096];
    for (;;)
    {
        ssize_t n = s_Files->Read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            s_Files->Close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buffer, size_t(n));
    }
    s_Files->Close(fd);
    return true;
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        ssize_t n = s_Files->Write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Makes a rename inside the store's folder durable.
bool SyncFolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
    int fd = s_Files->Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = s_Files->Fsync(fd) == 0;
    s_Files->Close(fd);
    return ok;
}

// The items now stored. A missing file is an empty store, and so is one that does not parse: it is moved aside so
// that it neither blocks every later write nor is overwritten by one. A file that cannot be read is an error.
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
    if (ParseKeychainFile(bytes, &items))
        return kKeychainSuccess;
    const std::string aside = path + ".corrupt";
    if (s_Files->Rename(path.c_str(), aside.c_str()) != 0)
    {
        ErrorString(("Keychain: the store file " + path + " cannot be read and could not be moved aside (" +
                     strerror(errno) + ")")
                        .c_str());
        return kKeychainDecode;
    }
    SyncFolderOf(path);
    ErrorString(("Keychain: the store file " + path + " cannot be read; it was moved to " + aside +
                 " and the keychain starts empty")
                    .c_str());
    items.clear();
    return kKeychainSuccess;
}

KeychainStatus StoreItems(const Items& items)
{
    std::string path = StorePath();
    if (path.empty())
        return kKeychainNotAvailable;
    const std::string bytes = SerializeKeychainFile(items);
    const std::string temporary = path + ".new";
    int fd = s_Files->Open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return kKeychainNotAvailable;
    // The mode is set explicitly: the process's umask must not widen or narrow it.
    bool ok = s_Files->Fchmod(fd, 0600) == 0 && WriteAll(fd, bytes);
    ok = ok && s_Files->Fsync(fd) == 0;
    ok = (s_Files->Close(fd) == 0) && ok;
    ok = ok && s_Files->Rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
    {
        s_Files->Unlink(temporary.c_str());
        return kKeychainNotAvailable;
    }
    // The new items are in place; a folder that cannot be flushed may lose them in a power cut, not otherwise.
    if (!SyncFolderOf(path))
        WarningString("Keychain: the store's folder could not be flushed");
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
    return StorePath();
}

void SetKeychainFileSystem(KeychainFileSystem* files)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Files = files ? files : &s_SystemFiles;
}
