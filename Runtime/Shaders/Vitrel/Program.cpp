#include "Runtime/Shaders/Vitrel/Program.h"

#include <climits>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Vitrel/ShaderErrors.h"

namespace Vitrel
{
void ThreadSharedObject::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        ThreadSharedObject* self = this;
        VEXIL_DELETE(self, kMemShader);
    }
}

SubProgram::~SubProgram()
{
    GfxDevice* device = GetGfxDevicePtr();
    if (m_Program)
    {
        if (device)
            device->DestroySubProgram(m_Program);
        else
            VEXIL_DELETE(m_Program, kMemGfxDevice);
    }
    for (int i = 0; i < 4; ++i)
    {
        GpuProgramParameters* params = m_Params[i];
        if (!params)
            continue;
        for (int k = i; k < 4; ++k)
            if (m_Params[k] == params)
                m_Params[k] = nullptr;
        VEXIL_DELETE(params, kMemGfxDevice);
    }
}

SubProgram* SubProgram::Create(GfxDevice& device, const std::string& text, ShaderErrors& errors)
{
    SubProgram* sub = VEXIL_NEW(SubProgram, kMemShader)();
    GpuProgramCreationOutput output;
    sub->m_Program = device.CreateGpuProgram(text, output);
    GpuProgramParameters* first = output.parameters;
    output.parameters = nullptr;
    if (!first)
        first = VEXIL_NEW(GpuProgramParameters, kMemGfxDevice)();
    sub->m_Params[0] = first;
    for (int i = 1; i < 4; ++i)
        sub->m_Params[i] = output.perFogModeParameters ? VEXIL_NEW(GpuProgramParameters, kMemGfxDevice)() : first;
    if (output.channels)
        sub->m_Channels = *output.channels;
    if (!output.errors.empty())
    {
        errors.Clear();
        for (const std::string& message : output.errors)
            errors.Add(message, 0, false);
    }
    return sub;
}

Program::Program(int capacity)
{
    m_Variants.reserve((size_t)(capacity > 0 ? capacity : 0));
    m_Keywords.reserve((size_t)(capacity > 0 ? capacity : 0));
}

Program::~Program()
{
    for (SubProgram* variant : m_Variants)
        VEXIL_DELETE(variant, kMemShader);
}

void Program::AddSubProgram(SubProgram* variant, uint64_t keywords, int rendererKind)
{
    if (!variant)
        return;
    m_HasVariants = true;
    const GpuProgram* gpu = variant->GetGpuProgram();
    if ((gpu && gpu->IsSupported()) || rendererKind == 4)
    {
        m_Variants.push_back(variant);
        m_Keywords.push_back(keywords);
        return;
    }
    m_HasRejected = true;
    VEXIL_DELETE(variant, kMemShader);
}

int Program::Score(uint64_t variant, uint64_t enabled)
{
    return __builtin_popcountll(variant & enabled) - 16 * __builtin_popcountll(variant & ~enabled);
}

SubProgram* Program::ChooseSubProgram()
{
    return ChooseSubProgram(CurrentShaderKeywords.Mask());
}

SubProgram* Program::ChooseSubProgram(uint64_t keywords)
{
    if (m_LastIndex >= 0 && m_LastKeywords == keywords)
        return m_Variants[m_LastIndex];
    m_LastKeywords = keywords;
    m_LastIndex = -1;
    int best = INT_MIN;
    for (size_t i = 0; i < m_Variants.size(); ++i)
    {
        const int score = Score(m_Keywords[i], keywords);
        if (score > best)
        {
            best = score;
            m_LastIndex = (int)i;
        }
    }
    return m_LastIndex >= 0 ? m_Variants[m_LastIndex] : nullptr;
}

uint32_t Program::PrepareChannels()
{
    static const int depth = ShaderKeywordIndex("SHADOWS_DEPTH");
    static const int cube = ShaderKeywordIndex("SHADOWS_CUBE");
    static const int screen = ShaderKeywordIndex("SHADOWS_SCREEN");
    uint64_t shadowMask = 0;
    for (int index : {depth, cube, screen})
        if (index >= 0 && index < 64)
            shadowMask |= 1ull << index;
    m_UsesShadowKeywords = false;
    uint32_t mask = 0;
    for (size_t i = 0; i < m_Variants.size(); ++i)
    {
        mask |= m_Variants[i]->GetChannels().GetSourceMask();
        if (m_Keywords[i] & shadowMask)
            m_UsesShadowKeywords = true;
    }
    return mask;
}
} // namespace Vitrel
