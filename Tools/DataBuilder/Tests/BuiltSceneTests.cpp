// Levels with script behaviours made by the data builder and played as the engine plays them: the life cycle and
// coroutines of the loaded behaviours, and every kind of script field, as managed code sees it after loading.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/Tests/LogCapture.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/DataBuilderScripts.h"
#include "Tools/BuildTree/BuildTreePath.h"

namespace
{
namespace fs = std::filesystem;

const char* const kNamespace = "VexilBehaviourTests";
const char* const kAssembly = "VexilBehaviourTestScripts.dll";

double g_Time = 0.0;
int g_Frame = 0;
const DelayedCallClock kClock = {[] { return g_Time; }, [] { return g_Frame; }};

// Two scripts of the behaviour test assembly and a root object for each; %FIELDS% closes the level.
const char* const kLevel = R"(
file "level0"
object 1 "MonoScript"
  m_Name: "Lifecycle"
  m_ClassName: "Lifecycle"
  m_Namespace: "VexilBehaviourTests"
  m_AssemblyName: "VexilBehaviourTestScripts.dll"
object 2 "MonoScript"
  m_Name: "WaitOneSecond"
  m_ClassName: "WaitOneSecond"
  m_Namespace: "VexilBehaviourTests"
  m_AssemblyName: "VexilBehaviourTestScripts.dll"
object 10 "GameObject"
  m_Component: [[4, ref(11)], [114, ref(12)]]
  m_Name: "A"
  m_IsActive: 1
object 11 "Transform"
  m_GameObject: ref(10)
object 12 "MonoBehaviour"
  m_GameObject: ref(10)
  m_Enabled: 1
  m_Script: ref(1)
object 20 "GameObject"
  m_Component: [[4, ref(21)], [114, ref(22)]]
  m_Name: "W"
  m_IsActive: 1
object 21 "Transform"
  m_GameObject: ref(20)
object 22 "MonoBehaviour"
  m_GameObject: ref(20)
  m_Enabled: 1
  m_Script: ref(2)
)";

class BuiltSceneTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Root = fs::path(::testing::TempDir()) / ("vexil_built_scene_" + std::to_string(::getpid()));
        const fs::path managed = s_Root / "Data" / "Managed";
        fs::create_directories(managed);
        const fs::path engine = fs::path(VEXIL_MANAGED_DIR_PATH);
        for (const char* name : {"VexilEngine.dll", "VexilEngine.dll.mdb", "VexilEngine.dll.config", "Vexil.config"})
            if (fs::exists(engine / name))
                fs::copy_file(engine / name, managed / name, fs::copy_options::overwrite_existing);
        fs::copy_file(VEXIL_BEHAVIOUR_TEST_SCRIPTS, managed / kAssembly, fs::copy_options::overwrite_existing);
        fs::copy_file(VEXIL_BUILDER_TEST_SCRIPTS, managed / "VexilBuilderTestScripts.dll",
                      fs::copy_options::overwrite_existing);
        std::string error;
        s_Started = StartDataBuilderScripting(managed.string(), error);
        s_StartError = error;
        InitializeDataBuilderEngine();
        // What the player's start-up adds for behaviours: engine messages and the delayed calls of coroutines.
        InitializeMessageRegistry();
        RunClassStaticInits();
        BuildMessageSupport();
        SetDelayedCallClock(&kClock);
        SetManagerSlot(kDelayedCallManager,
                       CreateObjectOfClass(kClassDelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(s_Root, ec);
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_Started) << s_StartError;
        m_Output = (s_Root / ("out" + std::to_string(s_Counter++))).string();
        fs::create_directories(m_Output);
    }
    void TearDown() override
    {
        for (int id : m_Roots)
            if (Object* go = FindLoadedObject(id))
                DestroyObjectImmediate(go);
        GetDelayedCallManager().ClearAll();
        if (GetMonoManagerPtr() != nullptr)
            TakeLog();
    }

    // Builds the description, then forgets every built object but the scripting manager and the delayed calls,
    // and reads from the output as the player does.
    void BuildAndRestart(const std::string& text)
    {
        DataDescription description;
        std::string error;
        ASSERT_TRUE(ParseDescription(text, description, error)) << error;
        ASSERT_TRUE(BuildData(description, m_Output, error)) << error;
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPtrs(kClassObject, objects, false);
        for (Object* object : objects)
            if (object != GetMonoManagerPtr() && object != GetDelayedCallManagerPtr())
                DeleteObjectLocked(object);
        ReleasePersistentManager();
        CreatePathNamePersistentManager();
        GetPersistentManager()->SetDataFolder(m_Output);
    }
    template <class T> T* Load(const std::string& file, int32_t pathID)
    {
        return dynamic_pptr_cast<T>(
            ResolveObjectPPtr(GetPersistentManager()->GetInstanceIDFromPathAndPathID(file, pathID)));
    }
    // Loads a built level additively as the player does (the preload thread reads it, the main thread integrates
    // it and wakes its objects in activation order).
    void LoadLevelFile(const std::string& file)
    {
        PreloadLevelOperation* operation = PreloadLevel(file, "", 1, kLoadLevelAdditive, true);
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        operation->Release();
    }
    // A loaded level's objects get instance IDs of their own (the file is closed after loading): found by name.
    GameObject* Root(const std::string& name)
    {
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPtrs(kClassGameObject, objects, false);
        for (Object* object : objects)
            if (object->GetName() == name)
            {
                m_Roots.push_back(object->GetInstanceID());
                return static_cast<GameObject*>(object);
            }
        return nullptr;
    }

    static ScriptingClassPtr ScriptClass(const char* name)
    {
        return GetMonoManager().FindClassInAssembly(kAssembly, kNamespace, name);
    }
    static std::string TakeLog()
    {
        ScriptingObjectPtr text = CallStaticMethod(ScriptClass("Log"), "Take", nullptr);
        return ScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(text));
    }

    // One frame in the player loop's order: frame-start calls, one fixed step, Update, LateUpdate, end of frame.
    static void Frame(double dt = 0.25)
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

    std::string m_Output;
    std::vector<int> m_Roots;
    static fs::path s_Root;
    static bool s_Started;
    static std::string s_StartError;
    static int s_Counter;
};
fs::path BuiltSceneTest::s_Root;
bool BuiltSceneTest::s_Started = false;
std::string BuiltSceneTest::s_StartError;
int BuiltSceneTest::s_Counter = 0;
} // namespace

TEST_F(BuiltSceneTest, LoadedBehavioursRunTheirLifeCycleAndCoroutineInFrameOrder)
{
    BuildAndRestart(kLevel);
    TakeLog();
    LogCapture log;
    LoadLevelFile("level0");
    EXPECT_EQ(TakeLog(), "A.Awake;A.OnEnable");
    ASSERT_TRUE(Root("A"));
    ASSERT_TRUE(Root("W"));

    // Both Starts run before the first fixed step; their order between the two objects is not part of the contract.
    Frame();
    const std::string first = TakeLog();
    EXPECT_TRUE(first == "A.Start;wait.begin;A.FixedUpdate;A.Update;A.LateUpdate" ||
                first == "wait.begin;A.Start;A.FixedUpdate;A.Update;A.LateUpdate")
        << first;
    // WaitForSeconds(1) from game time 0.25: three frames of 0.25 s pass without it, the fourth resumes it.
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        EXPECT_EQ(TakeLog(), "A.FixedUpdate;A.Update;A.LateUpdate") << "frame " << i;
    }
    Frame();
    EXPECT_EQ(TakeLog(), "A.FixedUpdate;A.Update;wait.resumed;A.LateUpdate");
    Frame();
    EXPECT_EQ(TakeLog(), "A.FixedUpdate;A.Update;A.LateUpdate");
    EXPECT_TRUE(log.messages().empty()) << log.messages()[0];
}

TEST_F(BuiltSceneTest, AScriptBehaviourReadShorterThanItsStoredSizeIsReportedAsADifferentLayout)
{
    BuildAndRestart(kLevel);
    // The stored size of the first behaviour grows by 4 bytes: reading it stops 4 bytes short.
    const std::string path = m_Output + "/level0";
    uint32_t size = 0;
    {
        SerializedFile file;
        ASSERT_TRUE(file.InitializeRead(path, nullptr, kSerializedFileCacheBlockSize, 2, 0));
        ASSERT_NE(file.FindEntry(12), nullptr);
        size = uint32_t(file.FindEntry(12)->byteSize);
    }
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The object's row: its path ID, its start in the data section, its size.
    size_t row = 0;
    for (size_t at = 0; row == 0 && at + 12 <= bytes.size(); ++at)
    {
        uint32_t id, stored;
        std::memcpy(&id, &bytes[at], 4);
        std::memcpy(&stored, &bytes[at + 8], 4);
        if (id == 12 && stored == size)
            row = at;
    }
    ASSERT_NE(row, 0u);
    const uint32_t grown = size + 4;
    std::memcpy(&bytes[row + 8], &grown, 4);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  std::streamsize(bytes.size()));

    LogCapture log;
    ASSERT_NE(Load<MonoBehaviour>("level0", 12), nullptr);
    const std::string expected = "A script behaviour has a different serialization layout when loading. (Read " +
                                 std::to_string(size) + " bytes but expected " + std::to_string(grown) +
                                 " bytes)\nDid you #ifdef VEXIL_EDITOR a section of your serialized properties in "
                                 "any of your scripts?";
    EXPECT_EQ(log.Count(expected), 1u) << (log.messages().empty() ? std::string() : log.messages()[0]);
    EXPECT_EQ(log.Count("Mismatched serialization"), 0u);
    TakeLog();
}

namespace
{
// A behaviour of every supported field kind, given the values EveryKind.Fill assigns in managed code (the matrix row
// by row; Color32 as its four bytes r, g, b, a from the lowest; a layer mask as its bits), with references to the
// object's transform, and a curve beside it.
const char* const kEveryKindLevel = R"(
file "level1"
object 1 "MonoScript"
  m_Name: "EveryKind"
  m_ClassName: "EveryKind"
  m_Namespace: "VexilBehaviourTests"
  m_AssemblyName: "VexilBehaviourTestScripts.dll"
object 2 "MonoScript"
  m_Name: "CurveHolder"
  m_ClassName: "CurveHolder"
  m_Namespace: "BuilderTests"
  m_AssemblyName: "VexilBuilderTestScripts.dll"
object 10 "GameObject"
  m_Component: [[4, ref(11)], [114, ref(12)], [114, ref(13)]]
  m_Name: "E"
  m_IsActive: 1
object 11 "Transform"
  m_GameObject: ref(10)
object 12 "MonoBehaviour"
  m_GameObject: ref(10)
  m_Enabled: 1
  m_Script: ref(1)
  flag: true
  small: 200
  number: -123456
  single: 1.5
  precise: 3.141592653589793
  text: "héllo"
  smallEnum: 200
  intEnum: -5
  v2: {x: 1, y: 2}
  v3: {x: 3, y: 4, z: 5}
  v4: {x: 6, y: 7, z: 8, w: 9}
  rotation: {x: 0.1, y: 0.2, z: 0.3, w: 0.9}
  rect: {x: 1, y: 2, width: 30, height: 40}
  matrix: [0, 5, 10, 15, 1.25, 6.25, 11.25, 16.25, 2.5, 7.5, 12.5, 17.5, 3.75, 8.75, 13.75, 18.75]
  bounds: {m_Center: {x: 1, y: 1, z: 1}, m_Extent: {x: 1, y: 2, z: 3}}
  color: {r: 0.25, g: 0.5, b: 0.75, a: 1}
  color32: {rgba: 0x04030201}
  mask: {m_Bits: 0xfffffffe}
  target: ref(11)
  inner: {a: 42, s: "inside", v: {x: 1, y: 0, z: -1}}
  selfNested: {value: 9}
  ints: [1, -2, 3]
  floats: [0.5, -0.25]
  flags: [true, false, true]
  bytes: [0, 255, 7]
  strings: ["abc", "", "de"]
  stringList: ["x", ""]
  points: [{x: 1, y: 2, z: 3}, {x: -1, y: -2, z: -3}]
  uvs: [{x: 0.5, y: 0.25}]
  tangents: [{x: 1, y: 0, z: 0, w: -1}]
  rotations: [{x: 0, y: 0, z: 0, w: 1}]
  matrices: [[1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]]
  colors: [{r: 1, g: 0, b: 0, a: 0.5}]
  colors32: [{rgba: 0x06070809}]
  rects: [{x: 0, y: 0, width: 1, height: 1}, {x: -1, y: -2, width: 3, height: 4}]
  masks: [{m_Bits: 5}, {m_Bits: 0xffffffff}]
  smallEnums: [1, 200]
  intEnums: [100000]
  inners: [{a: 1, s: "one"}, {a: 0}, {a: 3}]
  innerList: [{a: 7, s: "seven"}]
  targets: [null, ref(11)]
  targetList: [ref(11)]
object 13 "MonoBehaviour"
  m_GameObject: ref(10)
  m_Enabled: 1
  m_Script: ref(2)
  curve: {m_Curve: [{time: 0, value: 1, inSlope: 0, outSlope: 2},
                    {time: 1.5, value: -3, inSlope: 4, outSlope: 0}],
          m_PreInfinity: 0, m_PostInfinity: 1}
)";

MonoBehaviour* LoadedBehaviour(const char* className)
{
    std::vector<Object*> objects;
    Object::FindAllDerivedObjectPtrs(kClassMonoBehaviour, objects, false);
    for (Object* object : objects)
    {
        auto* behaviour = static_cast<MonoBehaviour*>(object);
        if (behaviour->GetScript() != nullptr && behaviour->GetScript()->m_ClassName == className)
            return behaviour;
    }
    return nullptr;
}

// Calls a parameterless instance method that answers a string, or answers nothing ("(null)").
std::string CallText(ScriptingObjectPtr instance, const char* method)
{
    ScriptingClass* klass = GetScriptingManager().GetScriptingTypeRegistry().GetClassRecord(
        GetScriptingObjectClass(instance));
    ScriptingThunk<ScriptingStringPtr(ScriptingObjectPtr)> text =
        klass->GetThunk<ScriptingStringPtr(ScriptingObjectPtr)>(method);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingStringPtr result = nullptr;
    if (text.IsBound())
        result = text.Call(instance, &exception);
    else
    {
        ScriptingThunk<void(ScriptingObjectPtr)> none = klass->GetThunk<void(ScriptingObjectPtr)>(method);
        EXPECT_TRUE(none.IsBound()) << method;
        if (none.IsBound())
            none.Call(instance, &exception);
    }
    EXPECT_EQ(exception, nullptr) << method;
    return result == nullptr ? "(null)" : ScriptingStringToUtf8(result);
}

void Replace(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << text;
    text.replace(at, from.size(), to);
}
} // namespace

// The loaded behaviour reports in managed code what the description gave; the same report after EveryKind.Fill
// assigns those values in managed code is the reference.
TEST_F(BuiltSceneTest, EveryFieldKindGivenToTheBuilderArrivesInManagedCode)
{
    BuildAndRestart(kEveryKindLevel);
    LogCapture log;
    LoadLevelFile("level1");
    GameObject* go = Root("E");
    ASSERT_TRUE(go);
    MonoBehaviour* everyKind = LoadedBehaviour("EveryKind");
    ASSERT_TRUE(everyKind && everyKind->GetInstance());
    EXPECT_EQ(everyKind->GetGameObjectPtr(), go);
    const std::string loaded = CallText(everyKind->GetInstance(), "Describe");

    CallText(everyKind->GetInstance(), "Fill");
    std::string expected = CallText(everyKind->GetInstance(), "Describe");
    // Stored forms hold no nulls: a null string of a list is an empty one, a null nested-class element a default one.
    Replace(expected, "[x;null;]", "[x;;]");
    Replace(expected, "Inner(1,one,(0 0 0 ));null;", "Inner(1,one,(0 0 0 ));Inner(0,,(0 0 0 ));");
    EXPECT_EQ(loaded, expected);

    // The references (which Fill leaves alone) point at the loaded transform.
    const std::string transform = std::to_string(go->GetTransform().GetInstanceID());
    EXPECT_NE(loaded.find("|-2|" + transform + "|Inner(42,inside,(1 0 -1 ))|"), std::string::npos) << loaded;
    EXPECT_NE(loaded.find("|[null;" + transform + ";]|[" + transform + ";]"), std::string::npos) << loaded;

    EXPECT_TRUE(log.messages().empty()) << log.messages()[0];
}

// The curve's keys and wrap modes belong in the native record behind the managed field, which the managed
// AnimationCurve's constructor makes when the field is created on reading.
TEST_F(BuiltSceneTest, CurveFieldGivenToTheBuilderArrivesInItsNativeRecord)
{
    BuildAndRestart(kEveryKindLevel);
    LoadLevelFile("level1");
    ASSERT_TRUE(Root("E"));
    MonoBehaviour* curveHolder = LoadedBehaviour("CurveHolder");
    ASSERT_TRUE(curveHolder && curveHolder->GetInstance());
    ScriptingField curveField;
    ASSERT_TRUE(curveField.Bind(curveHolder->GetClass(), "curve"));
    ScriptingObjectPtr curveObject = curveField.Get<ScriptingObjectPtr>(curveHolder->GetInstance());
    ASSERT_TRUE(curveObject);
    auto* curve = static_cast<AnimationCurve*>(GetScriptingHandleWrapperPtr(curveObject));
    ASSERT_TRUE(curve);
    ASSERT_EQ(curve->GetKeyCount(), 2);
    const AnimationCurve::Keyframe& a = curve->GetKey(0);
    const AnimationCurve::Keyframe& b = curve->GetKey(1);
    EXPECT_EQ(std::vector<float>({a.time, a.value, a.inSlope, a.outSlope, b.time, b.value, b.inSlope, b.outSlope}),
              std::vector<float>({0, 1, 0, 2, 1.5f, -3, 4, 0}));
    EXPECT_EQ(curve->GetPreInfinityInternal(), 0);
    EXPECT_EQ(curve->GetPostInfinityInternal(), 1);
}
