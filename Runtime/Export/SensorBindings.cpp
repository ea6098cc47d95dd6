// Native bodies of the touch, orientation and sensor calls of VexilEngine.Input, VexilEngine.Gyroscope and
// VexilEngine.Compass, over the platform's input sources.

#include <cstring>
#include <type_traits>

#include "Runtime/Export/ExportUtility.h"
#include "Runtime/Export/ScriptInputSources.h"

static_assert(std::is_standard_layout<ScriptTouch>::value, "a touch crosses to managed code as raw memory");
static_assert(sizeof(ScriptTouch) == 10 * 4, "seven fields of 32-bit values, three of them pairs");

namespace
{
const ScriptInputSources* s_Sources = nullptr;
}

void SetScriptInputSources(const ScriptInputSources* sources)
{
    s_Sources = sources;
}

const ScriptInputSources* GetScriptInputSources()
{
    return s_Sources;
}

static int Input_Get_Custom_PropTouchCount()
{
    return s_Sources && s_Sources->touchCount ? s_Sources->touchCount() : 0;
}

static void Input_CUSTOM_GetTouch(int index, ScriptTouch* touch)
{
    // Everything after the finger id is cleared first.
    const int fingerId = touch->fingerId;
    memset(touch, 0, sizeof(*touch));
    touch->fingerId = fingerId;
    if (index < 0 || index >= Input_Get_Custom_PropTouchCount())
    {
        RaiseVexilException("Index out of bounds.");
        return;
    }
    if (!s_Sources->getTouch || !s_Sources->getTouch(index, *touch))
        RaiseVexilException("Internal error.");
}

static int Input_Get_Custom_PropDeviceOrientation()
{
    return s_Sources && s_Sources->deviceOrientation ? s_Sources->deviceOrientation() : 0;
}

static void Gyroscope_CUSTOM_INTERNAL_CALL_rotationRate_Internal(int index, Vector3f* value)
{
    *value = s_Sources && s_Sources->gyroRotationRate ? s_Sources->gyroRotationRate(index) : Vector3f(0, 0, 0);
}

static void Gyroscope_CUSTOM_INTERNAL_CALL_attitude_Internal(int index, Quaternionf* value)
{
    *value = s_Sources && s_Sources->gyroAttitude ? s_Sources->gyroAttitude(index) : Quaternionf(0, 0, 0, 1);
}

static ScriptingBool Gyroscope_CUSTOM_getEnabled_Internal(int index)
{
    return s_Sources && s_Sources->gyroEnabled && s_Sources->gyroEnabled(index);
}

static float Compass_Get_Custom_PropMagneticHeading(ScriptingObjectPtr)
{
    return s_Sources && s_Sources->compassHeading ? s_Sources->compassHeading() : 0.0f;
}

static void Compass_Set_Custom_PropEnabled(ScriptingObjectPtr, ScriptingBool enabled)
{
    if (s_Sources && s_Sources->setCompassEnabled)
        s_Sources->setCompassEnabled(enabled != 0);
}

// ---- registration ----
void Register_VexilEngine_Input_get_touchCount()
{
    ScriptingAddInternalCall("VexilEngine.Input::get_touchCount", (const void*)&Input_Get_Custom_PropTouchCount);
}

void Register_VexilEngine_Input_GetTouch()
{
    ScriptingAddInternalCall("VexilEngine.Input::GetTouch", (const void*)&Input_CUSTOM_GetTouch);
}

void Register_VexilEngine_Input_get_deviceOrientation()
{
    ScriptingAddInternalCall("VexilEngine.Input::get_deviceOrientation", (const void*)&Input_Get_Custom_PropDeviceOrientation);
}

void Register_VexilEngine_Gyroscope_INTERNAL_CALL_rotationRate_Internal()
{
    ScriptingAddInternalCall("VexilEngine.Gyroscope::INTERNAL_CALL_rotationRate_Internal", (const void*)&Gyroscope_CUSTOM_INTERNAL_CALL_rotationRate_Internal);
}

void Register_VexilEngine_Gyroscope_INTERNAL_CALL_attitude_Internal()
{
    ScriptingAddInternalCall("VexilEngine.Gyroscope::INTERNAL_CALL_attitude_Internal", (const void*)&Gyroscope_CUSTOM_INTERNAL_CALL_attitude_Internal);
}

void Register_VexilEngine_Gyroscope_getEnabled_Internal()
{
    ScriptingAddInternalCall("VexilEngine.Gyroscope::getEnabled_Internal", (const void*)&Gyroscope_CUSTOM_getEnabled_Internal);
}

void Register_VexilEngine_Compass_get_magneticHeading()
{
    ScriptingAddInternalCall("VexilEngine.Compass::get_magneticHeading", (const void*)&Compass_Get_Custom_PropMagneticHeading);
}

void Register_VexilEngine_Compass_set_enabled()
{
    ScriptingAddInternalCall("VexilEngine.Compass::set_enabled", (const void*)&Compass_Set_Custom_PropEnabled);
}
