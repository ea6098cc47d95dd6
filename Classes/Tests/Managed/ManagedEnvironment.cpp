// The managed runtime of the application layer's managed tests: the engine module and the receivers' scripts, with
// the class table the script behaviours need.
#include "Classes/Tests/Managed/ManagedEnvironment.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Scene/DelayedCallManager.h"

namespace
{
class ClassesManagedEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectSystem();
        ASSERT_TRUE(ScriptingTestEnvironment::Start(ClassesScriptingSetup())) << ScriptingTestEnvironment::StartupLog();
        RegisterNativeClasses();
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
        BuildMessageSupport();
        GetMonoManager().RebuildClassIDMaps();
        GetMonoManager().RebuildCommonClasses();
    }
};

::testing::Environment* const g_Environment = ::testing::AddGlobalTestEnvironment(new ClassesManagedEnvironment());
} // namespace

ScriptingTestSetup ClassesScriptingSetup()
{
    ScriptingTestSetup setup;
    setup.assemblyFiles = {BuiltEngineAssembly(), BuiltTestAssembly(kClassesTestAssembly)};
    // The manager never loads the second slot.
    setup.assemblyNames = {"VexilEngine.dll", "Unloaded.dll", kClassesTestAssembly};
    return setup;
}
