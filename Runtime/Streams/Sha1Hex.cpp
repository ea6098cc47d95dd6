#include "Runtime/Streams/ArchiveFileStream.h"

#include <openssl/evp.h>

std::string Sha1Hex(const void* bytes, size_t length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(bytes, length, digest, &digestLength, EVP_sha1(), nullptr) != 1)
        return std::string();
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < digestLength; ++i)
    {
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 15];
    }
    return text;
}
