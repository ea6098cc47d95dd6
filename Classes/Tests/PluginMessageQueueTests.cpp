#include "Classes/PluginMessageQueue.h"
#include "Classes/Tests/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Renders converted values as text: 7, 1.5, "text", [..], null.
struct TextFactory
{
    typedef std::string Result;
    Result Null() { return "null"; }
    Result Int(int32_t v) { return std::to_string(v); }
    Result Float(float v)
    {
        char text[32];
        snprintf(text, sizeof(text), "%g", v);
        return text;
    }
    Result String(const char* bytes, int32_t length) { return "\"" + std::string(bytes, size_t(length)) + "\""; }
    Result NewArray(int32_t) { return "["; }
    void SetElement(Result& array, int32_t index, const Result& element)
    {
        array += (index ? "," : "") + element;
    }
};

std::string Render(const ScriptMessageValue& value)
{
    TextFactory factory;
    return ConvertScriptMessageValueWith(value, factory);
}

// A scene of named objects, each with scripts that have some methods. Deliveries are recorded.
struct FakeScene : ScriptMessageReceiver
{
    std::map<std::string, std::vector<std::set<std::string> > > objects;
    std::vector<std::string> deliveries;
    std::function<void(const std::string&)> onDeliver;

    void* FindGameObject(const char* name) override
    {
        auto it = objects.find(name);
        return it == objects.end() ? nullptr : &it->second;
    }
    bool SendScriptMessage(void* gameObject, const char* method, const ScriptMessageValue& value) override
    {
        auto* scripts = static_cast<std::vector<std::set<std::string> >*>(gameObject);
        std::string objectName;
        for (auto& entry : objects)
            if (&entry.second == scripts)
                objectName = entry.first;
        bool any = false;
        for (size_t i = 0; i < scripts->size(); ++i)
        {
            if (!(*scripts)[i].count(method))
                continue;
            any = true;
            std::string text = objectName + "#" + std::to_string(i) + "." + method + "(" +
                               (value.type == kScriptMessageString ? "\"" + std::string(value.text.c_str()) + "\""
                                                                   : Render(value)) +
                               ")";
            deliveries.push_back(text);
            if (onDeliver)
                onDeliver(text);
        }
        return any;
    }
};

struct PluginMessageQueueTest : ::testing::Test
{
    FakeScene scene;
    void SetUp() override
    {
        SetScriptMessageReceiver(&scene);
        DispatchQueuedScriptMessages(GetScriptMessageQueue()); // start empty
        scene.deliveries.clear();
    }
    void TearDown() override { SetScriptMessageReceiver(nullptr); }
};
} // namespace

TEST_F(PluginMessageQueueTest, DeliversInArrivalOrderOnceEachToEveryScriptWithTheMethod)
{
    scene.objects["World2D"] = {{"GetClipboard"}, {"Battery"}, {"GetClipboard", "Battery"}};
    QueueScriptMessage("World2D", "GetClipboard", "first");
    QueueScriptMessage("World2D", "Battery", "");
    DispatchQueuedScriptMessages(GetScriptMessageQueue());
    EXPECT_EQ(scene.deliveries, (std::vector<std::string>{"World2D#0.GetClipboard(\"first\")",
                                                         "World2D#2.GetClipboard(\"first\")",
                                                         "World2D#1.Battery(\"\")", "World2D#2.Battery(\"\")"}));
    scene.deliveries.clear();
    DispatchQueuedScriptMessages(GetScriptMessageQueue());
    EXPECT_TRUE(scene.deliveries.empty()) << "a message is never delivered twice";
}

TEST_F(PluginMessageQueueTest, MissingObjectOrMethodIsLoggedAndTheOthersStillArrive)
{
    scene.objects["OfferWall"] = {{"OnEvent"}};
    ScopedLogCapture log;
    QueueScriptMessage("Nobody", "OnEvent", "a");
    QueueScriptMessage("OfferWall", "Missing", "b");
    QueueScriptMessage(nullptr, "OnEvent", "c");
    QueueScriptMessage("OfferWall", "OnEvent", "d");
    DispatchQueuedScriptMessages(GetScriptMessageQueue());
    EXPECT_EQ(scene.deliveries, (std::vector<std::string>{"OfferWall#0.OnEvent(\"d\")"}));
    EXPECT_EQ(log.Text(), "SendMessage: object Nobody not found!\n"
                          "SendMessage: object OfferWall does not have receiver for function Missing!\n"
                          "SendMessage: object  not found!\n");
    EXPECT_TRUE(GetScriptMessageQueue()->messages.empty());
}

TEST_F(PluginMessageQueueTest, MessageQueuedDuringDeliveryOnTheMainThreadArrivesInTheSameDrain)
{
    scene.objects["A"] = {{"Ping", "Pong"}};
    scene.onDeliver = [](const std::string& text) {
        if (text == "A#0.Ping(\"1\")")
            QueueScriptMessage("A", "Pong", "2");
    };
    QueueScriptMessage("A", "Ping", "1");
    DispatchQueuedScriptMessages(GetScriptMessageQueue());
    EXPECT_EQ(scene.deliveries, (std::vector<std::string>{"A#0.Ping(\"1\")", "A#0.Pong(\"2\")"}));
}

TEST_F(PluginMessageQueueTest, MessagesFromManyThreadsAreDeliveredOnceEachInPerThreadOrder)
{
    const int kThreads = 8, kPerThread = 500;
    scene.objects["Sink"] = {{"Receive"}};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i)
                QueueScriptMessage("Sink", "Receive", (std::to_string(t) + ":" + std::to_string(i)).c_str());
        });
    // Drain while the producers run: every message lands in exactly one drain.
    std::vector<std::string> all;
    for (int round = 0; round < 50; ++round)
    {
        DispatchQueuedScriptMessages(GetScriptMessageQueue());
        all.insert(all.end(), scene.deliveries.begin(), scene.deliveries.end());
        scene.deliveries.clear();
    }
    for (std::thread& thread : threads)
        thread.join();
    DispatchQueuedScriptMessages(GetScriptMessageQueue());
    all.insert(all.end(), scene.deliveries.begin(), scene.deliveries.end());

    ASSERT_EQ(all.size(), size_t(kThreads * kPerThread));
    std::vector<int> next(kThreads, 0);
    for (const std::string& delivery : all)
    {
        int t = 0, i = 0;
        ASSERT_EQ(sscanf(delivery.c_str(), "Sink#0.Receive(\"%d:%d\")", &t, &i), 2) << delivery;
        EXPECT_EQ(i, next[t]) << "thread " << t << " out of order";
        next[t] = i + 1;
    }
}

TEST(ScriptMessageValue, ConversionCoversEveryTypeAndStopsBelowElevenLevels)
{
    std::vector<ScriptMessageValue> children = {ScriptMessageValue::MakeInt(7), ScriptMessageValue::MakeFloat(1.5f),
                                                ScriptMessageValue::MakeString(""), ScriptMessageValue()};
    ScriptMessageValue array = ScriptMessageValue::MakeArray(children);
    EXPECT_EQ(Render(array), "[7,1.5,\"\",null");
    ASSERT_NE(array.ChildHeader(), nullptr);
    EXPECT_EQ(array.ChildHeader()[0], uint32_t(sizeof(ScriptMessageValue)));
    EXPECT_EQ(array.ChildHeader()[1], 4u);

    // Eleven nested arrays around an int: the innermost array sits at depth 11 and becomes null.
    ScriptMessageValue nested = ScriptMessageValue::MakeInt(1);
    for (int i = 0; i < 11; ++i)
        nested = ScriptMessageValue::MakeArray({nested});
    std::string expected;
    for (int i = 0; i < 10; ++i)
        expected += "[";
    expected += "null";
    EXPECT_EQ(Render(nested), expected);
    EXPECT_EQ(ScriptMessageConversionDepth(), 0);

    // Deep copies are independent.
    ScriptMessageValue copy = array;
    array = ScriptMessageValue::MakeInt(3);
    EXPECT_EQ(Render(copy), "[7,1.5,\"\",null");
}

TEST(ScriptMessageString, EmptyTextHasNoBytes)
{
    ScriptMessageString empty("");
    EXPECT_EQ(empty.length, 0);
    EXPECT_EQ(empty.bytes, nullptr);
    EXPECT_STREQ(empty.c_str(), "");
    ScriptMessageString text("héllo");
    EXPECT_EQ(text.length, 6);
    EXPECT_STREQ(text.bytes, "héllo");
}
