// The plug-ins with a scene: native answers travel through the plug-in message queue to scripts on game objects
// found by name, and the delayed self-destroy script schedules its object's end.
#include "Classes/PluginMessageDelivery.h"
#include "Classes/PluginMessageQueue.h"
#include "Platform/OfferWall/OfferWallSDK.h"
#include "Platform/WebView/WebView.h"
#include "Plugins/BatteryNotify.h"
#include "Plugins/OfferWallPlugin.h"
#include "Plugins/Tests/PluginTestSupport.h"
#include "Plugins/WebViewPlugin.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptObjectServices.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/Tests/Support/ScriptingTestEnvironment.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Threads/CurrentThread.h"

#include <gtest/gtest.h>

namespace
{
double g_Time = 0.0;
int g_Frame = 0;
const DelayedCallClock kClock = {[] { return g_Time; }, [] { return g_Frame; }};
const char* const kAssembly = "PluginsSceneTestScripts.dll";

bool SendToScripts(Vexil::GameObject* gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    return gameObject && SendMessageToGameObject(*gameObject, methodName, argument);
}

class SceneEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        SetMainThread();
        InitializeObjectSystem();
        ScriptingTestSetup setup;
        setup.assemblyFiles = {BuiltEngineAssembly(), BuiltTestAssembly(kAssembly)};
        setup.assemblyNames = {"VexilEngine.dll", "Unloaded.dll", kAssembly};
        ASSERT_TRUE(ScriptingTestEnvironment::Start(setup)) << ScriptingTestEnvironment::StartupLog();
        RegisterNativeClasses();
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
        BuildMessageSupport();
        GetMonoManager().RebuildClassIDMaps();
        GetMonoManager().RebuildCommonClasses();
        SetDelayedCallClock(&kClock);
        SetManagerSlot(kDelayedCallManager,
                       CreateObjectOfClass(kClassDelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
        SetScriptMessageReceiver(&GetEngineScriptMessageReceiver());
        SetScriptMessageSender(SendToScripts);
    }
};
::testing::Environment* const g_Environment = ::testing::AddGlobalTestEnvironment(new SceneEnvironment());

ScriptingClassPtr TestClass(const char* name)
{
    return GetMonoManager().FindClassInAssembly(kAssembly, "PluginSceneTests", name);
}

std::string TakeLog()
{
    ScriptingObjectPtr text = CallStaticMethod(TestClass("Log"), "Take", nullptr);
    return ScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(text));
}

std::string CallScript(const char* method)
{
    ScriptingObjectPtr result = CallStaticMethod(TestClass("Calls"), method, nullptr);
    return result ? ScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(result)) : std::string();
}

void Frame(double dt = 1.0)
{
    g_Time += dt;
    ++g_Frame;
    DelayedCallManager& calls = GetDelayedCallManager();
    calls.Update(kDelayedCallFrameStart);
    GetBehaviourManager().Update();
    calls.Update(kDelayedCallAfterUpdate);
    GetLateBehaviourManager().Update();
    calls.Update(kDelayedCallAfterUpdate);
    DispatchQueuedScriptMessages(GetScriptMessageQueue());
    calls.Update(kDelayedCallEndOfFrame);
}

struct PluginSceneTest : ::testing::Test
{
    std::vector<int> objects;

    void SetUp() override { TakeLog(); }
    void TearDown() override
    {
        for (int id : objects)
            if (Object* go = FindLoadedObject(id))
                DestroyObjectImmediate(go);
        objects.clear();
        GetDelayedCallManager().ClearAll();
        DispatchQueuedScriptMessages(GetScriptMessageQueue());
        TakeLog();
    }

    GameObject* Make(const char* name)
    {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        objects.push_back(go->GetInstanceID());
        return go;
    }

    static MonoScript* Script(const char* ns, const char* className)
    {
        if (MonoScript* existing = FindScriptByFullName(className, ns, kAssembly))
            return existing;
        MonoScript* script = CreateObjectFromCode<MonoScript>();
        script->SetName(className);
        script->m_ClassName = className;
        script->m_Namespace = ns;
        script->m_AssemblyName = kAssembly;
        AddScript(script);
        script->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return script;
    }

    MonoBehaviour* Attach(GameObject* go, const char* ns, const char* className)
    {
        std::string error;
        Component* added = AddComponent(*go, kClassMonoBehaviour, Script(ns, className), &error);
        EXPECT_NE(added, nullptr) << className << ": " << error;
        return static_cast<MonoBehaviour*>(added);
    }
};
} // namespace

TEST_F(PluginSceneTest, TheBindingsAnswersReachTheReceiverOnWorld2D)
{
    GameObject* world = Make("World2D");
    Attach(world, "", "PlatformBindingReceiver");
    // A second receiver removes itself when it wakes; the first stays the instance.
    GameObject* other = Make("Other");
    Attach(other, "", "PlatformBindingReceiver");
    Frame();
    EXPECT_EQ(CallScript("ReceiverCount"), "World2D");

    CallScript("AskClipboard");
    EXPECT_EQ(TakeLog(), "");
    Frame();
    EXPECT_EQ(TakeLog(), "clipboard pass phrase");

    FakePowerSupply battery;
    battery.Set(50, "Charging");
    CallScript("StartTitle");
    Frame();
    EXPECT_EQ(TakeLog(), "battery True 50");
    battery.Set(25, "Charging");
    Frame();
    EXPECT_EQ(TakeLog(), "battery True 25");
}

TEST_F(PluginSceneTest, OfferWallCallbacksBecomeMessagesToTheOfferWallObject)
{
    Attach(Make("OfferWall"), "PluginSceneTests", "OfferWallListener");
    Frame();
    OfferWallInitialize_();
    OfferWallManagerDelegate* bridge = OfferWallSDK::Shared().GetDelegate();
    ASSERT_NE(bridge, nullptr);
    bridge->OnPurchased(3, {"gem"});
    bridge->OfferDidDisappear();
    Frame();
    EXPECT_EQ(TakeLog(), "purchased 1 gem result 0;offer {\"result\":\"7\"};disappear 0");
}

TEST_F(PluginSceneTest, TheGameSchemeFromAnAllowedPageCallsTheScriptAndThePageStays)
{
    SetWebViewAllowedHosts({"game.example.com"});
    GameObject* browser = Make("Browser");
    Attach(browser, "", "WebViewObject");
    Frame();
    CallScript("StartWebView");
    ASSERT_EQ(WebView::GetLiveWebViews().size(), 1u);
    WebView* view = WebView::GetLiveWebViews()[0];
    EXPECT_FALSE(view->IsHidden());
    EXPECT_FALSE(view->SimulateNavigation("vexil:close"));
    EXPECT_FALSE(view->SimulateNavigation("https://game.example.com/notice/7"));
    EXPECT_EQ(view->GetCurrentURL(), "https://game.example.com/news");
    Frame();
    EXPECT_EQ(TakeLog(), "js close;notice https://game.example.com/notice/7");

    // A page elsewhere cannot reach the script.
    view->SimulateNavigation("https://elsewhere.example.net/");
    EXPECT_FALSE(view->SimulateNavigation("vexil:buy"));
    Frame();
    EXPECT_EQ(TakeLog(), "");

    // Destroying the component releases the native view.
    DestroyObjectImmediate(browser);
    EXPECT_TRUE(WebView::GetLiveWebViews().empty());
    ResetWebViewAllowedHosts();
}

TEST_F(PluginSceneTest, DelayedSelfDestroyEndsItsObjectAfterTheDelay)
{
    GameObject* go = Make("Temporary");
    MonoBehaviour* script = Attach(go, "", "DestroyAfterDelay");
    ScriptingObjectPtr instance = script->GetInstance();
    ScriptingField field;
    ASSERT_TRUE(field.Bind(GetScriptingObjectClass(instance), "delay"));
    field.Set(instance, 2.5f);
    const int id = go->GetInstanceID();
    Frame(1.0);  // Start schedules the destruction 2.5 s ahead
    Frame(1.0);
    Frame(1.0);
    EXPECT_NE(FindLoadedObject(id), nullptr);
    Frame(1.0);
    EXPECT_EQ(FindLoadedObject(id), nullptr);
}
