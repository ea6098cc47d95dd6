#include "Platform/Foundation/Foundation.h"

#include <cstring>
#include <openssl/evp.h>
#include <uuid/uuid.h>

bool PlatformSha1(const void* data, size_t length, uint8_t digest[kSha1DigestLength])
{
    unsigned int written = 0;
    static const char kEmpty = 0;
    if (EVP_Digest(data ? data : &kEmpty, data ? length : 0, digest, &written, EVP_sha1(), nullptr) != 1 ||
        written != kSha1DigestLength)
    {
        memset(digest, 0, kSha1DigestLength);
        return false;
    }
    return true;
}

void PlatformCreateUUID(uint8_t bytes[kUUIDLength])
{
    uuid_t uuid;
    uuid_generate_random(uuid);
    static_assert(sizeof(uuid_t) == kUUIDLength, "uuid_t holds 16 bytes");
    memcpy(bytes, uuid, kUUIDLength);
}
