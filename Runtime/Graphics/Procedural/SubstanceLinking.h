#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ProceduralMaterial;
class ProceduralTexture;
struct SubstanceHandle;
struct SubstanceInput;
struct SubstanceLinkerHandle;

// The linked graph data shared by the materials linked in one call.
struct LinkedSubstanceData
{
    uint8_t* data = nullptr; // private copy (label "Substance"), or the archive's stored copy
    size_t size = 0;
    bool privateCopy = true;
    SubstanceHandle* runtimeHandle = nullptr;
    int referenceCount = 0;
};

// The platform number given to the linker.
const uint32_t LinkerTargetPlatform = 19;

// Links the materials: afterwards each is linked (holds a share of one LinkedSubstanceData) or broken.
void PackSubstances(const std::vector<ProceduralMaterial*>& materials);
// Makes each texture's reformatted output copy; false when the kit refuses one.
bool ShuffleOutputs(SubstanceLinkerHandle* handle, const std::vector<ProceduralTexture*>& textures,
                    std::vector<SubstanceInput>& inputs);
// The linker's callback while a package is pushed: renumbers the current material's output or input.
void OnLinkerUIDCollision(uint32_t kind, uint32_t oldUID, uint32_t newUID);
// Drops one share; the last one releases the runtime handle and the private copy.
void ReleaseLinkedSubstanceData(LinkedSubstanceData* data, bool archiveOwned);
