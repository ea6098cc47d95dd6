#pragma once

// The object system of a test program at the scene layer: the object model's and the scene's classes with the
// stand-ins, started once per program.

#include "Runtime/Scene/Tests/ObjectTestSupport.h"

namespace testobjects
{
inline ::testing::Environment* const gObjectsEnvironment =
    ::testing::AddGlobalTestEnvironment(new ObjectsEnvironment(&RegisterSceneClasses));
} // namespace testobjects
