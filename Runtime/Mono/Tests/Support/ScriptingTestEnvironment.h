#pragma once
// Test support: the managed runtime starts once per test process (it cannot be restarted), with a temporary data
// folder whose "Managed" subfolder holds copies of the assemblies a test binary needs.

#include "Runtime/Mono/MonoManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

struct ScriptingTestSetup
{
    // Assemblies copied into Data/Managed (with their debug files when present), by absolute path.
    std::vector<std::string> assemblyFiles;
    // Further files written into Data/Managed: (file name, contents).
    std::vector<std::pair<std::string, std::string>> extraFiles;
    // The MonoManager's m_AssemblyNames.
    std::vector<std::string> assemblyNames;
};

class ScriptingTestEnvironment : public ::testing::Environment
{
public:
    explicit ScriptingTestEnvironment(ScriptingTestSetup setup) : m_Setup(std::move(setup)) {}
    void SetUp() override;
    void TearDown() override;

    // Starts the runtime and loads the assemblies the first time; later calls only report the first result.
    static bool Start(const ScriptingTestSetup& setup);
    static const std::string& DataFolder();
    // Everything printed while the runtime started and the assemblies loaded.
    static const std::string& StartupLog();

private:
    ScriptingTestSetup m_Setup;
};

// Paths of assemblies built by this build.
std::string BuiltEngineAssembly();
std::string BuiltTestAssembly(const char* name);

// Captures the log output (printed text) for the lifetime of the object.
class ScopedLogCapture
{
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    const std::string& Text() const;
    void Clear();
};
