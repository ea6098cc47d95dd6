// Native bodies of VexilEngine.Light, VexilEngine.GUILayer and VexilEngine.GUITexture.

#include "Runtime/Cameras/GUILayer.h"
#include "Runtime/Graphics/GUITexture.h"
#include "Runtime/Graphics/Light.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

namespace
{
Light* LightOrRaise(ScriptingObjectPtr self)
{
    return ScriptingToNativeOrRaise<Light>(&self);
}
} // namespace

static int Light_Get_Custom_PropType(ScriptingObjectPtr self)
{
    Light* light = LightOrRaise(self);
    return light ? light->GetType() : 0;
}

static void Light_Set_Custom_PropType(ScriptingObjectPtr self, int value)
{
    if (Light* light = LightOrRaise(self))
        light->SetType(value);
}

static void Light_CUSTOM_INTERNAL_get_color(ScriptingObjectPtr self, ColorRGBAf* value)
{
    if (Light* light = LightOrRaise(self))
        *value = light->GetColor();
}

static void Light_CUSTOM_INTERNAL_set_color(ScriptingObjectPtr self, const ColorRGBAf* value)
{
    if (Light* light = LightOrRaise(self))
        light->SetColor(*value);
}

static float Light_Get_Custom_PropIntensity(ScriptingObjectPtr self)
{
    Light* light = LightOrRaise(self);
    return light ? light->GetIntensity() : 0.0f;
}

static void Light_Set_Custom_PropIntensity(ScriptingObjectPtr self, float value)
{
    if (Light* light = LightOrRaise(self))
        light->SetIntensity(value);
}

static float Light_Get_Custom_PropRange(ScriptingObjectPtr self)
{
    Light* light = LightOrRaise(self);
    return light ? light->GetRange() : 0.0f;
}

static void Light_Set_Custom_PropRange(ScriptingObjectPtr self, float value)
{
    if (Light* light = LightOrRaise(self))
        light->SetRange(value);
}

static float Light_Get_Custom_PropSpotAngle(ScriptingObjectPtr self)
{
    Light* light = LightOrRaise(self);
    return light ? light->GetSpotAngle() : 0.0f;
}

static void Light_Set_Custom_PropSpotAngle(ScriptingObjectPtr self, float value)
{
    if (Light* light = LightOrRaise(self))
        light->SetSpotAngle(value);
}

static int Light_Get_Custom_PropCullingMask(ScriptingObjectPtr self)
{
    Light* light = LightOrRaise(self);
    return light ? (int)light->GetCullingMask() : 0;
}

static void Light_Set_Custom_PropCullingMask(ScriptingObjectPtr self, int value)
{
    if (Light* light = LightOrRaise(self))
        light->SetCullingMask((uint32_t)value);
}

static int Light_Get_Custom_PropShadows(ScriptingObjectPtr self)
{
    Light* light = LightOrRaise(self);
    return light ? light->GetShadowType() : 0;
}

static void Light_Set_Custom_PropShadows(ScriptingObjectPtr self, int value)
{
    if (Light* light = LightOrRaise(self))
    {
        ShadowSettings shadows = light->GetShadows();
        shadows.m_Type = value;
        light->SetShadows(shadows);
    }
}

static int Light_Get_Custom_PropRenderMode(ScriptingObjectPtr self)
{
    Light* light = LightOrRaise(self);
    return light ? light->GetRenderMode() : 0;
}

static void Light_Set_Custom_PropRenderMode(ScriptingObjectPtr self, int value)
{
    if (Light* light = LightOrRaise(self))
        light->SetRenderMode(value);
}

static ScriptingObjectPtr Light_Get_Custom_PropCookie(ScriptingObjectPtr self)
{
    Light* light = LightOrRaise(self);
    Texture* cookie = light ? PPtr<Texture>::FromInstanceID(light->GetCookie()).Get() : nullptr;
    return cookie ? GetScriptingWrapper(cookie) : nullptr;
}

static void Light_Set_Custom_PropCookie(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    if (Light* light = LightOrRaise(self))
        light->SetCookie(value ? ScriptingObjectToInstanceID(value) : 0);
}

static ScriptingObjectPtr GUILayer_CUSTOM_INTERNAL_CALL_HitTest(ScriptingObjectPtr self, const Vector3f* position)
{
    GUILayer* layer = ScriptingToNativeOrRaise<GUILayer>(&self);
    if (!layer)
        return nullptr;
    GUIElement* element = layer->HitTest(Vector2f(position->x, position->y));
    return element ? GetScriptingWrapper(element) : nullptr;
}

static void GUITexture_CUSTOM_INTERNAL_get_color(ScriptingObjectPtr self, ColorRGBAf* value)
{
    if (GUITexture* texture = ScriptingToNativeOrRaise<GUITexture>(&self))
        *value = texture->GetColor();
}

static void GUITexture_CUSTOM_INTERNAL_set_color(ScriptingObjectPtr self, const ColorRGBAf* value)
{
    if (GUITexture* texture = ScriptingToNativeOrRaise<GUITexture>(&self))
        texture->SetColor(*value);
}

void Register_VexilEngine_Light_get_type()
{
    ScriptingAddInternalCall("VexilEngine.Light::get_type", (const void*)&Light_Get_Custom_PropType);
}

void Register_VexilEngine_Light_set_type()
{
    ScriptingAddInternalCall("VexilEngine.Light::set_type", (const void*)&Light_Set_Custom_PropType);
}

void Register_VexilEngine_Light_INTERNAL_get_color()
{
    ScriptingAddInternalCall("VexilEngine.Light::INTERNAL_get_color", (const void*)&Light_CUSTOM_INTERNAL_get_color);
}

void Register_VexilEngine_Light_INTERNAL_set_color()
{
    ScriptingAddInternalCall("VexilEngine.Light::INTERNAL_set_color", (const void*)&Light_CUSTOM_INTERNAL_set_color);
}

void Register_VexilEngine_Light_get_intensity()
{
    ScriptingAddInternalCall("VexilEngine.Light::get_intensity", (const void*)&Light_Get_Custom_PropIntensity);
}

void Register_VexilEngine_Light_set_intensity()
{
    ScriptingAddInternalCall("VexilEngine.Light::set_intensity", (const void*)&Light_Set_Custom_PropIntensity);
}

void Register_VexilEngine_Light_get_range()
{
    ScriptingAddInternalCall("VexilEngine.Light::get_range", (const void*)&Light_Get_Custom_PropRange);
}

void Register_VexilEngine_Light_set_range()
{
    ScriptingAddInternalCall("VexilEngine.Light::set_range", (const void*)&Light_Set_Custom_PropRange);
}

void Register_VexilEngine_Light_get_spotAngle()
{
    ScriptingAddInternalCall("VexilEngine.Light::get_spotAngle", (const void*)&Light_Get_Custom_PropSpotAngle);
}

void Register_VexilEngine_Light_set_spotAngle()
{
    ScriptingAddInternalCall("VexilEngine.Light::set_spotAngle", (const void*)&Light_Set_Custom_PropSpotAngle);
}

void Register_VexilEngine_Light_get_cullingMask()
{
    ScriptingAddInternalCall("VexilEngine.Light::get_cullingMask", (const void*)&Light_Get_Custom_PropCullingMask);
}

void Register_VexilEngine_Light_set_cullingMask()
{
    ScriptingAddInternalCall("VexilEngine.Light::set_cullingMask", (const void*)&Light_Set_Custom_PropCullingMask);
}

void Register_VexilEngine_Light_get_shadows()
{
    ScriptingAddInternalCall("VexilEngine.Light::get_shadows", (const void*)&Light_Get_Custom_PropShadows);
}

void Register_VexilEngine_Light_set_shadows()
{
    ScriptingAddInternalCall("VexilEngine.Light::set_shadows", (const void*)&Light_Set_Custom_PropShadows);
}

void Register_VexilEngine_Light_get_renderMode()
{
    ScriptingAddInternalCall("VexilEngine.Light::get_renderMode", (const void*)&Light_Get_Custom_PropRenderMode);
}

void Register_VexilEngine_Light_set_renderMode()
{
    ScriptingAddInternalCall("VexilEngine.Light::set_renderMode", (const void*)&Light_Set_Custom_PropRenderMode);
}

void Register_VexilEngine_Light_get_cookie()
{
    ScriptingAddInternalCall("VexilEngine.Light::get_cookie", (const void*)&Light_Get_Custom_PropCookie);
}

void Register_VexilEngine_Light_set_cookie()
{
    ScriptingAddInternalCall("VexilEngine.Light::set_cookie", (const void*)&Light_Set_Custom_PropCookie);
}

void Register_VexilEngine_GUILayer_INTERNAL_CALL_HitTest()
{
    ScriptingAddInternalCall("VexilEngine.GUILayer::INTERNAL_CALL_HitTest", (const void*)&GUILayer_CUSTOM_INTERNAL_CALL_HitTest);
}

void Register_VexilEngine_GUITexture_INTERNAL_get_color()
{
    ScriptingAddInternalCall("VexilEngine.GUITexture::INTERNAL_get_color", (const void*)&GUITexture_CUSTOM_INTERNAL_get_color);
}

void Register_VexilEngine_GUITexture_INTERNAL_set_color()
{
    ScriptingAddInternalCall("VexilEngine.GUITexture::INTERNAL_set_color", (const void*)&GUITexture_CUSTOM_INTERNAL_set_color);
}
