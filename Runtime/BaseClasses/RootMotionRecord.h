#pragma once

#include <cstdint>

// The parameter of "OnAnimatorMoveBuiltin" (parameter type kMessageParamRootMotion): the animator's root motion of
// one update. The body that applies it sets handled so that no other component applies it again.
struct RootMotionRecord
{
    float deltaPosition[3];
    float rotation[4]; // the new absolute rotation (x, y, z, w)
    float gravityWeight;
    uint8_t handled;
};
