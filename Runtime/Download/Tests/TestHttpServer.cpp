#include "Runtime/Download/Tests/TestHttpServer.h"

#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    bool SendAll(int fd, const char* data, size_t size)
    {
        while (size > 0)
        {
            ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            data += n;
            size -= size_t(n);
        }
        return true;
    }

    std::string Lower(std::string s)
    {
        for (char& c : s)
            c = char(tolower(static_cast<unsigned char>(c)));
        return s;
    }

    const char* Reason(int status)
    {
        switch (status)
        {
            case 200: return "OK";
            case 204: return "No Content";
            case 302: return "Found";
            case 401: return "Unauthorized";
            case 404: return "Not Found";
            case 500: return "Internal Server Error";
            default: return "Status";
        }
    }
}

TestHttpServer::TestHttpServer(Handler handler) : m_Handler(std::move(handler))
{
    m_Listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(m_Listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    listen(m_Listen, 16);
    socklen_t len = sizeof(addr);
    getsockname(m_Listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_Port = ntohs(addr.sin_port);
    m_AcceptThread = std::thread(&TestHttpServer::AcceptLoop, this);
}

TestHttpServer::~TestHttpServer()
{
    m_Stop.store(true);
    if (m_AcceptThread.joinable())
        m_AcceptThread.join();
    close(m_Listen);
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        workers.swap(m_Workers);
    }
    for (std::thread& t : workers)
        t.join();
}

std::string TestHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

std::vector<TestHttpRequest> TestHttpServer::GetRequests()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

int TestHttpServer::GetRequestCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return int(m_Requests.size());
}

void TestHttpServer::AcceptLoop()
{
    while (!m_Stop.load())
    {
        pollfd p = {m_Listen, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0)
            continue;
        int fd = accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Workers.emplace_back(&TestHttpServer::Serve, this, fd);
    }
}

void TestHttpServer::Serve(int fd)
{
    std::string buffer;
    char chunk[65536];
    size_t headerEnd = std::string::npos;
    auto readMore = [&]() {
        while (!m_Stop.load())
        {
            pollfd p = {fd, POLLIN, 0};
            int r = poll(&p, 1, 50);
            if (r < 0)
                return false;
            if (r == 0)
                continue;
            ssize_t n = recv(fd, chunk, sizeof(chunk), 0);
            if (n <= 0)
                return false;
            buffer.append(chunk, size_t(n));
            return true;
        }
        return false;
    };
    while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos)
        if (!readMore())
        {
            close(fd);
            return;
        }

    TestHttpRequest request;
    std::string head = buffer.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
    request.method = requestLine.substr(0, sp1);
    request.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size())
    {
        size_t next = head.find("\r\n", pos);
        if (next == std::string::npos)
            next = head.size();
        std::string line = head.substr(pos, next - pos);
        size_t colon = line.find(':');
        if (colon != std::string::npos)
        {
            size_t v = line.find_first_not_of(' ', colon + 1);
            request.headers[Lower(line.substr(0, colon))] = v == std::string::npos ? "" : line.substr(v);
        }
        pos = next + 2;
    }
    size_t length = 0;
    if (request.headers.count("content-length"))
        length = size_t(std::stoul(request.headers["content-length"]));
    request.body = buffer.substr(headerEnd + 4);
    while (request.body.size() < length && readMore())
        request.body = buffer.substr(headerEnd + 4);
    request.body.resize(std::min(request.body.size(), length));

    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Requests.push_back(request);
    }
    TestHttpResponse response = m_Handler(request);

    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
    for (const auto& h : response.headers)
        out += h.first + ": " + h.second + "\r\n";
    if (response.sendContentLength)
        out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    bool ok = SendAll(fd, out.data(), out.size());
    if (response.pieceSize == 0)
        ok = ok && SendAll(fd, response.body.data(), response.body.size());
    else
    {
        for (size_t at = 0; ok && at < response.body.size() && !m_Stop.load(); at += response.pieceSize)
        {
            size_t n = std::min(response.pieceSize, response.body.size() - at);
            ok = SendAll(fd, response.body.data() + at, n);
            std::this_thread::sleep_for(std::chrono::milliseconds(response.pauseMilliseconds));
        }
    }
    shutdown(fd, SHUT_WR);
    close(fd);
}
