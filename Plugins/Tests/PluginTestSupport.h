#pragma once
// Helpers of the plug-in tests: the plug-in messages queued so far, a temporary folder and a power supply.

#include "Classes/PluginMessageQueue.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Plugins/BatteryNotify.h"

#include <cstdlib>
#include <fstream>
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

// A machine's power supplies as the system shows them (a folder per supply with its "type", "capacity" and "status"
// files), made the battery's source for the length of a test. Changing the battery posts the system's notifications.
class FakePowerSupply
{
public:
    FakePowerSupply()
    {
        (void)system(("mkdir -p '" + m_Folder.Path() + "/AC' '" + m_Folder.Path() + "/BAT0'").c_str());
        Write("AC/type", "Mains");
        Write("BAT0/type", "Battery");
        SetPowerSupplyFolder(m_Folder.Path());
    }
    ~FakePowerSupply() { SetPowerSupplyFolder(std::string()); }

    // percent 0 to 100; status as the system words it ("Charging", "Discharging", "Full", "Unknown").
    void Set(int percent, const char* status)
    {
        const bool levelChanged = percent != m_Percent, stateChanged = m_Status != status;
        m_Percent = percent;
        m_Status = status;
        Write("BAT0/capacity", std::to_string(percent));
        Write("BAT0/status", status);
        if (levelChanged)
            NotificationCenter::Default().Post(kDeviceBatteryLevelDidChangeNotification);
        if (stateChanged)
            NotificationCenter::Default().Post(kDeviceBatteryStateDidChangeNotification);
    }

private:
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_Folder.Path() + "/" + name, std::ios::trunc) << text << "\n";
    }

    TemporaryFolder m_Folder;
    int m_Percent = -1;
    std::string m_Status;
};
