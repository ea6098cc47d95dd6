// The player's whole life, each run in a child process of its own: start-up from a data folder made by the data
// builder, frames, a second level, shutdown; and the start-up failures.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Foundation/Foundation.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerClassRegistration.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager/ObjectCopy.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Scene/Transform.h"
#include <set>
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
const char* kManagers = R"(
object 1 "PlayerSettings"
  productName: "Lifecycle"
object 2 "InputManager" reset
  m_Axes: [{m_Name: "Throttle", positiveButton: "joystick 3 button 7", negativeButton: "s", sensitivity: 2, gravity: 1},
           {m_Name: "Look", type: 2, joyNum: 4, axis: 7, invert: true, dead: 0.19, sensitivity: 1}]
object 3 "BuildSettings"
  levels: ["Assets/Scenes/Start.unity", "Assets/Scenes/Second.unity"]
object 4 "GraphicsSettings"
object 6 "TimeManager"
  "Fixed Timestep": 0.02
  "Maximum Allowed Timestep": 0.25
object 7 "TagManager"
)";

const char* kQuality = R"(
object 5 "QualitySettings" reset
)";

// Level objects: assets and the level's lightmap settings. (Game objects read on the loading thread are not used
// here: reading a game object resolves its components on that thread.)
const char* kFirstLevelObjects = R"(
object 20 "LightmapSettings"
  m_LightmapsMode: 1
object 21 "PreloadData"
  m_Name: "FirstLevelAsset"
object 22 "PreloadData"
  m_Name: "FirstLevelList"
  m_Assets: [ref(21)]
)";

const char* kSecondLevel = R"(
file "level0"
object 1 "LightmapSettings"
  m_LightmapsMode: 2
object 2 "PreloadData"
  m_Name: "SecondLevelAsset"
)";

std::string TempFolder(const char* name)
{
    char pattern[] = "/tmp/vexil-lifecycle-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? JoinPath(made, name) : std::string();
}

// Builds a data folder in a child process (the builder starts an engine of its own).
bool BuildDataFolder(const std::string& folder, const std::string& description)
{
    CreateDirectory(DeleteLastPathComponent(folder));
    CreateDirectory(folder);
    const pid_t pid = fork();
    if (pid == 0)
    {
        RegisterPlayerModuleClasses();
        DataDescription parsed;
        std::string error;
        if (!ParseDescription(description, parsed, error) || !BuildData(parsed, folder, error))
        {
            fprintf(stderr, "data builder: %s\n", error.c_str());
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What the child prints and reports.
std::string& Printed()
{
    static std::string printed;
    return printed;
}

int CaptureOutput(int, const char* format, va_list args)
{
    char buffer[8192];
    va_list copy;
    va_copy(copy, args);
    vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    Printed() += buffer;
    return 0;
}

void CaptureReport(const std::string& message, const std::string&, LogType)
{
    Printed() += message;
    Printed() += "\n";
}

int s_Failures = 0;
void Check(bool condition, const char* what)
{
    if (!condition)
    {
        ++s_Failures;
        fprintf(stderr, "check failed: %s\n", what);
    }
}
#define CHECK(x) Check((x), #x)

bool PrintedContains(const std::string& text)
{
    return Printed().find(text) != std::string::npos;
}

[[noreturn]] void FinishChild()
{
    if (s_Failures || getenv("VEXIL_LIFECYCLE_DIRECT"))
        fprintf(stderr, "---- output ----\n%s\n", Printed().c_str());
    fflush(stderr);
    _exit(s_Failures ? 1 : 0);
}

void StartCapture()
{
    Printed().clear();
    SetLogOutputHook(&CaptureOutput);
    SetLogMessageHook(&CaptureReport, true);
}

Object* FindNamedObject(const char* name)
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(kClassObject, &ids, false);
    for (int id : ids)
        if (Object* object = FindLoadedObject(id))
            if (std::string(object->GetName()) == name)
                return object;
    return nullptr;
}

GameObject* FindGameObject(const char* name)
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(kClassGameObject, &ids, false);
    for (int id : ids)
        if (GameObject* go = dynamic_pptr_cast<GameObject>(FindLoadedObject(id)))
            if (std::string(go->GetName()) == name)
                return go;
    return nullptr;
}

std::vector<std::string>& Phases()
{
    static std::vector<std::string> phases;
    return phases;
}
void RecordPhase(const char* phase)
{
    Phases().push_back(phase);
}

double s_VirtualNow = 10.0;
double VirtualRealtime()
{
    return s_VirtualNow;
}

class PlayerLifecycle : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Good = TempFolder("Data");
        s_GoodBuilt = BuildDataFolder(s_Good, std::string("file \"mainData\"\n") + kManagers + kQuality +
                                                  kFirstLevelObjects + kSecondLevel);
        s_NoQuality = TempFolder("Data");
        s_NoQualityBuilt = BuildDataFolder(s_NoQuality, std::string("file \"mainData\"\n") + kManagers);
        s_TwoTime = TempFolder("Data");
        s_TwoTimeBuilt = BuildDataFolder(s_TwoTime, std::string("file \"mainData\"\n") + kManagers + kQuality +
                                                        "object 8 \"TimeManager\"\n");
    }

    static std::string s_Good, s_NoQuality, s_TwoTime;
    static bool s_GoodBuilt, s_NoQualityBuilt, s_TwoTimeBuilt;
};

std::string PlayerLifecycle::s_Good, PlayerLifecycle::s_NoQuality, PlayerLifecycle::s_TwoTime;
bool PlayerLifecycle::s_GoodBuilt, PlayerLifecycle::s_NoQualityBuilt, PlayerLifecycle::s_TwoTimeBuilt;

void RunFullLifecycle(const std::string& dataFolder)
{
    StartCapture();
    SetHomeFolder(DeleteLastPathComponent(dataFolder));
    SetTimeManagerRealtimeSource(&VirtualRealtime);

    PlayerPreInit();
    CHECK(PlayerInitEngineNoGraphics(dataFolder, DeleteLastPathComponent(dataFolder)));
    CreateGfxDevice();
    CHECK(PlayerInitEngineGraphics());
    CHECK(PrintedContains("Initialize engine version: 4.3.4f1 (e444f76e01cd)\n"));

    PlayerLoadFirstLevel();
    CHECK(GetLoadedLevel() == 0);
    CHECK(FindNamedObject("FirstLevelList") != nullptr);
    CHECK(ManagerSlotPtr(kLightmapSettings) != nullptr);
    GameObject* keeper = CreateGameObject("Keeper", "Transform", nullptr);
    GameObject* keeperChild = CreateGameObject("KeeperChild", "Transform", nullptr);
    keeperChild->QueryTransform()->SetParent(keeper->QueryTransform());
    CreateGameObject("Box", "Transform", nullptr);
    CHECK(GetTimeManagerPtr() != nullptr && GetTimeManagerPtr()->GetFixedDeltaTime() == 0.02f);
    // The input axes come from the manager's data.
    InputManager* input = GetInputManagerPtr();
    CHECK(input != nullptr && input->GetAxes().size() == 2);
    const InputAxis* throttle = input ? input->FindAxis("Throttle") : nullptr;
    CHECK(throttle != nullptr && throttle->positiveButton == 397 && throttle->sensitivity == 2.0f);
    if (input)
    {
        input->SetKeyState(397, true);
        input->SetJoystickValue(4, 7, 0.6f);
    }
    if (keeper == nullptr)
        FinishChild();
    DontDestroyOnLoad(keeper);
    const int keeperID = keeper->GetInstanceID();

    // Frames, with the phase order recorded.
    SetPlayerLoopPhaseObserver(&RecordPhase);
    for (int frame = 0; frame < 4; ++frame)
    {
        Phases().clear();
        s_VirtualNow += 1.0 / 30.0;
        CHECK(PlayerLoop());
    }
    const std::vector<std::string> expected = {
        "ProceduralMaterials", "MouseInsideScreen", "TimeUpdate", "WebStreams", "Preload", "RendererScene",
        "TempRenderTextures", "TextLayouts", "Input", "DelayedCallsFrameStart", "ManagedCallbacks",
        "BeforeFixedSteps", "FixedStep", "AfterFixedSteps", "GUIEvents", "MouseEvents", "NavMesh", "Update",
        "DelayedCallsAfterUpdate", "Animation", "NetworkUpdate", "ParticlesBegin", "LateUpdate",
        "DelayedCallsAfterLateUpdate", "Audio", "LegacyParticles", "Skinning", "PluginMessages", "Render",
        "RenderCameras", "GUIRepaint", "DelayedCallsEndOfFrame", "Present", "EndOfFrame", "AllocatorMaintenance",
        "SocialCallbacks"};
    // One or two fixed steps fall into a frame of a thirtieth of a second.
    std::vector<std::string> phases = Phases();
    phases.erase(std::unique(phases.begin(), phases.end()), phases.end());
    CHECK(phases == expected);
    if (phases != expected)
        for (const std::string& phase : phases)
            fprintf(stderr, "phase %s\n", phase.c_str());
    SetPlayerLoopPhaseObserver(nullptr);
    // The key was held for four frames after the load: two of 0.02 s (the clocks' restart), two of a thirtieth.
    CHECK(input && std::fabs(input->GetAxis("Throttle") - 2.0f * (0.04f + 2.0f / 30.0f)) < 1e-4f);
    CHECK(input && std::fabs(input->GetAxis("Look") + (0.6f - 0.19f) / 0.81f) < 1e-5f);

    // The second level replaces the first; the kept object and its child stay.
    std::string levelPath, assetPath;
    int index = -1;
    CHECK(GetLevelPathName("second", -1, levelPath, assetPath, index));
    CHECK(levelPath == "level0" && assetPath == "sharedassets1.assets" && index == 1);
    PreloadLevelOperation* operation = PreloadLevel(levelPath, assetPath, index, kLoadLevel, false);
    for (int frame = 0; frame < 500 && !operation->IsDone(); ++frame)
    {
        s_VirtualNow += 1.0 / 30.0;
        PlayerLoop();
        ThreadSleep(0.005);
    }
    CHECK(operation->IsDone());
    CHECK(operation->GetProgress() == 1.0f);
    operation->Release();
    CHECK(GetLoadedLevel() == 1);
    CHECK(GetLoadedLevelName() == "Second");
    CHECK(FindLoadedObject(keeperID) == keeper);
    CHECK(FindGameObject("KeeperChild") != nullptr);
    CHECK(FindGameObject("Box") == nullptr);
    // Nothing refers to the two levels' assets: the collection after the load frees all three.
    CHECK(FindNamedObject("SecondLevelAsset") == nullptr);
    CHECK(FindNamedObject("FirstLevelList") == nullptr);
    CHECK(PrintedContains("\nUnloading 3 unused Assets to reduce memory usage. Loaded Objects now: "));
    LightmapSettings* lightmaps = dynamic_pptr_cast<LightmapSettings>(ManagerSlotPtr(kLightmapSettings));
    CHECK(lightmaps != nullptr && lightmaps->GetLightmapsMode() == 2);
    CHECK((keeper->GetHideFlags() & 4) == 0);
    CHECK(PrintedContains("UnloadTime: "));

    s_VirtualNow += 1.0 / 30.0;
    CHECK(PlayerLoop());

    CHECK(PlayerQuit(true, true));
    CHECK(GetLoadedObjectMap().size() == 0);
    for (int slot = 0; slot < kManagerCount; ++slot)
        CHECK(ManagerSlotPtr(slot) == nullptr);
    CHECK(GetPersistentManager() == nullptr);
    PlayerCleanupAtExit();
    FinishChild();
}

TEST_F(PlayerLifecycle, StartsRunsFramesLoadsASecondLevelAndShutsDown)
{
    ASSERT_TRUE(s_GoodBuilt);
    // VEXIL_LIFECYCLE_DIRECT runs the life in this process (for a debugger).
    if (getenv("VEXIL_LIFECYCLE_DIRECT"))
        RunFullLifecycle(s_Good);
    EXPECT_EXIT(RunFullLifecycle(s_Good), ::testing::ExitedWithCode(0), "");
}

void RunWithoutMainData(const std::string& folder)
{
    StartCapture();
    PlayerPreInit();
    CHECK(!PlayerInitEngineNoGraphics(folder, folder));
    CHECK(PrintedContains("No mainData file was found, quitting player!\n"));
    CHECK(GetPersistentManager() == nullptr);
    FinishChild();
}

void RunWithoutQualitySettings(const std::string& folder)
{
    StartCapture();
    PlayerPreInit();
    CHECK(!PlayerInitEngineNoGraphics(folder, folder));
    CHECK(PrintedContains("PlayerInitEngineNoGraphics settings: "));
    CHECK(PrintedContains("not preload global game manager #11"));
    FinishChild();
}

void RunWithTwoTimeManagers(const std::string& folder)
{
    StartCapture();
    PlayerPreInit();
    CHECK(PlayerInitEngineNoGraphics(folder, folder));
    // The file's second time manager is loaded too (as another reference to it would load it).
    CHECK(ResolveObjectPPtr(GetPersistentManager()->GetInstanceIDFromPathAndPathID("mainData", 8)) != nullptr);
    CreateGfxDevice();
    CHECK(!PlayerInitEngineGraphics());
    CHECK(PrintedContains("PlayerInitEngineGraphics: "));
    CHECK(PrintedContains(" Too many instances of TimeManager"));
    CHECK(ManagerSlotPtr(kTimeManager) == nullptr);
    FinishChild();
}

TEST_F(PlayerLifecycle, StartUpFailures)
{
    const std::string empty = TempFolder("Empty");
    CreateDirectory(DeleteLastPathComponent(empty));
    CreateDirectory(empty);
    EXPECT_EXIT(RunWithoutMainData(empty), ::testing::ExitedWithCode(0), "");
    ASSERT_TRUE(s_NoQualityBuilt);
    EXPECT_EXIT(RunWithoutQualitySettings(s_NoQuality), ::testing::ExitedWithCode(0), "");
    ASSERT_TRUE(s_TwoTimeBuilt);
    EXPECT_EXIT(RunWithTwoTimeManagers(s_TwoTime), ::testing::ExitedWithCode(0), "");
}
} // namespace
