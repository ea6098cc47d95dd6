#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"
#include "Runtime/GfxDevice/GLES20/GlslText.h"
#include "Runtime/GfxDevice/GLES20/VBOGLES20.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
void DefaultPresent()
{
    gGles.glFlush();
}
void (*s_Present)() = &DefaultPresent;

const GLenum kCompareFunctions[9] = {GL_NEVER, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                     GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
const GLenum kStencilOps[8] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
const GLenum kBlendFactors[11] = {GL_ZERO,
                                  GL_ONE,
                                  GL_DST_COLOR,
                                  GL_SRC_COLOR,
                                  GL_ONE_MINUS_DST_COLOR,
                                  GL_SRC_ALPHA,
                                  GL_ONE_MINUS_SRC_COLOR,
                                  GL_DST_ALPHA,
                                  GL_ONE_MINUS_DST_ALPHA,
                                  GL_SRC_ALPHA_SATURATE,
                                  GL_ONE_MINUS_SRC_ALPHA};
const GLenum kBlendOps[5] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT, GL_MAX_EXT};

template <typename T, size_t N> T Lookup(const T (&table)[N], uint32_t index)
{
    return index < N ? table[index] : table[0];
}

// The fixed-function caches, process-wide.
std::map<FixedFunctionKey, FixedFunctionProgramGLES20*, FixedFunctionProgramLess>& ProgramCache()
{
    typedef std::map<FixedFunctionKey, FixedFunctionProgramGLES20*, FixedFunctionProgramLess> Cache;
    static auto* cache = VEXIL_NEW(Cache, kMemGfxDevice)();
    return *cache;
}
std::map<FixedFunctionKey, unsigned, FixedFunctionVertexLess>& VertexShaderCache()
{
    typedef std::map<FixedFunctionKey, unsigned, FixedFunctionVertexLess> Cache;
    static auto* cache = VEXIL_NEW(Cache, kMemGfxDevice)();
    return *cache;
}
std::map<FixedFunctionKey, unsigned, FixedFunctionFragmentLess>& FragmentShaderCache()
{
    typedef std::map<FixedFunctionKey, unsigned, FixedFunctionFragmentLess> Cache;
    static auto* cache = VEXIL_NEW(Cache, kMemGfxDevice)();
    return *cache;
}

Matrix4x4f ScaledMatrix(const Matrix4x4f& m, int normalization, float s)
{
    Matrix4x4f out = m;
    if (normalization == 1)
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                out.Get(r, c) *= s;
    return out;
}

float ColumnLength(const Matrix4x4f& m)
{
    return std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
}

GfxDeviceGLES20* s_GLES20Device = nullptr;
} // namespace

unsigned GLCompareFunction(int engineFunction)
{
    return Lookup(kCompareFunctions, (uint32_t)engineFunction);
}

// ------------------------------------------------------------------------------------------------ records

void TextureUnitStateGLES2::Invalidate()
{
    texID = -1;
    texDim = 0;
    combColor = combAlpha = -1;
    color[0] = color[1] = color[2] = color[3] = -1.0f;
    texGen = -1;
    matrix.SetIdentity();
    identityMatrix = true;
    projectedTexCoords = false;
    posForTexGen = nrmForTexGen = false;
}

ImmediateModeGLES20::ImmediateModeGLES20()
{
    std::memset(&current, 0, sizeof(current));
    quadIndices.resize(2048 * 6);
    for (int q = 0; q < 2048; ++q)
    {
        const uint16_t b = (uint16_t)(4 * q);
        uint16_t* d = &quadIndices[6 * q];
        d[0] = b + 1;
        d[1] = b + 2;
        d[2] = b;
        d[3] = b + 2;
        d[4] = b + 3;
        d[5] = b;
    }
}

FixedFunctionProgramGLES20::FixedFunctionProgramGLES20(unsigned vertexShader, unsigned fragmentShader)
    : m_VertexShader(vertexShader), m_FragmentShader(fragmentShader)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasGLSL)
        return;
    m_Program = gGles.glCreateProgram();
    for (const GlesAttributeRow& row : kGlesAttributeTable)
        if (row.location < (unsigned)caps.maxVertexAttribs)
            gGles.glBindAttribLocation(m_Program, row.location, row.name);
    gGles.glAttachShader(m_Program, vertexShader);
    gGles.glAttachShader(m_Program, fragmentShader);
    gGles.glLinkProgram(m_Program);
    GLint status = 0;
    gGles.glGetProgramiv(m_Program, GL_LINK_STATUS, &status);
    if (status == 0)
    {
        PrintGlslLog(m_Program, 2, nullptr);
        gGles.glDeleteProgram(m_Program);
        m_Program = 0;
        return;
    }
    if (GfxDeviceGLES20* device = GetGLES20DevicePtr())
        device->UseProgramCached(m_Program);
    else
        gGles.glUseProgram(m_Program);
    for (int i = 0; i < 8; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "u_sampler%d", i);
        const GLint location = gGles.glGetUniformLocation(m_Program, name);
        if (location >= 0)
            gGles.glUniform1i(location, i);
    }
    GLint count = 0;
    gGles.glGetProgramiv(m_Program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[1024];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        gGles.glGetActiveUniform(m_Program, (GLuint)i, sizeof(name), &length, &size, &type, name);
        name[std::min<GLsizei>(std::max<GLsizei>(length, 0), sizeof(name) - 1)] = '\0';
        const char* builtin = TranslateBuiltinGlslName(name);
        const char* parameterName = builtin ? builtin : name;
        const GLint location = gGles.glGetUniformLocation(m_Program, name);
        switch (type)
        {
        case GL_FLOAT:
            m_Params.AddValueParameter(location, 0, 1, parameterName, nullptr);
            break;
        case GL_FLOAT_VEC2:
            m_Params.AddValueParameter(location, 0, 2, parameterName, nullptr);
            break;
        case GL_FLOAT_VEC3:
            m_Params.AddValueParameter(location, 0, 3, parameterName, nullptr);
            break;
        case GL_FLOAT_VEC4:
            m_Params.AddValueParameter(location, 0, 4, parameterName, nullptr);
            break;
        case GL_FLOAT_MAT3:
            m_Params.AddMatrixParameter(location, parameterName, 3, 3, nullptr);
            break;
        case GL_FLOAT_MAT4:
            m_Params.AddMatrixParameter(location, parameterName, 4, 4, nullptr);
            break;
        default:
            break;
        }
    }
    m_Cache.Create(&m_Params, -1, -1);
}

FixedFunctionProgramGLES20::~FixedFunctionProgramGLES20()
{
    if (m_Program)
        gGles.glDeleteProgram(m_Program);
    m_Cache.Destroy();
}

void FixedFunctionProgramGLES20::ApplyBuiltinParameters(const BuiltinParamValues& values)
{
    if (GfxDeviceGLES20* device = GetGLES20DevicePtr())
        device->UseProgramCached(m_Program);
    for (const GpuProgramParameters::ValueParameter& p : m_Params.GetValueParameters())
    {
        const uint32_t index = (uint32_t)p.name & kPropertyIndexMask;
        const uint32_t tag = (uint32_t)p.name & kPropertyKindMask;
        if (p.rows == 1)
        {
            if (tag != kBuiltinVectorTag || index >= kBuiltinVectorCount)
                continue;
            const Vector4f& v = values.vectors[index];
            const float f[4] = {v.x, v.y, v.z, v.w};
            m_Cache.Set(p.cols, false, p.index, f);
        }
        else
        {
            if (tag != kBuiltinMatrixTag || index >= kBuiltinMatrixCount)
                continue;
            const Matrix4x4f& m = values.matrices[index];
            if (p.rows == 3 && p.cols == 3)
            {
                const float m3[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
                gGles.glUniformMatrix3fv(p.index, 1, GL_FALSE, m3);
            }
            else
                gGles.glUniformMatrix4fv(p.index, 1, GL_FALSE, m.GetPtr());
        }
    }
}

// ------------------------------------------------------------------------------------------------ creation

GfxDeviceGLES20* CreateGLES20Device()
{
    InitGLES20Caps();
    GfxDeviceGLES20* device = VEXIL_NEW(GfxDeviceGLES20, kMemGfxDevice)();
    return device;
}

GfxDeviceGLES20* GetGLES20DevicePtr()
{
    return s_GLES20Device;
}

GfxDeviceGLES20::GfxDeviceGLES20()
{
    s_GLES20Device = this;
    LogPrintf("Creating OpenGLES2.0 graphics device\n");
    m_State.activeGLProgram = -1;
    ResetFrameStats();
    InvalidateState();
    m_Renderer = kRendererOpenGLES20;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
    m_CurrBlend = nullptr;
    m_CurrDepth = nullptr;
    m_CurrStencil = nullptr;
    m_CurrRaster = nullptr;
    m_State.framebuffers[0] = m_State.framebuffers[1] = 0;
    InitBackbufferSurfaces();
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    VEXIL_DELETE(m_DynamicVBO, kMemGfxDevice);
    if (m_Imm.quadsIndexBuffer)
        gGles.glDeleteBuffers(1, &m_Imm.quadsIndexBuffer);
    if (s_GLES20Device == this)
        s_GLES20Device = nullptr;
}

void GfxDeviceGLES20::SetPresentFunction(void (*present)())
{
    s_Present = present ? present : &DefaultPresent;
}

unsigned GfxDeviceGLES20::GetFramebufferName(int which)
{
    if (m_State.framebuffers[which] == 0 && GetGraphicsCaps().hasRenderToTexture)
        gGles.glGenFramebuffers(1, &m_State.framebuffers[which]);
    return m_State.framebuffers[which];
}

void GfxDeviceGLES20::SetDefaultFramebuffer(unsigned framebuffer)
{
    gGles.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    m_DefaultFramebuffer = -1;
    GetDefaultFramebuffer();
}

int GfxDeviceGLES20::GetDefaultFramebuffer()
{
    if (m_DefaultFramebuffer < 0)
    {
        GLint binding = 0;
        gGles.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
        m_DefaultFramebuffer = binding;
        // The back buffer's depth format: 0 without depth, 1 for 16 bits, 2 otherwise.
        GLint depthBits = 0;
        gGles.glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        m_BackDepth.format = depthBits == 0 ? 0 : (depthBits == 16 ? 1 : 2);
    }
    return m_DefaultFramebuffer;
}

// ------------------------------------------------------------------------------------------------ invalidation

void GfxDeviceGLES20::ResetDeviceState()
{
    m_Repeat = RepeatDraw();
    DeviceStateGLES20& s = m_State;
    s.depthFunc = -1;
    s.depthWrite = -1;
    s.blending = -1;
    s.srcBlend = s.destBlend = s.srcBlendAlpha = s.destBlendAlpha = -1;
    s.blendOp = s.blendOpAlpha = -1;
    s.alphaTest = -1;
    s.alphaValue = -1.0f;
    s.culling = -1;
    s.normalization = -1;
    s.scissor = -1;
    s.lighting = false;
    s.separateSpecular = false;
    for (float* c : {s.matDiffuse, s.matAmbient, s.matSpecular, s.matEmissive, s.ambient, s.color})
        std::fill(c, c + 4, -1.0f);
    s.matShininess = -1.0f;
    s.colorMaterial = -1;
    s.offsetFactor = s.offsetUnits = -1000.0f;
    s.colorWriteMask = -1;
    for (TextureUnitStateGLES2& unit : s.textures)
        unit.Invalidate();
    s.textureCount = 0;
    s.activeTextureUnit = -1;
    s.positionTexGen = s.normalTexGen = 0;
    s.vertexLightCount = 0;
    std::fill(s.vertexLightTypes, s.vertexLightTypes + 8, 1);
    s.worldFlip = s.userFlip = false;
    ApplyFrontFace();
    s.vertexColorsOn = true;
    std::fill(s.viewport, s.viewport + 4, 0);
    std::fill(s.scissorRect, s.scissorRect + 4, 0);
    s.activeProgram = nullptr;
    s.activeParams = nullptr;
    s.activeValues.clear();
    s.activeValuesChanged = true;
    s.appliedValues = GlslAppliedValues();
    s.activeGLProgram = -1;
    if (m_Imm.quadsIndexBuffer)
        gGles.glDeleteBuffers(1, &m_Imm.quadsIndexBuffer);
    m_Imm.quadsIndexBuffer = 0;
    m_Imm.vertices.clear();
    std::memset(&m_Imm.current, 0, sizeof(m_Imm.current));
    ResetVertexAttributes();
}

void GfxDeviceGLES20::InvalidateState()
{
    NoteStateChange();
    GfxDevice::InvalidateState();
    BuiltinParamValues& b = m_BuiltinParams;
    m_State.worldViewMatrix.SetIdentity();
    m_State.worldMatrix.SetIdentity();
    b.matrices[kMatView].SetIdentity();
    b.matrices[kMatProjection].SetIdentity();
    b.matrices[kMatViewProjection].SetIdentity();
    m_State.projectionMatrix.SetIdentity();
    m_State.matrixDirty = 15;
    ResetDeviceState();
    m_CurrBlend = nullptr;
    m_CurrDepth = nullptr;
    m_CurrStencil = nullptr;
    m_CurrRaster = nullptr;
    for (int i : {kVecFrontMaterialEmission, kVecFrontMaterialAmbient, kVecFrontMaterialDiffuse,
                  kVecFrontMaterialSpecular, kVecFrontMaterialShininess})
        b.SetVector(i, Vector4f(1, 1, 1, 1));
    b.SetVector(kVecAlphaTestReference, Vector4f());
    b.SetVector(kVecFogColor, Vector4f());
    b.SetVector(kVecFogParams, Vector4f());
    b.SetVector(kVecFFColor, Vector4f(1, 1, 1, 1));
    for (int i = 0; i < 8; ++i)
        b.SetVector(kVecTextureEnvColor0 + i, Vector4f());
}

void GfxDeviceGLES20::ResetVertexAttributes()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    gGles.glDisableVertexAttribArray(0);
    gGles.glDisableVertexAttribArray(2);
    gGles.glDisableVertexAttribArray(1);
    for (int i = 0; i < caps.maxTexUnits; ++i)
        if (3 + i < caps.maxVertexAttribs)
            gGles.glDisableVertexAttribArray((GLuint)(3 + i));
    m_EnabledInputs = 0;
}

// ------------------------------------------------------------------------------------------------ render states

DeviceBlendState* GfxDeviceGLES20::CreateBlendState(const GfxBlendState& state)
{
    auto it = m_BlendCache.find(state);
    if (it == m_BlendCache.end())
        it = m_BlendCache.emplace(state, DeviceBlendState{state}).first;
    return &it->second;
}

DeviceDepthState* GfxDeviceGLES20::CreateDepthState(const GfxDepthState& state)
{
    auto it = m_DepthCache.find(state);
    if (it == m_DepthCache.end())
        it = m_DepthCache.emplace(state, DeviceDepthState{state, Lookup(kCompareFunctions, state.depthFunc)}).first;
    return &it->second;
}

DeviceStencilState* GfxDeviceGLES20::CreateStencilState(const GfxStencilState& state)
{
    auto it = m_StencilCache.find(state);
    if (it == m_StencilCache.end())
    {
        DeviceStencilState s;
        s.sourceState = state;
        s.glFuncFront = Lookup(kCompareFunctions, state.stencilFuncFront);
        s.glFailFront = Lookup(kStencilOps, state.stencilFailOpFront);
        s.glZFailFront = Lookup(kStencilOps, state.stencilZFailOpFront);
        s.glPassFront = Lookup(kStencilOps, state.stencilPassOpFront);
        s.glFuncBack = Lookup(kCompareFunctions, state.stencilFuncBack);
        s.glFailBack = Lookup(kStencilOps, state.stencilFailOpBack);
        s.glZFailBack = Lookup(kStencilOps, state.stencilZFailOpBack);
        s.glPassBack = Lookup(kStencilOps, state.stencilPassOpBack);
        it = m_StencilCache.emplace(state, s).first;
    }
    return &it->second;
}

DeviceRasterState* GfxDeviceGLES20::CreateRasterState(const GfxRasterState& state)
{
    auto it = m_RasterCache.find(state);
    if (it == m_RasterCache.end())
        it = m_RasterCache.emplace(state, DeviceRasterState{state}).first;
    return &it->second;
}

void GfxDeviceGLES20::ApplyBlendState(const DeviceBlendState* state, float alphaRef)
{
    // The alpha-test reference is a built-in value of the next draw.
    m_Repeat = RepeatDraw();
    m_CurrBlend = state;
    if (state == nullptr)
        return;
    const GfxBlendState& desc = state->sourceState;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool opaque = desc.srcBlend == 1 && desc.dstBlend == 0 && desc.srcBlendAlpha == 1 && desc.dstBlendAlpha == 0;
    int mask = CurrentTargetHasColor() ? (int)desc.renderTargetWriteMask : 0;
    if (mask != m_State.colorWriteMask)
    {
        gGles.glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
        m_State.colorWriteMask = mask;
    }
    if (opaque)
    {
        if (m_State.blending != 0)
        {
            gGles.glDisable(GL_BLEND);
            m_State.blending = 0;
        }
    }
    else
    {
        const int src = (int)Lookup(kBlendFactors, desc.srcBlend), dst = (int)Lookup(kBlendFactors, desc.dstBlend);
        const int srcA = (int)Lookup(kBlendFactors, desc.srcBlendAlpha);
        const int dstA = (int)Lookup(kBlendFactors, desc.dstBlendAlpha);
        if (src != m_State.srcBlend || dst != m_State.destBlend || srcA != m_State.srcBlendAlpha ||
            dstA != m_State.destBlendAlpha)
        {
            gGles.glBlendFuncSeparate(src, dst, srcA, dstA);
            m_State.srcBlend = src;
            m_State.destBlend = dst;
            m_State.srcBlendAlpha = srcA;
            m_State.destBlendAlpha = dstA;
        }
        const int op = (int)Lookup(kBlendOps, desc.blendOp), opA = (int)Lookup(kBlendOps, desc.blendOpAlpha);
        if (op != m_State.blendOp || opA != m_State.blendOpAlpha)
        {
            const bool minMax = desc.blendOp >= 3 || desc.blendOpAlpha >= 3;
            if (!minMax || caps.hasBlendMinMax)
            {
                gGles.glBlendEquationSeparate(op, opA);
                m_State.blendOp = op;
                m_State.blendOpAlpha = opA;
            }
        }
        if (m_State.blending != 1)
        {
            gGles.glEnable(GL_BLEND);
            m_State.blending = 1;
        }
    }
    int alphaTest = (int)desc.alphaTest;
    if (caps.dropTrivialAlphaTest && alphaTest == kFuncGreater && (double)alphaRef <= 0.01)
        alphaTest = kFuncDisabled;
    if (caps.hasAlphaTestQCOM && (alphaTest != m_State.alphaTest || alphaRef != m_State.alphaValue))
    {
        if (alphaTest != kFuncDisabled)
        {
            gGles.glAlphaFuncQCOM(Lookup(kCompareFunctions, (uint32_t)alphaTest), alphaRef);
            gGles.glEnable(GL_ALPHA_TEST_QCOM);
        }
        else
            gGles.glDisable(GL_ALPHA_TEST_QCOM);
    }
    m_State.alphaTest = alphaTest;
    m_State.alphaValue = alphaRef;
}

void GfxDeviceGLES20::ApplyDepthState(const DeviceDepthState* state)
{
    m_CurrDepth = state;
    if (state == nullptr)
        return;
    if ((int)state->glFunc != m_State.depthFunc)
    {
        if (state->glFunc == GL_NEVER)
            gGles.glDisable(GL_DEPTH_TEST);
        else
        {
            gGles.glDepthFunc(state->glFunc);
            gGles.glEnable(GL_DEPTH_TEST);
        }
        m_State.depthFunc = (int)state->glFunc;
    }
    if ((int)state->sourceState.depthWrite != m_State.depthWrite)
    {
        gGles.glDepthMask(state->sourceState.depthWrite ? GL_TRUE : GL_FALSE);
        m_State.depthWrite = (int)state->sourceState.depthWrite;
    }
}

void GfxDeviceGLES20::DisableDepthTest()
{
    m_State.depthFunc = GL_NEVER;
    gGles.glDisable(GL_DEPTH_TEST);
}

void GfxDeviceGLES20::ApplyStencilState(const DeviceStencilState* state, int stencilRef)
{
    m_CurrStencil = state;
    if (state == nullptr)
        return;
    const GfxStencilState& d = state->sourceState;
    if (d.stencilEnable & 1)
        gGles.glEnable(GL_STENCIL_TEST);
    else
        gGles.glDisable(GL_STENCIL_TEST);
    if (GetGraphicsCaps().hasTwoSidedStencil)
    {
        gGles.glStencilFuncSeparate(GL_FRONT, state->glFuncFront, stencilRef, d.readMask);
        gGles.glStencilOpSeparate(GL_FRONT, state->glFailFront, state->glZFailFront, state->glPassFront);
        gGles.glStencilFuncSeparate(GL_BACK, state->glFuncBack, stencilRef, d.readMask);
        gGles.glStencilOpSeparate(GL_BACK, state->glFailBack, state->glZFailBack, state->glPassBack);
    }
    else
    {
        gGles.glStencilFunc(state->glFuncFront, stencilRef, d.readMask);
        gGles.glStencilOp(state->glFailFront, state->glZFailFront, state->glPassFront);
    }
    gGles.glStencilMask(d.writeMask);
    m_StencilRef = stencilRef;
}

void GfxDeviceGLES20::ApplyRasterState(const DeviceRasterState* state)
{
    m_CurrRaster = state;
    if (state == nullptr)
        return;
    const GfxRasterState& d = state->sourceState;
    if (d.cullMode != m_State.culling)
    {
        if (d.cullMode == 0)
            gGles.glDisable(GL_CULL_FACE);
        else if (d.cullMode == 1 || d.cullMode == 2)
        {
            gGles.glCullFace(d.cullMode == 1 ? GL_FRONT : GL_BACK);
            gGles.glEnable(GL_CULL_FACE);
        }
        m_State.culling = d.cullMode;
    }
    const float factor = d.slopeScaledDepthBias, units = (float)d.depthBias;
    if (factor != m_State.offsetFactor || units != m_State.offsetUnits)
    {
        gGles.glPolygonOffset(factor, units);
        if (factor == 0.0f && units == 0.0f)
            gGles.glDisable(GL_POLYGON_OFFSET_FILL);
        else
            gGles.glEnable(GL_POLYGON_OFFSET_FILL);
        m_State.offsetFactor = factor;
        m_State.offsetUnits = units;
    }
}

void GfxDeviceGLES20::ApplyFrontFace()
{
    gGles.glFrontFace(m_State.worldFlip == m_State.userFlip ? GL_CW : GL_CCW);
}

void GfxDeviceGLES20::SetUserBackfaceMode(bool enable)
{
    if (m_State.userFlip == enable)
        return;
    m_State.userFlip = enable;
    ApplyFrontFace();
}

void GfxDeviceGLES20::SetNormalizationBackface(int mode, bool backface)
{
    m_State.normalization = mode;
    if (m_State.worldFlip == backface)
        return;
    m_State.worldFlip = backface;
    ApplyFrontFace();
}

void GfxDeviceGLES20::Clear(uint32_t flags, const float color[4], float depth, int stencil)
{
    NoteStateChange();
    GetDefaultFramebuffer();
    GLbitfield bits = 0;
    if (!CurrentTargetHasColor())
        flags &= ~(uint32_t)kGfxClearColor;
    if (flags & kGfxClearColor)
    {
        if (m_State.colorWriteMask != 15)
        {
            gGles.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_State.colorWriteMask = 15;
            m_CurrBlend = nullptr;
        }
        gGles.glClearColor(color[0], color[1], color[2], color[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kGfxClearDepth)
    {
        gGles.glDepthMask(GL_TRUE);
        m_State.depthWrite = 1;
        m_CurrDepth = nullptr;
        gGles.glClearDepthf(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kGfxClearStencil)
    {
        gGles.glClearStencil(stencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    gGles.glClear(bits);
}

// ------------------------------------------------------------------------------------------------ matrices

void GfxDeviceGLES20::SetWorldMatrix(const float matrix[16])
{
    std::memcpy(m_State.worldMatrix.GetPtr(), matrix, sizeof(float) * 16);
    m_State.matrixDirty |= 1 | 8;
}

void GfxDeviceGLES20::SetViewMatrix(const float matrix[16])
{
    m_State.matrixDirty |= 3 | 8;
    Matrix4x4f view(matrix);
    m_BuiltinParams.SetMatrix(kMatView, view);
    m_BuiltinParams.SetMatrix(kMatViewProjection, m_BuiltinParams.GetMatrix(kMatProjection) * view);
    m_State.worldMatrix.SetIdentity();
}

void GfxDeviceGLES20::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_State.projectionMatrix = matrix;
    m_BuiltinParams.SetMatrix(kMatProjection, matrix);
    m_State.matrixDirty |= 4 | 8;
}

void GfxDeviceGLES20::GetWorldViewMatrix(Matrix4x4f& matrix)
{
    if (m_State.matrixDirty & 3)
    {
        MultiplyMatrices4x4f(m_BuiltinParams.GetMatrix(kMatView), m_State.worldMatrix, m_State.worldViewMatrix);
        m_State.matrixDirty &= ~3;
    }
    matrix = m_State.worldViewMatrix;
}

void GfxDeviceGLES20::SetViewport(int x, int y, int width, int height)
{
    m_State.viewport[0] = x;
    m_State.viewport[1] = y;
    m_State.viewport[2] = width;
    m_State.viewport[3] = height;
    gGles.glViewport(x, y, width, height);
}

void GfxDeviceGLES20::GetViewport(int* rect) const
{
    std::memcpy(rect, m_State.viewport, sizeof(m_State.viewport));
}

void GfxDeviceGLES20::SetScissorRect(int x, int y, int width, int height)
{
    if (m_State.scissor != 1)
    {
        gGles.glEnable(GL_SCISSOR_TEST);
        m_State.scissor = 1;
    }
    m_State.scissorRect[0] = x;
    m_State.scissorRect[1] = y;
    m_State.scissorRect[2] = width;
    m_State.scissorRect[3] = height;
    gGles.glScissor(x, y, width, height);
}

void GfxDeviceGLES20::DisableScissor()
{
    if (m_State.scissor != 0)
    {
        gGles.glDisable(GL_SCISSOR_TEST);
        m_State.scissor = 0;
    }
}

void GfxDeviceGLES20::GetScissorRect(int* rect) const
{
    std::memcpy(rect, m_State.scissorRect, sizeof(m_State.scissorRect));
}

// ------------------------------------------------------------------------------------------------ fixed function

void GfxDeviceGLES20::SetFFLighting(bool on, bool separateSpecular, int colorMaterial)
{
    NoteStateChange();
    m_Repeat = RepeatDraw();
    m_State.lighting = on;
    m_State.separateSpecular = separateSpecular;
    m_State.colorMaterial = colorMaterial;
}

void GfxDeviceGLES20::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                  const float emissive[4], float shininess)
{
    NoteStateChange();
    m_Repeat = RepeatDraw();
    std::memcpy(m_State.matDiffuse, diffuse, sizeof(float) * 4);
    for (int i = 0; i < 3; ++i)
    {
        m_State.matAmbient[i] = ambient[i];
        m_State.matSpecular[i] = specular[i];
        m_State.matEmissive[i] = emissive[i];
    }
    m_State.matAmbient[3] = m_State.matSpecular[3] = m_State.matEmissive[3] = 1.0f;
    m_State.matShininess = shininess < 0.0f ? 0.0f : std::min(shininess, 1.0f) * 128.0f;
}

void GfxDeviceGLES20::SetColor(const float color[4])
{
    NoteStateChange();
    std::memcpy(m_State.color, color, sizeof(float) * 4);
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

void GfxDeviceGLES20::SetAmbient(const float color[4])
{
    std::memcpy(m_State.ambient, color, sizeof(float) * 4);
    m_BuiltinParams.SetVector(kVecLightModelAmbient, Vector4f(color[0], color[1], color[2], color[3]));
}

void GfxDeviceGLES20::SetLight(int light, const GfxVertexLight& data)
{
    if (light < 0 || light > 3)
        return;
    m_State.vertexLightTypes[light] = data.type;
    SetupVertexLightParams(light, data);
}

void GfxDeviceGLES20::DisableLights(int startLight)
{
    m_State.vertexLightCount = std::min(startLight, GetGraphicsCaps().maxLights);
    if (m_State.vertexLightCount > 3)
        return;
    for (int i = m_State.vertexLightCount; i <= 3; ++i)
    {
        m_BuiltinParams.SetVector(kVecLightColor0 + i, Vector4f(0, 0, 0, 0));
        m_BuiltinParams.SetVector(kVecLightPosition0 + i, Vector4f(0, 0, 1, 0));
    }
}

void GfxDeviceGLES20::FillFixedFunctionKey(FixedFunctionKey& key)
{
    key.Reset();
    const DeviceStateGLES20& s = m_State;
    if (s.lighting)
    {
        key.lighting = true;
        key.onlyDirectionalLights = true;
        for (int k = 0; k < s.vertexLightCount && k < 8; ++k)
        {
            if (k < 8)
                key.SetLightType(k, s.vertexLightTypes[k]);
            key.onlyDirectionalLights = key.onlyDirectionalLights && s.vertexLightTypes[k] == kLightDirectional;
        }
        key.lightCount = (int8_t)s.vertexLightCount;
        key.separateSpecular = s.separateSpecular;
        if (s.colorMaterial == 1)
            key.colorMaterialEmission = true;
        else if (s.colorMaterial == 2)
            key.colorMaterialAmbientDiffuse = true;
        else if (s.colorMaterial != 0)
            ErrorString("Unsupported color material mode");
    }
    else
    {
        key.lighting = false;
        key.lightCount = 0;
    }
    key.useUniformColor = !s.vertexColorsOn;
    key.stageCount = s.textureCount;
    for (int i = 0; i < s.textureCount && i < 8; ++i)
    {
        const TextureUnitStateGLES2& unit = s.textures[i];
        key.cubeTexture[i] = unit.texDim == kTexDimCUBE;
        key.colorCombiners[i] = (uint32_t)unit.combColor;
        key.alphaCombiners[i] = (uint32_t)unit.combAlpha;
        key.texGen[i] = unit.texGen;
        if (!unit.identityMatrix || unit.texGen > 0)
            key.textureMatrices |= 1u << (2 * i);
        if (unit.projectedTexCoords)
            key.textureMatrices |= 1u << (2 * i + 1);
    }
    const int fog = m_FogParams.mode;
    key.fogMode = (int8_t)(fog < 0 ? 0 : fog);
    int alpha = s.alphaTest;
    if (GetGraphicsCaps().hasAlphaTestQCOM || alpha < 0 || alpha == kFuncDisabled || alpha == kFuncNever ||
        alpha == kFuncAlways)
        alpha = 0;
    key.alphaTest = (int8_t)alpha;
    key.pointSize = s.primitiveType == kPrimitivePoints;
}

void GfxDeviceGLES20::SetFixedFunctionBuiltins()
{
    BuiltinParamValues& b = m_BuiltinParams;
    const DeviceStateGLES20& s = m_State;
    if (s.lighting)
    {
        b.SetVector(kVecFrontMaterialEmission, Vector4f(s.matEmissive[0], s.matEmissive[1], s.matEmissive[2],
                                                        s.matEmissive[3]));
        b.SetVector(kVecFrontMaterialAmbient, Vector4f(s.matAmbient[0], s.matAmbient[1], s.matAmbient[2],
                                                       s.matAmbient[3]));
        b.SetVector(kVecFrontMaterialDiffuse, Vector4f(s.matDiffuse[0], s.matDiffuse[1], s.matDiffuse[2],
                                                       s.matDiffuse[3]));
        b.SetVector(kVecFrontMaterialSpecular, Vector4f(s.matSpecular[0], s.matSpecular[1], s.matSpecular[2],
                                                        s.matSpecular[3]));
        b.SetVector(kVecFrontMaterialShininess, Vector4f(s.matShininess, s.matShininess, s.matShininess,
                                                         s.matShininess));
    }
    if (m_FogParams.mode > 0)
    {
        const ColorRGBAf& c = m_FogParams.color;
        b.SetVector(kVecFogColor, Vector4f(c.r, c.g, c.b, c.a));
        float p[4];
        ComputeFogParams(m_FogParams, p);
        if (m_FogParams.mode == 1 && std::fabs(m_FogParams.end - m_FogParams.start) <= 0.0001f)
            p[2] = -0.0f;
        b.SetVector(kVecFogParams, Vector4f(p[0], p[1], p[2], p[3]));
    }
    b.SetVector(kVecAlphaTestReference, Vector4f(s.alphaValue, s.alphaValue, s.alphaValue, s.alphaValue));
}

// ------------------------------------------------------------------------------------------------ textures

TextureCombinersHandle* GfxDeviceGLES20::CreateTextureCombiners(int count, const TextureStageDesc* stages,
                                                                const PropertySheet* props, bool hasVertexColor,
                                                                bool specular)
{
    if (count + 3 >= GetGraphicsCaps().maxVertexAttribs)
        return nullptr;
    return GfxDevice::CreateTextureCombiners(count, stages, props, hasVertexColor, specular);
}

unsigned GfxDeviceGLES20::GetOrCreateGLTexture(int textureID)
{
    unsigned name = (unsigned)GetNativeTextureID(textureID);
    if (name == 0)
    {
        gGles.glGenTextures(1, &name);
        RegisterNativeTexture(textureID, (int)name);
    }
    return name;
}

void GfxDeviceGLES20::SetTexture(int shaderKind, int unit, int samplerUnit, int textureID, int dimension, float bias)
{
    NoteStateChange();
    // Units beyond the eight the device mirrors are ignored.
    if (unit < 0 || unit >= 8)
        return;
    const int name = GetNativeTextureID(textureID);
    if (name == 0)
        return;
    TextureUnitStateGLES2& u = m_State.textures[unit];
    if (unit < m_State.textureCount && u.texID == name)
        return;
    if (m_State.activeTextureUnit != unit)
    {
        gGles.glActiveTexture(GL_TEXTURE0 + (GLenum)unit);
        m_State.activeTextureUnit = unit;
    }
    if (dimension == kTexDimCUBE)
        gGles.glBindTexture(GL_TEXTURE_CUBE_MAP, (GLuint)name);
    else if (dimension == kTexDim2D)
        gGles.glBindTexture(GL_TEXTURE_2D, (GLuint)name);
    if (unit >= m_State.textureCount)
        m_State.textureCount = unit + 1;
    u.texID = name;
    u.texDim = dimension;
    if (u.texGen == -1)
        u.texGen = 0;
    const uint32_t bit = 1u << unit;
    m_State.positionTexGen = u.posForTexGen ? (m_State.positionTexGen | bit) : (m_State.positionTexGen & ~bit);
    m_State.normalTexGen = u.nrmForTexGen ? (m_State.normalTexGen | bit) : (m_State.normalTexGen & ~bit);
}

void GfxDeviceGLES20::SetTextureParams(int textureID, int dimension, int filter, int wrap, int anisoLevel,
                                       bool hasMipMaps)
{
    GetOrCreateGLTexture(textureID);
    SetTexture(kShaderFragment, 0, 0, textureID, dimension, 0.0f);
    const GLenum target = dimension == kTexDimCUBE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.hasAnisoFilter)
        gGles.glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, (float)std::min(anisoLevel, caps.maxAnisoLevel));
    const GLint wrapMode = wrap == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    gGles.glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    gGles.glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    if (filter == 2 && !hasMipMaps)
        filter = 1;
    gGles.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter == 0 ? GL_NEAREST : GL_LINEAR);
    GLint minFilter = filter == 0 ? GL_NEAREST : GL_LINEAR;
    if (hasMipMaps)
        minFilter = filter == 0 ? GL_NEAREST_MIPMAP_NEAREST
                                : (filter == 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    gGles.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
}

void GfxDeviceGLES20::SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float matrix[16])
{
    NoteStateChange();
    if (unit < 0 || unit >= 8)
        return;
    TextureUnitStateGLES2& u = m_State.textures[unit];
    u.posForTexGen = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
    u.nrmForTexGen = texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal;
    u.texGen = texGen;
    if (identity)
        u.matrix.SetIdentity();
    else
        std::memcpy(u.matrix.GetPtr(), matrix, sizeof(float) * 16);
    u.identityMatrix = identity;
    u.projectedTexCoords = false;
    if (dimension == kTexDim2D && !identity)
        u.projectedTexCoords = matrix[3] != 0.0f || matrix[7] != 0.0f || matrix[11] != 0.0f || matrix[15] != 1.0f;
    const uint32_t bit = 1u << unit;
    m_State.positionTexGen = u.posForTexGen ? (m_State.positionTexGen | bit) : (m_State.positionTexGen & ~bit);
    m_State.normalTexGen = u.nrmForTexGen ? (m_State.normalTexGen | bit) : (m_State.normalTexGen & ~bit);
}

void GfxDeviceGLES20::DeleteTexture(int textureID)
{
    const int name = GetNativeTextureID(textureID);
    if (name == 0)
        return;
    GLuint glName = (GLuint)name;
    gGles.glDeleteTextures(1, &glName);
    for (int i = 0; i < GetGraphicsCaps().maxTexImageUnits && i < 8; ++i)
        if (m_State.textures[i].texID == name)
            m_State.textures[i].Invalidate();
    UnregisterNativeTexture(textureID);
}

void GfxThreadableDevice::SetShadersMainThread(GpuProgram* vertex, GpuProgram* fragment, const PropertySheet* props)
{
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}

void GfxThreadableDevice::SetTextureCombiners(TextureCombinersHandle* combiners, const PropertySheet* props)
{
    if (combiners == nullptr)
        return;
    const int n = std::min(combiners->count, GetGraphicsCaps().maxTexImageUnits);
    std::vector<TextureBinding> bindings((size_t)std::max(n, 0));
    std::vector<Vector4f> colors((size_t)std::max(combiners->count, 0));
    PropertySheet empty;
    const PropertySheet& sheet = props ? *props : empty;
    for (int i = 0; i < n; ++i)
    {
        const TextureStageDesc& stage = combiners->stages[i];
        uint8_t record[80];
        sheet.GetTexEnvValue(stage.texture, kTexDim2D).FillDeviceRecord(record);
        std::memcpy(&bindings[i], record, sizeof(record));
    }
    for (int i = 0; i < combiners->count; ++i)
    {
        const TextureStageDesc& stage = combiners->stages[i];
        if (stage.constantVector != -1)
            colors[i] = sheet.GetVectorValue(stage.constantVector);
        else
        {
            float c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = stage.constantProps[k] != -1 ? sheet.GetFloatValue(stage.constantProps[k]) : stage.constant[k];
            colors[i] = Vector4f(c[0], c[1], c[2], c[3]);
        }
    }
    SetTextureCombinersThreadable(combiners, bindings.data(), combiners->count ? colors.data() : nullptr);
}

void GfxDeviceGLES20::SetTextureCombinersThreadable(TextureCombinersHandle* combiners, const TextureBinding* bindings,
                                                    const Vector4f* colors)
{
    NoteStateChange();
    m_Repeat = RepeatDraw();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int count = std::min(combiners ? combiners->count : 0, caps.maxTexImageUnits);
    for (int i = 0; i < count; ++i)
    {
        const TextureBinding& b = bindings[i];
        SetTexture(kShaderFragment, i, i, b.textureID, b.Dimension(), b.bias);
        if (i <= 7)
            SetTextureTransform(i, b.Dimension(), b.TexGen(), b.IsIdentity(), b.matrix);
        TextureUnitStateGLES2& u = m_State.textures[i];
        if (colors)
        {
            u.color[0] = colors[i].x;
            u.color[1] = colors[i].y;
            u.color[2] = colors[i].z;
            u.color[3] = colors[i].w;
        }
        u.combColor = (int)combiners->stages[i].colorCombiner;
        u.combAlpha = (int)combiners->stages[i].alphaCombiner;
    }
    // Stages beyond the pass's count are not in use: the key takes the count, the masks lose their bits.
    m_State.textureCount = count;
    for (int i = count; i < caps.maxTexImageUnits; ++i)
    {
        m_State.positionTexGen &= ~(1u << i);
        m_State.normalTexGen &= ~(1u << i);
    }
    m_State.activeProgram = nullptr;
    m_State.activeParams = nullptr;
    m_State.activeValues.clear();
    if (m_State.activeTextureUnit != 0)
    {
        gGles.glActiveTexture(GL_TEXTURE0);
        m_State.activeTextureUnit = 0;
    }
}

bool GfxDeviceGLES20::UnitTexGenNeedsPositions(int unit) const
{
    if (unit >= m_State.textureCount || m_State.activeProgram)
        return false;
    const int g = m_State.textures[unit].texGen;
    return g == kTexGenObject || g == kTexGenEyeLinear;
}

bool GfxDeviceGLES20::UnitTexGenNeedsNormals(int unit) const
{
    if (unit >= m_State.textureCount || m_State.activeProgram)
        return false;
    const int g = m_State.textures[unit].texGen;
    return g == kTexGenSphereMap || g == kTexGenCubeReflect || g == kTexGenCubeNormal;
}

bool GfxDeviceGLES20::TexGenNeedsPositions() const
{
    return m_State.positionTexGen != 0 && !m_State.activeProgram;
}

bool GfxDeviceGLES20::TexGenNeedsNormals() const
{
    return m_State.normalTexGen != 0 && !m_State.activeProgram;
}

// ------------------------------------------------------------------------------------------------ programs

GpuProgram* GfxDeviceGLES20::CreateGlslProgram(const std::string& source, GpuProgramCreationOutput& output)
{
    return VEXIL_NEW(GlslGpuProgramGLES20, kMemGfxDevice)(source, output);
}

void GfxDeviceGLES20::UseProgram(unsigned program)
{
    gGles.glUseProgram(program);
    m_State.activeGLProgram = (int)program;
}

void GfxDeviceGLES20::ApplyShaders(GpuProgram* programs[], GpuProgramParameters* params[], const uint8_t* values[])
{
    // Only GLSL ES programs (kind 6) are made by this device.
    GpuProgramGL* gl = static_cast<GpuProgramGL*>(programs[1]);
    GlslGpuProgramGLES20* program = gl && gl->GetImplType() == 6 ? static_cast<GlslGpuProgramGLES20*>(gl) : nullptr;
    if (program && params[1])
    {
        const size_t size = (size_t)params[1]->GetValueBufferSize();
        if (program != m_State.activeProgram || params[1] != m_State.activeParams ||
            size != m_State.activeValues.size() ||
            !SameValueBytes(m_State.activeValues.data(), values[1], size))
        {
            m_State.activeProgram = program;
            m_State.activeParams = params[1];
            m_State.activeValues.assign(values[1], values[1] + size);
            m_State.activeValuesChanged = true;
            m_Repeat = RepeatDraw();
        }
        return;
    }
    m_Repeat = RepeatDraw();
    m_State.activeProgram = nullptr;
    m_State.activeParams = nullptr;
    m_State.activeValues.clear();
    m_State.activeValuesChanged = true;
}

int GfxDeviceGLES20::CreateShaderParameters(GpuProgram* program, int fogMode, GpuProgramParameters* perFogParams[4],
                                            ShaderChannelBindings* channels)
{
    GpuProgramGL* gl = static_cast<GpuProgramGL*>(program);
    if (gl == nullptr || gl->GetImplType() != 6)
        return 0;
    GlslGpuProgramGLES20* glsl = static_cast<GlslGpuProgramGLES20*>(gl);
    return glsl->GetFogVariant(fogMode, perFogParams[fogMode < 0 ? 0 : fogMode], channels);
}

void GfxDeviceGLES20::GetFixedFunctionCacheSizes(size_t& vertex, size_t& fragment, size_t& programs)
{
    vertex = VertexShaderCache().size();
    fragment = FragmentShaderCache().size();
    programs = ProgramCache().size();
}

void GfxDeviceGLES20::EmptyFixedFunctionCaches()
{
    for (auto& e : VertexShaderCache())
        gGles.glDeleteShader(e.second);
    for (auto& e : FragmentShaderCache())
        gGles.glDeleteShader(e.second);
    for (auto& e : ProgramCache())
        VEXIL_DELETE(e.second, kMemGfxDevice);
    VertexShaderCache().clear();
    FragmentShaderCache().clear();
    ProgramCache().clear();
}

inline void GfxDeviceGLES20::SendMVPMatrix(const GpuProgramParameters::BuiltinIndices& indices)
{
    if ((indices.usedMatrices & (1u << kObjMatrixMVP)) == 0)
        return;
    // Recomputed only after the world, view or projection matrix changed.
    if (m_State.matrixDirty & 8)
    {
        MultiplyMatrices4x4f(m_BuiltinParams.GetMatrix(kMatProjection), m_State.worldViewMatrix, m_State.mvpMatrix);
        m_State.matrixDirty &= ~8;
    }
    gGles.glUniformMatrix4fv(indices.matrices[kObjMatrixMVP].location, 1, GL_FALSE, m_State.mvpMatrix.GetPtr());
}

void GfxDeviceGLES20::SendBuiltinMatrices(const GpuProgramParameters::BuiltinIndices& indices,
                                          GlesUniformValueCache* cache)
{
    const Matrix4x4f& W = m_State.worldMatrix;
    const Matrix4x4f& WV = m_State.worldViewMatrix;
    const float s = m_BuiltinParams.scale.w;
    const int norm = m_State.normalization;
    const uint32_t used = indices.usedMatrices;
    SendMVPMatrix(indices);
    auto send = [&](int index, const Matrix4x4f& m) {
        const int location = indices.matrices[index].location;
        if (location >= 0)
            gGles.glUniformMatrix4fv(location, 1, GL_FALSE, m.GetPtr());
    };
    send(kObjMatrixModelView, WV);
    if (indices.matrices[kObjMatrixTransposeModelView].location >= 0)
    {
        Matrix4x4f t = WV;
        send(kObjMatrixTransposeModelView, t.Transpose());
    }
    if (indices.matrices[kObjMatrixInvTransModelView].location >= 0)
    {
        Matrix4x4f inv;
        ScaledMatrix(WV, norm, s).InvertAffine(inv);
        send(kObjMatrixInvTransModelView, inv.Transpose());
    }
    send(kObjMatrixObject2World, W);
    if (indices.matrices[kObjMatrixWorld2Object].location >= 0)
    {
        Matrix4x4f inv;
        ScaledMatrix(W, norm, s).InvertAffine(inv);
        send(kObjMatrixWorld2Object, inv);
    }
    if (indices.matrices[kObjMatrixNormal].location >= 0)
    {
        const Matrix4x4f n = ScaledMatrix(WV, norm, s);
        const float m3[9] = {n[0], n[1], n[2], n[4], n[5], n[6], n[8], n[9], n[10]};
        gGles.glUniformMatrix3fv(indices.matrices[kObjMatrixNormal].location, 1, GL_FALSE, m3);
    }
    if (indices.scale.location >= 0 && cache)
    {
        const Vector4f& v = m_BuiltinParams.scale;
        const float f[4] = {v.x, v.y, v.z, v.w};
        cache->Set(std::min<int>(std::max<int>(indices.scale.components, 1), 4), false, indices.scale.location, f);
    }
    for (uint32_t textures = (used >> kObjMatrixTexture0) & 0xFFu; textures != 0; textures &= textures - 1)
    {
        const int i = __builtin_ctz(textures);
        const int location = indices.matrices[kObjMatrixTexture0 + i].location;
        Matrix4x4f m;
        m.SetIdentity();
        if (i < m_State.textureCount)
        {
            const TextureUnitStateGLES2& u = m_State.textures[i];
            switch (u.texGen)
            {
            case kTexGenDisabled:
            case kTexGenObject:
                if (!u.identityMatrix)
                    m = u.matrix;
                break;
            case kTexGenSphereMap:
            {
                Matrix4x4f R = WV;
                R[12] = R[13] = R[14] = 0.0f;
                const float len = ColumnLength(WV);
                const float a = len > 0.0f ? 0.5f / len : 0.0f;
                Matrix4x4f S;
                S.SetIdentity();
                S[0] = a;
                S[5] = a;
                S[10] = 0.0f;
                S[12] = 0.5f;
                S[13] = 0.5f;
                m = u.matrix * S * R;
                break;
            }
            case kTexGenEyeLinear:
                m = u.matrix * WV;
                break;
            case kTexGenCubeReflect:
            case kTexGenCubeNormal:
            {
                m = WV;
                const float len = ColumnLength(W);
                for (int c = 0; c < 3; ++c)
                    for (int r = 0; r < 3; ++r)
                        m.Get(r, c) = len > 0.0f ? m.Get(r, c) / len : m.Get(r, c);
                m[12] = m[13] = m[14] = 0.0f;
                break;
            }
            default:
            {
                char text[64];
                std::snprintf(text, sizeof(text), "Unknown TexGen mode %d", u.texGen);
                ErrorString(text);
                break;
            }
            }
        }
        gGles.glUniformMatrix4fv(location, 1, GL_FALSE, m.GetPtr());
    }
}

void GfxDeviceGLES20::UpdateDrawMatrices()
{
    if (m_State.matrixDirty & 3)
    {
        MultiplyMatrices4x4f(m_BuiltinParams.GetMatrix(kMatView), m_State.worldMatrix, m_State.worldViewMatrix);
        m_State.matrixDirty &= ~3;
    }
    if ((m_State.matrixDirty & 8) && m_Repeat.mvpLocation >= 0)
    {
        MultiplyMatrices4x4f(m_BuiltinParams.GetMatrix(kMatProjection), m_State.worldViewMatrix, m_State.mvpMatrix);
        m_State.matrixDirty &= ~8;
    }
}

void GfxDeviceGLES20::PrepareDrawCall()
{
    // The pass of the last draw again, nothing changed since but the matrices: its program is made current and the
    // model-view-projection matrix sent, all else is in force.
    const RepeatDraw& r = m_Repeat;
    if (!r.program || m_FogParams.mode > 0 || !m_PendingOverrides.IsEmpty() || r.cache->GetSerial() != r.serial ||
        r.params->GetStatus() == GpuProgramParameters::kStatusDirty ||
        r.params->GetBuiltinIndices().usedMatrices != r.usedMatrices || s_GLES20Device != this ||
        r.program->GetGLProgram(0) == 0)
        return PrepareFullDrawCall();
    if ((m_State.matrixDirty & 11) != 0 || (int)r.program->GetGLProgram(0) != m_State.activeGLProgram ||
        r.mvpLocation < 0)
        return PrepareRepeatedDrawCall();
    gGles.glUniformMatrix4fv(r.mvpLocation, 1, GL_FALSE, m_State.mvpMatrix.GetPtr());
}

void GfxDeviceGLES20::PrepareRepeatedDrawCall()
{
    UpdateDrawMatrices();
    UseProgramCached(m_Repeat.program->GetGLProgram(0));
    if (m_Repeat.mvpLocation >= 0)
        gGles.glUniformMatrix4fv(m_Repeat.mvpLocation, 1, GL_FALSE, m_State.mvpMatrix.GetPtr());
}

void GfxDeviceGLES20::PrepareFullDrawCall()
{
    m_Repeat = RepeatDraw();
    if (m_State.matrixDirty & 3)
    {
        MultiplyMatrices4x4f(m_BuiltinParams.GetMatrix(kMatView), m_State.worldMatrix, m_State.worldViewMatrix);
        m_State.matrixDirty &= ~3;
    }
    SetFixedFunctionBuiltins();
    const GpuProgramParameters::BuiltinIndices* indices = nullptr;
    GlesUniformValueCache* cache = nullptr;
    int fogMode = 0;
    if (m_State.activeProgram)
    {
        GlslGpuProgramGLES20& program = *m_State.activeProgram;
        GpuProgramParameters& params = *m_State.activeParams;
        const GlslAppliedValues& applied = m_State.appliedValues;
        // A repeated draw of the pass applied last, without fog, textures or built-in values: every value is in the
        // program's cache already, so only the program is made current.
        if (!m_State.activeValuesChanged && m_FogParams.mode <= 0 && applied.valid && !applied.builtinValues &&
            applied.program == &program && applied.params == &params && applied.fogMode == 0 &&
            applied.serial == program.GetUniformCache(0).GetSerial() && program.GetGLProgram(0) != 0 &&
            params.GetStatus() != GpuProgramParameters::kStatusDirty && params.GetTextureParameters().empty() &&
            s_GLES20Device == this)
            UseProgramCached(program.GetGLProgram(0));
        else
            fogMode = ApplyGlslParameters(program, params, m_State.activeValues.data(), m_FogParams,
                                          &m_State.appliedValues, !m_State.activeValuesChanged);
        m_State.activeValuesChanged = false;
        indices = &params.GetBuiltinIndices();
        cache = &program.GetUniformCache(fogMode);
    }
    else
    {
        const DeviceStateGLES20& s = m_State;
        m_BuiltinParams.SetVector(kVecFFColor, Vector4f(s.color[0], s.color[1], s.color[2], s.color[3]));
        for (int i = 0; i < s.textureCount && i < 8; ++i)
            m_BuiltinParams.SetVector(kVecTextureEnvColor0 + i, Vector4f(s.textures[i].color[0], s.textures[i].color[1],
                                                                         s.textures[i].color[2], s.textures[i].color[3]));
        FixedFunctionKey key;
        FillFixedFunctionKey(key);
        auto found = ProgramCache().find(key);
        FixedFunctionProgramGLES20* program;
        if (found != ProgramCache().end())
            program = found->second;
        else
        {
            auto vs = VertexShaderCache().find(key);
            if (vs == VertexShaderCache().end())
            {
                const unsigned shader = gGles.glCreateShader(GL_VERTEX_SHADER);
                CompileGlslShader(shader, 0, BuildFixedFunctionVertexShader(key));
                vs = VertexShaderCache().emplace(key, shader).first;
            }
            auto fs = FragmentShaderCache().find(key);
            if (fs == FragmentShaderCache().end())
            {
                const unsigned shader = gGles.glCreateShader(GL_FRAGMENT_SHADER);
                CompileGlslShader(shader, 1,
                                  InsertPrecisionStatement(BuildFixedFunctionFragmentShader(key),
                                                           GetGraphicsCaps().highPrecisionFragmentShaders));
                fs = FragmentShaderCache().emplace(key, shader).first;
            }
            program = VEXIL_NEW(FixedFunctionProgramGLES20, kMemGfxDevice)(vs->second, fs->second);
            ProgramCache().emplace(key, program);
        }
        program->ApplyBuiltinParameters(m_BuiltinParams);
        indices = &program->GetParameters().GetBuiltinIndices();
    }
    // Most programs read the model-view-projection matrix alone.
    if ((indices->usedMatrices & ~(1u << kObjMatrixMVP)) == 0 && !(indices->scale.location >= 0 && cache))
        SendMVPMatrix(*indices);
    else
        SendBuiltinMatrices(*indices, cache);
    // What this draw sent to the program's cache agrees with the values just applied.
    if (cache && m_State.appliedValues.valid && m_State.appliedValues.program == m_State.activeProgram &&
        m_State.appliedValues.fogMode == fogMode)
        m_State.appliedValues.serial = cache->GetSerial();
    if (!m_PendingOverrides.IsEmpty())
    {
        if (cache && ApplyPropertyOverrides(*m_State.activeParams, *cache))
            m_State.appliedValues.valid = false; // the next draw sends the pass's own values again
        m_PendingOverrides.Clear();
    }
    // Whether the next draw, with nothing changed, would only make the program current and send the model-view-
    // projection matrix.
    GlslGpuProgramGLES20* program = m_State.activeProgram;
    const GlslAppliedValues& applied = m_State.appliedValues;
    if (program && fogMode == 0 && m_FogParams.mode <= 0 && applied.valid && !applied.builtinValues &&
        applied.program == program && applied.params == m_State.activeParams && applied.fogMode == 0 &&
        applied.serial == program->GetUniformCache(0).GetSerial() && program->GetGLProgram(0) != 0 &&
        m_State.activeParams->GetStatus() != GpuProgramParameters::kStatusDirty &&
        m_State.activeParams->GetTextureParameters().empty() && s_GLES20Device == this &&
        (indices->usedMatrices & ~(1u << kObjMatrixMVP)) == 0 && indices->scale.location < 0)
    {
        m_Repeat.program = program;
        m_Repeat.params = m_State.activeParams;
        m_Repeat.cache = &program->GetUniformCache(0);
        m_Repeat.serial = applied.serial;
        m_Repeat.usedMatrices = indices->usedMatrices;
        m_Repeat.mvpLocation =
            (indices->usedMatrices & (1u << kObjMatrixMVP)) != 0 ? indices->matrices[kObjMatrixMVP].location : -1;
    }
}

bool GfxDeviceGLES20::ApplyPropertyOverrides(GpuProgramParameters& params, GlesUniformValueCache& cache)
{
    const std::vector<float>& values = m_PendingOverrides.GetValues();
    bool sent = false;
    for (const PropertyOverrideEntry& entry : m_PendingOverrides.GetEntries())
    {
        const GpuProgramParameters::ValueParameter* v = params.FindValueParameter(entry.id);
        const size_t count = (size_t)entry.rows * entry.columns;
        if (!v || entry.offset < 0 || (size_t)entry.offset + count > values.size())
            continue;
        const float* value = values.data() + entry.offset;
        if (entry.rows == 1 && v->rows == 1)
        {
            float f[4] = {0, 0, 0, 0};
            std::memcpy(f, value, sizeof(float) * std::min<size_t>(count, 4));
            cache.Set(v->cols, v->type != 0, v->index, f);
            sent = true;
        }
        else if (entry.rows == 4 && entry.columns == 4 && v->rows == 4 && v->cols == 4)
        {
            gGles.glUniformMatrix4fv(v->index, 1, GL_FALSE, value);
            cache.NoteSent();
            sent = true;
        }
    }
    return sent;
}

// ------------------------------------------------------------------------------------------------ frames

void GfxDeviceGLES20::BeginFrame()
{
    m_InsideFrame = true;
    if (GetGraphicsCaps().clearRenderTargetsOnBind)
    {
        BindBackbuffer();
        const float black[4] = {0, 0, 0, 1};
        Clear(kGfxClearAll, black, 1.0f, 0);
    }
}

void GfxDeviceGLES20::PresentFrame()
{
    s_Present();
}

void GfxDeviceGLES20::FinishRendering()
{
    gGles.glFinish();
}

bool GfxDeviceGLES20::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba)
{
    gGles.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

int GfxDeviceGLES20::GetDefaultRTFormat() const
{
    const RenderSurfaceBase* c = m_Bound.colors[0];
    int format = 0;
    if (c && !c->backBuffer)
        format = c->format;
    else
    {
        GLint bits[4] = {0, 0, 0, 0};
        gGles.glGetIntegerv(GL_RED_BITS, &bits[0]);
        gGles.glGetIntegerv(GL_GREEN_BITS, &bits[1]);
        gGles.glGetIntegerv(GL_BLUE_BITS, &bits[2]);
        gGles.glGetIntegerv(GL_ALPHA_BITS, &bits[3]);
        if (bits[0] == 4 && bits[1] == 4 && bits[2] == 4 && bits[3] == 4)
            format = 5;
        else if (bits[0] == 5 && bits[1] == 6 && bits[2] == 5 && bits[3] == 0)
            format = 4;
        else if (bits[0] == 5 && bits[1] == 5 && bits[2] == 5 && bits[3] == 1)
            format = 6;
    }
    return format >= 0 && format < kRTFormatCount && GetGraphicsCaps().supportsRenderTextureFormat[format] ? format : 0;
}

int GfxDeviceGLES20::GetDefaultHDRRTFormat() const
{
    return GetGraphicsCaps().supportsRenderTextureFormat[2] ? 2 : GetDefaultRTFormat();
}

void GfxDeviceGLES20::ReloadResources()
{
    NoteStateChange();
    for (VBO* vbo = m_VBOList; vbo; vbo = vbo->m_ListNext)
        vbo->RestoreAfterLoss();
    if (m_DynamicVBO)
        m_DynamicVBO->RestoreAfterLoss();
    EmptyFixedFunctionCaches();
    m_FramebufferCache.clear();
    m_State.framebuffers[0] = m_State.framebuffers[1] = 0;
    m_DefaultFramebuffer = -1;
    InvalidateState();
}

// ------------------------------------------------------------------------------------------------ vertex buffers

VBO* GfxDeviceGLES20::CreateVBO()
{
    VBO* vbo = VEXIL_NEW(GLES2VBO, kMemGfxDevice)();
    RegisterVBO(vbo);
    return vbo;
}

void GfxDeviceGLES20::DeleteVBO(VBO* vbo)
{
    GfxDevice::DeleteVBO(vbo);
}

DynamicVBO* GfxDeviceGLES20::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = VEXIL_NEW(DynamicGLES2VBO, kMemGfxDevice)();
    return m_DynamicVBO;
}
