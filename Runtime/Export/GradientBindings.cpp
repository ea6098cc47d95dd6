// Native bodies of VexilEngine.Gradient: a handle wrapper whose first field points at a native gradient record that
// the managed object owns from its constructor (Init) to its finalizer (Cleanup).

#include <atomic>
#include <cstdio>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/IMGUI/Gradient.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The managed key records, copied as raw memory.
struct ManagedColorKey
{
    float r, g, b, a, time;
};
struct ManagedAlphaKey
{
    float alpha, time;
};
static_assert(sizeof(ManagedColorKey) == 20 && sizeof(ManagedAlphaKey) == 8, "managed gradient key layouts");

Mutex g_GradientReleaseMutex;
std::vector<Gradient*>* g_GradientReleaseQueue = nullptr;
std::atomic<bool> g_GradientReleaseQueueFilled{false};

void FreeGradient(Gradient* gradient)
{
    if (gradient != nullptr)
        VEXIL_DELETE(gradient, kMemScriptManager);
}

void DrainGradientReleaseQueue()
{
    if (!g_GradientReleaseQueueFilled.load(std::memory_order_acquire) || !IsMainThread())
        return;
    std::vector<Gradient*> pending;
    {
        Mutex::AutoLock lock(g_GradientReleaseMutex);
        if (g_GradientReleaseQueue != nullptr)
            pending.swap(*g_GradientReleaseQueue);
        g_GradientReleaseQueueFilled.store(false, std::memory_order_release);
    }
    for (Gradient* gradient : pending)
        FreeGradient(gradient);
}

Gradient* GradientOrRaise(ScriptingObjectPtr self)
{
    return ScriptingHandleWrapperToNativeOrRaise<Gradient>(self, "");
}

// Reads a key array into at most 8 keys; false (reported) for a null array or more than 8 keys.
template <class Managed, class Native>
bool ReadKeys(ScriptingArrayPtr array, const char* nullMessage, const char* tooManyFormat, std::vector<Native>& out,
              void (*convert)(const Managed&, Native&))
{
    if (array == nullptr)
    {
        ErrorString(nullMessage);
        return false;
    }
    const size_t count = GetScriptingArrayLength(array);
    if (count > Gradient::kMaxKeys)
    {
        char message[96];
        snprintf(message, sizeof(message), tooManyFormat, int(Gradient::kMaxKeys), int(count));
        ErrorString(message);
        return false;
    }
    out.resize(count);
    for (size_t i = 0; i < count; ++i)
        convert(GetScriptingArrayElement<Managed>(array, i), out[i]);
    return true;
}

void ToColorKey(const ManagedColorKey& in, Gradient::ColorKey& out)
{
    out.r = in.r, out.g = in.g, out.b = in.b, out.a = in.a, out.time = in.time;
}
void ToAlphaKey(const ManagedAlphaKey& in, Gradient::AlphaKey& out)
{
    out.alpha = in.alpha, out.time = in.time;
}

bool ReadColorKeys(ScriptingArrayPtr array, std::vector<Gradient::ColorKey>& keys)
{
    return ReadKeys<ManagedColorKey, Gradient::ColorKey>(array, "SetKeys: Invalid input ColorKey array",
                                                         "Max number of color keys is %d (given %d)", keys, &ToColorKey);
}
bool ReadAlphaKeys(ScriptingArrayPtr array, std::vector<Gradient::AlphaKey>& keys)
{
    return ReadKeys<ManagedAlphaKey, Gradient::AlphaKey>(array, "SetKeys: Invalid input AlphaKey array",
                                                         "Max number of alpha keys is %d (given %d)", keys, &ToAlphaKey);
}

ScriptingClassPtr CommonClass(ScriptingClassPtr CommonScriptingClasses::*slot)
{
    return ScriptingManagerExists() ? GetScriptingManager().GetCommonClasses().*slot : nullptr;
}
} // namespace

static void Gradient_CUSTOM_Init(ScriptingObjectPtr self)
{
    if (self == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    DrainGradientReleaseQueue();
    Gradient* gradient = VEXIL_NEW(Gradient, kMemScriptManager)();
    FreeGradient(static_cast<Gradient*>(GetScriptingHandleWrapperPtr(self)));
    SetScriptingHandleWrapperPtr(self, gradient);
}

static void Gradient_CUSTOM_Cleanup(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    Gradient* gradient = static_cast<Gradient*>(GetScriptingHandleWrapperPtr(self));
    if (gradient == nullptr)
        return;
    SetScriptingHandleWrapperPtr(self, nullptr);
    if (IsMainThread())
    {
        FreeGradient(gradient);
        return;
    }
    // Finalizers run on the collector's thread; the main thread frees the record.
    Mutex::AutoLock lock(g_GradientReleaseMutex);
    if (g_GradientReleaseQueue == nullptr)
        g_GradientReleaseQueue = VEXIL_NEW(std::vector<Gradient*>, kMemScriptManager)();
    g_GradientReleaseQueue->push_back(gradient);
    g_GradientReleaseQueueFilled.store(true, std::memory_order_release);
}

static ColorRGBAf Gradient_CUSTOM_Evaluate(ScriptingObjectPtr self, float time)
{
    ColorRGBAf result;
    Gradient* gradient = GradientOrRaise(self);
    if (gradient == nullptr)
        return result;
    const Gradient::Key32 c = gradient->Evaluate(time);
    result.r = float(c.r) / 255.0f;
    result.g = float(c.g) / 255.0f;
    result.b = float(c.b) / 255.0f;
    result.a = float(c.a) / 255.0f;
    return result;
}

static ScriptingArrayPtr Gradient_Get_Custom_PropColorKeys(ScriptingObjectPtr self)
{
    Gradient* gradient = GradientOrRaise(self);
    if (gradient == nullptr)
        return nullptr;
    ScriptingArrayPtr array = CreateScriptingArray(CommonClass(&CommonScriptingClasses::gradientColorKey),
                                                   gradient->numColorKeys);
    for (int i = 0; i < gradient->numColorKeys; ++i)
    {
        const ManagedColorKey key = {float(gradient->keys[i].r) / 255.0f, float(gradient->keys[i].g) / 255.0f,
                                     float(gradient->keys[i].b) / 255.0f, 1.0f,
                                     float(gradient->colorTimes[i]) / 65535.0f};
        SetScriptingArrayElement(array, size_t(i), key);
    }
    return array;
}

static ScriptingArrayPtr Gradient_Get_Custom_PropAlphaKeys(ScriptingObjectPtr self)
{
    Gradient* gradient = GradientOrRaise(self);
    if (gradient == nullptr)
        return nullptr;
    ScriptingArrayPtr array = CreateScriptingArray(CommonClass(&CommonScriptingClasses::gradientAlphaKey),
                                                   gradient->numAlphaKeys);
    for (int i = 0; i < gradient->numAlphaKeys; ++i)
    {
        const ManagedAlphaKey key = {float(gradient->keys[i].a) / 255.0f, float(gradient->alphaTimes[i]) / 65535.0f};
        SetScriptingArrayElement(array, size_t(i), key);
    }
    return array;
}

static void Gradient_Set_Custom_PropColorKeys(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    std::vector<Gradient::ColorKey> colors;
    if (!ReadColorKeys(keys, colors))
        return;
    if (Gradient* gradient = GradientOrRaise(self))
        gradient->SetColorKeys(colors.data(), int(colors.size()));
}

static void Gradient_Set_Custom_PropAlphaKeys(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    std::vector<Gradient::AlphaKey> alphas;
    if (!ReadAlphaKeys(keys, alphas))
        return;
    if (Gradient* gradient = GradientOrRaise(self))
        gradient->SetAlphaKeys(alphas.data(), int(alphas.size()));
}

static void Gradient_CUSTOM_SetKeys(ScriptingObjectPtr self, ScriptingArrayPtr colorKeys, ScriptingArrayPtr alphaKeys)
{
    std::vector<Gradient::ColorKey> colors;
    std::vector<Gradient::AlphaKey> alphas;
    if (!ReadColorKeys(colorKeys, colors) || !ReadAlphaKeys(alphaKeys, alphas))
        return;
    if (Gradient* gradient = GradientOrRaise(self))
        gradient->SetKeys(colors.data(), int(colors.size()), alphas.data(), int(alphas.size()));
}

void Register_VexilEngine_Gradient_Init()
{
    ScriptingAddInternalCall("VexilEngine.Gradient::Init", (const void*)&Gradient_CUSTOM_Init);
}

void Register_VexilEngine_Gradient_Cleanup()
{
    ScriptingAddInternalCall("VexilEngine.Gradient::Cleanup", (const void*)&Gradient_CUSTOM_Cleanup);
}

void Register_VexilEngine_Gradient_Evaluate()
{
    ScriptingAddInternalCall("VexilEngine.Gradient::Evaluate", (const void*)&Gradient_CUSTOM_Evaluate);
}

void Register_VexilEngine_Gradient_get_colorKeys()
{
    ScriptingAddInternalCall("VexilEngine.Gradient::get_colorKeys", (const void*)&Gradient_Get_Custom_PropColorKeys);
}

void Register_VexilEngine_Gradient_set_colorKeys()
{
    ScriptingAddInternalCall("VexilEngine.Gradient::set_colorKeys", (const void*)&Gradient_Set_Custom_PropColorKeys);
}

void Register_VexilEngine_Gradient_get_alphaKeys()
{
    ScriptingAddInternalCall("VexilEngine.Gradient::get_alphaKeys", (const void*)&Gradient_Get_Custom_PropAlphaKeys);
}

void Register_VexilEngine_Gradient_set_alphaKeys()
{
    ScriptingAddInternalCall("VexilEngine.Gradient::set_alphaKeys", (const void*)&Gradient_Set_Custom_PropAlphaKeys);
}

void Register_VexilEngine_Gradient_SetKeys()
{
    ScriptingAddInternalCall("VexilEngine.Gradient::SetKeys", (const void*)&Gradient_CUSTOM_SetKeys);
}
