#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GpuProgram.h"

class GfxDevice;
class PropertySheet;

namespace Vitrel
{
class ShaderErrors;

// Objects that may be held from several threads: an atomic reference count starting at 1; the last release
// destroys the object.
class ThreadSharedObject
{
public:
    virtual ~ThreadSharedObject() = default;
    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_acq_rel); }
    void Release();
    int GetRefCount() const { return m_RefCount.load(); }

private:
    std::atomic<int> m_RefCount{1};
};

// One compiled variant of a program: the GPU program, its parameter blocks (one per fog mode, or one block shared
// by all four) and the vertex inputs it reads.
class SubProgram
{
public:
    ~SubProgram();
    // Creates the GPU program from the text through the device; its errors go to the set.
    static SubProgram* Create(GfxDevice& device, const std::string& text, ShaderErrors& errors);

    GpuProgram* GetGpuProgram() const { return m_Program; }
    GpuProgramParameters* GetParameters(int fogIndex) const { return m_Params[fogIndex & 3]; }
    bool HasPerFogParameters() const { return m_Params[1] != m_Params[0]; }
    ShaderChannelBindings& GetChannels() { return m_Channels; }
    const ShaderChannelBindings& GetChannels() const { return m_Channels; }

    // The values last prepared for a sheet, kept while the sheet and the global sheet are unchanged.
    struct PreparedValues
    {
        const PropertySheet* sheet = nullptr;
        uint32_t sheetVersion = 0;
        uint32_t globalVersion = 0;
        int fogIndex = -1;
        std::vector<uint8_t> bytes;
    };
    PreparedValues& GetPrepared() { return m_Prepared; }

private:
    SubProgram() = default;
    GpuProgram* m_Program = nullptr;
    GpuProgramParameters* m_Params[4] = {nullptr, nullptr, nullptr, nullptr};
    ShaderChannelBindings m_Channels;
    PreparedValues m_Prepared;
};

// The variants of one program, each for a keyword set; the variant for the current keywords is chosen per draw.
class Program : public ThreadSharedObject
{
public:
    explicit Program(int capacity);
    ~Program() override;

    // A null variant is ignored; an unsupported one (on a device that does not take every text) is destroyed and
    // makes the program unsupported.
    void AddSubProgram(SubProgram* variant, uint64_t keywords, int rendererKind);
    // The variant for CurrentShaderKeywords, or null when there is none.
    SubProgram* ChooseSubProgram();
    SubProgram* ChooseSubProgram(uint64_t keywords);
    bool IsSupported() const { return m_HasVariants && !m_HasRejected; }
    bool HasVariants() const { return m_HasVariants; }
    bool HasRejected() const { return m_HasRejected; }
    // The union of the variants' source channels; also computes whether shadow keywords are used.
    uint32_t PrepareChannels();
    bool UsesShadowKeywords() const { return m_UsesShadowKeywords; }
    int GetCount() const { return (int)m_Variants.size(); }
    SubProgram* GetVariant(int i) const { return m_Variants[i]; }
    uint64_t GetKeywords(int i) const { return m_Keywords[i]; }

    // The score of a variant's keyword set against the enabled set.
    static int Score(uint64_t variant, uint64_t enabled);

private:
    std::vector<SubProgram*> m_Variants;
    std::vector<uint64_t> m_Keywords;
    uint64_t m_LastKeywords = 0;
    int m_LastIndex = -1;
    bool m_HasVariants = false;
    bool m_HasRejected = false;
    bool m_UsesShadowKeywords = false;
};
} // namespace Vitrel
