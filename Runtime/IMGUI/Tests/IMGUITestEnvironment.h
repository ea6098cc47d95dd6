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
#include "Runtime/Serialize/Tests/StreamCopy.h"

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
