#pragma once

// The object system of a test program above the player layer: the player's whole start-up class list with the
// stand-ins for classes it does not build, started once per program.

#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Scene/Tests/ObjectTestSupport.h"

namespace testobjects
{
inline ::testing::Environment* const gObjectsEnvironment =
    ::testing::AddGlobalTestEnvironment(new ObjectsEnvironment(&RegisterNativeClasses));
} // namespace testobjects
