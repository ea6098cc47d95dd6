#include "Runtime/Streams/ArchiveFileStream.h"

#include "Platform/Foundation/Foundation.h"

#include <cstdio>

std::string Sha1Hex(const void* bytes, size_t length)
{
    uint8_t digest[kSha1DigestLength];
    PlatformSha1(bytes, length, digest);
    char text[2 * kSha1DigestLength + 1];
    for (int i = 0; i < kSha1DigestLength; ++i)
        snprintf(text + 2 * i, 3, "%02x", digest[i]);
    return std::string(text, 2 * kSha1DigestLength);
}
