#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

// The screen is made once for the whole program.
static ::testing::Environment* const s_Screen = ::testing::AddGlobalTestEnvironment(new GlesScreenEnvironment());
