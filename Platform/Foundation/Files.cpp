#include "Platform/Foundation/Foundation.h"

#include <cerrno>
#include <cstdint>
#include <sys/xattr.h>
#include <unistd.h>

bool PlatformWriteAll(int fd, const void* data, size_t length)
{
    const char* next = static_cast<const char*>(data);
    while (length > 0)
    {
        ssize_t n = ::write(fd, next, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        next += n;
        length -= size_t(n);
    }
    return true;
}

bool PlatformExcludeFromBackup(const std::string& path)
{
    const uint8_t value = 1;
    return setxattr(path.c_str(), "user.com.apple.MobileBackup", &value, 1, 0) == 0;
}
