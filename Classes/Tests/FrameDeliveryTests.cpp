// Where plug-in messages and deferred script events reach scripts within one engine frame.
#include "Classes/DeferredScriptEvents.h"
#include "Classes/EngineBridge.h"
#include "Classes/PluginMessageQueue.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_Timeline;

void RecordPhase(const char* phase)
{
    s_Timeline.push_back(phase);
}

void RecordFrameEvent(const char* className, const char* methodName)
{
    s_Timeline.push_back(std::string("event:") + methodName);
}

struct TimelineReceiver : ScriptMessageReceiver
{
    void* FindGameObject(const char* name) override { return this; }
    bool SendScriptMessage(void*, const char* method, const ScriptMessageValue& value) override
    {
        s_Timeline.push_back(std::string("message:") + method + "(" + value.text.c_str() + ")");
        return true;
    }
};

size_t IndexOf(const std::string& entry)
{
    return size_t(std::find(s_Timeline.begin(), s_Timeline.end(), entry) - s_Timeline.begin());
}
} // namespace

TEST(FrameDelivery, MessagesAfterLateUpdateAndEventsBeforeTheFixedStepsOncePerFrame)
{
    PlayerPreInit();
    InstallPlayerServices();
    TimelineReceiver receiver;
    SetScriptMessageReceiver(&receiver);
    SetDeferredScriptEventInvoker(RecordFrameEvent);
    SetPlayerLoopPhaseObserver(RecordPhase);

    QueueScriptMessage("World2D", "Battery", "a");
    QueueScriptMessage("World2D", "Battery", "b");
    RaiseInterstitialLoaded();
    RaiseDisplaysUpdated();
    s_Timeline.clear();
    PlayerLoop();

    const size_t first = IndexOf("message:Battery(a)");
    ASSERT_LT(first, s_Timeline.size());
    EXPECT_EQ(IndexOf("message:Battery(b)"), first + 1);
    EXPECT_GT(first, IndexOf("LateUpdate"));
    EXPECT_LT(first, IndexOf("DelayedCallsEndOfFrame"));

    const size_t displays = IndexOf("event:FireDisplaysUpdated");
    ASSERT_LT(displays, s_Timeline.size());
    EXPECT_EQ(IndexOf("event:FireInterstitialWasLoaded"), displays + 1);
    EXPECT_GT(displays, IndexOf("DelayedCallsFrameStart"));
    EXPECT_LT(displays, IndexOf("Update"));

    // Nothing is delivered twice.
    s_Timeline.clear();
    PlayerLoop();
    EXPECT_EQ(std::count_if(s_Timeline.begin(), s_Timeline.end(),
                            [](const std::string& e) { return e.compare(0, 8, "message:") == 0 || e.compare(0, 6, "event:") == 0; }),
              0);

    SetPlayerLoopPhaseObserver(nullptr);
    SetDeferredScriptEventInvoker(nullptr);
    SetScriptMessageReceiver(nullptr);
    SetPlayerLoopServices(nullptr);
}
