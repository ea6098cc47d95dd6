#include "Runtime/Physics2D/Tests/Physics2DTestEnvironment.h"

namespace physics2dtest
{
VEXIL_IMPLEMENT_OBJECT_NAMED(Probe2D, "MonoBehaviour")
} // namespace physics2dtest

namespace
{
::testing::Environment* const gPhysics2DEnvironment =
    ::testing::AddGlobalTestEnvironment(new physics2dtest::Environment());
} // namespace
