// Script behaviours driven through frames built in code: the life cycle, coroutines, messages, delayed invokes,
// component searches and the reports of invalid scripts.

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Mono/MonoHeaders.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Download/Tests/FakeDownload.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptObjectServices.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/Tests/Support/ScriptingTestEnvironment.h"
#include "Runtime/Particles/CollisionModule.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    double g_Time = 0.0;
    int g_Frame = 0;
    const DelayedCallClock kClock = {[] { return g_Time; }, [] { return g_Frame; }};

    const char* const kBehaviourNamespace = "VexilBehaviourTests";
    const char* const kBehaviourAssembly = "VexilBehaviourTestScripts.dll";

    class BehaviourEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            InitializeObjectSystem();
            ScriptingTestSetup setup;
            setup.assemblyFiles = {BuiltEngineAssembly(), BuiltTestAssembly(kBehaviourAssembly)};
            // Slot 1 is never loaded by the manager.
            setup.assemblyNames = {"VexilEngine.dll", "Unloaded.dll", kBehaviourAssembly};
            ASSERT_TRUE(ScriptingTestEnvironment::Start(setup)) << ScriptingTestEnvironment::StartupLog();
            // The script classes joined the registry while the runtime started; the class table follows.
            RegisterNativeClasses();
            AddClassRegistration(kClassCamera, &Camera::RegisterClass, nullptr, nullptr, nullptr);
            InitializeClassTable();
            InitializeManagerClassIds();
            InitializeMessageRegistry();
            RunClassStaticInits();
            BuildMessageSupport();
            GetMonoManager().RebuildClassIDMaps();
            GetMonoManager().RebuildCommonClasses();
            SetDelayedCallClock(&kClock);
            CreateGUIManager();
            SetManagerSlot(kDelayedCallManager,
                           CreateObjectOfClass(kClassDelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
        }
    };
    ::testing::Environment* const g_Environment = ::testing::AddGlobalTestEnvironment(new BehaviourEnvironment());

    ScriptingClassPtr ScriptClass(const char* name)
    {
        return GetMonoManager().FindClassInAssembly(kBehaviourAssembly, kBehaviourNamespace, name);
    }

    std::string TakeLog()
    {
        ScriptingObjectPtr text = CallStaticMethod(ScriptClass("Log"), "Take", nullptr);
        return ScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(text));
    }

    // One frame in the player loop's order: frame-start calls, one fixed step, Update, LateUpdate, end of frame.
    void Frame(double dt = 0.25)
    {
        g_Time += dt;
        ++g_Frame;
        DelayedCallManager& calls = GetDelayedCallManager();
        calls.Update(kDelayedCallFrameStart);
        GetFixedBehaviourManager().Update();
        calls.Update(kDelayedCallFixedStep);
        GetBehaviourManager().Update();
        calls.Update(kDelayedCallAfterUpdate);
        GetLateBehaviourManager().Update();
        calls.Update(kDelayedCallAfterUpdate);
        calls.Update(kDelayedCallEndOfFrame);
    }

    struct BehaviourTest : ::testing::Test
    {
        // Instance IDs of the root objects a test made (they may be gone by the end of it).
        std::vector<int> objects;

        void SetUp() override { TakeLog(); }
        void TearDown() override
        {
            for (int id : objects)
                if (Object* go = FindLoadedObject(id))
                    DestroyObjectImmediate(go);
            objects.clear();
            // Pending calls of this test end here so that the next one starts clean.
            GetDelayedCallManager().ClearAll();
            TakeLog();
        }

        GameObject* Make(const char* name, GameObject* parent = nullptr)
        {
            GameObject* go = CreateGameObject(name, "Transform", nullptr);
            if (parent != nullptr)
                go->GetTransform().SetParent(&parent->GetTransform());
            else
                objects.push_back(go->GetInstanceID());
            return go;
        }

        static MonoScript* Script(const char* className)
        {
            if (MonoScript* existing = FindScriptByFullName(className, kBehaviourNamespace, kBehaviourAssembly))
                return existing;
            MonoScript* script = CreateObjectFromCode<MonoScript>();
            script->SetName(className);
            script->m_ClassName = className;
            script->m_Namespace = kBehaviourNamespace;
            script->m_AssemblyName = kBehaviourAssembly;
            AddScript(script);
            script->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
            return script;
        }

        MonoBehaviour* Attach(GameObject* go, const char* className)
        {
            std::string error;
            Component* added = AddComponent(*go, kClassMonoBehaviour, Script(className), &error);
            EXPECT_NE(added, nullptr) << className << ": " << error << " (script status "
                                      << Script(className)->GetClassStatus() << ")";
            return static_cast<MonoBehaviour*>(added);
        }
    };
}

TEST_F(BehaviourTest, LifeCycleRunsAwakeEnableStartThenTheFrameMethodsInOrder)
{
    GameObject* go = Make("A");
    Attach(go, "Lifecycle");
    EXPECT_EQ(TakeLog(), "A.Awake;A.OnEnable");
    Frame();
    EXPECT_EQ(TakeLog(), "A.Start;A.FixedUpdate;A.Update;A.LateUpdate");
    Frame();
    EXPECT_EQ(TakeLog(), "A.FixedUpdate;A.Update;A.LateUpdate");
    go->SetActive(false);
    EXPECT_EQ(TakeLog(), "A.OnDisable");
    Frame();
    EXPECT_EQ(TakeLog(), "");
    go->SetActive(true);
    Frame();
    EXPECT_EQ(TakeLog(), "A.OnEnable;A.FixedUpdate;A.Update;A.LateUpdate");
    DestroyObjectImmediate(go);
    EXPECT_EQ(TakeLog(), "A.OnDisable;A.OnDestroy");
}

TEST_F(BehaviourTest, CoroutineWaitsForSecondsOfGameTime)
{
    Attach(Make("W"), "WaitOneSecond");
    Frame();
    EXPECT_EQ(TakeLog(), "wait.begin");
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        EXPECT_EQ(TakeLog(), "") << "frame " << i;
    }
    Frame();
    EXPECT_EQ(TakeLog(), "wait.resumed");
}

namespace
{
    // A full collection whose finalizers have run: collected coroutine handles are queued, not yet freed.
    void CollectAndFinalize()
    {
        mono_gc_collect(mono_gc_max_generation());
        CallStaticMethod(mono_class_from_name(mono_get_corlib(), "System", "GC"), "WaitForPendingFinalizers", nullptr);
    }

    // Frees the records of every coroutine handle that is already garbage (earlier tests leave some behind, and
    // when their finalizers run is the collector's choice), so that later changes of the count are one test's own.
    int SettleCoroutineRecords()
    {
        int count = GetLiveCoroutineRecordCount();
        for (int i = 0; i < 5; ++i)
        {
            CollectAndFinalize();
            DrainCoroutineReleaseQueue();
            const int now = GetLiveCoroutineRecordCount();
            if (now == count)
                break;
            count = now;
        }
        return count;
    }
}

TEST_F(BehaviourTest, CoroutineYieldingAnotherResumesWhenItEndsAndHandlesAreFreedOnTheMainThread)
{
    const int before = SettleCoroutineRecords();
    Attach(Make("C"), "Chain");
    Frame();
    EXPECT_EQ(TakeLog(), "outer.begin;inner.begin");
    Frame();
    EXPECT_EQ(TakeLog(), "");
    Frame();
    EXPECT_EQ(TakeLog(), "inner.end;outer.end");

    // The inner coroutine's managed handle keeps its record until the finalizer gives it up; the finalizer only
    // queues it, and the main thread frees it.
    EXPECT_EQ(GetLiveCoroutineRecordCount(), before + 1);
    CollectAndFinalize();
    EXPECT_EQ(GetLiveCoroutineRecordCount(), before + 1);
    for (int i = 0; i < 3 && GetLiveCoroutineRecordCount() != before; ++i)
    {
        DrainCoroutineReleaseQueue();
        if (GetLiveCoroutineRecordCount() != before)
            CollectAndFinalize();
    }
    EXPECT_EQ(GetLiveCoroutineRecordCount(), before);
}

TEST_F(BehaviourTest, GenericMethodsGetNoDirectEntryAndAreNoMessages)
{
    ScopedLogCapture capture;
    GameObject* go = Make("G");
    MonoBehaviour* generic = Attach(go, "GenericUpdate");
    Attach(go, "ClosedGeneric");
    Frame();
    EXPECT_EQ(TakeLog(), "base.Update Int32;generic.LateUpdate");
    // A closed generic class runs through its direct entry like any other.
    ScriptingMethodPtr inherited = Script("ClosedGeneric")->GetScriptCache()->methods[kSlotUpdate];
    ASSERT_NE(inherited, nullptr);
    EXPECT_TRUE(inherited->HasDirectEntry());

    // Open type parameters leave a method without a record: neither a direct entry nor the runtime's invoke can run
    // it (both abort the process).
    ScriptingClassPtr component = GetScriptingManager().GetCommonClasses().component;
    ScriptingClassPtr open = ScriptClass("GenericBase`1");
    ScriptingClassPtr closed = GetScriptingClassParent(ScriptClass("ClosedGeneric"));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(open, closed);
    struct Case
    {
        ScriptingClassPtr klass;
        const char* name;
        int parameters;
        bool typeParameters;
    } const cases[] = {
        {component, "GetComponent", 0, true},   // GetComponent<T>()
        {component, "GetComponent", 1, false},  // GetComponent(Type)
        {open, "Update", 0, true},
        {closed, "Update", 0, false},
    };
    ScriptingMethodRegistry& registry = GetScriptingManager().GetScriptingMethodRegistry();
    for (const Case& c : cases)
    {
        ScriptingRuntimeMethodPtr method = mono_class_get_method_from_name(c.klass, c.name, c.parameters);
        ASSERT_NE(method, nullptr) << c.name;
        EXPECT_EQ(ScriptingMethodHasTypeParameters(method), c.typeParameters) << c.name << "/" << c.parameters;
        EXPECT_EQ(registry.GetMethod(method) == nullptr, c.typeParameters) << c.name << "/" << c.parameters;
    }

    // A call by name that used to reach Component.GetComponent<T> and end the process finds nothing to call.
    EXPECT_FALSE(generic->CallMethodByName("GetComponent"));
    EXPECT_TRUE(generic->CallMethodByName("LateUpdate"));
    EXPECT_EQ(TakeLog(), "generic.LateUpdate");
}

TEST_F(BehaviourTest, ScriptDestroyingItselfInStartGetsNoUpdate)
{
    GameObject* go = Make("S");
    MonoBehaviour* behaviour = Attach(go, "SelfDestroy");
    const int id = behaviour->GetInstanceID();
    Frame();
    EXPECT_EQ(TakeLog(), "self.Start");
    EXPECT_EQ(FindLoadedObject(id), nullptr);
    Frame();
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(BehaviourTest, SendMessageAndBroadcastReachTheNamedMethods)
{
    GameObject* parent = Make("Parent");
    Attach(parent, "Receiver");
    MonoBehaviour* sender = Attach(parent, "Sender");
    GameObject* child = Make("Child", parent);
    Attach(child, "Receiver");
    GameObject* hidden = Make("Hidden", parent);
    Attach(hidden, "Receiver");
    hidden->SetActive(false);
    EXPECT_TRUE(sender->CallMethodByName("Send"));
    EXPECT_EQ(TakeLog(), "hit 5;scale 2.0;Parent.Ping;Child.Ping");
}

TEST_F(BehaviourTest, InvokeAndInvokeRepeatingRunOnTime)
{
    ScriptingClassPtr timers = ScriptClass("Timers");
    MonoClassField* now = mono_class_get_field_from_name(timers, "Now");
    MonoVTable* vtable = mono_class_vtable(mono_domain_get(), timers);
    const double start = g_Time;
    Attach(Make("T"), "Timers");
    std::string seen;
    for (int i = 0; i < 12; ++i)
    {
        float t = (float)(g_Time + 0.25 - start);
        mono_field_static_set_value(vtable, now, &t);
        Frame();
        std::string frame = TakeLog();
        if (!frame.empty())
            seen += (seen.empty() ? "" : "|") + frame;
    }
    // Started in the first frame (0.25): the tick is due 0.5 later and every second after, the fire 1.5 later.
    EXPECT_EQ(seen, "tick 0.75|fire 1.75;tick 1.75|tick 2.75");
}

TEST_F(BehaviourTest, GetComponentInChildrenSkipsInactiveObjectsAndSearchesDepthFirst)
{
    GameObject* root = Make("Root");
    MonoBehaviour* finder = Attach(root, "Finder");
    GameObject* hidden = Make("Hidden", root);
    Attach(hidden, "Receiver");
    hidden->SetActive(false);
    GameObject* first = Make("First", root);
    GameObject* grand = Make("Grand", first);
    Attach(grand, "Receiver");
    TakeLog();
    finder->CallMethodByName("Find");
    EXPECT_EQ(TakeLog(), "found Grand;children 2;child Hidden;child First");
}

TEST_F(BehaviourTest, InvalidScriptsAreReportedOnceAndNeverCalled)
{
    ScopedLogCapture capture;
    GameObject* go = Make("Bad");
    Attach(go, "BadUpdate");
    Attach(Make("Bad2"), "BadUpdate");
    Frame();
    Frame();
    const std::string text = capture.Text();
    const std::string update = "Script error (BadUpdate): Update() can not take parameters.";
    const std::string late = "Script error (BadUpdate): LateUpdate() can not be a coroutine.";
    ASSERT_NE(text.find(update), std::string::npos) << text;
    EXPECT_EQ(text.find(update, text.find(update) + 1), std::string::npos) << "reported once";
    EXPECT_NE(text.find(late), std::string::npos) << text;
    EXPECT_EQ(TakeLog(), "");

    struct Case
    {
        const char* className;
        const char* message;
    };
    const Case cases[] = {
        {"AbstractScript", "The class in script file named 'AbstractScript' is abstract. The script class can't be "
                           "abstract!"},
        {"NoSuchScript", "The class defined in script file named 'NoSuchScript' does not match the file name!"},
        {"PlainClass", "The class defined in the script file named 'PlainClass' is not derived from MonoBehaviour or "
                       "ScriptableObject!"},
    };
    for (const Case& c : cases)
    {
        capture.Clear();
        MonoBehaviour* behaviour = CreateObjectFromCode<MonoBehaviour>();
        behaviour->SetScript(Script(c.className));
        EXPECT_NE(capture.Text().find(c.message), std::string::npos) << c.className << ": " << capture.Text();
        EXPECT_EQ(behaviour->GetInstance(), nullptr);
        DestroyObjectImmediate(behaviour);
    }
}

TEST_F(BehaviourTest, AwakeThrowingLeavesTheBehaviourDisabled)
{
    ScopedLogCapture capture;
    MonoBehaviour* behaviour = Attach(Make("Throw"), "Thrower");
    EXPECT_EQ(TakeLog(), "thrower.Awake");
    EXPECT_FALSE(behaviour->GetEnabled());
    EXPECT_NE(capture.Text().find("awake failed"), std::string::npos);
}

TEST_F(BehaviourTest, CoroutineStartFailures)
{
    ScopedLogCapture capture;
    GameObject* go = Make("Starter");
    MonoBehaviour* starter = Attach(go, "Starter");
    starter->CallMethodByName("BeginNull");
    EXPECT_EQ(TakeLog(), "System.NullReferenceException: (null)");

    go->SetActive(false);
    starter->CallMethodByName("Begin");
    EXPECT_EQ(TakeLog(), "no coroutine");
    EXPECT_NE(capture.Text().find("Coroutine couldn't be started because the the game object 'Starter' is inactive!"),
              std::string::npos)
        << capture.Text();
}

TEST_F(BehaviourTest, CoroutineByNameConvertsItsArgumentAndStopsByName)
{
    MonoBehaviour* starter = Attach(Make("Named"), "Starter");
    starter->CallMethodByName("BeginByName");
    EXPECT_EQ(TakeLog(), "counted 3.0");
    Frame();
    EXPECT_EQ(TakeLog(), "counted resumed");
    starter->CallMethodByName("BeginByName");
    starter->CallMethodByName("StopByName");
    Frame();
    Frame();
    EXPECT_EQ(TakeLog(), "counted 3.0");
    EXPECT_TRUE(starter->GetCoroutineList().Empty());

    // Two coroutines of one name beside one of another name: stopping the name stops both and leaves the other.
    starter->CallMethodByName("BeginByName");
    starter->CallMethodByName("Begin");
    starter->CallMethodByName("BeginByName");
    EXPECT_EQ(TakeLog(), "counted 3.0;coroutine;counted 3.0");
    const int records = GetLiveCoroutineRecordCount();
    starter->CallMethodByName("StopByName");
    int listed = 0;
    for (Coroutine* c = starter->GetCoroutineList().first; c != nullptr; c = c->next)
        ++listed;
    EXPECT_EQ(listed, 1) << "only the other coroutine is left";
    Frame();
    Frame();
    EXPECT_EQ(TakeLog(), "");
    EXPECT_TRUE(starter->GetCoroutineList().Empty()) << "the other coroutine ran to its end";
    EXPECT_LE(GetLiveCoroutineRecordCount(), records);
}

TEST_F(BehaviourTest, ManagedCodeMakesGameObjectsAddsScriptsAndMovesTransforms)
{
    MonoBehaviour* spawner = Attach(Make("Spawner"), "Spawner");
    spawner->CallMethodByName("Spawn");
    EXPECT_EQ(TakeLog(), "Made.Awake;Made.OnEnable;added True Made;position (2.0, 2.0, 3.0);GetChild: Transform child "
                         "out of bounds");
    ScriptingObjectPtr made = nullptr;
    GameObject::ForEachActive(1, [&](GameObject& go) {
        if (std::string(go.GetName()) == "Made")
        {
            made = GetScriptingWrapper(&go);
            objects.push_back(go.GetInstanceID());
        }
    });
    EXPECT_NE(made, nullptr);
}

TEST_F(BehaviourTest, MethodCacheAppliesTheParameterAndCoroutineRules)
{
    ScopedLogCapture capture;
    struct Case
    {
        const char* className;
        int slot;
        bool present;
        const char* report;  // expected in the log, or null
    };
    const Case cases[] = {
        {"CoroutineStart", kSlotStartPlain, false, nullptr},
        {"CoroutineStart", kSlotStart, true, nullptr},
        {"DerivedWithUpdate", kSlotUpdate, true, nullptr},
        {"GenericUpdate", kSlotUpdate, false, nullptr},
        {"GenericUpdate", kSlotLateUpdate, true, nullptr},
        {"RenderImageOne", kSlotOnRenderImage, false,
         "Script error (RenderImageOne): OnRenderImage.\nThe function must have exactly 2 parameters."},
        {"RenderImageObjects", kSlotOnRenderImage, true, nullptr},
        {"LevelLoadedFloat", kStandardScriptMethodCount + kOnLevelWasLoaded.messageID, false,
         "Script error: OnLevelWasLoaded\nThis message parameter has to be of type: "},
        {"LevelLoadedInt", kStandardScriptMethodCount + kOnLevelWasLoaded.messageID, true, nullptr},
    };
    for (const Case& c : cases)
    {
        capture.Clear();
        MonoScript* script = Script(c.className);
        script->RebuildScriptCache();
        MonoScriptCache* cache = script->GetScriptCache();
        ASSERT_EQ(cache->status, kScriptStatusMonoBehaviour) << c.className;
        EXPECT_EQ(cache->methods[c.slot] != nullptr, c.present) << c.className << " slot " << c.slot;
        if (c.report != nullptr)
            EXPECT_NE(capture.Text().find(c.report), std::string::npos) << c.className << ": " << capture.Text();
    }
    // The most derived declaration is the one called.
    Attach(Make("D"), "DerivedWithUpdate");
    Frame();
    EXPECT_EQ(TakeLog(), "derived update");

    // A registered engine message with an int reaches the script.
    GameObject* go = Make("L");
    Attach(go, "LevelLoadedInt");
    MessageData data;
    data.SetInt(3);
    go->SendMessageToComponents(kOnLevelWasLoaded, data);
    EXPECT_EQ(TakeLog(), "level 3");
}

TEST_F(BehaviourTest, ParticleCollisionsReachTheScriptsOfBothSidesOncePerReceiver)
{
    GameObject* emitter = Make("Emitter");
    GameObject* wall = Make("Wall");
    Attach(emitter, "ParticleCollisionListener");
    Attach(wall, "ParticleCollisionListener");
    dynamic_array<CollisionEventRecord> events(kMemTempAlloc);
    CollisionEventRecord hit = {};
    hit.colliderInstanceID = hit.receiverInstanceID = wall->GetTransform().GetInstanceID();
    events.push_back(hit);
    events.push_back(hit);
    DeliverParticleCollisionEvents(*emitter, events);
    EXPECT_EQ(TakeLog(), "Emitter with Wall;Wall with Emitter");
}

TEST_F(BehaviourTest, DestroyingAGameObjectDisablesItsAndItsChildrensBehavioursAtOnce)
{
    GameObject* root = Make("R");
    MonoBehaviour* own = Attach(root, "Lifecycle");
    GameObject* child = Make("C", root);
    MonoBehaviour* childBehaviour = Attach(child, "Lifecycle");
    GameObject* grand = Make("G", child);
    MonoBehaviour* grandBehaviour = Attach(grand, "Lifecycle");
    Frame();
    TakeLog();
    const int id = root->GetInstanceID();
    DestroyFromScript(id, 0.0f);
    EXPECT_FALSE(own->GetEnabled());
    EXPECT_FALSE(childBehaviour->GetEnabled());
    EXPECT_TRUE(grandBehaviour->GetEnabled());
    EXPECT_EQ(TakeLog(), "R.OnDisable;C.OnDisable");
    EXPECT_NE(FindLoadedObject(id), nullptr);
    Frame();
    EXPECT_EQ(FindLoadedObject(id), nullptr);

    // With a delay the behaviours keep running until the time has passed.
    GameObject* later = Make("Later");
    MonoBehaviour* laterBehaviour = Attach(later, "Lifecycle");
    const int laterID = later->GetInstanceID();
    Frame();
    DestroyFromScript(laterID, 2.0f);
    EXPECT_TRUE(laterBehaviour->GetEnabled());
    for (int i = 0; i < 7; ++i)
        Frame();
    EXPECT_NE(FindLoadedObject(laterID), nullptr);
    Frame();
    EXPECT_EQ(FindLoadedObject(laterID), nullptr);
}

TEST_F(BehaviourTest, TransformAndObjectBindings)
{
    ScopedLogCapture capture;
    MonoBehaviour* probe = Attach(Make("Probe"), "Probe");
    probe->CallMethodByName("Transforms");
    EXPECT_EQ(TakeLog(), "after detach 0 (5.0, 0.0, 0.0) root True;"
                         "GetChild(-1): Transform child out of bounds;GetChild(0): Transform child out of bounds;"
                         "look (0.0, 1.0, 0.0);look self (0.0, 0.0, 1.0);rotated (1.0, 0.0, 0.0);moved (0.0, 0.0, -1.0)");
    probe->CallMethodByName("Objects");
    EXPECT_EQ(TakeLog(), "New Game Object True New Game Object (VexilEngine.GameObject);layer 31;find True True True;"
                         "gameObject True;destroyed null True");
    EXPECT_EQ(capture.Text().find("A game object can only be in one layer") !=
                  capture.Text().rfind("A game object can only be in one layer"),
              true)
        << "both bad layers are reported";
    // The objects the probe made stay in the scene until the next test's clean-up.
    for (const char* name : {"Kid0", "Kid1", "Kid2", "Looker"})
        GameObject::ForEachActive(1, [&](GameObject& go) {
            if (std::string(go.GetName()) == name)
                objects.push_back(go.GetInstanceID());
        });
}

TEST_F(BehaviourTest, GUIPassRunsThePendingStartThenOnGUIAndLogsItsException)
{
    ScopedLogCapture capture;
    MonoBehaviour* gui = Attach(Make("Gui"), "GuiScript");
    EXPECT_EQ(GetGUIManager()->GetGUIBehaviourCount(), 1);
    EXPECT_FALSE(gui->DoGUI(0, 0));
    EXPECT_EQ(TakeLog(), "gui.Start;gui.OnGUI");

    MonoClassField* fail = mono_class_get_field_from_name(ScriptClass("GuiScript"), "fail");
    MonoBoolean yes = 1;
    mono_field_set_value(gui->GetInstance(), fail, &yes);
    gui->DoGUI(0, 0);
    EXPECT_EQ(TakeLog(), "gui.OnGUI");
    EXPECT_NE(capture.Text().find("gui failed"), std::string::npos) << capture.Text();
}

TEST_F(BehaviourTest, FindObjectsOfTypeListsActiveSceneObjectsInInstanceIDOrder)
{
    ScopedLogCapture capture;
    Attach(Make("First"), "Lifecycle");
    GameObject* hidden = Make("Hidden");
    Attach(hidden, "Lifecycle");
    hidden->SetActive(false);
    Attach(Make("Second"), "Lifecycle");
    MonoBehaviour* lister = Attach(Make("Lister"), "Lister");
    TakeLog();
    lister->CallMethodByName("List");
    // Run-time instance IDs count downwards: the object made last comes first.
    EXPECT_EQ(TakeLog(), "found Second,First,;strings True");
    EXPECT_NE(capture.Text().find("FindAllObjectsOfType: The type has to be derived from VexilEngine.Object. Type is "
                                  "String."),
              std::string::npos)
        << capture.Text();
}

TEST_F(BehaviourTest, BehaviourDisabledInTheSceneIsAwakenedButNotEnabledOrStarted)
{
    // As level loading does it: the component is attached, given its script, then woken.
    GameObject* go = Make("Off");
    MonoBehaviour* behaviour = CreateObjectFromCode<MonoBehaviour>();
    behaviour->SetEnabledInternal(false);
    go->AddComponentInternal(behaviour);
    behaviour->SetScript(Script("Lifecycle"));
    behaviour->Awake(kDefaultAwakeFromLoad);
    EXPECT_EQ(TakeLog(), "Off.Awake");
    Frame();
    EXPECT_EQ(TakeLog(), "");
    behaviour->SetEnabled(true);
    EXPECT_EQ(TakeLog(), "Off.OnEnable");
    Frame();
    EXPECT_EQ(TakeLog(), "Off.Start;Off.FixedUpdate;Off.Update;Off.LateUpdate");
}

TEST_F(BehaviourTest, OnlyOneCoroutineMayWaitForAnother)
{
    ScopedLogCapture capture;
    Attach(Make("Two"), "TwoWaiters");
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(TakeLog(), "slow.end;first.resumed");
    EXPECT_NE(capture.Text().find("Another coroutine is already waiting for this coroutine!\nCurrently only one "
                                  "coroutine can wait for another coroutine!"),
              std::string::npos)
        << capture.Text();
}

TEST_F(BehaviourTest, TagsAreNamedThroughTheTagTable)
{
    RegisterDefaultTagsAndLayers();
    MonoBehaviour* probe = Attach(Make("Tagged"), "TagProbe");
    probe->CallMethodByName("Tags");
    EXPECT_EQ(TakeLog(), "tag Untagged True;found True 1 0;set unknown: Tag: NoSuchTag is not defined!;"
                         "compare unknown: Tag: NoSuchTag is not defined!");
}

namespace
{
    struct TestOperation : AsyncOperation
    {
        bool done = false;
        bool IsDone() override { return done; }
        float GetProgress() override { return done ? 1.0f : 0.0f; }
    };
}

TEST_F(BehaviourTest, AnAsynchronousOperationResumesOneCoroutineAndTheSecondYielderTheNextFrame)
{
    ScopedLogCapture capture;
    TestOperation* operation = new TestOperation();
    ScriptingObjectPtr wrapper = CreateScriptingObject(GetScriptingManager().GetCommonClasses().asyncOperation);
    SetScriptingHandleWrapperPtr(wrapper, operation);

    MonoBehaviour* first = Attach(Make("One"), "OperationWaiter");
    MonoBehaviour* second = Attach(Make("Two"), "OperationWaiter");
    StartCoroutineByName(*first, "WaitFor", wrapper);
    StartCoroutineByName(*second, "WaitFor", wrapper);
    EXPECT_EQ(TakeLog(), "wait One;wait Two");
    EXPECT_NE(capture.Text().find("This asynchronous operation is already being yielded from another coroutine. An "
                                  "asynchronous operation can only be yielded once."),
              std::string::npos);
    EXPECT_EQ(operation->GetRetainCount(), 2) << "the waiting coroutine holds the operation";
    Frame();
    EXPECT_EQ(TakeLog(), "done Two");

    operation->done = true;
    operation->InvokeCompletionCallback();
    EXPECT_EQ(TakeLog(), "done One");
    EXPECT_EQ(operation->GetRetainCount(), 1);
    SetScriptingHandleWrapperPtr(wrapper, nullptr);
    operation->Release();
}

TEST_F(BehaviourTest, StoppedOrDestroyedCoroutinesGiveUpTheirDownloadWaits)
{
    FakeDownload* download = new FakeDownload();
    ScriptingObjectPtr wrapper = CreateScriptingObject(GetScriptingManager().GetCommonClasses().www);
    SetScriptingHandleWrapperPtr(wrapper, download);
    const int records = GetLiveCoroutineRecordCount();
    const int calls = GetDelayedCallManager().GetEntryCount();
    const char* const ways[] = {"StopAllCoroutines", "StopCoroutine by name", "destroyed"};
    for (int way = 0; way < 3; ++way)
    {
        GameObject* go = Make("Downloader");
        MonoBehaviour* waiter = Attach(go, "DownloadWaiter");
        ScriptingMethodPtr method = waiter->FindMethodByName("WaitFor");
        // Two coroutines of one name wait for the same transfer; the download is never done.
        ASSERT_NE(CallMethodOrStartCoroutine(*waiter, method, wrapper), nullptr);
        ASSERT_NE(CallMethodOrStartCoroutine(*waiter, method, wrapper), nullptr);
        EXPECT_EQ(TakeLog(), "wait;wait");
        EXPECT_EQ(download->GetReferenceCount(), 3);
        Frame();
        if (way == 0)
            StopAllCoroutines(*waiter);
        else if (way == 1)
            StopCoroutine(*waiter, "WaitFor");
        else
            DestroyObjectImmediate(go);
        // The transfer, the scheduled waits and the coroutine records are given up at once.
        EXPECT_EQ(download->GetReferenceCount(), 1) << ways[way];
        EXPECT_EQ(GetDelayedCallManager().GetEntryCount(), calls) << ways[way];
        EXPECT_EQ(GetLiveCoroutineRecordCount(), records) << ways[way];
        if (way != 2)
        {
            EXPECT_TRUE(waiter->GetCoroutineList().Empty()) << ways[way];
            DestroyObjectImmediate(go);
        }
    }
    download->done = true;
    Frame();
    EXPECT_EQ(TakeLog(), "");
    SetScriptingHandleWrapperPtr(wrapper, nullptr);
    download->Release();
}

TEST_F(BehaviourTest, MainCameraIsTheFirstEnabledCameraTaggedMain)
{
    RegisterDefaultTagsAndLayers();
    MonoBehaviour* probe = Attach(Make("CameraProbe"), "CameraProbe");
    probe->CallMethodByName("Cameras");
    EXPECT_EQ(TakeLog(), "main True all 0;main True False;rect 0.25 0.5;disabled True");
    Frame();
}
