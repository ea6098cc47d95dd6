#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the download tests: one thread accepts, one thread per connection
// answers through a handler the test gives. Every connection is closed after its response.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct TestHttpRequest
{
    std::string method;
    std::string target;   // path and query as sent
    std::map<std::string, std::string> headers;  // keys in lower case
    std::string body;
};

struct TestHttpResponse
{
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool sendContentLength = true;
    // When set, the body is sent in pieces of this size with a pause between them.
    size_t pieceSize = 0;
    int pauseMilliseconds = 0;
};

class TestHttpServer
{
public:
    typedef std::function<TestHttpResponse(const TestHttpRequest&)> Handler;

    explicit TestHttpServer(Handler handler);
    ~TestHttpServer();

    int GetPort() const { return m_Port; }
    std::string Url(const std::string& path) const;
    std::vector<TestHttpRequest> GetRequests();
    int GetRequestCount();

private:
    void AcceptLoop();
    void Serve(int fd);

    Handler m_Handler;
    int m_Listen = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::thread m_AcceptThread;
    std::mutex m_Mutex;
    std::vector<std::thread> m_Workers;
    std::vector<TestHttpRequest> m_Requests;
};
