// Fuzzes the reader of the download cache's "__info" files, which come from the device's storage.

#include "Runtime/Download/DownloadCache.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    int32_t time = 0;
    std::vector<std::string> names;
    ParseCacheInfo(text, &time, &names);
    ParseCacheInfo(text, &time, nullptr);
    return 0;
}
