#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

// Render surfaces: the GL storage behind render textures and the screen, bound through framebuffer objects cached
// per (colour, depth) pair.

namespace
{
struct ColorFormatGL
{
    GLenum format;
    GLenum type;
};

ColorFormatGL ColorFormat(int format, bool srgb)
{
    switch (format)
    {
    case 0: return srgb ? ColorFormatGL{0x8C42, GL_UNSIGNED_BYTE} : ColorFormatGL{GL_RGBA, GL_UNSIGNED_BYTE};
    case 2: return {GL_RGBA, GL_HALF_FLOAT_OES};
    case 4: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case 5: return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case 6: return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    case 11: return {GL_RGBA, GL_FLOAT};
    case 12: return {GL_RG_EXT, GL_FLOAT};
    case 13: return {GL_RG_EXT, GL_HALF_FLOAT_OES};
    case 14: return {GL_RED_EXT, GL_FLOAT};
    case 15: return {GL_RED_EXT, GL_HALF_FLOAT_OES};
    case 16: return {GL_RED_EXT, GL_UNSIGNED_BYTE};
    default: return {0, 0};
    }
}

bool IsDepthFormat(int format)
{
    return format == 1 || format == 3;
}

// A surface's key in the framebuffer cache: its texture id, or its renderbuffer when it has none. Texture ids and
// renderbuffer names are told apart by the high word.
uint64_t SurfaceKey(const RenderSurfaceBase* s)
{
    if (s == nullptr)
        return 0;
    return s->textureID ? (uint64_t)(uint32_t)s->textureID : ((uint64_t)1 << 32) | s->renderBuffer;
}

GLenum Target(const RenderSurfaceBase* s)
{
    return s->dimOrStencil == kTexDimCUBE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}
} // namespace

namespace
{
RenderSurfaceHandle (*s_MainDisplayColorSurface)() = nullptr;
bool (*s_MainDisplayMultisampled)() = nullptr;
} // namespace

void GfxDeviceGLES20::SetMainDisplayFunctions(RenderSurfaceHandle (*colorSurface)(), bool (*multisampled)())
{
    s_MainDisplayColorSurface = colorSurface;
    s_MainDisplayMultisampled = multisampled;
}

bool GfxDeviceGLES20::CurrentTargetMultisampled() const
{
    const RenderSurfaceBase* c = m_Bound.colors[0];
    if (c == nullptr || c->backBuffer)
        return s_MainDisplayMultisampled != nullptr && s_MainDisplayMultisampled();
    return c->samples > 1;
}

void GfxDeviceGLES20::InitBackbufferSurfaces()
{
    m_BackColor = RenderSurfaceBase();
    m_BackColor.backBuffer = true;
    m_BackColor.colorSurface = true;
    m_BackDepth = RenderSurfaceBase();
    m_BackDepth.backBuffer = true;
    m_BackBufferColor = &m_BackColor;
    m_BackBufferDepth = &m_BackDepth;
    m_Bound = BoundTarget();
    m_Bound.colors[0] = &m_BackColor;
    m_Bound.depth = &m_BackDepth;
}

void GfxDeviceGLES20::BindBackbuffer()
{
    m_Bound = BoundTarget();
    m_Bound.colorCount = 0;
    m_Bound.colors[0] = &m_BackColor;
    m_Bound.depth = &m_BackDepth;
    gGles.glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)GetDefaultFramebuffer());
}

bool GfxDeviceGLES20::CurrentTargetHasColor() const
{
    const RenderSurfaceBase* c = m_Bound.colors[0];
    return c == nullptr || c->backBuffer || !IsDepthFormat(c->format);
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderColorSurface(int textureID, int width, int height, int samples,
                                                              int depth, int dimension, int format, uint32_t flags)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture || format < 0 || format >= kRTFormatCount || !caps.supportsRenderTextureFormat[format])
        return nullptr;
    RenderSurfaceBase* s = VEXIL_NEW(RenderSurfaceBase, kMemGfxDevice)();
    s->textureID = textureID;
    s->width = width;
    s->height = height;
    s->samples = std::max(1, std::min(samples, std::max(caps.maxSamples, 1)));
    s->flags = flags;
    s->format = format;
    s->dimOrStencil = dimension;
    s->colorSurface = true;
    if (textureID)
        GetOrCreateGLTexture(textureID);
    if (IsDepthFormat(format))
        return s;
    const ColorFormatGL gl = ColorFormat(format, (flags & kSurfaceCreateSRGB) != 0);
    if (textureID == 0)
    {
        gGles.glGenRenderbuffers(1, &s->renderBuffer);
        gGles.glBindRenderbuffer(GL_RENDERBUFFER, s->renderBuffer);
        const GLenum storage = format == 0 ? GL_RGBA8_OES : (format == 4 ? GL_RGB565 : 0);
        if (s->samples > 1 && caps.hasAppleMSAA && gGles.glRenderbufferStorageMultisampleAPPLE)
            gGles.glRenderbufferStorageMultisampleAPPLE(GL_RENDERBUFFER, s->samples, storage, width, height);
        else
            gGles.glRenderbufferStorage(GL_RENDERBUFFER, storage, width, height);
        return s;
    }
    SetTexture(kShaderFragment, 0, 0, textureID, dimension, INFINITY);
    if (dimension == kTexDimCUBE)
    {
        for (int f = 0; f < 6; ++f)
            gGles.glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, (GLint)gl.format, width, height, 0, gl.format,
                               gl.type, nullptr);
    }
    else
    {
        gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gGles.glTexImage2D(GL_TEXTURE_2D, 0, (GLint)gl.format, width, height, 0, gl.format, gl.type, nullptr);
    }
    if (flags & kSurfaceCreateMipmap)
        gGles.glGenerateMipmap(Target(s));
    return s;
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderDepthSurface(int textureID, int width, int height, int samples,
                                                              int dimension, uint32_t flags, int depthFormat)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture)
        return nullptr;
    RenderSurfaceBase* s = VEXIL_NEW(RenderSurfaceBase, kMemGfxDevice)();
    s->textureID = textureID;
    s->width = width;
    s->height = height;
    s->samples = std::max(1, std::min(samples, std::max(caps.maxSamples, 1)));
    s->flags = flags;
    s->format = depthFormat;
    GLenum renderbufferFormat, textureFormat, textureType;
    if (depthFormat == 2 && caps.hasPackedDepthStencil)
    {
        renderbufferFormat = GL_DEPTH24_STENCIL8_OES;
        textureFormat = GL_DEPTH_STENCIL_OES;
        textureType = GL_UNSIGNED_INT_24_8_OES;
        s->dimOrStencil = 1;
    }
    else if (depthFormat == 2 && caps.hasDepth24)
    {
        renderbufferFormat = GL_DEPTH_COMPONENT24_OES;
        textureFormat = GL_DEPTH_COMPONENT;
        textureType = GL_UNSIGNED_INT;
    }
    else
    {
        renderbufferFormat = caps.hasNVDepthNonlinear ? 0x8E2C : GL_DEPTH_COMPONENT16;
        textureFormat = GL_DEPTH_COMPONENT;
        textureType = GL_UNSIGNED_SHORT;
    }
    const unsigned texture = textureID ? GetOrCreateGLTexture(textureID) : 0;
    if (texture)
    {
        SetTexture(kShaderFragment, 0, 0, textureID, kTexDim2D, INFINITY);
        gGles.glTexImage2D(GL_TEXTURE_2D, 0, (GLint)textureFormat, width, height, 0, textureFormat, textureType,
                           nullptr);
        gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (flags & kSurfaceCreateShadowmap)
        {
            gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_EXT, GL_COMPARE_REF_TO_TEXTURE_EXT);
            gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_EXT, GL_LEQUAL);
        }
    }
    else if (depthFormat != 0)
    {
        gGles.glGenRenderbuffers(1, &s->renderBuffer);
        gGles.glBindRenderbuffer(GL_RENDERBUFFER, s->renderBuffer);
        if (s->samples < 2)
            gGles.glRenderbufferStorage(GL_RENDERBUFFER, renderbufferFormat, width, height);
        else if (caps.hasAppleMSAA && gGles.glRenderbufferStorageMultisampleAPPLE)
            gGles.glRenderbufferStorageMultisampleAPPLE(GL_RENDERBUFFER, s->samples, renderbufferFormat, width, height);
        else if (caps.hasIMGMSAA && gGles.glRenderbufferStorageMultisampleIMG)
            gGles.glRenderbufferStorageMultisampleIMG(GL_RENDERBUFFER, s->samples, renderbufferFormat, width, height);
    }
    return s;
}

void GfxDeviceGLES20::ProcessPendingDiscard(bool color, bool depth)
{
    if (!GetGraphicsCaps().hasDiscardFramebuffer || !(color || depth) || !gGles.glDiscardFramebufferEXT)
        return;
    GLint bound = 0;
    gGles.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    const bool screen = m_Bound.colors[0] && m_Bound.colors[0]->backBuffer && bound == 0;
    const GLenum attachments[3] = {screen ? (GLenum)GL_COLOR_EXT : (GLenum)GL_COLOR_ATTACHMENT0,
                                   screen ? (GLenum)GL_DEPTH_EXT : (GLenum)GL_DEPTH_ATTACHMENT,
                                   screen ? (GLenum)GL_STENCIL_EXT : (GLenum)GL_STENCIL_ATTACHMENT};
    if (color && depth)
        gGles.glDiscardFramebufferEXT(GL_FRAMEBUFFER, 3, attachments);
    else if (color)
        gGles.glDiscardFramebufferEXT(GL_FRAMEBUFFER, 1, attachments);
    else
        gGles.glDiscardFramebufferEXT(GL_FRAMEBUFFER, 2, attachments + 1);
}

void GfxDeviceGLES20::ProcessPendingClear(bool color, bool depth)
{
    if (!GetGraphicsCaps().clearRenderTargetsOnBind || !(color || depth))
        return;
    const float black[4] = {0, 0, 0, 1};
    Clear(kGfxClearColor | (depth ? kGfxClearDepth | kGfxClearStencil : 0), black, 1.0f, 0);
}

bool GfxDeviceGLES20::SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                       int mipLevel, int face)
{
    count = std::max(1, std::min(count, 4));
    bool same = count == m_Bound.colorCount && depth == m_Bound.depth && mipLevel == m_Bound.mipLevel &&
                face == m_Bound.face;
    for (int i = 0; i < count && same; ++i)
        same = colors[i] == m_Bound.colors[i];
    if (same)
        return false;
    GetDefaultFramebuffer();
    RenderSurfaceBase* oldColor = m_Bound.colors[0];
    RenderSurfaceBase* oldDepth = m_Bound.depth;
    const bool discardColor = oldColor && oldColor->shouldDiscard, discardDepth = oldDepth && oldDepth->shouldDiscard;
    if (oldColor)
        oldColor->shouldDiscard = false;
    if (oldDepth)
        oldDepth->shouldDiscard = false;
    ProcessPendingDiscard(discardColor, discardDepth);
    ++m_Stats.Frame().renderTargetSwitches;

    const GraphicsCaps& caps = GetGraphicsCaps();
    RenderSurfaceBase* color0 = colors[0];
    if (color0 == nullptr || color0->backBuffer)
        gGles.glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)GetDefaultFramebuffer());
    else
    {
        const auto key = std::make_pair(SurfaceKey(color0), SurfaceKey(depth));
        auto it = m_FramebufferCache.find(key);
        if (it == m_FramebufferCache.end())
        {
            GLuint name = 0;
            gGles.glGenFramebuffers(1, &name);
            it = m_FramebufferCache.emplace(key, name).first;
        }
        gGles.glBindFramebuffer(GL_FRAMEBUFFER, it->second);
        GLenum drawBuffers[4] = {0, 0, 0, 0};
        for (int i = 0; i < count; ++i)
        {
            RenderSurfaceBase* c = colors[i];
            if (c == nullptr)
                continue;
            const GLenum attachment = GL_COLOR_ATTACHMENT0 + (GLenum)i;
            drawBuffers[i] = attachment;
            const unsigned texture = c->textureID ? (unsigned)GetNativeTextureID(c->textureID) : 0;
            if (IsDepthFormat(c->format) || texture == 0)
            {
                gGles.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, c->renderBuffer);
                if (c->renderBuffer == 0)
                    drawBuffers[i] = 0;
            }
            else if (c->dimOrStencil == kTexDimCUBE)
            {
                const GLenum target = face < 0   ? GL_TEXTURE_CUBE_MAP_POSITIVE_X
                                      : face > 5 ? GL_TEXTURE_CUBE_MAP_NEGATIVE_Z
                                                 : GL_TEXTURE_CUBE_MAP_POSITIVE_X + (GLenum)face;
                gGles.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, target, texture, mipLevel);
            }
            else if (c->samples >= 2 && caps.hasIMGMSAA && gGles.glFramebufferTexture2DMultisampleIMG)
                gGles.glFramebufferTexture2DMultisampleIMG(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture,
                                                           mipLevel, c->samples);
            else
                gGles.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, mipLevel);
        }
        if (caps.hasNVDrawBuffers && gGles.glDrawBuffersNV)
            gGles.glDrawBuffersNV(count, drawBuffers);
        if (depth)
        {
            const bool stencil = caps.hasPackedDepthStencil && depth->dimOrStencil != 0;
            const unsigned depthTexture = depth->textureID ? (unsigned)GetNativeTextureID(depth->textureID) : 0;
            if (depthTexture)
            {
                gGles.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
                gGles.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                                             stencil && caps.hasStencilInDepthTexture ? depthTexture : 0, 0);
            }
            else
            {
                gGles.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                                depth->renderBuffer);
                gGles.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                                stencil ? depth->renderBuffer : 0);
            }
        }
        gGles.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    // Leaving a render texture whose mipmaps follow its contents: regenerate them.
    if (oldColor && !oldColor->backBuffer && (oldColor->flags & kSurfaceCreateMipmap) &&
        (oldColor->flags & kSurfaceCreateAutoGenMips) && oldColor->textureID)
    {
        SetTexture(kShaderFragment, 0, 0, oldColor->textureID, oldColor->dimOrStencil, INFINITY);
        gGles.glGenerateMipmap(Target(oldColor));
    }
    m_Bound.colorCount = count;
    for (int i = 0; i < 4; ++i)
        m_Bound.colors[i] = i < count ? colors[i] : nullptr;
    m_Bound.depth = depth;
    m_Bound.face = face;
    m_Bound.mipLevel = mipLevel;
    const bool clearColor = colors[0] && colors[0]->shouldClear, clearDepth = depth && depth->shouldClear;
    if (colors[0])
        colors[0]->shouldClear = false;
    if (depth)
        depth->shouldClear = false;
    ProcessPendingClear(clearColor, clearDepth);
    m_ActiveColor = colors[0];
    m_ActiveDepth = depth;
    // The colour mask depends on the target: the next blend state is applied again.
    m_CurrBlend = nullptr;
    return true;
}

void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    if (surface == nullptr)
        return;
    RenderSurfaceBase* s = surface;
    if (s->backBuffer)
        return;
    if (s->textureID)
        DeleteTexture(s->textureID);
    bool bound = s == m_Bound.depth;
    for (RenderSurfaceBase* c : m_Bound.colors)
        bound = bound || c == s;
    if (bound)
    {
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        RenderSurfaceHandle back = &m_BackColor;
        SetRenderTargets(1, &back, &m_BackDepth, 0, -1);
    }
    GLint remembered = 0;
    gGles.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &remembered);
    const uint64_t key = SurfaceKey(s);
    for (auto it = m_FramebufferCache.begin(); it != m_FramebufferCache.end();)
    {
        if (it->first.first == key || it->first.second == key)
        {
            gGles.glBindFramebuffer(GL_FRAMEBUFFER, it->second);
            gGles.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
            gGles.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
            gGles.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
            gGles.glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)remembered);
            gGles.glDeleteFramebuffers(1, &it->second);
            it = m_FramebufferCache.erase(it);
        }
        else
            ++it;
    }
    if (s->renderBuffer)
        gGles.glDeleteRenderbuffers(1, &s->renderBuffer);
    if (m_ActiveColor == s)
        m_ActiveColor = nullptr;
    if (m_ActiveDepth == s)
        m_ActiveDepth = nullptr;
    VEXIL_DELETE(s, kMemGfxDevice);
    surface = nullptr;
    InvalidateState();
}

void GfxDeviceGLES20::ResolveIntoTexture(unsigned texture, unsigned renderbuffer)
{
    GLint remembered = 0;
    gGles.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &remembered);
    gGles.glBindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, GetFramebufferName(0));
    gGles.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER_APPLE, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gGles.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER_APPLE, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    gGles.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER_APPLE, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    ProcessPendingClear(true, false);
    gGles.glBindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, GetFramebufferName(1));
    gGles.glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER_APPLE, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    gGles.glResolveMultisampleFramebufferAPPLE();
    // The samples are not needed once resolved. Only the read side is discarded: the draw side holds the result.
    if (GetGraphicsCaps().hasDiscardFramebuffer && gGles.glDiscardFramebufferEXT)
    {
        const GLenum color = GL_COLOR_ATTACHMENT0;
        gGles.glDiscardFramebufferEXT(GL_READ_FRAMEBUFFER_APPLE, 1, &color);
    }
    gGles.glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER_APPLE, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    gGles.glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)remembered);
}

void GfxDeviceGLES20::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    if (!GetGraphicsCaps().hasAppleMSAA || !gGles.glResolveMultisampleFramebufferAPPLE)
        return;
    if (!source || !destination || !source->colorSurface || !destination->colorSurface)
    {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    const unsigned texture = destination->textureID ? (unsigned)GetNativeTextureID(destination->textureID) : 0;
    if (source->renderBuffer == 0 || texture == 0)
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    ResolveIntoTexture(texture, source->renderBuffer);
}

RenderSurfaceHandle GfxDeviceGLES20::ResolveMainToTexture(RenderSurfaceHandle main, int format)
{
    if (main == nullptr || !GetGraphicsCaps().hasAppleMSAA || !gGles.glResolveMultisampleFramebufferAPPLE)
        return nullptr;
    RenderSurfaceHandle resolved =
        CreateRenderColorSurface(CreateTextureID(), main->width, main->height, 1, 1, kTexDim2D, format, 0);
    if (resolved == nullptr)
        return nullptr;
    const unsigned texture = (unsigned)GetNativeTextureID(resolved->textureID);
    ResolveIntoTexture(texture, main->renderBuffer);
    gGles.glBindFramebuffer(GL_FRAMEBUFFER, GetFramebufferName(0));
    gGles.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return resolved;
}

void GfxDeviceGLES20::DiscardContents(RenderSurfaceHandle& surface)
{
    if (surface == nullptr)
        return;
    surface->shouldDiscard = GetGraphicsCaps().hasDiscardFramebuffer && surface == m_Bound.colors[0];
    surface->shouldClear = GetGraphicsCaps().clearRenderTargetsOnBind;
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderColorSurface(int index) const
{
    return m_Bound.colors[0];
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderDepthSurface() const
{
    return m_Bound.depth;
}

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y,
                                            int width, int height)
{
    if (color == nullptr || color->backBuffer || color->textureID == 0)
        return;
    // A multisampled screen cannot be copied from: resolve it first. A render texture is never multisampled in
    // storage with Apple multisampling (its samples only size renderbuffers), so it is copied from directly.
    RenderSurfaceHandle resolved = nullptr;
    GLint remembered = 0;
    const RenderSurfaceBase* target = m_Bound.colors[0];
    const bool screenBound = target == nullptr || target->backBuffer;
    if (screenBound && CurrentTargetMultisampled() && GetGraphicsCaps().hasAppleMSAA &&
        gGles.glResolveMultisampleFramebufferAPPLE)
    {
        RenderSurfaceHandle main = s_MainDisplayColorSurface ? s_MainDisplayColorSurface() : nullptr;
        if (main != nullptr)
        {
            if (x == 0 && y == 0 && width == main->width && height == main->height)
            {
                const int texture = GetNativeTextureID(color->textureID);
                if (texture != 0)
                    ResolveIntoTexture((unsigned)texture, main->renderBuffer);
                ++m_Stats.Frame().renderTargetSwitches;
                return;
            }
            gGles.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &remembered);
            resolved = ResolveMainToTexture(main, color->format);
        }
    }
    SetTexture(kShaderFragment, 0, 0, color->textureID, kTexDim2D, INFINITY);
    gGles.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gGles.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    if (resolved != nullptr)
    {
        DestroyRenderSurface(resolved);
        gGles.glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)remembered);
    }
    ++m_Stats.Frame().renderTargetSwitches;
}

RenderSurfaceHandle GfxDeviceGLES20::CreateColorSurfaceFromGL(RenderSurfaceHandle surface, unsigned texture,
                                                              unsigned renderbuffer, int width, int height,
                                                              bool color32)
{
    const int format = color32 ? 0 : 4;
    if (texture == 0)
    {
        RenderSurfaceBase* s = VEXIL_NEW(RenderSurfaceBase, kMemGfxDevice)();
        s->width = width;
        s->height = height;
        s->colorSurface = true;
        s->renderBuffer = renderbuffer;
        s->format = format;
        s->dimOrStencil = kTexDim2D;
        return s;
    }
    const int textureID = surface && surface->textureID ? surface->textureID : CreateTextureID();
    RegisterNativeTexture(textureID, (int)texture);
    return CreateRenderColorSurface(textureID, width, height, 1, 1, kTexDim2D, format, 0);
}

RenderSurfaceHandle GfxDeviceGLES20::CreateDepthSurfaceFromGL(RenderSurfaceHandle surface, unsigned texture,
                                                              unsigned renderbuffer, int width, int height,
                                                              bool depth24)
{
    const int format = depth24 ? 2 : 1;
    if (texture == 0)
    {
        RenderSurfaceBase* s = VEXIL_NEW(RenderSurfaceBase, kMemGfxDevice)();
        s->width = width;
        s->height = height;
        s->renderBuffer = renderbuffer;
        s->format = format;
        s->dimOrStencil = depth24 && GetGraphicsCaps().hasPackedDepthStencil ? 1 : 0;
        return s;
    }
    const int textureID = surface && surface->textureID ? surface->textureID : CreateTextureID();
    RegisterNativeTexture(textureID, (int)texture);
    return CreateRenderDepthSurface(textureID, width, height, 1, kTexDim2D, 0, format);
}

void GfxDeviceGLES20::ReleaseSurfaceRecord(RenderSurfaceHandle& surface)
{
    VEXIL_DELETE(surface, kMemGfxDevice);
    surface = nullptr;
}
