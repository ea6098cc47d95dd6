// Native bodies of VexilEngine.RenderSettings.

#include "Runtime/Cameras/RenderSettings.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/ScriptingBinding.h"

static void RenderSettings_CUSTOM_INTERNAL_get_ambientLight(ColorRGBAf* value)
{
    if (!value)
        return;
    RenderSettings* settings = GetRenderSettingsPtr();
    *value = settings ? settings->GetAmbientLight() : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
}

static void RenderSettings_CUSTOM_INTERNAL_set_ambientLight(const ColorRGBAf* value)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        if (value)
            settings->SetAmbientLight(*value);
}

void Register_VexilEngine_RenderSettings_INTERNAL_get_ambientLight()
{
    ScriptingAddInternalCall("VexilEngine.RenderSettings::INTERNAL_get_ambientLight",
                             (const void*)&RenderSettings_CUSTOM_INTERNAL_get_ambientLight);
}

void Register_VexilEngine_RenderSettings_INTERNAL_set_ambientLight()
{
    ScriptingAddInternalCall("VexilEngine.RenderSettings::INTERNAL_set_ambientLight",
                             (const void*)&RenderSettings_CUSTOM_INTERNAL_set_ambientLight);
}
