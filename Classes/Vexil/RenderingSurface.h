#pragma once

#include <cstdint>

#include "Platform/AppKit/Screen.h"
#include "Platform/GLContext/GLContext.h"

struct RenderSurfaceBase;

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
