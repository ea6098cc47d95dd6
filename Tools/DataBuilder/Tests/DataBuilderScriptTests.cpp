// Levels with script behaviours made by the data builder, read back by the engine's own loading.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/Tests/LogCapture.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/DataBuilderScripts.h"
#include "Tools/BuildTree/BuildTreePath.h"

namespace
{
namespace fs = std::filesystem;

// The behaviour's script and game object, then the level's objects; %FIELDS% are the behaviour's script fields.
const char* const kLevel = R"(
file "level0"
object 1 "MonoScript"
  m_Name: "BuilderProbe"
  m_ClassName: "BuilderProbe"
  m_Namespace: "BuilderTests"
  m_AssemblyName: "VexilBuilderTestScripts.dll"
object 2 "GameObject"
  m_Component: [[4, ref(3)], [114, ref(4)]]
  m_Name: "Probe"
object 3 "Transform"
  m_GameObject: ref(2)
object 4 "MonoBehaviour"
  m_GameObject: ref(2)
  m_Enabled: true
  m_Script: ref(1)
)";

class DataBuilderScriptTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Root = fs::path(::testing::TempDir()) / ("vexil_builder_scripts_" + std::to_string(::getpid()));
        const fs::path managed = s_Root / "Data" / "Managed";
        fs::create_directories(managed);
        const fs::path engine = fs::path(VEXIL_MANAGED_DIR_PATH);
        for (const char* name : {"VexilEngine.dll", "VexilEngine.dll.mdb", "VexilEngine.dll.config", "Vexil.config"})
            if (fs::exists(engine / name))
                fs::copy_file(engine / name, managed / name, fs::copy_options::overwrite_existing);
        fs::copy_file(VEXIL_BUILDER_TEST_SCRIPTS, managed / "VexilBuilderTestScripts.dll",
                      fs::copy_options::overwrite_existing);
        std::ofstream(managed / "Bogus.dll") << "not an assembly";
        std::string error;
        s_Started = StartDataBuilderScripting(managed.string(), error);
        s_StartError = error;
        InitializeDataBuilderEngine();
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
        Restart(); // the builder reuses loaded objects of the same address: each test starts without them
    }

    bool Build(const std::string& text, std::string& error)
    {
        DataDescription description;
        if (!ParseDescription(text, description, error))
            return false;
        return BuildData(description, m_Output, error);
    }

    // Forgets every object but the builder's scripting manager and reads from the output as the player does.
    void Restart()
    {
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPtrs(kClassObject, objects, false);
        for (Object* object : objects)
            if (object != GetMonoManagerPtr())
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
    // Runs the probe's Report and returns what it saw in its managed fields.
    static std::string Report(MonoBehaviour& probe)
    {
        ScriptingField field;
        field.Bind(probe.GetClass(), "s_Report");
        ScriptingStringPtr text = nullptr;
        field.SetStaticValue(&text);
        ScriptingMethodPtr report = probe.FindMethodByName("Report");
        if (report == nullptr || !probe.CallMethod(report))
            return "(Report failed)";
        field.GetStaticValue(&text);
        if (text == nullptr)
            return "(null)";
        return ScriptingStringToString(text);
    }

    std::string m_Output;
    static fs::path s_Root;
    static bool s_Started;
    static std::string s_StartError;
    static int s_Counter;
};
fs::path DataBuilderScriptTest::s_Root;
bool DataBuilderScriptTest::s_Started = false;
std::string DataBuilderScriptTest::s_StartError;
int DataBuilderScriptTest::s_Counter = 0;
} // namespace

TEST_F(DataBuilderScriptTest, BehaviourFieldsReachTheScriptAndUnsetOnesKeepTheirDefaults)
{
    std::string error;
    ASSERT_TRUE(Build(std::string(kLevel) + R"(
  count: 42
  label: "from data"
  flag: true
  steps: [3, 1, 2]
  tuning: {tag: "tuned"}
  target: ref(2)
)", error)) << error;

    Restart();
    LogCapture log;
    auto* probe = Load<MonoBehaviour>("level0", 4);
    ASSERT_TRUE(probe);
    ASSERT_TRUE(probe->GetScript());
    EXPECT_EQ(probe->GetScript()->GetScriptFullClassName(), "BuilderTests.BuilderProbe");
    ASSERT_TRUE(probe->GetInstance()) << (log.messages().empty() ? "" : log.messages()[0]);
    auto* owner = Load<GameObject>("level0", 2);
    ASSERT_TRUE(owner);
    EXPECT_EQ(probe->GetGameObjectPtr(), owner);
    EXPECT_EQ(Report(*probe), "42|0|from data|True|3,1,2|1:tuned|Probe|kept");
    EXPECT_TRUE(log.messages().empty()) << log.messages()[0];
}

TEST_F(DataBuilderScriptTest, BehaviourWithoutScriptFieldsIsWrittenWithTheClassDefaults)
{
    std::string error;
    ASSERT_TRUE(Build(kLevel, error)) << error;
    Restart();
    Load<MonoScript>("level0", 1);
    auto* probe = Load<MonoBehaviour>("level0", 4);
    ASSERT_TRUE(probe && probe->GetInstance());
    EXPECT_EQ(Report(*probe), "7|0|default|False||1:plain|none|kept");
}

TEST_F(DataBuilderScriptTest, ScriptErrorsNameTheLineAndTheReason)
{
    const std::string script = R"(
file "level0"
object 1 "MonoScript"
  m_Namespace: "BuilderTests"
)";
    struct Case
    {
        std::string text;
        const char* error;
    } cases[] = {
        {script + "  m_ClassName: \"Missing\"\n  m_AssemblyName: \"VexilBuilderTestScripts.dll\"",
         "line 3: script class 'BuilderTests.Missing' was not found in assembly 'VexilBuilderTestScripts.dll'"},
        {script + "  m_ClassName: \"NotABehaviour\"\n  m_AssemblyName: \"VexilBuilderTestScripts.dll\"",
         "is not derived from MonoBehaviour or ScriptableObject"},
        {script + "  m_ClassName: \"BuilderProbe\"\n  m_AssemblyName: \"Absent.dll\"",
         "line 3: assembly 'Absent.dll' is not in "},
        {script + "  m_ClassName: \"BuilderProbe\"\n  m_AssemblyName: \"Bogus.dll\"",
         "line 3: assembly 'Bogus.dll' did not load from "},
        {script + "  m_ClassName: \"BuilderProbe\"\n  m_AssemblyName: \"../Absent.dll\"",
         "is not a file name inside the Managed folder"},
        {std::string(kLevel) + "  nothing: 1", "line 13: class MonoBehaviour has no stored field 'nothing'"},
        {std::string(kLevel) + "  count: \"many\"", "needs a number"},
        {script + "  m_ClassName: \"BuilderProbe\"\n  m_AssemblyName: \"VexilBuilderTestScripts.dll\"" +
             "\nobject 2 \"MonoBehaviour\"\n  m_Script: ref(3)\nobject 3 \"GameObject\"",
         "line 7: m_Script must refer to a MonoScript of the description"},
        {"file \"a\"\nobject 2 \"MonoBehaviour\"\n  m_Script: 5", "m_Script is a reference"},
        {"file \"a\"\nobject 2 \"MonoBehaviour\"\n  m_Script: null\n  count: 1", "has no stored field 'count'"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        LogCapture log;
        EXPECT_FALSE(Build(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n-> " << error;
    }
}

TEST_F(DataBuilderScriptTest, DescribedScriptingManagerIsWrittenAsDescribedWhenBuiltAgain)
{
    const std::string manager = R"(
file "mainData"
object 1 "MonoManager"
  m_Scripts: [ref(2)]
  m_AssemblyNames: %NAMES%
object 2 "MonoScript"
  m_ClassName: "BuilderProbe"
  m_Namespace: "BuilderTests"
  m_AssemblyName: "VexilBuilderTestScripts.dll"
)";
    auto with = [&](const char* names) {
        std::string text = manager;
        text.replace(text.find("%NAMES%"), 7, names);
        return text;
    };
    std::string error;
    if (GetMonoManagerPtr() != nullptr)
    {
        // An earlier test of this process loaded the builder's assemblies: a new MonoManager would replace its
        // manager, and is refused.
        EXPECT_FALSE(Build(with(R"(["VexilEngine.dll"])"), error));
        EXPECT_NE(error.find("line 3: a new MonoManager cannot be made once the builder has loaded"),
                  std::string::npos)
            << error;
        return;
    }
    ASSERT_TRUE(Build(with(R"(["VexilEngine.dll", "", "VexilBuilderTestScripts.dll"])"), error)) << error;
    MonoManager* builders = GetMonoManagerPtr();
    ASSERT_TRUE(Build(with(R"(["VexilEngine.dll", "", "VexilBuilderTestScripts.dll", "Extra.dll"])"), error))
        << error;
    // The builder's own manager keeps its role; the described one holds only what the second description gives.
    EXPECT_EQ(GetMonoManagerPtr(), builders);
    auto* described = dynamic_pptr_cast<MonoManager>(
        FindLoadedObject(GetPersistentManager()->GetInstanceIDFromPathAndPathID("mainData", 1)));
    ASSERT_TRUE(described);
    EXPECT_NE(described, builders);
    EXPECT_EQ(described->m_AssemblyNames,
              (std::vector<std::string>{"VexilEngine.dll", "", "VexilBuilderTestScripts.dll", "Extra.dll"}));
    EXPECT_EQ(described->m_Scripts.size(), 1u);
}
