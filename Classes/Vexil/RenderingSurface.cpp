#include "Classes/Vexil/RenderingSurface.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "Classes/PlatformBridge.h"
#include "Classes/RenderPluginDelegate.h"
#include "Platform/CoreVideo/CoreVideo.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Classes/Vexil/LowerResBlit.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#define GLES_CHK(call)                                                                                                 \
    do                                                                                                                 \
    {                                                                                                                  \
        call;                                                                                                          \
        CheckGLError("Classes/Vexil/RenderingSurface.cpp", __LINE__);                                                          \
    } while (0)

namespace
{
SurfaceExtensions s_Extensions;

GfxDeviceGLES20* GlesDevice()
{
    return dynamic_cast<GfxDeviceGLES20*>(GetGfxDevicePtr());
}

void ReleaseRenderbuffer(GLuint& name)
{
    if (name == 0)
        return;
    GLES_CHK(glDeleteRenderbuffers(1, &name));
    name = 0;
}

void ReleaseFramebuffer(GLuint& name)
{
    if (name == 0)
        return;
    GLES_CHK(glDeleteFramebuffers(1, &name));
    name = 0;
}
} // namespace

void QuerySurfaceExtensions()
{
    s_Extensions.discard = HasGLExtension("GL_EXT_discard_framebuffer");
    s_Extensions.multisample = HasGLExtension("GL_APPLE_framebuffer_multisample");
    s_Extensions.packedDepthStencil = HasGLExtension("GL_OES_packed_depth_stencil");
}

const SurfaceExtensions& GetSurfaceExtensions()
{
    return s_Extensions;
}

ContextScope::ContextScope(GLContextHandle context) : m_Previous(GetCurrentGLContext())
{
    m_Changed = context != nullptr && context != m_Previous;
    if (m_Changed)
        MakeGLContextCurrent(context);
}

ContextScope::~ContextScope()
{
    if (m_Changed)
        MakeGLContextCurrent(m_Previous);
}

void CheckGLError(const char* file, int line)
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        LogPrintf("OpenGLES error 0x%04X in %s:%i\n", (unsigned)error, file, line);
}

GLContextHandle CreateSurfaceContext(GLContextHandle shared)
{
    return CreateSharedGLContext(shared);
}

uint32_t MainFramebufferOf(const VexilRenderingSurface& surface)
{
    return surface.msaaFB ? surface.msaaFB : (surface.targetFB ? surface.targetFB : surface.systemFB);
}

void DestroySystemSurface(VexilRenderingSurface& surface)
{
    ContextScope scope(surface.context);
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    // The layer's storage is let go with the renderbuffer.
    ReleaseRenderbuffer(surface.systemColorRB);
    if (!surface.targetFB && !surface.msaaFB)
        ReleaseRenderbuffer(surface.depthRB);
    ReleaseFramebuffer(surface.systemFB);
}

void CreateSystemSurface(VexilRenderingSurface& surface)
{
    ContextScope scope(surface.context);
    DestroySystemSurface(surface);
    if (surface.layer)
    {
        surface.layer->opaque = true;
        surface.layer->retainedBacking = false;
        surface.layer->rgba8 = surface.use32bitColor;
    }
    surface.colorFormat = surface.use32bitColor ? GL_RGBA8_OES : GL_RGB565;
    GLES_CHK(glGenRenderbuffers(1, &surface.systemColorRB));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface.systemColorRB));
    // The layer's storage: a colour renderbuffer of the view's pixel size.
    GLES_CHK(glRenderbufferStorage(GL_RENDERBUFFER, surface.colorFormat, (GLsizei)surface.systemW,
                                   (GLsizei)surface.systemH));
    GLES_CHK(glGenFramebuffers(1, &surface.systemFB));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB));
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface.systemColorRB));
}

CVTextureCache* CreateTextureCache()
{
    CVTextureCache* cache = nullptr;
    const int status = CVTextureCacheCreate(GetCurrentGLContext() ? GetCurrentGLContext() : GetMainGLContext(), &cache);
    if (status != kCVReturnSuccess)
    {
        LogPrintf("Error at CVOpenGLESTextureCacheCreate: %d\n", status);
        return nullptr;
    }
    return cache;
}

CVCacheTexture* CreateCacheTexture(CVTextureCache* cache, CVPixelBuffer* image, int width, int height,
                                   uint32_t format, uint32_t internalFormat, uint32_t type)
{
    if (cache == nullptr || image == nullptr)
        return nullptr;
    CVCacheTexture* texture = nullptr;
    const int status = CVTextureCacheCreateTextureFromImage(cache, image, GL_TEXTURE_2D, internalFormat, width,
                                                            height, format, type, 0, &texture);
    if (status != kCVReturnSuccess)
    {
        LogPrintf("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d\n", status);
        return nullptr;
    }
    return texture;
}

void FlushTextureCache(CVTextureCache* cache)
{
    if (cache != nullptr)
        CVTextureCacheFlush(cache);
}

unsigned CacheTextureName(const CVCacheTexture* texture)
{
    return CVCacheTextureGetName(texture);
}

CVPixelBuffer* CreateSurfacePixelBuffer(int width, int height)
{
    return CVPixelBufferCreate(width, height, kCVPixelFormatBGRA, true, nullptr);
}

CVCacheTexture* CreateReadableTarget(CVTextureCache* cache, int width, int height, CVPixelBuffer** pixelBuffer)
{
    CVPixelBuffer* buffer = CreateSurfacePixelBuffer(width, height);
    if (pixelBuffer)
        *pixelBuffer = buffer;
    return CreateCacheTexture(cache, buffer, width, height, 0x80E1, GL_RGBA, GL_UNSIGNED_BYTE);
}

void DestroyTargetSurface(VexilRenderingSurface& surface)
{
    ContextScope scope(surface.context);
    if (surface.targetColorRT && surface.cvTextureCacheTexture == nullptr)
        GLES_CHK(glDeleteTextures(1, &surface.targetColorRT));
    surface.targetColorRT = 0;
    CVCacheTextureRelease(surface.cvTextureCacheTexture);
    CVPixelBufferRelease(surface.cvPixelBuffer);
    CVTextureCacheRelease(surface.cvTextureCache);
    surface.cvTextureCacheTexture = nullptr;
    surface.cvPixelBuffer = nullptr;
    surface.cvTextureCache = nullptr;
    ReleaseFramebuffer(surface.targetFB);
    ReleaseRenderbuffer(surface.msaaColorRB);
    ReleaseFramebuffer(surface.msaaFB);
}

void CreateTargetSurface(VexilRenderingSurface& surface)
{
    ContextScope scope(surface.context);
    DestroyTargetSurface(surface);
    if (surface.targetW != surface.systemW || surface.targetH != surface.systemH || surface.useCVTextureCache)
    {
        if (surface.useCVTextureCache)
            surface.cvTextureCache = CreateTextureCache();
        if (surface.cvTextureCache)
        {
            surface.cvTextureCacheTexture = CreateReadableTarget(surface.cvTextureCache, (int)surface.targetW,
                                                                 (int)surface.targetH, &surface.cvPixelBuffer);
            surface.targetColorRT = CacheTextureName(surface.cvTextureCacheTexture);
        }
        if (surface.targetColorRT == 0)
            GLES_CHK(glGenTextures(1, &surface.targetColorRT));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, surface.targetColorRT));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        if (surface.cvTextureCacheTexture)
        {
            // The storage is the pixel buffer's.
        }
        else if (surface.use32bitColor)
            GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, (GLsizei)surface.targetW, (GLsizei)surface.targetH, 0,
                                  GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
        else
            GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, (GLsizei)surface.targetW, (GLsizei)surface.targetH, 0,
                                  GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr));
        GLES_CHK(glGenFramebuffers(1, &surface.targetFB));
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.targetFB));
        GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface.targetColorRT,
                                        0));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    }
    // Multisampled rendering needs the Apple extension, which this driver lacks: requests are stored as 0 samples
    // by the display connection, so no multisampled framebuffer is made here.
}

void DestroyDepthBuffer(VexilRenderingSurface& surface)
{
    ContextScope scope(surface.context);
    ReleaseRenderbuffer(surface.depthRB);
}

void CreateDepthBuffer(VexilRenderingSurface& surface)
{
    ContextScope scope(surface.context);
    DestroyDepthBuffer(surface);
    surface.depthFormat = surface.use24bitDepth ? GL_DEPTH_COMPONENT24_OES : GL_DEPTH_COMPONENT16;
    const bool packed = surface.use24bitDepth && s_Extensions.packedDepthStencil;
    if (packed)
        surface.depthFormat = GL_DEPTH24_STENCIL8_OES;
    GLES_CHK(glGenRenderbuffers(1, &surface.depthRB));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface.depthRB));
    GLES_CHK(glRenderbufferStorage(GL_RENDERBUFFER, surface.depthFormat, (GLsizei)surface.targetW,
                                   (GLsizei)surface.targetH));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, MainFramebufferOf(surface)));
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface.depthRB));
    if (packed)
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface.depthRB));
}

void CreateEngineBuffers(VexilRenderingSurface& surface)
{
    if (!surface.vexilColorBuffer)
        surface.vexilColorBuffer = new RenderSurfaceBase();
    RenderSurfaceBase& color = *surface.vexilColorBuffer;
    color.colorSurface = true;
    color.backBuffer = true;
    color.width = (int)surface.targetW;
    color.height = (int)surface.targetH;
    color.samples = surface.msaaFB ? surface.msaaSamples : 1;
    color.renderBuffer = surface.msaaFB ? surface.msaaColorRB : (surface.targetFB ? 0 : surface.systemColorRB);
    color.format = surface.use32bitColor ? 0 : 4;
    if (!surface.vexilDepthBuffer)
        surface.vexilDepthBuffer = new RenderSurfaceBase();
    RenderSurfaceBase& depth = *surface.vexilDepthBuffer;
    depth.colorSurface = false;
    depth.backBuffer = true;
    depth.width = (int)surface.targetW;
    depth.height = (int)surface.targetH;
    depth.renderBuffer = surface.depthRB;
    depth.format = surface.use24bitDepth ? 2 : 1;
    depth.dimOrStencil = surface.depthFormat == GL_DEPTH24_STENCIL8_OES ? 1 : 0;
}

void DestroyEngineBuffers(VexilRenderingSurface& surface)
{
    delete surface.vexilColorBuffer;
    delete surface.vexilDepthBuffer;
    surface.vexilColorBuffer = nullptr;
    surface.vexilDepthBuffer = nullptr;
}

void BindMainFramebuffer(VexilRenderingSurface& surface)
{
    const uint32_t framebuffer = MainFramebufferOf(surface);
    if (GfxDeviceGLES20* device = GlesDevice())
        device->SetDefaultFramebuffer(framebuffer);
    else
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
}

void ResolveForPresent(VexilRenderingSurface& surface, GLContextHandle mainContext)
{
    {
        ContextScope scope(surface.context);
        if (surface.allowScreenshot && IsScreenshotPending())
        {
            GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.targetFB ? surface.targetFB : surface.systemFB));
            TakePendingScreenshot();
        }
    }
    CallRenderDelegate(kSelOnFrameResolved);
    if (surface.targetColorRT)
    {
        ContextScope scope(mainContext);
        if (GfxDeviceGLES20* device = GlesDevice())
            device->SetDefaultFramebuffer(surface.systemFB);
        else
            GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB));
        BlitTargetToSystem(surface.targetColorRT, (int)surface.targetW, (int)surface.targetH, (int)surface.systemW,
                           (int)surface.systemH);
        CheckGLError("Classes/Vexil/RenderingSurface.cpp", __LINE__);
    }
    if (s_Extensions.discard)
    {
        ContextScope scope(surface.context);
        const GLenum all[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (surface.targetFB && gGles.glDiscardFramebufferEXT)
        {
            GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.targetFB));
            gGles.glDiscardFramebufferEXT(GL_FRAMEBUFFER, 3, all);
        }
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB));
        if (gGles.glDiscardFramebufferEXT)
            gGles.glDiscardFramebufferEXT(GL_FRAMEBUFFER, 2, all + 1);
        CheckGLError("Classes/Vexil/RenderingSurface.cpp", __LINE__);
    }
}
