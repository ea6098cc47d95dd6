#include "Plugins/KeychainAccess.h"

#include "Runtime/Utilities/LogAssert.h"

bool IsWellFormedUTF8(const char* text, size_t length)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < length)
    {
        unsigned char c = bytes[i];
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        int extra;
        uint32_t value, minimum;
        if ((c & 0xE0) == 0xC0)
            extra = 1, value = c & 0x1F, minimum = 0x80;
        else if ((c & 0xF0) == 0xE0)
            extra = 2, value = c & 0x0F, minimum = 0x800;
        else if ((c & 0xF8) == 0xF0)
            extra = 3, value = c & 0x07, minimum = 0x10000;
        else
            return false;
        if (length - i <= size_t(extra))
            return false;
        for (int k = 1; k <= extra; ++k)
        {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (bytes[i + k] & 0x3F);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += size_t(extra) + 1;
    }
    return true;
}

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
    if (!IsWellFormedUTF8(data.data(), data.size()))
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
