#pragma once

// The keychain on Linux: generic-password items kept in one file of mode 0600 in the Library folder
// ("Keychain.items"). An item is identified by its account bytes (no service, label or access group); its value is
// a byte string. Operations answer the keychain's status codes. Every change rewrites the file atomically (a new
// file is written, flushed and renamed over the old one), so a failed write leaves the previous items intact and is
// reported with a status; item values never appear in the log.

#include <cstdint>
#include <string>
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

// Tests: a store file of their own (empty returns to the Library folder's), and a store that refuses every write
// with kKeychainNotAvailable (a locked device, a full disk).
void SetKeychainFilePathForTests(const std::string& path);
void SetKeychainWritesFailForTests(bool fail);

// The file's stored form: "VXKC", a 32-bit little-endian format version (1), a 32-bit item count, then per item the
// account and the data, each as a 32-bit little-endian length and the bytes. Parsing checks every length against the
// bytes that remain; false for anything malformed.
bool ParseKeychainFile(const std::string& bytes, std::vector<std::pair<std::string, std::string>>* items);
std::string SerializeKeychainFile(const std::vector<std::pair<std::string, std::string>>& items);
