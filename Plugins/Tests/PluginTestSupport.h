#pragma once
// Helpers of the plug-in tests: the plug-in messages queued so far, and a temporary folder.

#include "Classes/PluginMessageQueue.h"

#include <cstdlib>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

struct SentMessage
{
    std::string object, method, text;
    bool operator==(const SentMessage& o) const { return object == o.object && method == o.method && text == o.text; }
};

inline std::ostream& operator<<(std::ostream& out, const SentMessage& m)
{
    return out << m.object << "." << m.method << "(" << m.text << ")";
}

// Takes every queued message out of the queue.
inline std::vector<SentMessage> TakeQueuedMessages()
{
    ScriptMessageQueue* queue = GetScriptMessageQueue();
    Mutex::AutoLock lock(queue->mutex);
    std::vector<SentMessage> sent;
    for (const ScriptMessage& m : queue->messages)
        sent.push_back({m.objectName.c_str(), m.methodName.c_str(), m.value.text.c_str()});
    queue->messages.clear();
    return sent;
}

class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        char pattern[] = "/tmp/vexil-plugins-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_Path = made ? made : "";
    }
    ~TemporaryFolder()
    {
        if (!m_Path.empty())
            (void)system(("rm -rf '" + m_Path + "'").c_str());
    }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};
