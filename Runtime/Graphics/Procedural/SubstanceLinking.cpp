#include "Runtime/Graphics/Procedural/SubstanceLinking.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Platform/Substance/SubstanceKit.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterialQueue.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The material whose package is being pushed; the linker callback works on it.
ProceduralMaterial* s_CurrentMaterial = nullptr;

const uint32_t kLinkerVersion = 0x10001;

uint32_t OutputFormatCode(int textureFormat)
{
    switch (textureFormat)
    {
    case kTexFormatDXT5: return 17;
    case kTexFormatPVRTC_RGBA4: return 7;
    case kTexFormatETC_RGB4: return 11;
    default: return 0;
    }
}

struct MainLinker
{
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* handle = nullptr;
    void Release()
    {
        if (handle)
            substanceLinkerHandleRelease(handle);
        if (context)
            substanceLinkerContextRelease(context);
        handle = nullptr;
        context = nullptr;
    }
};

void MarkBroken(const std::vector<ProceduralMaterial*>& materials)
{
    for (ProceduralMaterial* material : materials)
        material->SetFlag(ProceduralMaterial::kFlagBroken, true);
}

void ErrorAbout(const char* message, ProceduralMaterial* material)
{
    ErrorStringObject(message, material ? material->GetInstanceID() : 0);
}

uint8_t* CopyLinked(const void* data, size_t size)
{
    uint8_t* copy = static_cast<uint8_t*>(VEXIL_MALLOC_ALIGNED(kMemSubstance, size ? size : 1, 32));
    if (copy && size)
        std::memcpy(copy, data, size);
    return copy;
}

// The identifiers of a material's inputs from a separate link of its package alone.
bool ReadInputIdentifiers(ProceduralMaterial& material, SubstanceArchive& archive)
{
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* handle = nullptr;
    const void* data = nullptr;
    size_t size = 0;
    bool ok = substanceLinkerContextInit(&context, kLinkerVersion, LinkerTargetPlatform) == 0 &&
              substanceLinkerHandleInit(&handle, context) == 0 &&
              substanceLinkerHandlePushAssemblyMemory(handle, archive.GetPackageData(), archive.GetPackageSize()) == 0 &&
              substanceLinkerHandleLink(handle, &data, &size) == 0;
    if (ok)
    {
        SubstanceHandle* runtime = nullptr;
        ProceduralMaterialQueue* queue = GetProceduralMaterialQueue();
        if (queue && substanceHandleInit(&runtime, queue->GetRuntimeContext(), data, size, nullptr) == 0)
        {
            for (SubstanceInput& input : material.GetInputs())
            {
                SubstanceInputDesc desc;
                if (substanceHandleGetInputDesc(runtime, input.internalIndex, &desc) == 0)
                    input.internalIdentifier = desc.identifier;
            }
            substanceHandleRelease(runtime);
        }
    }
    if (handle)
        substanceLinkerHandleRelease(handle);
    if (context)
        substanceLinkerContextRelease(context);
    return ok;
}

bool IsSizeOrSeed(const std::string& name)
{
    return name == "$outputsize" || name == "$randomseed";
}
} // namespace

void OnLinkerUIDCollision(uint32_t kind, uint32_t oldUID, uint32_t newUID)
{
    ProceduralMaterial* material = s_CurrentMaterial;
    if (material == nullptr)
        return;
    if (kind == 0)
    {
        for (ProceduralTexture* texture : material->GetResolvedTextures())
            if (texture && texture->GetPackageOutputUID() == oldUID)
            {
                texture->SetOutputUID(newUID);
                return;
            }
    }
    else if (kind == 1)
    {
        for (SubstanceInput& input : material->GetInputs())
            if (input.internalIdentifier == oldUID)
            {
                input.linkedIdentifier = newUID;
                return;
            }
    }
}

bool ShuffleOutputs(SubstanceLinkerHandle* handle, const std::vector<ProceduralTexture*>& textures,
                    std::vector<SubstanceInput>& inputs)
{
    for (ProceduralTexture* texture : textures)
    {
        if (texture == nullptr)
            continue;
        texture->SetPreShuffleUID(texture->GetRuntimeOutputUID());
        texture->SetStateFlag(ProceduralTexture::kChangedByInput, false);
        const uint32_t own = texture->GetRuntimeOutputUID();
        SubstanceChannelTable table;
        ProceduralTexture* alphaSource = nullptr;
        const int lightmap = texture->GetLightmapFormat();
        if (lightmap == 3)
        {
            table.channels[0] = {own, 1, 1.0f, 0.0f};
            table.channels[1] = {own, 1, 1.0f, 0.0f};
            table.channels[2] = {own, 1, 1.0f, 0.0f};
            table.channels[3] = {own, 0, 0.0f, 1.0f};
            table.flags = 1;
        }
        else if (lightmap == 4)
        {
            table.channels[0] = {own, 0, 0.0f, 1.0f};
            table.channels[1] = {own, 1, 1.0f, 0.0f};
            table.channels[2] = {own, 2, 0.0f, 1.0f};
            table.channels[3] = {own, 3, 0.0f, 1.0f};
            table.flags = 1;
        }
        else
        {
            table.channels[0] = {own, 0, 0.0f, 0.0f};
            table.channels[1] = {own, 1, 0.0f, 0.0f};
            table.channels[2] = {own, 2, 0.0f, 0.0f};
            table.channels[3] = {own, texture->GetOutputType() == 5 ? 0 : 3, 0.0f, 0.0f};
            if (texture->GetAlphaSource() != 0)
                for (ProceduralTexture* sibling : textures)
                    if (sibling && sibling->GetOutputType() == texture->GetAlphaSource())
                    {
                        alphaSource = sibling;
                        table.channels[3] = {sibling->GetRuntimeOutputUID(), 0, 0.0f, 0.0f};
                        break;
                    }
            table.flags = 0;
        }
        if (texture->GetTextureFormat() == kTexFormatARGB32)
        {
            const SubstanceChannelEntry alpha = table.channels[3];
            table.channels[3] = table.channels[2];
            table.channels[2] = table.channels[1];
            table.channels[1] = table.channels[0];
            table.channels[0] = alpha;
        }
        uint32_t newUID = 0;
        if (substanceLinkerHandleCreateOutputCopy(handle, &newUID, OutputFormatCode(texture->GetTextureFormat()), 0, 2,
                                                  &table) != 0)
            return false;
        texture->SetOutputUID(newUID);
        const uint32_t packageUID = texture->GetPackageOutputUID();
        for (SubstanceInput& input : inputs)
        {
            if (input.alteredTexturesUID.count(packageUID))
                texture->SetStateFlag(ProceduralTexture::kChangedByInput, true);
            if (alphaSource && input.alteredTexturesUID.count(alphaSource->GetPackageOutputUID()))
            {
                input.alteredTexturesUID.insert(packageUID);
                texture->SetStateFlag(ProceduralTexture::kChangedByInput, true);
            }
        }
    }
    return true;
}

void ReleaseLinkedSubstanceData(LinkedSubstanceData* data, bool archiveOwned)
{
    if (data == nullptr)
        return;
    if (data->referenceCount > 1)
    {
        --data->referenceCount;
        return;
    }
    if (data->runtimeHandle)
        substanceHandleRelease(data->runtimeHandle);
    // The record knows whether its data is a private copy: a material flagged for archive data that got a
    // private copy (two such materials linked together) must still free it.
    if (data->privateCopy && data->data)
        VEXIL_FREE(kMemSubstance, data->data);
    VEXIL_DELETE(data, kMemSubstance);
}

void PackSubstances(const std::vector<ProceduralMaterial*>& materials)
{
    if (materials.empty())
        return;
    MainLinker linker;
    std::vector<SubstanceArchive*> pushedArchives;
    LinkedSubstanceData* record = nullptr;
    uint8_t* privateCopy = nullptr;
    // Every ending releases what this call made and clears the archives' pushed state.
    auto finish = [&]() {
        linker.Release();
        if (record)
        {
            if (record->runtimeHandle)
                substanceHandleRelease(record->runtimeHandle);
            VEXIL_DELETE(record, kMemSubstance);
            record = nullptr;
        }
        if (privateCopy)
            VEXIL_FREE(kMemSubstance, privateCopy);
        privateCopy = nullptr;
        for (SubstanceArchive* archive : pushedArchives)
            archive->ClearPushed();
        s_CurrentMaterial = nullptr;
    };

    if (substanceLinkerContextInit(&linker.context, kLinkerVersion, LinkerTargetPlatform) != 0 ||
        substanceLinkerContextSetCallback(linker.context, kSubstanceLinkerCallbackUIDCollision,
                                          reinterpret_cast<void*>(&OnLinkerUIDCollision)) != 0 ||
        substanceLinkerHandleInit(&linker.handle, linker.context) != 0)
    {
        ErrorString("Failed to initialize substance linker");
        MarkBroken(materials);
        finish();
        return;
    }

    std::vector<ProceduralMaterial*> packed;
    for (ProceduralMaterial* material : materials)
    {
        if (material->IsBroken())
            continue;
        SubstanceArchive* archive = material->GetSubstancePackage();
        if (archive == nullptr)
        {
            material->SetFlag(ProceduralMaterial::kFlagBroken, true);
            continue;
        }
        s_CurrentMaterial = material;
        for (ProceduralTexture* texture : material->GetResolvedTextures())
            if (texture)
                texture->SetOutputUID(texture->GetPackageOutputUID());
        std::vector<SubstanceInput>& inputs = material->GetInputs();
        if (!inputs.empty() && inputs[0].internalIdentifier == 0 && !ReadInputIdentifiers(*material, *archive))
        {
            ErrorAbout("Failed to initialize substance linker", material);
            material->SetFlag(ProceduralMaterial::kFlagBroken, true);
            continue;
        }
        for (SubstanceInput& input : inputs)
            input.linkedIdentifier = input.internalIdentifier;
        const std::string& prototype = material->GetPrototypeName();
        if (!archive->IsPushed() || archive->GetPushedPrototypes().count(prototype))
        {
            if (std::find(pushedArchives.begin(), pushedArchives.end(), archive) == pushedArchives.end())
                pushedArchives.push_back(archive);
            if (substanceLinkerHandlePushAssemblyMemory(linker.handle, archive->GetPackageData(),
                                                        archive->GetPackageSize()) != 0)
            {
                ErrorAbout("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)", material);
                material->SetFlag(ProceduralMaterial::kFlagBroken, true);
                continue;
            }
            archive->SetPushed(true);
        }
        archive->GetPushedPrototypes().insert(prototype);
        if (!ShuffleOutputs(linker.handle, material->GetResolvedTextures(), inputs))
        {
            ErrorAbout("Failed to pack substance (ShuffleOutputs)", material);
            material->SetFlag(ProceduralMaterial::kFlagBroken, true);
            continue;
        }
        if (material->HasFlag(ProceduralMaterial::kFlagConstantSizeAndSeed))
            for (SubstanceInput& input : inputs)
            {
                if (!IsSizeOrSeed(input.name))
                    continue;
                int32_t constant[4];
                for (int i = 0; i < 4; ++i)
                {
                    const float v = input.value.scalar[i];
                    constant[i] = (v == v && v > -2147483520.0f && v < 2147483520.0f) ? (int32_t)v : 0;
                }
                if (substanceLinkerHandleSetConstantInput(linker.handle, input.linkedIdentifier, constant) != 0)
                    break;
            }
        packed.push_back(material);
    }
    s_CurrentMaterial = nullptr;

    if (!packed.empty() && substanceLinkerHandleSelectOutputs(linker.handle, 2, 0) != 0)
    {
        ErrorString("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
        MarkBroken(packed);
        finish();
        return;
    }
    for (size_t i = packed.size(); i-- > 0;)
    {
        ProceduralMaterial* material = packed[i];
        for (ProceduralTexture* texture : material->GetResolvedTextures())
        {
            if (texture == nullptr)
                continue;
            if (substanceLinkerHandleSelectOutputs(linker.handle, 1, texture->GetPreShuffleUID()) != 0)
            {
                ErrorAbout("Failed to pack substance (Substance_Linker_Select_Select)", material);
                material->SetFlag(ProceduralMaterial::kFlagBroken, true);
                packed.erase(packed.begin() + (std::ptrdiff_t)i);
                break;
            }
        }
    }
    if (packed.empty())
    {
        finish();
        return;
    }

    record = VEXIL_NEW(LinkedSubstanceData, kMemSubstance);
    if (record == nullptr)
    {
        ErrorString("Could not allocate memory for Substance data (PackSubstances)");
        MarkBroken(packed);
        finish();
        return;
    }
    ProceduralMaterial* single = packed.size() == 1 ? packed[0] : nullptr;
    const bool archiveLinked = single && single->HasFlag(ProceduralMaterial::kFlagArchiveLinkedData);
    SubstanceArchive* singleArchive = single ? single->GetSubstancePackage() : nullptr;
    if (archiveLinked && singleArchive->HasLinkedData(single->GetPrototypeName()))
    {
        record->data = const_cast<uint8_t*>(singleArchive->GetLinkedData(single->GetPrototypeName()));
        record->size = 0;
        record->privateCopy = false;
    }
    else
    {
        const void* linked = nullptr;
        size_t linkedSize = 0;
        if (substanceLinkerHandleLink(linker.handle, &linked, &linkedSize) != 0)
        {
            ErrorAbout("Failed to pack substances (substanceLinkerHandleLink)", packed[0]);
            MarkBroken(packed);
            finish();
            return;
        }
        bool stored = false;
        if (archiveLinked)
        {
            if (singleArchive->SaveLinkedData(single->GetPrototypeName(), linked, linkedSize))
            {
                record->data = const_cast<uint8_t*>(singleArchive->GetLinkedData(single->GetPrototypeName()));
                record->size = linkedSize;
                record->privateCopy = false;
                stored = true;
            }
            else
            {
                std::string message = "Failed to save SBSBIN data for material ";
                message += single->GetName();
                WarningStringObject(message.c_str(), single->GetInstanceID());
            }
        }
        if (!stored)
        {
            privateCopy = CopyLinked(linked, linkedSize);
            if (privateCopy == nullptr)
            {
                ErrorString("Could not allocate memory for Substance linked data");
                MarkBroken(packed);
                finish();
                return;
            }
            record->data = privateCopy;
            record->size = linkedSize;
            record->privateCopy = true;
        }
    }
    for (SubstanceArchive* archive : pushedArchives)
        archive->ClearPushed();
    pushedArchives.clear();
    linker.Release();

    ProceduralMaterialQueue* queue = GetProceduralMaterialQueue();
    SubstanceContext* runtimeContext = queue ? queue->GetRuntimeContext() : nullptr;
    if (substanceHandleInit(&record->runtimeHandle, runtimeContext, record->data, record->size, nullptr) != 0)
    {
        record->runtimeHandle = nullptr;
        ErrorAbout("Failed to pack substances (substanceHandleInit)", packed[0]);
        MarkBroken(packed);
        finish();
        return;
    }
    for (ProceduralMaterial* material : packed)
    {
        bool missing = false;
        for (SubstanceInput& input : material->GetInputs())
        {
            input.internalIndex = 0xFFFFFFFFu;
            SubstanceInputDesc desc;
            for (uint32_t index = 0; substanceHandleGetInputDesc(record->runtimeHandle, index, &desc) == 0; ++index)
                if (desc.identifier == input.linkedIdentifier)
                {
                    input.internalIndex = index;
                    break;
                }
            if (input.internalIndex == 0xFFFFFFFFu &&
                !(material->HasFlag(ProceduralMaterial::kFlagConstantSizeAndSeed) && IsSizeOrSeed(input.name)))
                missing = true;
        }
        if (missing)
        {
            ErrorAbout("Failed to pack substances (SubstanceInputDesc)", material);
            material->SetFlag(ProceduralMaterial::kFlagBroken, true);
            continue;
        }
        material->TakeLinkedData(record);
    }
    if (record->referenceCount == 0)
    {
        finish();
        return;
    }
    record = nullptr;
    privateCopy = nullptr;
    finish();
}
