#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Serialize/SerializeMacros.h"
#include "Runtime/Shaders/Asset/Material.h"

class Mutex;
class ProceduralTexture;
class SubstanceArchive;
class Texture2D;
struct LinkedSubstanceData;
struct SubstanceHandle;

// The current value of a graph input: up to four numbers, or a texture.
struct SubstanceValue
{
    DECLARE_SERIALIZE(SubstanceValue)
    float scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int texture = 0; // PPtr<Texture2D> instance ID
};

struct SubstanceEnumItem
{
    DECLARE_SERIALIZE(SubstanceEnumItem)
    int value = 0;
    std::string text;
};

// One input of a material's graph: how it is addressed, its kind, range, value and what it changes.
struct SubstanceInput
{
    DECLARE_SERIALIZE(SubstanceInput)
    enum Flags
    {
        kValueChanged = 0x2,
        kClearedOnRead = 0x4,
        kSendToGraph = 0x8,
        kClamp = 0x10,
    };
    enum Types
    {
        kTypeEnumeration = 7,
        kTypeTexture = 8,
    };

    SubstanceInput();

    std::string name;
    std::string label;
    std::string group;
    int type = 1;
    SubstanceValue value;
    int internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    float minimum;
    float maximum;
    float step = 0.0f;
    uint32_t flags = kSendToGraph;
    std::set<uint32_t> alteredTexturesUID;
    std::vector<SubstanceEnumItem> enumValues;
    // Runtime: the input's identifier in the current linked data.
    uint32_t linkedIdentifier = 0;
};

// What an input change carries.
struct InputValue
{
    float scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int texture = 0;
};

// Components of an input's value kind (internalType): 1-4 for floats 0-3, 1 for integer 4, 2-4 for integers 8-10.
int SubstanceInputComponents(int internalType);
bool SubstanceInputIsInteger(int internalType);
// Adjusts a value in place to the input's kind, choices and range.
void ClampInputValue(const SubstanceInput& input, float value[4]);

// An image input's resolved texture and the working buffer the generation worker fills.
struct ImageInputSlot
{
    int texture = 0; // Texture2D instance ID
    std::vector<uint8_t> buffer;
};

// A material whose textures a graph package computes at run time. It resolves its package and textures, clamps and
// stores input values, decides when it is queued for generation, animates "$time" and re-links itself when a
// linking-time input changes; the queue (ProceduralMaterialQueue) does the generation.
class ProceduralMaterial : public Material
{
    VEXIL_DECLARE_OBJECT(ProceduralMaterial, Material, kClassProceduralMaterial)
public:
    enum Flags
    {
        kFlagClearedOnRead = 0x1,
        kFlagAnimated = 0x4,
        kFlagCloneTextures = 0x8,
        kFlagConstantSizeAndSeed = 0x20,
        kFlagQueuedOnDemand = 0x40,
        kFlagArchiveLinkedData = 0x80,
        kFlagBroken = 0x800,
        kFlagKeepImages = 0x1000,
    };

    ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    DECLARE_OBJECT_SERIALIZE()
    void Awake(AwakeFromLoadMode mode) override;
    void ThreadAwake() override;

    void ResolveReferences(bool threaded);
    void RequestTextureRebuild();
    void CloneTextures();
    void SetInputFloats(const std::string& name, const float values[4]);
    void ApplyInputValue(const std::string& name, const InputValue& value);
    void AnimateTime(float time);
    void ReleaseLinkedData();
    SubstanceHandle* GetRuntimeHandle() const;
    bool IsLinked() const { return GetRuntimeHandle() != nullptr; }

    uint32_t GetFlags() const { return m_Flags; }
    bool HasFlag(uint32_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    void SetFlag(uint32_t flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }
    bool IsBroken() const { return HasFlag(kFlagBroken); }
    int GetLoadingBehavior() const { return m_LoadingBehavior; }
    void SetLoadingBehavior(int behavior) { m_LoadingBehavior = behavior; }
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int milliseconds) { m_AnimationUpdateRate = milliseconds; }
    int GetLoadGeneration() const { return m_LoadGeneration; }
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

    int GetSubstancePackageInstanceID() const { return m_SubstancePackage; }
    void SetSubstancePackageInstanceID(int instanceID) { m_SubstancePackage = instanceID; }
    SubstanceArchive* GetSubstancePackage() const { return m_Package; }

    std::vector<int>& GetTextureReferences() { return m_Textures; }
    const std::vector<ProceduralTexture*>& GetResolvedTextures() const { return m_ResolvedTextures; }
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    const std::vector<SubstanceInput>& GetInputs() const { return m_Inputs; }
    SubstanceInput* FindInput(const std::string& name);
    std::vector<ImageInputSlot>& GetImageInputSlots() { return m_ImageInputSlots; }

    LinkedSubstanceData* GetLinkedData() const { return m_LinkedData; }
    // Takes a share of linked data (PackSubstances).
    void TakeLinkedData(LinkedSubstanceData* data);

    static Mutex& InputValueLock();

private:
    friend ProceduralMaterial* CloneProceduralMaterial(const ProceduralMaterial& source);
    void ReplaceEmptyPrototypeName(std::string& previous);

    int m_SubstancePackage = 0; // PPtr<SubstanceArchive> instance ID
    SubstanceArchive* m_Package = nullptr;
    LinkedSubstanceData* m_LinkedData = nullptr;
    std::string m_PrototypeName;
    int m_Width = 9;
    int m_Height = 9;
    std::vector<int> m_Textures; // PPtr<ProceduralTexture> instance IDs
    std::vector<ProceduralTexture*> m_ResolvedTextures;
    std::vector<SubstanceInput> m_Inputs;
    uint8_t m_Hash[16] = {};
    std::vector<ImageInputSlot> m_ImageInputSlots;
    int m_AnimationUpdateRate = 42;
    float m_LastAnimationTime = 0.0f;
    uint32_t m_Flags = 0;
    int m_LoadingBehavior = 1;
    int m_LoadGeneration = 0;
};

// A material from code: constructed with the defaults, a runtime instance ID, Reset, then awoken with the mode.
ProceduralMaterial* CreateProceduralMaterial(AwakeFromLoadMode mode, MemoryLabel label);
// The copy material instantiation makes of a procedural material; it shares the source's textures until its first
// rebuild request.
ProceduralMaterial* CloneProceduralMaterial(const ProceduralMaterial& source);
// After the textures were treated by a texture reload: re-upload or regenerate every procedural material.
void ReloadAllProceduralMaterials(bool unload, bool reload);
