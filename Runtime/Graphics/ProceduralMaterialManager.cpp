#include "Runtime/Graphics/ProceduralMaterialManager.h"

ProceduralMaterialManager* GetProceduralMaterialManager()
{
    return nullptr;
}

bool IsProceduralLoadDone(ProceduralMaterialManager& manager)
{
    return true;
}

void UpdateProceduralMaterialsMainThread(ProceduralMaterialManager& manager, bool force)
{
}

void WaitForProceduralMaterials(ProceduralMaterialManager& manager, struct LoadProgress* progress)
{
}

void IntegrateProceduralMaterials()
{
}
