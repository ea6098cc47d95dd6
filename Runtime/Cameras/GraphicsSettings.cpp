#include "Runtime/Cameras/GraphicsSettings.h"

#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Serialize/SerializeTransfer.h"

VEXIL_IMPLEMENT_OBJECT(GraphicsSettings)
IMPLEMENT_OBJECT_SERIALIZE(GraphicsSettings)

template<class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A vector of shader references: the count, then each reference.
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
}

void GraphicsSettings::InitializeClass()
{
    CreateRenderManager();
}

void GraphicsSettings::CleanupClass()
{
    DestroyRenderManager();
}

GraphicsSettings* GetGraphicsSettingsPtr()
{
    return static_cast<GraphicsSettings*>(ManagerSlot(kGraphicsSettings));
}
