// Plug-in messages delivered to real C# scripts on game objects found by name.
#include "Classes/DeferredScriptEvents.h"
#include "Classes/EngineBridge.h"
#include "Classes/PluginMessageQueue.h"
#include "Classes/Tests/Managed/ManagedEnvironment.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptObjectServices.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Scene/GameObjectUtility.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string TakeLog()
{
    ScriptingClassPtr log = GetMonoManager().FindClassInAssembly(kClassesTestAssembly, kClassesTestNamespace, "Log");
    ScriptingObjectPtr text = CallStaticMethod(log, "Take", nullptr);
    return ScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(text));
}

MonoScript* Script(const char* className)
{
    if (MonoScript* existing = FindScriptByFullName(className, kClassesTestNamespace, kClassesTestAssembly))
        return existing;
    MonoScript* script = CreateObjectFromCode<MonoScript>();
    script->SetName(className);
    script->m_ClassName = className;
    script->m_Namespace = kClassesTestNamespace;
    script->m_AssemblyName = kClassesTestAssembly;
    AddScript(script);
    script->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return script;
}

void Attach(Vexil::GameObject* go, const char* className)
{
    std::string error;
    EXPECT_NE(AddComponent(*go, kClassMonoBehaviour, Script(className), &error), nullptr) << error;
}
} // namespace

TEST(PluginMessageScripts, MessagesReachEveryScriptWithTheMethodAndMissingReceiversAreLogged)
{
    InstallPlayerServices();
    Vexil::GameObject* world = CreateGameObject("World2D", "Transform", nullptr);
    Attach(world, "FirstReceiver");
    Attach(world, "SecondReceiver");
    Vexil::GameObject* inactive = CreateGameObject("Sleeping", "Transform", nullptr);
    Attach(inactive, "FirstReceiver");
    inactive->SetActive(false);
    TakeLog();

    ScopedLogCapture log;
    QueueScriptMessage("World2D", "OnPluginMessage", "hello");
    QueueScriptMessage("Nowhere", "OnPluginMessage", "lost");
    QueueScriptMessage("World2D", "OnMissing", "x");
    QueueScriptMessage("Sleeping", "OnPluginMessage", "zzz");
    QueueScriptMessage("World2D", "OnBattery", "80");
    QueueScriptMessage("World2D", "OnPluginMessage", "");
    DispatchQueuedScriptMessages(GetScriptMessageQueue());

    EXPECT_EQ(TakeLog(), "first:'hello';second:'hello';battery:80;first:'';second:'';");
    EXPECT_NE(log.Text().find("SendMessage: object Nowhere not found!\n"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("SendMessage: object World2D does not have receiver for function OnMissing!\n"),
              std::string::npos);
    // An inactive object is not found among the active ones.
    EXPECT_NE(log.Text().find("SendMessage: object Sleeping not found!\n"), std::string::npos);

    DestroyObjectImmediate(world);
    DestroyObjectImmediate(inactive);
    SetScriptMessageReceiver(nullptr);
}

TEST(DeferredScriptEventsInScripts, ARaisedEventCallsTheEngineModulesMethodOnceAndMissingClassesAreSkipped)
{
    InstallPlayerServices();
    ScriptingClassPtr listener =
        GetMonoManager().FindClassInAssembly(kClassesTestAssembly, kClassesTestNamespace, "DisplayListener");
    ASSERT_NE(listener, nullptr);
    CallStaticMethod(listener, "Listen", nullptr);
    TakeLog();

    RaiseDisplaysUpdated();
    RaiseDisplaysUpdated();
    RaiseBannerClicked(); // the engine module has no banner class in this build: nothing to call
    DispatchDeferredScriptEvents();
    DispatchDeferredScriptEvents();
    EXPECT_EQ(TakeLog(), "displays updated;");
    SetDeferredScriptEventInvoker(nullptr);
    SetScriptMessageReceiver(nullptr);
}
