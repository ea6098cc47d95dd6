#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoHeaders.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace
{
    bool Contains(const std::string& text, const std::string& part)
    {
        return text.find(part) != std::string::npos;
    }
}

TEST(MonoManager, StartupPrintsTheSearchFoldersAndLoadLines)
{
    const std::string& log = ScriptingTestEnvironment::StartupLog();
    const std::string managed = ScriptingTestEnvironment::DataFolder() + "/Managed";
    EXPECT_TRUE(Contains(log, "Mono path[0] = '" + managed + "'\n")) << log;
    EXPECT_TRUE(Contains(log, "Mono config path = '" + managed + "'\n")) << log;
    EXPECT_TRUE(Contains(log, "Begin MonoManager ReloadAssembly\n")) << log;
    EXPECT_TRUE(Contains(log, "Loading " + managed + "/VexilEngine.dll into Vexil Child Domain\n")) << log;
    EXPECT_TRUE(Contains(log, "Loading " + managed + "/VexilMonoTestScripts.dll into Vexil Child Domain\n")) << log;
    EXPECT_TRUE(Contains(log, "- Completed reload, in ")) << log;
    EXPECT_TRUE(Contains(log, "Non platform assembly: ") || Contains(log, "Platform assembly: ")) << log;
}

TEST(MonoManager, GarbageAssemblyIsReportedAndTheNextOneStillLoads)
{
    const std::string& log = ScriptingTestEnvironment::StartupLog();
    EXPECT_TRUE(Contains(log, "Failed loading assembly Managed/Garbage.dll\n")) << log;
    EXPECT_TRUE(Contains(log, "Loading script assembly \"Managed/Garbage.dll\" failed!")) << log;
    MonoManager& manager = GetMonoManager();
    EXPECT_EQ(manager.GetScriptImage(2), nullptr);
    EXPECT_NE(manager.GetScriptImage(kTestScriptsSlot), nullptr);
}

TEST(MonoManager, MissingAssemblyAndTheSecondEntryAreNotAttempted)
{
    const std::string& log = ScriptingTestEnvironment::StartupLog();
    EXPECT_FALSE(Contains(log, "Missing.dll")) << log;
    EXPECT_FALSE(Contains(log, "NeverLoaded.dll")) << log;
    EXPECT_EQ(GetMonoManager().GetScriptImage(1), nullptr);
    EXPECT_EQ(GetMonoManager().GetScriptImage(3), nullptr);
}

TEST(MonoManager, EveryRequiredCommonSlotIsFilled)
{
    const std::string& log = ScriptingTestEnvironment::StartupLog();
    EXPECT_FALSE(Contains(log, "Unable to find")) << log;
    EXPECT_FALSE(Contains(log, "couldn't be found")) << log;
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    EXPECT_NE(common.monoBehaviour, nullptr);
    EXPECT_NE(common.engineObject, nullptr);
    EXPECT_NE(common.extractStringFromExceptionInternal, nullptr);
    EXPECT_NE(common.iEnumeratorMoveNext, nullptr);
    EXPECT_NE(common.hideInInspector, nullptr);
    EXPECT_EQ(common.systemEnum, mono_get_enum_class());
    ASSERT_NE(common.singleArray, nullptr);
    EXPECT_EQ(mono_class_get_element_class(common.singleArray), common.single);
    // Optional classes the module does not have stay null without a message; those it has are found.
    EXPECT_EQ(common.terrain, nullptr);
    EXPECT_EQ(common.gameCenterPlatform,
              mono_class_from_name(mono_class_get_image(common.engineObject), "VexilEngine.SocialPlatforms.GameCenter",
                                   "GameCenterPlatform"));
}

namespace
{
    // Hides some classes from the lookups, as an engine module without them would.
    class HidingProvider : public IScriptingTypeProvider
    {
    public:
        explicit HidingProvider(std::vector<std::string> hidden) : m_Hidden(std::move(hidden)) {}
        ScriptingClassPtr FindClass(const char* ns, const char* name) override
        {
            for (const std::string& hidden : m_Hidden)
            {
                if (hidden == name)
                    return nullptr;
            }
            return GetMonoManager().FindClass(ns, name);
        }

    private:
        std::vector<std::string> m_Hidden;
    };
}

TEST(MonoManager, MissingRequiredClassesAndMethodsAreReportedWithTheirNames)
{
    HidingProvider provider({"Color", "GUIUtility", "Terrain", "ADBannerView"});
    ScriptingTypeRegistry types(&provider);
    ScriptingMethodRegistry methods(new ScriptingMethodFactory_Mono(), &types);
    CommonScriptingClasses common;
    ScopedLogCapture capture;
    common.Fill(types, methods, provider, GetMonoManager().GetEngineImage());
    const std::string& log = capture.Text();
    EXPECT_TRUE(Contains(log, "Unable to find type VexilEngine.Color")) << log;
    EXPECT_TRUE(Contains(log, "Unable to find method BeginGUI in GUIUtility")) << log;
    EXPECT_TRUE(Contains(log, "Unable to find method EndGUI in GUIUtility")) << log;
    EXPECT_FALSE(Contains(log, "Terrain")) << log;
    EXPECT_FALSE(Contains(log, "ADBannerView")) << log;
    EXPECT_EQ(common.color, nullptr);
    EXPECT_EQ(common.beginGUI, nullptr);
    EXPECT_NE(common.vector3, nullptr);
}

TEST(MonoManager, FindClassPrefersTheCoreLibrary)
{
    MonoManager& manager = GetMonoManager();
    // VexilEngine.Object and System.Object differ by namespace; System.Object must come from the core library.
    EXPECT_EQ(manager.FindClass("System", "Object"), mono_get_object_class());
    EXPECT_EQ(mono_class_get_image(manager.FindClass("VexilEngine", "Object")), manager.GetEngineImage());
    EXPECT_EQ(manager.FindClass("VexilEngine", "NoSuchClass"), nullptr);
}

TEST(MonoManager, FindClassInAssemblyByListedOrLoadedName)
{
    MonoManager& manager = GetMonoManager();
    EXPECT_NE(manager.FindClassInAssembly("VexilMonoTestScripts.dll", "VexilMonoTests", "Calls"), nullptr);
    EXPECT_EQ(manager.FindClassInAssembly("Garbage.dll", "VexilMonoTests", "Calls"), nullptr);
    EXPECT_NE(manager.FindClassInAssembly("mscorlib", "System", "String"), nullptr);
    EXPECT_EQ(manager.FindClassInAssembly("System.Web.NotLoadedHere", "System.Web", "HttpUtility"), nullptr);
    EXPECT_EQ(manager.GetAssemblyIndex("Missing.dll"), 3);
    EXPECT_EQ(manager.GetAssemblyIndex("Other.dll"), -1);
    EXPECT_EQ(manager.GetImageIndex(manager.GetEngineImage()), 0);
}

TEST(MonoManager, MissingEngineClassIsReportedUnlessQuiet)
{
    ScopedLogCapture capture;
    EXPECT_EQ(GetMonoManager().FindEngineClass("NoSuchClass", true), nullptr);
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(GetMonoManager().FindEngineClass("NoSuchClass"), nullptr);
    EXPECT_TRUE(Contains(capture.Text(),
                         "Mono Class NoSuchClass couldn't be found! This might lead to random crashes later on!"));
}

TEST(MonoManager, PlatformAssemblyIsJudgedByItsFolder)
{
    const std::string managed = ScriptingTestEnvironment::DataFolder() + "/Managed";
    ScopedLogCapture capture;
    EXPECT_TRUE(IsPlatformAssembly((managed + "/VexilEngine.dll").c_str()));
    EXPECT_FALSE(IsPlatformAssembly("/usr/lib/mono/4.5/mscorlib.dll"));
    EXPECT_TRUE(Contains(capture.Text(), "Platform assembly: " + managed + "/VexilEngine.dll (this message is harmless)\n"));
    EXPECT_TRUE(Contains(capture.Text(), "Non platform assembly: /usr/lib/mono/4.5/mscorlib.dll (this message is harmless)\n"));
}

TEST(MonoManager, AttachTableHoldsFourThreadsAndCountsNesting)
{
    std::vector<std::thread> threads;
    std::mutex lock;
    std::condition_variable changed;
    int attached = 0;
    bool release = false;
    for (int i = 0; i < 4; ++i)
    {
        threads.emplace_back([&] {
            void* first = AttachCurrentThread(mono_get_root_domain());
            void* again = AttachCurrentThread(mono_get_root_domain());
            EXPECT_NE(first, nullptr);
            EXPECT_EQ(again, first);
            {
                std::unique_lock<std::mutex> guard(lock);
                ++attached;
                changed.notify_all();
                changed.wait(guard, [&] { return release; });
            }
            EXPECT_TRUE(DetachCurrentThread());
            EXPECT_TRUE(DetachCurrentThread());
            EXPECT_FALSE(DetachCurrentThread());
        });
    }
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return attached == 4; });
    }
    void* fifth = reinterpret_cast<void*>(1);
    std::thread([&] { fifth = AttachCurrentThread(mono_get_root_domain()); }).join();
    EXPECT_EQ(fifth, nullptr);
    {
        std::lock_guard<std::mutex> guard(lock);
        release = true;
        changed.notify_all();
    }
    for (std::thread& thread : threads)
        thread.join();
    // The entries are free again.
    void* later = nullptr;
    std::thread([&] {
        later = AttachCurrentThread(mono_get_root_domain());
        DetachCurrentThread();
    }).join();
    EXPECT_NE(later, nullptr);
}

TEST(MonoManager, AssemblyNamesThatLeaveTheDataFolderAreRefused)
{
    MonoManager& manager = GetMonoManager();
    // A loadable assembly outside the data folder, named from stored data by a path relative to "Managed".
    char pattern[] = "/tmp/vexil-outside-XXXXXX";
    const std::string outside = mkdtemp(pattern);
    const std::string managed = ScriptingTestEnvironment::DataFolder() + "/Managed";
    std::filesystem::copy_file(managed + "/VexilMonoTestScripts.dll", outside + "/Outside.dll");
    std::string up;
    for (const auto& part : std::filesystem::path(managed))
        if (part != "/" && !part.empty())
            up += "../";

    const std::vector<std::string> names = manager.m_AssemblyNames;
    const MonoImage* scripts = manager.GetScriptImage(kTestScriptsSlot);
    for (const std::string& name : {up + outside.substr(1) + "/Outside.dll", std::string("../Garbage.dll")})
    {
        manager.m_AssemblyNames = names;
        manager.m_AssemblyNames.push_back(name);
        // Every slot loaded so far stays; only the new one is attempted.
        std::vector<bool> mask;
        for (size_t i = 0; i < names.size(); ++i)
            mask.push_back(manager.GetScriptImage(i) != nullptr);
        mask.push_back(true);
        ScopedLogCapture capture;
        EXPECT_TRUE(manager.LoadAssemblies(mask)) << name;
        EXPECT_EQ(manager.GetScriptImage(names.size()), nullptr) << name;
        EXPECT_TRUE(Contains(capture.Text(), "Assembly name \"" + name + "\" leaves the data folder and is not loaded\n"))
            << capture.Text();
        EXPECT_FALSE(Contains(capture.Text(), "Outside.dll into")) << capture.Text();
        EXPECT_FALSE(Contains(capture.Text(), "Failed loading assembly")) << capture.Text();
        EXPECT_EQ(manager.GetScriptImage(kTestScriptsSlot), scripts);
    }
    manager.m_AssemblyNames = names;
    std::filesystem::remove_all(outside);
}
