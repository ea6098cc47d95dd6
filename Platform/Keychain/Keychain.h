#pragma once

// The keychain on Linux: generic-password items kept in one file of mode 0600 in the Library folder
// ("Keychain.items"), never in the log. An item is identified by its account bytes (no service, label or access
// group); its value is a byte string. Operations answer the keychain's status codes. Every change rewrites the file
// atomically: a new file is written, flushed and renamed over the old one, then the folder is flushed, so a failed
// write leaves the previous items intact and is reported with a status. A store file that cannot be parsed is moved
// aside to "Keychain.items.corrupt", reported once, and the keychain starts empty.

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

typedef int32_t KeychainStatus;

enum : KeychainStatus
{
    kKeychainSuccess = 0,
    kKeychainUnimplemented = -4,
    kKeychainParam = -50,
    kKeychainAllocate = -108,
    kKeychainNotAvailable = -25291,
    kKeychainAuthFailed = -25293,
    kKeychainDuplicateItem = -25299,
    kKeychainItemNotFound = -25300,
    kKeychainInteractionNotAllowed = -25308,
    kKeychainDecode = -26275,
};

// Adds an item; kKeychainDuplicateItem when the account exists.
KeychainStatus KeychainAddItem(const std::string& account, const std::string& data);
// Reads an item's data; kKeychainItemNotFound when there is none.
KeychainStatus KeychainCopyItem(const std::string& account, std::string* data);
// Replaces an item's data; kKeychainItemNotFound when there is none.
KeychainStatus KeychainUpdateItem(const std::string& account, const std::string& data);
// Deletes an item; kKeychainItemNotFound when there is none.
KeychainStatus KeychainDeleteItem(const std::string& account);

// The store's file (in the Library folder), empty when there is no Library folder.
std::string KeychainFilePath();

// The system calls the store is read and written with, each answering as its POSIX namesake (-1 and errno on
// failure). Another layer can stand in front of the system's: tests use one that fails chosen calls (a full disk, a
// lost rename) and records what was done.
class KeychainFileSystem
{
public:
    virtual ~KeychainFileSystem() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* buffer, size_t size);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Fchmod(int fd, mode_t mode);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
};
// Puts a layer in front of the store's file calls; null returns to the system's. The caller keeps it alive.
void SetKeychainFileSystem(KeychainFileSystem* files);

// The file's stored form: "VXKC", a 32-bit little-endian format version (1), a 32-bit item count, then per item the
// account and the data, each as a 32-bit little-endian length and the bytes. Parsing checks every length against the
// bytes that remain; false for anything malformed.
bool ParseKeychainFile(const std::string& bytes, std::vector<std::pair<std::string, std::string>>* items);
std::string SerializeKeychainFile(const std::vector<std::pair<std::string, std::string>>& items);
