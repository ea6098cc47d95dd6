#pragma once

// The object system of the object model's own tests: its classes only (no transform or scene), started once per
// test program.

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Tests/ObjectModelClasses.h"
#include "Runtime/Utilities/Tests/CapturedLog.h"

using ErrorCapture = CapturedLog;

class BaseClassesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectSystem();
        RegisterObjectModelClasses();
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
        BuildMessageSupport();
    }
};

inline ::testing::Environment* const gBaseClassesEnvironment =
    ::testing::AddGlobalTestEnvironment(new BaseClassesEnvironment());
