#pragma once

// Strings kept in the keychain as generic-password items keyed by a text: the account attribute is the key's UTF-8
// bytes, the item's data the value's. Every call builds its query afresh; the object has no state.

#include "Platform/Keychain/Keychain.h"

#include <string>

struct KeychainError
{
    KeychainStatus code = kKeychainSuccess;
    std::string description;
};

class BravixKeychainAccess
{
public:
    static BravixKeychainAccess StandardKeychainAccess() { return BravixKeychainAccess(); }

    // The primitive operations; on failure the error (when given) receives the status and a description.
    bool AddData(const std::string& data, const std::string& key, KeychainError* error);
    bool DataForKey(const std::string& key, std::string* data, KeychainError* error);
    bool DeleteItemWithKey(const std::string& key, KeychainError* error);
    bool UpdateData(const std::string& data, const std::string& key, KeychainError* error);

    // "Error while calling <description>: <status text>".
    static KeychainError ErrorFromStatus(KeychainStatus status, const std::string& description);
    // The status's name ("errSecItemNotFound"), "No error" for any status not in the table.
    static const char* ErrorMessageFromStatus(KeychainStatus status);

    // The item's data, or false when there is none or it cannot be read.
    bool DataForKey(const std::string& key, std::string* data);
    // The item's data as text; false when there is none or it is not valid UTF-8.
    bool StringForKey(const std::string& key, std::string* text);
    // Stores the data: adds the item, or replaces the data of an existing one. A null data deletes the item.
    // False when nothing could be stored; the failure is logged (key and status, never the data).
    bool SetData(const std::string* data, const std::string& key);
    bool SetString(const char* text, const std::string& key);
    void DeleteObjectForKey(const std::string& key);
};

