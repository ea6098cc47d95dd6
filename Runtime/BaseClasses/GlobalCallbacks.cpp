#include "Runtime/BaseClasses/GlobalCallbacks.h"

namespace
{
GlobalCallbacks gGlobalCallbacks;

struct RuntimeModule
{
    RuntimeModuleFunction classRegistration;
    RuntimeModuleFunction init;
};

const int kMaxRuntimeModules = 16;
RuntimeModule gModules[kMaxRuntimeModules];
int gModuleCount = 0;
} // namespace

void CallbackArray::Register(Callback callback)
{
    for (int i = 0; i < kMaxCallbacks; ++i)
    {
        if (m_Callbacks[i] == nullptr)
        {
            m_Callbacks[i] = callback;
            return;
        }
    }
}

void CallbackArray::Unregister(Callback callback)
{
    for (int i = 0; i < kMaxCallbacks; ++i)
        if (m_Callbacks[i] == callback)
            m_Callbacks[i] = nullptr;
}

void CallbackArray::Invoke()
{
    for (int i = 0; i < kMaxCallbacks; ++i)
        if (m_Callbacks[i] != nullptr)
            m_Callbacks[i]();
}

GlobalCallbacks& GetGlobalCallbacks()
{
    return gGlobalCallbacks;
}

void RegisterRuntimeModule(RuntimeModuleFunction classRegistration, RuntimeModuleFunction init)
{
    if (gModuleCount >= kMaxRuntimeModules)
        return;
    gModules[gModuleCount].classRegistration = classRegistration;
    gModules[gModuleCount].init = init;
    ++gModuleCount;
}

int GetRuntimeModuleCount()
{
    return gModuleCount;
}

void InitializeModules(void (*registerModules)())
{
    if (gModuleCount == 0 && registerModules != nullptr)
        registerModules();
    for (int i = 0; i < gModuleCount; ++i)
        if (gModules[i].init != nullptr)
            gModules[i].init();
}
