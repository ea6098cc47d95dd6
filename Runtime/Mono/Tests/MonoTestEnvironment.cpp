// The runtime of this test binary: the engine module, an entry that is never loaded, a garbage file, a missing file
// and the test scripts, in that order.
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"
#include "Runtime/Mono/MonoHeaders.h"

namespace
{
    ScriptingTestSetup MonoTestSetup()
    {
        ScriptingTestSetup setup;
        setup.assemblyFiles = {BuiltEngineAssembly(), BuiltTestAssembly("VexilMonoTestScripts.dll")};
        setup.extraFiles = {{"Garbage.dll", std::string("MZ this is not an assembly\n", 27) + std::string(300, '\x7f')},
                            {"NeverLoaded.dll", "not loaded either"}};
        setup.assemblyNames = {"VexilEngine.dll", "NeverLoaded.dll", "Garbage.dll", "Missing.dll",
                               "VexilMonoTestScripts.dll"};
        return setup;
    }

    ::testing::Environment* const g_Environment =
        ::testing::AddGlobalTestEnvironment(new ScriptingTestEnvironment(MonoTestSetup()));
}

MonoImage* TestScriptsImage()
{
    return GetMonoManager().GetScriptImage(kTestScriptsSlot);
}

MonoClass* TestScriptClass(const char* name)
{
    return mono_class_from_name(TestScriptsImage(), "VexilMonoTests", name);
}

ScriptingMethodPtr TestScriptMethod(const char* className, const char* methodName, int flags)
{
    return GetScriptingManager().GetScriptingMethodRegistry().GetMethod(TestScriptClass(className), methodName, flags);
}
