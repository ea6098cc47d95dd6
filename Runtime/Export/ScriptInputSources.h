#pragma once
// What the platform layer gives the input bindings: touches of the current frame, the device orientation and the
// motion sensors. Until the platform installs its sources, there are no touches, the orientation is unknown and
// the sensors read zero.

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

// One finger in the current frame, laid out as the managed Touch value.
struct ScriptTouch
{
    int fingerId;
    Vector2f position;
    Vector2f rawPosition;
    Vector2f positionDelta;
    float timeDelta;
    int tapCount;
    int phase;
};

struct ScriptInputSources
{
    int (*touchCount)();
    // False when the index-th active touch cannot be found.
    bool (*getTouch)(int index, ScriptTouch& out);
    int (*deviceOrientation)();
    Vector3f (*gyroRotationRate)(int index);
    Quaternionf (*gyroAttitude)(int index);
    bool (*gyroEnabled)(int index);
    float (*compassHeading)();
    void (*setCompassEnabled)(bool enabled);
};

// The caller keeps the table alive while installed; null removes it.
void SetScriptInputSources(const ScriptInputSources* sources);
const ScriptInputSources* GetScriptInputSources();
