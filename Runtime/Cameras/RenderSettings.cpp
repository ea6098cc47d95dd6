#include "Runtime/Cameras/RenderSettings.h"

#include "Runtime/Serialize/SerializeTransfer.h"

namespace
{
void (*s_ClassInitializeHook)() = nullptr;
} // namespace

VEXIL_IMPLEMENT_OBJECT(RenderSettings)
IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)

template<class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void RenderSettings::InitializeClass()
{
    if (s_ClassInitializeHook)
        s_ClassInitializeHook();
}

void RenderSettings::SetClassInitializeHook(void (*hook)())
{
    s_ClassInitializeHook = hook;
}

RenderSettings* GetRenderSettingsPtr()
{
    return dynamic_pptr_cast<RenderSettings>(ManagerSlotPtr(kRenderSettings));
}
