#include "Plugins/KeychainAccess.h"

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/UTF8.h"

const char* BravixKeychainAccess::ErrorMessageFromStatus(KeychainStatus status)
{
    switch (status)
    {
        case kKeychainUnimplemented: return "errSecUnimplemented";
        case kKeychainParam: return "errSecParam";
        case kKeychainAllocate: return "errSecAllocate";
        case kKeychainNotAvailable: return "errSecNotAvailable";
        case kKeychainAuthFailed: return "errSecAuthFailed";
        case kKeychainDuplicateItem: return "errSecDuplicateItem";
        case kKeychainItemNotFound: return "errSecItemNotFound";
        case kKeychainInteractionNotAllowed: return "errSecInteractionNotAllowed";
        case kKeychainDecode: return "errSecDecode";
        default: return "No error";
    }
}

KeychainError BravixKeychainAccess::ErrorFromStatus(KeychainStatus status, const std::string& description)
{
    KeychainError error;
    error.code = status;
    error.description = "Error while calling " + description + ": " + ErrorMessageFromStatus(status);
    return error;
}

bool BravixKeychainAccess::AddData(const std::string& data, const std::string& key, KeychainError* error)
{
    KeychainStatus status = KeychainAddItem(key, data);
    if (status == kKeychainSuccess)
        return true;
    if (error)
        *error = ErrorFromStatus(status, "SecItemAdd with key " + key);
    return false;
}

bool BravixKeychainAccess::DataForKey(const std::string& key, std::string* data, KeychainError* error)
{
    KeychainStatus status = KeychainCopyItem(key, data);
    if (status == kKeychainSuccess)
        return true;
    if (error)
        *error = ErrorFromStatus(status, "SecItemCopyMatching with key " + key);
    return false;
}

bool BravixKeychainAccess::DeleteItemWithKey(const std::string& key, KeychainError* error)
{
    KeychainStatus status = KeychainDeleteItem(key);
    if (status == kKeychainSuccess)
        return true;
    if (error)
        *error = ErrorFromStatus(status, "SecItemDelete with key " + key);
    return false;
}

bool BravixKeychainAccess::UpdateData(const std::string& data, const std::string& key, KeychainError* error)
{
    KeychainStatus status = KeychainUpdateItem(key, data);
    if (status == kKeychainSuccess)
        return true;
    // The data itself stays out of the description: it may be a secret.
    if (error)
        *error = ErrorFromStatus(status, "SecItemUpdate with key " + key + " and data of " +
                                             std::to_string(data.size()) + " bytes");
    return false;
}

bool BravixKeychainAccess::DataForKey(const std::string& key, std::string* data)
{
    return DataForKey(key, data, nullptr);
}

bool BravixKeychainAccess::StringForKey(const std::string& key, std::string* text)
{
    std::string data;
    if (!DataForKey(key, &data))
        return false;
    if (!IsValidUTF8(data.data(), data.size()))
        return false;
    *text = data;
    return true;
}

bool BravixKeychainAccess::SetData(const std::string* data, const std::string& key)
{
    if (data == nullptr)
    {
        DeleteObjectForKey(key);
        return true;
    }
    KeychainError error;
    if (AddData(*data, key, &error))
        return true;
    if (error.code == kKeychainDuplicateItem)
    {
        error = KeychainError();
        if (UpdateData(*data, key, &error))
            return true;
    }
    // A value that could not be stored is reported: an identifier kept here must not be lost silently.
    ErrorString(("Keychain: the value for key " + key + " was not stored (" + error.description + ")").c_str());
    return false;
}

bool BravixKeychainAccess::SetString(const char* text, const std::string& key)
{
    if (text == nullptr)
        return SetData(nullptr, key);
    std::string data(text);
    return SetData(&data, key);
}

void BravixKeychainAccess::DeleteObjectForKey(const std::string& key)
{
    DeleteItemWithKey(key, nullptr);
}
