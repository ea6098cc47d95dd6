// The HTTP transport's header handling: any header lines, in any order and with any status, are collected or
// refused without a crash, and the header text scripts read has one "Key: value" entry per line with no control
// characters inside a line.
#include "Runtime/Download/iPhoneWWW.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/fuzz/FuzzSeeds.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace
{
    int QuietLog(int, const char*, va_list)
    {
        return 0;
    }

    // The status of a status line ("HTTP/1.1 302 Found"), as the transport reads it; otherwise `current`.
    long StatusOf(const std::string& line, long current)
    {
        if (line.compare(0, 5, "HTTP/") != 0)
            return current;
        size_t space = line.find(' ');
        if (space == std::string::npos)
            return current;
        return strtol(line.c_str() + space + 1, nullptr, 10) % 1000;
    }

    void CheckHeaderText(const std::string& text)
    {
        size_t start = 0;
        while (start < text.size())
        {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                abort();  // every entry ends with a line end
            std::string line = text.substr(start, end - start);
            size_t colon = line.find(": ");
            if (colon == std::string::npos || colon == 0)
                abort();
            for (unsigned char c : line)
                if ((c < 0x20 && c != '\t') || c == 0x7f)
                    abort();
            start = end + 1;
        }
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    SetLogOutputHook(QuietLog);
    WriteFuzzSeeds(*argc, *argv,
                   {{"seed-ok", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-Test:  yes\r\n\r\n"},
                    {"seed-redirect", "HTTP/1.1 302 Found\r\nLocation: /next\r\n\r\nHTTP/1.1 200 OK\r\nA: b\r\n\r\n"},
                    {"seed-interim", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 401 Unauthorized\r\n"
                                     "WWW-Authenticate: Basic realm=\"x\"\r\n\r\nHTTP/1.1 404 Not Found\r\n\r\n"},
                    {"seed-odd", "HTTP/1.0 200\nNoColon\n: empty key\nX-Split: a\rB: c\n\n"}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char kUrl[] = "http://127.0.0.1:9/fuzz";
    // The request is never run: its answer comes from the input.
    WWW* www = CreateWWW(kUrl, nullptr, 0, {}, false, 0, 0);
    VexilWWWConnectionDelegate* delegate = WWWStartGet(static_cast<iPhoneWWW*>(www), {}, kUrl);
    delegate->hasCredentials = (size & 1) != 0;

    const char* text = reinterpret_cast<const char*>(data);
    long code = 0;
    size_t start = 0;
    while (start < size)
    {
        const void* newline = memchr(text + start, '\n', size - start);
        size_t end = newline ? size_t(static_cast<const char*>(newline) - text) + 1 : size;
        std::string line(text + start, end - start);
        code = StatusOf(line, code);
        bool goOn = HandleResponseHeaderLine(*delegate, line.data(), line.size(), code);
        if (delegate->responseHandled)
            CheckHeaderText(delegate->responseHeader);
        if (!goOn)
            break;
        start = end;
    }
    CheckHeaderText(FormatResponseHeaders(delegate->pendingHeaders));

    WWWDestroyConnection(delegate);
    www->Release();
    return 0;
}
