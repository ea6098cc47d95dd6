#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterialQueue.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"
#include "Runtime/Graphics/Procedural/SubstanceLinking.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
// The 16 bytes of a stored hash, carried unchanged.
struct ProceduralHashBytes
{
    static const char* GetTypeString() { return "Hash128"; }
    uint8_t* bytes;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"bytes[0]",  "bytes[1]",  "bytes[2]",  "bytes[3]",
                                               "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
                                               "bytes[8]",  "bytes[9]",  "bytes[10]", "bytes[11]",
                                               "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(bytes[i], kNames[i]);
    }
};

float LowestFinite()
{
    return -std::numeric_limits<float>::max();
}
} // namespace

// ---- Inputs

template<class TransferFunction>
void SubstanceValue::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar[0], "scalar[0]");
    transfer.Transfer(scalar[1], "scalar[1]");
    transfer.Transfer(scalar[2], "scalar[2]");
    transfer.Transfer(scalar[3], "scalar[3]");
    PPtr<Texture2D> reference = PPtr<Texture2D>::FromInstanceID(texture);
    transfer.Transfer(reference, "texture");
    texture = reference.GetInstanceID();
}

template<class TransferFunction>
void SubstanceEnumItem::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(value, "value");
    transfer.Transfer(text, "text");
}

SubstanceInput::SubstanceInput() : minimum(LowestFinite()), maximum(std::numeric_limits<float>::max())
{
}

template<class TransferFunction>
void SubstanceInput::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(label, "label");
    transfer.Transfer(group, "group");
    transfer.Transfer(type, "type");
    transfer.Transfer(value, "value");
    transfer.Transfer(internalType, "internalType");
    transfer.Transfer(internalIndex, "internalIndex");
    transfer.Transfer(internalIdentifier, "internalIdentifier");
    transfer.Transfer(minimum, "minimum");
    transfer.Transfer(maximum, "maximum");
    transfer.Transfer(step, "step");
    transfer.Transfer(flags, "flags");
    transfer.Transfer(alteredTexturesUID, "alteredTexturesUID");
    transfer.Transfer(enumValues, "enumValues");
    if (transfer.IsReading())
        flags = (flags & ~(uint32_t)(kClearedOnRead | kSendToGraph)) | kSendToGraph;
}

int SubstanceInputComponents(int internalType)
{
    switch (internalType)
    {
    case 0: case 1: case 2: case 3: return internalType + 1;
    case 4: return 1;
    case 8: case 9: case 10: return internalType - 6;
    default: return 0;
    }
}

bool SubstanceInputIsInteger(int internalType)
{
    return internalType == 4 || internalType == 8 || internalType == 9 || internalType == 10;
}

namespace
{
// Truncation toward zero of a float that may lie outside int's range (or be NaN) without undefined behaviour.
float TruncateToInt(float v)
{
    if (!(v == v))
        return 0.0f;
    const float limit = 2147483520.0f;
    return (float)(int32_t)std::max(-limit, std::min(limit, v));
}
} // namespace

void ClampInputValue(const SubstanceInput& input, float v[4])
{
    if (input.type == SubstanceInput::kTypeEnumeration && !input.enumValues.empty())
    {
        const float whole = TruncateToInt(v[0]);
        for (const SubstanceEnumItem& item : input.enumValues)
            if ((float)item.value == whole)
                return;
        v[0] = (float)input.enumValues[0].value;
        return;
    }
    const int n = SubstanceInputComponents(input.internalType);
    const bool integer = SubstanceInputIsInteger(input.internalType);
    for (int i = 0; i < n; ++i)
    {
        if (integer)
        {
            float r = TruncateToInt(v[i] + 0.5f);
            if (input.flags & SubstanceInput::kClamp)
            {
                const float lo = TruncateToInt(input.minimum);
                r = r < lo ? lo : std::min(r, TruncateToInt(input.maximum));
            }
            v[i] = r;
        }
        else if (input.flags & SubstanceInput::kClamp)
        {
            if (v[i] < input.minimum)
                v[i] = input.minimum;
            else if (v[i] > input.maximum)
                v[i] = input.maximum;
        }
    }
}

// ---- The material

VEXIL_IMPLEMENT_OBJECT(ProceduralMaterial)
IMPLEMENT_OBJECT_SERIALIZE(ProceduralMaterial)

Mutex& ProceduralMaterial::InputValueLock()
{
    static Mutex lock;
    return lock;
}

ProceduralMaterial* CreateProceduralMaterial(AwakeFromLoadMode mode, MemoryLabel label)
{
    ProceduralMaterial* material = CreateObjectFromCode<ProceduralMaterial>(label);
    if (material == nullptr)
        return nullptr;
    material->Reset();
    material->Awake(mode);
    return material;
}

ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode) : Material(label, mode)
{
    if (ProceduralMaterialQueue* queue = GetProceduralMaterialQueue())
        m_LoadGeneration = queue->GetLoadCounter();
}

ProceduralMaterial::~ProceduralMaterial()
{
    // The worker never takes the object lock, so forgetting may wait for it while this thread holds that lock.
    if (ProceduralMaterialQueue* queue = GetProceduralMaterialQueue())
        queue->ForgetMaterial(this);
    ReleaseLinkedData();
    m_ImageInputSlots.clear();
    for (ProceduralTexture* texture : m_ResolvedTextures)
        if (texture && texture->GetSubstanceMaterial() == this)
            texture->SetSubstanceMaterial(nullptr);
}

void ProceduralMaterial::ReplaceEmptyPrototypeName(std::string& previous)
{
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
}

template<class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    std::vector<PPtr<ProceduralTexture>> textures;
    for (int id : m_Textures)
        textures.push_back(PPtr<ProceduralTexture>::FromInstanceID(id));
    transfer.Transfer(textures, "m_Textures");
    m_Textures.clear();
    for (const PPtr<ProceduralTexture>& texture : textures)
        m_Textures.push_back(texture.GetInstanceID());
    transfer.Transfer(m_Flags, "m_Flags");
    if (transfer.IsReading())
        m_Flags &= ~(uint32_t)kFlagClearedOnRead;
    transfer.Transfer(m_LoadingBehavior, "m_LoadingBehavior");
    PPtr<SubstanceArchive> package = PPtr<SubstanceArchive>::FromInstanceID(m_SubstancePackage);
    transfer.Transfer(package, "m_SubstancePackage");
    m_SubstancePackage = package.GetInstanceID();
    transfer.Transfer(m_Inputs, "m_Inputs");
    transfer.Transfer(m_PrototypeName, "m_PrototypeName");
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    ProceduralHashBytes hash{m_Hash};
    transfer.Transfer(hash, "m_Hash");
    std::string previous;
    ReplaceEmptyPrototypeName(previous);
}

SubstanceInput* ProceduralMaterial::FindInput(const std::string& name)
{
    for (SubstanceInput& input : m_Inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}

SubstanceHandle* ProceduralMaterial::GetRuntimeHandle() const
{
    return m_LinkedData ? m_LinkedData->runtimeHandle : nullptr;
}

void ProceduralMaterial::TakeLinkedData(LinkedSubstanceData* data)
{
    m_LinkedData = data;
    ++data->referenceCount;
}

void ProceduralMaterial::ResolveReferences(bool threaded)
{
    if (m_Textures.empty())
    {
        m_Flags |= kFlagBroken;
        return;
    }
    Object* package = threaded ? InstanceIdToObjectThreadSafe(m_SubstancePackage) : ResolveObjectPPtr(m_SubstancePackage);
    m_Package = dynamic_pptr_cast<SubstanceArchive>(package);
    if (m_Package == nullptr)
        m_SubstancePackage = 0;
    if (m_Package == nullptr && m_LoadingBehavior != 3)
    {
        m_Flags |= kFlagBroken;
        return;
    }
    size_t slot = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        if (input.internalType != 5)
            continue;
        if (slot >= m_ImageInputSlots.size())
            m_ImageInputSlots.resize(slot + 1);
        Object* texture = threaded ? InstanceIdToObjectThreadSafe(input.value.texture)
                                   : ResolveObjectPPtr(input.value.texture);
        if (dynamic_pptr_cast<Texture2D>(texture) == nullptr)
            input.value.texture = 0;
        m_ImageInputSlots[slot].texture = input.value.texture;
        ++slot;
    }
    m_ResolvedTextures.assign(m_Textures.size(), nullptr);
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        Object* object = threaded ? InstanceIdToObjectThreadSafe(m_Textures[i]) : ResolveObjectPPtr(m_Textures[i]);
        ProceduralTexture* texture = dynamic_pptr_cast<ProceduralTexture>(object);
        if (texture == nullptr)
        {
            m_Flags |= kFlagBroken;
            return;
        }
        m_ResolvedTextures[i] = texture;
        if (texture->GetSubstanceMaterial() == nullptr)
            texture->SetSubstanceMaterial(this);
    }
}

void ProceduralMaterial::ThreadAwake()
{
    Super::ThreadAwake();
    ResolveReferences(true);
    if (m_LoadingBehavior == 0 || m_LoadingBehavior == 2 || m_LoadingBehavior == 3)
        return;
    if (ProceduralMaterialQueue* queue = GetProceduralMaterialQueue())
        queue->EnqueueMaterial(this);
}

void ProceduralMaterial::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    ProceduralMaterialQueue* queue = GetProceduralMaterialQueue();
    if ((mode & kDidLoadThreaded) == 0)
    {
        ResolveReferences(false);
        if (m_LoadingBehavior != 0 && queue)
            queue->RequestRebuild(this);
    }
    if (queue)
        queue->AddAnimatedMaterial(this);
}

void ProceduralMaterial::RequestTextureRebuild()
{
    if (m_Flags & kFlagCloneTextures)
    {
        CloneTextures();
        return;
    }
    if (IsPlayMode() && m_LoadingBehavior == 3)
        return;
    if (ProceduralMaterialQueue* queue = GetProceduralMaterialQueue())
        queue->RequestRebuild(this);
}

void ProceduralMaterial::CloneTextures()
{
    m_Flags &= ~(uint32_t)kFlagCloneTextures;
    if (IsPlayMode() && m_LoadingBehavior == 3)
        return;
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* source = dynamic_pptr_cast<ProceduralTexture>(ResolveObjectPPtr(m_Textures[i]));
        ProceduralTexture* copy = source ? ProceduralTexture::CloneForMaterial(*source, this) : nullptr;
        m_Textures[i] = copy ? copy->GetInstanceID() : 0;
    }
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kSendToGraph;
    ResolveReferences(false);
    if (m_LoadingBehavior == 0)
        m_Flags |= kFlagQueuedOnDemand;
    if (ProceduralMaterialQueue* queue = GetProceduralMaterialQueue())
        queue->EnqueueMaterial(this);
}

void ProceduralMaterial::SetInputFloats(const std::string& name, const float values[4])
{
    Mutex::AutoLock lock(InputValueLock());
    if (FindInput(name) == nullptr)
        return;
    InputValue value;
    std::copy(values, values + 4, value.scalar);
    if (ProceduralMaterialQueue* queue = GetProceduralMaterialQueue())
        queue->PostInputChange(this, name, value);
    else
        ApplyInputValue(name, value);
}

void ProceduralMaterial::ApplyInputValue(const std::string& name, const InputValue& value)
{
    Mutex::AutoLock lock(InputValueLock());
    SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return;
    float clamped[4];
    std::copy(value.scalar, value.scalar + 4, clamped);
    ClampInputValue(*input, clamped);
    if (input->type == SubstanceInput::kTypeTexture)
        input->value.texture = value.texture;
    else
        std::copy(clamped, clamped + SubstanceInputComponents(input->internalType), input->value.scalar);
    input->flags |= SubstanceInput::kValueChanged;
    if ((m_Flags & kFlagConstantSizeAndSeed) && (name == "$outputsize" || name == "$randomseed"))
    {
        m_Flags &= ~(uint32_t)kFlagConstantSizeAndSeed;
        ReleaseLinkedData();
        std::vector<ProceduralMaterial*> alone(1, this);
        PackSubstances(alone);
    }
}

void ProceduralMaterial::AnimateTime(float time)
{
    if (m_AnimationUpdateRate <= 0)
        return;
    if (time < m_LastAnimationTime || time > m_LastAnimationTime + (float)m_AnimationUpdateRate / 1000.0f)
    {
        m_LastAnimationTime = time;
        const float values[4] = {time, 0.0f, 0.0f, 0.0f};
        SetInputFloats("$time", values);
        RequestTextureRebuild();
    }
}

void ProceduralMaterial::ReleaseLinkedData()
{
    if (m_LinkedData == nullptr)
        return;
    ReleaseLinkedSubstanceData(m_LinkedData, (m_Flags & kFlagArchiveLinkedData) != 0);
    m_LinkedData = nullptr;
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kSendToGraph;
}

ProceduralMaterial* CloneProceduralMaterial(const ProceduralMaterial& source)
{
    ProceduralMaterial* copy = CreateProceduralMaterial(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    if (copy == nullptr)
        return nullptr;
    copy->m_SubstancePackage = source.m_SubstancePackage;
    copy->m_PrototypeName = source.m_PrototypeName;
    copy->m_Width = source.m_Width;
    copy->m_Height = source.m_Height;
    copy->m_Textures = source.m_Textures;
    copy->m_AnimationUpdateRate = source.m_AnimationUpdateRate;
    copy->m_Inputs = source.m_Inputs;
    copy->m_LoadingBehavior = source.m_LoadingBehavior;
    copy->m_Flags = (source.m_Flags & ~(uint32_t)(ProceduralMaterial::kFlagCloneTextures |
                                                  ProceduralMaterial::kFlagConstantSizeAndSeed |
                                                  ProceduralMaterial::kFlagArchiveLinkedData)) |
                    ProceduralMaterial::kFlagCloneTextures | ProceduralMaterial::kFlagArchiveLinkedData;
    copy->ResolveReferences(false);
    return copy;
}

void ReloadAllProceduralMaterials(bool unload, bool reload)
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(kClassProceduralMaterial, &ids, true);
    if (ids.empty())
        return;
    ProceduralMaterialQueue* queue = GetProceduralMaterialQueue();
    if (queue)
        queue->WaitUntilLoadMaterialsDone(nullptr);
    for (int id : ids)
    {
        ProceduralMaterial* material = dynamic_pptr_cast<ProceduralMaterial>(FindLoadedObject(id));
        if (material == nullptr)
            continue;
        for (ProceduralTexture* texture : material->GetResolvedTextures())
            if (texture)
                texture->ResetUploadedParameters();
        if (material->GetLoadingBehavior() == 3 || (unload && !reload))
        {
            for (ProceduralTexture* texture : material->GetResolvedTextures())
            {
                if (texture == nullptr)
                    continue;
                if (unload)
                    texture->UnloadFromGfxDevice(false);
                if (reload)
                    texture->UploadToGfxDevice();
            }
        }
        else
            material->RequestTextureRebuild();
    }
    if (queue)
    {
        ProceduralMaterialQueue::PriorityModeScope scope(*queue, 3);
        queue->WaitUntilLoadMaterialsDone(nullptr);
    }
}
