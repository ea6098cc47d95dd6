// The stored forms of the player's managers and assets read from untrusted bytes: the time manager, the input
// manager (axes with key names), the graphics settings, the lightmap settings and preload data. The first byte picks
// the class; the rest is the stored form. After reading, the consistency check runs and the object is used the way
// the player uses it (a frame advance and fixed steps, an axes update), which must neither crash nor hang.

#include <cmath>
#include <cstdarg>
#include <cstdint>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Cameras/GraphicsSettings.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Misc/PlayerClassRegistration.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

double s_Now = 0.0;
double Now()
{
    return s_Now;
}

void Initialize()
{
    SetLogOutputHook(&Quiet);
    SetMainThread();
    InitializeObjectSystem();
    RegisterNativeClasses();
    RegisterPlayerModuleClasses();
    InitializeClassTable();
    InitializeManagerClassIds();
    SetTimeManagerRealtimeSource(&Now);
}

const int kClasses[] = {kClassTimeManager, kClassInputManager, kClassGraphicsSettings, kClassLightmapSettings,
                        kClassPreloadData};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool initialized = (Initialize(), true);
    (void)initialized;
    if (size < 1)
        return 0;
    const int classID = kClasses[data[0] % (sizeof(kClasses) / sizeof(kClasses[0]))];
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return 0;

    SerializeByteArray bytes(data + 1, data + size);
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    object->TransferRead(transfer);
    object->CheckConsistency();
    object->Awake(kDidLoadFromDisk);

    if (TimeManager* time = dynamic_pptr_cast<TimeManager>(object))
    {
        // The clamped settings bound the work of a frame: a long frame runs a bounded number of fixed steps.
        time->RestartClocks();
        for (int frame = 0; frame < 4; ++frame)
        {
            s_Now += 0.5;
            time->AdvanceFrame();
            int steps = 0;
            while (time->NextFixedStep() && steps < 20000000)
                ++steps;
            if (steps >= 20000000)
                __builtin_trap();
        }
    }
    else if (InputManager* input = dynamic_pptr_cast<InputManager>(object))
    {
        input->SetKeyState(397, true);
        input->SetJoystickValue(4, 7, 0.5f);
        input->UpdateAxes(0.02f);
        for (const InputAxis& axis : input->GetAxes())
            (void)input->GetKey(axis.positiveButton);
    }
    DeleteObjectNow(object);
    return 0;
}
