// Procedural objects read from untrusted bytes (the first byte picks what): a graph package pushed, linked,
// described and rendered by the stand-in kit; a procedural texture read and awoken (baked data of any length and
// parameters) and re-uploaded; a procedural material read, resolved against a valid package, given values for every
// input, animated and linked, with its outputs rendered.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Substance/SubstanceKit.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterialQueue.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"
#include "Runtime/Graphics/Procedural/SubstanceLinking.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/fuzz/FuzzObjectSupport.h"

namespace
{
void QuietMessage(const std::string&, const std::string&, LogType) {}

SerializeByteArray Write(Object& object)
{
    SerializeByteArray bytes;
    MemoryCacheWriter sink(bytes);
    StreamWriteTransfer writer;
    writer.GetCachedWriter().InitWrite(sink);
    object.TransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    return bytes;
}

SubstanceArchive* s_Archive = nullptr;
std::vector<int> s_Textures;

// The package bytes go through the whole kit: push twice (renumbering), copy, select, link, describe, render.
void RunPackage(const uint8_t* data, size_t size)
{
    SubstancePackage package;
    ReadSubstancePackage(data, size, package);
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    if (substanceLinkerContextInit(&context, 0x10001, 19) != 0 || substanceLinkerHandleInit(&linker, context) != 0)
        return;
    substanceLinkerHandlePushAssemblyMemory(linker, data, size);
    substanceLinkerHandlePushAssemblyMemory(linker, data, size);
    for (const SubstancePackageGraph& graph : package.graphs)
        for (const SubstancePackageOutput& output : graph.outputs)
        {
            SubstanceChannelTable table;
            for (int c = 0; c < 4; ++c)
                table.channels[c] = {output.uid, 3 - c, 0.5f, 0.25f};
            table.flags = output.uid & 1;
            uint32_t uid = 0;
            if (substanceLinkerHandleCreateOutputCopy(linker, &uid, output.format, 0, 2, &table) == 0)
                substanceLinkerHandleSelectOutputs(linker, 1, uid);
        }
    const void* linked = nullptr;
    size_t linkedSize = 0;
    SubstanceContext* runtime = GetProceduralMaterialQueue()->GetRuntimeContext();
    SubstanceHandle* handle = nullptr;
    if (substanceLinkerHandleLink(linker, &linked, &linkedSize) == 0 &&
        substanceHandleInit(&handle, runtime, linked, linkedSize, nullptr) == 0)
    {
        SubstanceInputDesc desc;
        for (uint32_t i = 0; i < 64 && substanceHandleGetInputDesc(handle, i, &desc) == 0; ++i)
        {
            const float value[4] = {(float)i, 1.0f, 2.0f, 3.0f};
            substanceHandleSetInputValue(handle, i, value);
        }
        for (uint32_t i = 0; i < substanceHandleGetOutputCount(handle) && i < 16; ++i)
        {
            SubstanceOutputDesc output;
            SubstanceTexture texture;
            if (substanceHandleGetOutputDesc(handle, i, &output) == 0 &&
                substanceHandleRenderOutput(handle, output.uid, &texture) == 0)
                substanceTextureRelease(&texture);
        }
        substanceHandleRelease(handle);
    }
    // Linked data of any bytes: the runtime reads it. (Size 0 means linked data kept in memory by the archive,
    // which records its own size; outside bytes always come with theirs.)
    if (size > 0 && substanceHandleInit(&handle, runtime, data, size, nullptr) == 0)
        substanceHandleRelease(handle);
    substanceLinkerHandleRelease(linker);
    substanceLinkerContextRelease(context);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogOutputHook(&QuietFuzzLog);
    SetLogMessageHook(&QuietMessage, true);
    SetMainThread();
    InitializeObjectSystem();
    RegisterNativeClasses();
    AddClassRegistration(kClassTextAsset, &TextAsset::RegisterClass, nullptr, nullptr, nullptr);
    RegisterShaderClasses();
    RegisterMaterialClass();
    RegisterProceduralMaterialClasses();
    InitializeClassTable();
    InitializeMessageRegistry();
    RunClassStaticInits();
    CreateGfxDevice();
    // The harness plays the worker's part: no thread touches the objects behind its back.
    GetProceduralMaterialQueue()->StopWorker();

    // A valid package with one graph ("fuzz": an input of every kind, two outputs) and two textures of its outputs.
    SubstancePackage package;
    SubstancePackageGraph graph;
    graph.prototype = "fuzz";
    const char* names[] = {"$time", "$outputsize", "$randomseed", "grain", "tint", "image"};
    const int types[] = {0, 8, 4, 4, 3, 5};
    for (int i = 0; i < 6; ++i)
    {
        SubstancePackageInput input;
        input.identifier = 21 + (uint32_t)i;
        input.name = names[i];
        input.type = types[i];
        graph.inputs.push_back(input);
    }
    graph.outputs = {{101, 0}, {102, 7}};
    package.graphs.push_back(graph);
    s_Archive = CreateObjectFromCode<SubstanceArchive>();
    s_Archive->SetPackageData(WriteSubstancePackage(package));
    for (uint32_t uid : {101u, 102u})
    {
        ProceduralTexture* texture = CreateObjectFromCode<ProceduralTexture>();
        texture->SetSubstanceTextureUID(((uint64_t)uid << 32) | uid);
        texture->SetFormat(uid == 101 ? 1 : 0);
        s_Textures.push_back(texture->GetInstanceID());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int kind = data[0] % 3;
    ++data;
    --size;
    if (kind == 0)
    {
        RunPackage(data, size);
        SubstanceArchive* archive = CreateObjectFromCode<SubstanceArchive>();
        ReadObjectFromBytes(*archive, data, size);
        RunPackage(archive->GetPackageData(), archive->GetPackageSize());
        DeleteObjectNow(archive);
    }
    else if (kind == 1)
    {
        ProceduralTexture* texture = CreateObjectFromCode<ProceduralTexture>();
        ReadObjectFromBytes(*texture, data, size);
        texture->SetSubstanceMaterialInstanceID(0); // references of the bytes are not resolved here
        texture->ThreadAwake();
        texture->Awake(kDidLoadFromDisk);
        SerializeByteArray again = Write(*texture);
        texture->UnloadFromGfxDevice(false);
        ProceduralTexture* copy = CreateObjectFromCode<ProceduralTexture>();
        ReadObjectFromBytes(*copy, again.data(), again.size());
        copy->SetSubstanceMaterialInstanceID(0);
        copy->Awake(kDidLoadFromDisk);
        DeleteObjectNow(copy);
        DeleteObjectNow(texture);
    }
    else
    {
        ProceduralMaterial* material = CreateObjectFromCode<ProceduralMaterial>();
        ReadObjectFromBytes(*material, data, size);
        // The stored references name the harness's package and textures, whatever the bytes said.
        material->SetSubstancePackageInstanceID(s_Archive->GetInstanceID());
        material->GetTextureReferences() = s_Textures;
        for (SubstanceInput& input : material->GetInputs())
            input.value.texture = 0;
        material->SetFlag(ProceduralMaterial::kFlagCloneTextures, false);
        material->ResolveReferences(false);
        for (size_t i = 0; i < material->GetInputs().size() && i < 16; ++i)
        {
            InputValue value;
            value.scalar[0] = (float)i * 1.7f - 3.0f;
            value.scalar[1] = 1e30f;
            value.scalar[2] = -1e30f;
            value.scalar[3] = 0.5f;
            const std::string name = material->GetInputs()[i].name;
            material->ApplyInputValue(name, value);
        }
        material->AnimateTime(1.0f);
        material->AnimateTime(0.5f);
        PackSubstances({material});
        if (SubstanceHandle* handle = material->GetRuntimeHandle())
            for (ProceduralTexture* texture : material->GetResolvedTextures())
            {
                SubstanceTexture output;
                if (texture && substanceHandleRenderOutput(handle, texture->GetRuntimeOutputUID(), &output) == 0)
                    substanceTextureRelease(&output);
            }
        SerializeByteArray again = Write(*material);
        ProceduralMaterial* copy = CreateObjectFromCode<ProceduralMaterial>();
        ReadObjectFromBytes(*copy, again.data(), again.size());
        DeleteObjectNow(copy);
        DeleteObjectNow(material);
        // Textures keep no pointer to a material that is gone.
        for (int id : s_Textures)
            if (ProceduralTexture* texture = dynamic_pptr_cast<ProceduralTexture>(FindLoadedObject(id)))
                texture->SetSubstanceMaterial(nullptr);
        GetProceduralMaterialQueue()->UpdateMainThread(1);
    }
    return 0;
}
