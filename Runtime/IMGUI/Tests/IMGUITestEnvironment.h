#pragma once

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Scene/Tests/SceneTestClasses.h"
#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/IMGUI/Tests/VirtualClock.h"

// Starts the object system with the time and input manager classes.
class IMGUIEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectSystem();
        RegisterSceneClassesForTests();
        if (!IsClassDeclared(kClassTimeManager))
            TimeManager::RegisterClass();
        if (!IsClassDeclared(kClassInputManager))
            InputManager::RegisterClass();
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
    }
};

inline ::testing::Environment* const gIMGUIEnvironment = ::testing::AddGlobalTestEnvironment(new IMGUIEnvironment());

#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"

// Writes one object's fields and reads them into another (the stored form without a serialized file).
inline bool CopyThroughStream(Object& from, Object& to)
{
    SerializeByteArray bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        from.TransferWrite(writer);
        if (!writer.GetCachedWriter().CompleteWriting())
            return false;
    }
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader;
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    to.TransferRead(reader);
    return !reader.HasFailed();
}
