#pragma once

struct LoadProgress;

// The procedural-material generator. None exists until procedural materials are built, so every caller that asks
// for the manager skips its work.
class ProceduralMaterialManager
{
public:
    int GetLoadCounter() const { return m_LoadCounter; }
    void IncrementLoadCounter() { ++m_LoadCounter; }
    bool HasWork() const { return false; }

private:
    int m_LoadCounter = 0;
};

// Null when no procedural-material manager exists.
ProceduralMaterialManager* GetProceduralMaterialManager();
bool IsProceduralLoadDone(ProceduralMaterialManager& manager);
void UpdateProceduralMaterialsMainThread(ProceduralMaterialManager& manager, bool force);
void WaitForProceduralMaterials(ProceduralMaterialManager& manager, struct LoadProgress* progress);
// Hands finished textures of the generator to the main thread.
void IntegrateProceduralMaterials();
