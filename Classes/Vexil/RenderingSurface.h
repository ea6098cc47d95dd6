#pragma once

#include <cstdint>

#include "Platform/AppKit/Screen.h"
#include "Platform/GLContext/GLContext.h"

struct RenderSurfaceBase;
struct CVTextureCache;
struct CVCacheTexture;
struct CVPixelBuffer;

// One display's drawing objects: its context, the framebuffer on the layer's colour renderbuffer, an optional
// off-screen target of another size (a texture the present step draws over the system buffer), an optional
// multisampled framebuffer, the shared depth buffer, and the two engine surfaces the device binds as its back
// buffer. A zeroed record is an empty surface. The engine renders into the "main framebuffer": msaaFB, else
// targetFB, else systemFB.
struct VexilRenderingSurface
{
    GLLayer* layer = nullptr;
    GLContextHandle context = nullptr;
    RenderSurfaceBase* vexilColorBuffer = nullptr;
    RenderSurfaceBase* vexilDepthBuffer = nullptr;
    uint32_t systemFB = 0;
    uint32_t systemColorRB = 0;
    uint32_t targetFB = 0;
    uint32_t targetColorRT = 0;
    uint32_t msaaFB = 0;
    uint32_t msaaColorRB = 0;
    uint32_t depthRB = 0;
    uint32_t systemW = 0, systemH = 0;
    uint32_t targetW = 0, targetH = 0;
    uint32_t colorFormat = 0;
    uint32_t depthFormat = 0;
    int32_t msaaSamples = 0;
    bool use32bitColor = false;
    bool use24bitDepth = false;
    bool allowScreenshot = false;
    bool useCVTextureCache = false;
    // A readable target: the texture cache, the pixel buffer the target's pixels are read back into, and the cache
    // texture over it (targetColorRT is its GL name).
    CVTextureCache* cvTextureCache = nullptr;
    CVCacheTexture* cvTextureCacheTexture = nullptr;
    CVPixelBuffer* cvPixelBuffer = nullptr;
};

// A request to rebuild a surface: sizes of 0 or less stand for the system size.
struct RenderingSurfaceParams
{
    int32_t msaaSamples = 0;
    int32_t renderW = -1;
    int32_t renderH = -1;
    bool use32bitColor = true;
    bool use24bitDepth = true;
    bool useCVTextureCache = false;
};

// The driver's answers the surfaces depend on, asked once when the main display is first initialised.
struct SurfaceExtensions
{
    bool discard = false;
    bool multisample = false;
    bool packedDepthStencil = false;
};
void QuerySurfaceExtensions();
const SurfaceExtensions& GetSurfaceExtensions();

// Makes a context current for its lifetime and restores the one before (nothing when they are the same).
class ContextScope
{
public:
    explicit ContextScope(GLContextHandle context);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    GLContextHandle m_Previous;
    bool m_Changed;
};

// The video texture cache helpers shared by displays and video: a cache for the main display's context (null on
// failure, with "Error at CVOpenGLESTextureCacheCreate: %d"), a 2D cache texture of an image (null on failure, with
// "Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d"), flushing, a cache texture's GL name, a 32-bit BGRA
// pixel buffer usable by GL, and a readable target (a pixel buffer with a BGRA cache texture over it).
CVTextureCache* CreateTextureCache();
CVCacheTexture* CreateCacheTexture(CVTextureCache* cache, CVPixelBuffer* image, int width, int height,
                                   uint32_t format, uint32_t internalFormat, uint32_t type);
void FlushTextureCache(CVTextureCache* cache);
unsigned CacheTextureName(const CVCacheTexture* texture);
CVPixelBuffer* CreateSurfacePixelBuffer(int width, int height);
CVCacheTexture* CreateReadableTarget(CVTextureCache* cache, int width, int height, CVPixelBuffer** pixelBuffer);

// Prints a pending GL error as "OpenGLES error 0x%04X in %s:%i\n".
void CheckGLError(const char* file, int line);

GLContextHandle CreateSurfaceContext(GLContextHandle shared);
void CreateSystemSurface(VexilRenderingSurface& surface);
void DestroySystemSurface(VexilRenderingSurface& surface);
void CreateTargetSurface(VexilRenderingSurface& surface);
void DestroyTargetSurface(VexilRenderingSurface& surface);
void CreateDepthBuffer(VexilRenderingSurface& surface);
void DestroyDepthBuffer(VexilRenderingSurface& surface);
void CreateEngineBuffers(VexilRenderingSurface& surface);
void DestroyEngineBuffers(VexilRenderingSurface& surface);
// The framebuffer the engine renders into, bound and made the device's back buffer.
void BindMainFramebuffer(VexilRenderingSurface& surface);
uint32_t MainFramebufferOf(const VexilRenderingSurface& surface);
// Resolve, pending screen capture, the frame-resolved notice and the target blit, before the layer is presented.
void ResolveForPresent(VexilRenderingSurface& surface, GLContextHandle mainContext);
