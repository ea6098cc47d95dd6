// The keychain file reader: any bytes parse or are refused without reading past the end; what parses writes back
// to the same bytes.
#include "Platform/Keychain/Keychain.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::pair<std::string, std::string>> items;
    if (ParseKeychainFile(bytes, &items) && SerializeKeychainFile(items) != bytes)
        abort();
    return 0;
}
