// Stored materials and renderers read from untrusted bytes (the first byte picks the class): a material's saved
// property maps (duplicate, empty and huge names, any counts) are read, awakened on the null device, written again
// and read back; a renderer's material and sub-mesh lists (out-of-range sub-mesh indices) are read, made consistent
// and queried slot by slot.

#include <cstdarg>
#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}
void QuietMessage(const std::string&, const std::string&, LogType) {}

// A renderer kind that draws nothing.
class FuzzRenderer : public Renderer
{
public:
    FuzzRenderer() : Renderer(kMemRenderer, kCreateObjectDefault) {}
    void Render(int, const ShaderChannelBindings*) override {}
};

bool Read(Object& object, const uint8_t* data, size_t size)
{
    SerializeByteArray bytes(data, data + size);
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    object.TransferRead(transfer);
    return true;
}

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
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogOutputHook(&Quiet);
    SetLogMessageHook(&QuietMessage, true);
    SetMainThread();
    InitializeObjectSystem();
    RegisterNativeClasses();
    AddClassRegistration(kClassTextAsset, &TextAsset::RegisterClass, nullptr, nullptr, nullptr);
    RegisterShaderClasses();
    RegisterMaterialClass();
    InitializeClassTable();
    InitializeMessageRegistry();
    RunClassStaticInits();
    CreateGfxDevice();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if ((data[0] & 1) == 0)
    {
        Material* material = CreateObjectFromCode<Material>(kMemShader);
        Read(*material, data + 1, size - 1);
        material->Awake(kDidLoadFromDisk);
        const FastPropertyName first =
            material->GetSavedProperties().floats.empty() ? -1 : material->GetSavedProperties().floats.begin()->first;
        material->SetFloat(first, 1.0f);
        material->GetColor(first);
        material->GetTexture(first);
        SerializeByteArray again = Write(*material);
        Material* copy = CreateObjectFromCode<Material>(kMemShader);
        Read(*copy, again.data(), again.size());
        DeleteObjectNow(copy);
        DeleteObjectNow(material);
    }
    else
    {
        FuzzRenderer renderer;
        Read(renderer, data + 1, size - 1);
        renderer.CheckConsistency();
        renderer.FixSubsetIndexCount();
        const int count = renderer.GetMaterialCount();
        for (int slot = -1; slot <= count && slot < 64; ++slot)
        {
            renderer.GetMaterialID(slot);
            renderer.GetSubsetIndex(slot);
        }
        if (count > 0 && count < 4096)
            renderer.SetSubsetIndex(count - 1, 7);
        renderer.SetLightmapIndex(renderer.GetLightmapIndex() + 300);
    }
    return 0;
}
