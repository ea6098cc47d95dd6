#include "Platform/Foundation/Foundation.h"

#include <cerrno>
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
