#include "Runtime/Mono/Tests/Support/ScriptingTestEnvironment.h"
#include "Tools/BuildTree/BuildTreePath.h"

#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace
{
    bool g_Started = false;
    bool g_StartResult = false;
    std::string g_DataFolder;
    std::string g_StartupLog;
    MonoManager* g_Manager = nullptr;

    std::string* g_Capture = nullptr;
    LogOutputHook g_PreviousHook = nullptr;

    int CaptureOutput(int level, const char* format, va_list args)
    {
        char buffer[16384];
        vsnprintf(buffer, sizeof(buffer), format, args);
        if (g_Capture)
            *g_Capture += buffer;
        return 0;
    }

    bool CopyFile(const std::string& from, const std::string& to)
    {
        std::ifstream in(from, std::ios::binary);
        if (!in)
            return false;
        std::ofstream out(to, std::ios::binary);
        out << in.rdbuf();
        return (bool)out;
    }

    void WriteFile(const std::string& path, const std::string& contents)
    {
        std::ofstream out(path, std::ios::binary);
        out << contents;
    }

    std::string FileName(const std::string& path)
    {
        size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }
}

std::string BuiltEngineAssembly()
{
    return std::string(VEXIL_MANAGED_DIR_PATH) + "/VexilEngine.dll";
}

std::string BuiltTestAssembly(const char* name)
{
    return std::string(VEXIL_MANAGED_TESTS_PATH) + "/" + name;
}

ScopedLogCapture::ScopedLogCapture()
{
    static std::string buffer;
    buffer.clear();
    g_Capture = &buffer;
    g_PreviousHook = GetLogOutputHook();
    SetLogOutputHook(CaptureOutput);
}

ScopedLogCapture::~ScopedLogCapture()
{
    SetLogOutputHook(g_PreviousHook);
    g_Capture = nullptr;
}

const std::string& ScopedLogCapture::Text() const
{
    return *g_Capture;
}

void ScopedLogCapture::Clear()
{
    g_Capture->clear();
}

namespace
{
    // The runtime keeps running until the process ends; only the copied files go, also when the tests are only
    // listed or the process ends early.
    void RemoveDataFolder()
    {
        if (!g_DataFolder.empty())
        {
            std::error_code error;
            std::filesystem::remove_all(std::filesystem::path(g_DataFolder).parent_path(), error);
        }
    }
}

bool ScriptingTestEnvironment::Start(const ScriptingTestSetup& setup)
{
    if (g_Started)
        return g_StartResult;
    g_Started = true;
    SetMainThread();

    char pattern[] = "/tmp/vexil-mono-XXXXXX";
    const char* root = mkdtemp(pattern);
    if (root == nullptr)
        return false;
    g_DataFolder = std::string(root) + "/Data";
    atexit(RemoveDataFolder);
    std::string managed = g_DataFolder + "/Managed";
    mkdir(g_DataFolder.c_str(), 0700);
    mkdir(managed.c_str(), 0700);

    std::vector<std::string> files = setup.assemblyFiles;
    files.push_back(std::string(VEXIL_MANAGED_DIR_PATH) + "/Vexil.config");
    for (const std::string& file : files)
    {
        if (!CopyFile(file, managed + "/" + FileName(file)))
        {
            fprintf(stderr, "cannot copy %s\n", file.c_str());
            return false;
        }
        CopyFile(file + ".mdb", managed + "/" + FileName(file) + ".mdb");
        CopyFile(file + ".config", managed + "/" + FileName(file) + ".config");
    }
    for (const auto& extra : setup.extraFiles)
        WriteFile(managed + "/" + extra.first, extra.second);

    ScopedLogCapture capture;
    SetScriptingDataFolder(g_DataFolder);
    if (!InitializeScriptingRuntime(std::vector<std::string>{managed}, managed))
    {
        g_StartupLog = capture.Text();
        return false;
    }
    g_Manager = CreateMonoManagerFromCode();
    g_Manager->m_AssemblyNames = setup.assemblyNames;
    g_Manager->Awake(0);
    g_StartupLog = capture.Text();
    g_StartResult = g_Manager->GetEngineImage() != nullptr;
    if (getenv("VEXIL_PRINT_STARTUP_LOG"))
        fprintf(stderr, "%s", g_StartupLog.c_str());
    return g_StartResult;
}

void ScriptingTestEnvironment::SetUp()
{
    ASSERT_TRUE(Start(m_Setup)) << StartupLog();
}

void ScriptingTestEnvironment::TearDown()
{
    RemoveDataFolder();
}

const std::string& ScriptingTestEnvironment::DataFolder()
{
    return g_DataFolder;
}

const std::string& ScriptingTestEnvironment::StartupLog()
{
    return g_StartupLog;
}

#if defined(VEXIL_SANITIZE)
// The managed runtime is never shut down in a test process (it cannot be restarted, and its clean-up at exit is not
// needed), so the allocations it made are still held at exit. Only its own allocations are exempt from the leak check.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonosgen-2.0.so\n";
}
#endif
