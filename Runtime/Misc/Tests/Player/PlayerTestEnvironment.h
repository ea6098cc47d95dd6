#pragma once

// Starts the engine once per test program the way the player does, without data: pre-initialisation, the engine
// without graphics, then graphics. Managers the tests need are created from code.

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Scene/ManagerLoading.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/IMGUI/Tests/VirtualClock.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace playertest
{
// A concrete renderer under the mesh renderer's ID, for a start-up list without the mesh module.
class TestMeshRenderer : public Renderer
{
    VEXIL_DECLARE_OBJECT(TestMeshRenderer, Renderer, kClassMeshRenderer)
public:
    TestMeshRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode) {}
    void Render(int, const ShaderChannelBindings*) override {}
};
inline void TestMeshRenderer::RegisterClass()
{
    if (!IsClassDeclared(Super::kClassID))
        Super::RegisterClass();
    DeclareClassType(kClassID, Super::kClassID, "MeshRenderer", (int)sizeof(TestMeshRenderer), &Produce, false);
}
inline Object* TestMeshRenderer::Produce(MemoryLabel label, ObjectCreationMode mode)
{
    void* memory = VEXIL_MALLOC_ALIGNED(label, sizeof(TestMeshRenderer), alignof(TestMeshRenderer));
    return new (memory) TestMeshRenderer(label, mode);
}

// Engine messages the test renderers received: (message name, integer payload).
inline std::vector<std::pair<std::string, int>>& ReceivedMessages()
{
    static std::vector<std::pair<std::string, int>> received;
    return received;
}
inline void RecordMessage(Object*, int messageID, MessageData& data)
{
    ReceivedMessages().push_back(
        std::make_pair(std::string(GetMessageHandlerRegistry().MessageIDToName(messageID)), (int)data.data));
}
// What a renderer does on OnApplicationQuit (tests set it).
inline void (*&QuitReaction())()
{
    static void (*reaction)() = nullptr;
    return reaction;
}
inline void ReactToQuit(Object* receiver, int messageID, MessageData& data)
{
    RecordMessage(receiver, messageID, data);
    if (QuitReaction())
        QuitReaction()();
}

inline bool NativeListProvides(int classID)
{
    int count = 0;
    const NativeClassEntry* list = GetNativeClassList(count);
    for (int i = 0; i < count; ++i)
        if (list[i].classID == classID)
            return list[i].registerFunc != nullptr;
    return false;
}

class EngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!NativeListProvides(kClassMeshRenderer))
            AddClassRegistration(kClassMeshRenderer, &TestMeshRenderer::RegisterClass, nullptr, nullptr, nullptr);
        if (!NativeListProvides(kClassAssetBundle))
            AddClassRegistration(kClassAssetBundle, &AssetBundle::RegisterClass, nullptr, nullptr, nullptr);
        PlayerPreInit();
        CreatePathNamePersistentManager();
        InitializeEngine();
        AddClassMessageHandler(kClassMeshRenderer, kOnApplicationPause, &RecordMessage, kMessageParamBool);
        AddClassMessageHandler(kClassMeshRenderer, kOnLevelWasLoaded, &RecordMessage, kMessageParamInt);
        AddClassMessageHandler(kClassMeshRenderer, kOnApplicationQuit, &ReactToQuit, 0);
        CreateGfxDevice();
        InitializeEngineGraphics();
    }
};

inline ::testing::Environment* const gEngineEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment());

// Puts a manager made from code into its slot (once).
template<class T>
T* EnsureManager(int slot)
{
    if (T* existing = dynamic_pptr_cast<T>(ManagerSlotPtr(slot)))
        return existing;
    T* manager = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    manager->Awake(kDefaultAwakeFromLoad);
    SetManagerSlot(slot, manager);
    return manager;
}


// Collects the reports and printed texts made while alive; printed texts stay off the output.
class OutputCapture
{
public:
    OutputCapture()
    {
        Messages().clear();
        Printed().clear();
        SetLogMessageHook(&Hook, true);
        SetLogOutputHook(&Output);
    }
    ~OutputCapture()
    {
        SetLogMessageHook(nullptr, true);
        SetLogOutputHook(nullptr);
    }
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static std::string& Printed()
    {
        static std::string printed;
        return printed;
    }
    size_t Count(const std::string& part) const
    {
        size_t n = 0;
        for (const std::string& m : Messages())
            if (m.find(part) != std::string::npos)
                ++n;
        return n;
    }
    bool PrintedContains(const std::string& part) const { return Printed().find(part) != std::string::npos; }

private:
    static void Hook(const std::string& message, const std::string&, LogType) { Messages().push_back(message); }
    static int Output(int, const char* format, va_list args)
    {
        char buffer[4096];
        va_list copy;
        va_copy(copy, args);
        vsnprintf(buffer, sizeof(buffer), format, copy);
        va_end(copy);
        Printed() += buffer;
        return 0;
    }
};
} // namespace playertest
