#include "Platform/Foundation/Foundation.h"

#include <syslog.h>

void PlatformSystemLogV(const char* format, va_list args)
{
    vsyslog(LOG_USER | LOG_NOTICE, format, args);
}

void PlatformSystemLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PlatformSystemLogV(format, args);
    va_end(args);
}
