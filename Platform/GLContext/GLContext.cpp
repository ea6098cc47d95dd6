#include "Platform/GLContext/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>

namespace
{
struct ContextState
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLConfig config = nullptr;
    int api = 0;
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
};
ContextState s_State;

EGLDisplay OpenDisplay()
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay && clientExtensions && std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless"))
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    return display;
}
} // namespace

bool CreateMainGLContext(const GLContextSettings& settings)
{
    if (s_State.context != EGL_NO_CONTEXT)
        DestroyMainGLContext();
    int api = settings.apiVersion;
    if (const char* forced = std::getenv("VEXIL_GLES_API"))
        api = std::atoi(forced);
    EGLDisplay display = OpenDisplay();
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
    {
        std::printf("EGL: no display\n");
        return false;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, api >= 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1)
        config = nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, api >= 3 ? 3 : 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    {
        std::printf("EGL: cannot create an OpenGL ES context (0x%x)\n", eglGetError());
        if (context != EGL_NO_CONTEXT)
            eglDestroyContext(display, context);
        return false;
    }
    EGLint version = 0;
    eglQueryContext(display, context, EGL_CONTEXT_CLIENT_VERSION, &version);
    s_State.display = display;
    s_State.context = context;
    s_State.config = config;
    s_State.api = version;
    s_State.width = settings.width;
    s_State.height = settings.height;

    glGenFramebuffers(1, &s_State.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, s_State.framebuffer);
    glGenRenderbuffers(1, &s_State.color);
    glBindRenderbuffer(GL_RENDERBUFFER, s_State.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, settings.width, settings.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s_State.color);
    glGenRenderbuffers(1, &s_State.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, s_State.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, settings.width, settings.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s_State.depth);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s_State.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        std::printf("EGL: the screen framebuffer is incomplete\n");
    glViewport(0, 0, settings.width, settings.height);
    return true;
}

int GetMainGLContextAPI()
{
    return s_State.api;
}

bool HasMainGLContext()
{
    return s_State.context != EGL_NO_CONTEXT;
}

unsigned GetMainScreenFramebuffer()
{
    return s_State.framebuffer;
}

int GetMainScreenWidth()
{
    return s_State.width;
}

int GetMainScreenHeight()
{
    return s_State.height;
}

void PresentMainScreen()
{
    if (s_State.context != EGL_NO_CONTEXT)
        glFlush();
}

void DestroyMainGLContext()
{
    if (s_State.context == EGL_NO_CONTEXT)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &s_State.framebuffer);
    glDeleteRenderbuffers(1, &s_State.color);
    glDeleteRenderbuffers(1, &s_State.depth);
    eglMakeCurrent(s_State.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(s_State.display, s_State.context);
    eglTerminate(s_State.display);
    s_State = ContextState();
}

GLContextHandle GetMainGLContext()
{
    return s_State.context == EGL_NO_CONTEXT ? nullptr : (GLContextHandle)s_State.context;
}

GLContextHandle CreateSharedGLContext(GLContextHandle shared)
{
    if (s_State.context == EGL_NO_CONTEXT)
        return nullptr;
    EGLContext group = shared ? (EGLContext)shared : s_State.context;
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, s_State.api >= 3 ? 3 : 2, EGL_NONE};
    EGLContext context = eglCreateContext(s_State.display, s_State.config, group, attributes);
    return context == EGL_NO_CONTEXT ? nullptr : (GLContextHandle)context;
}

bool MakeGLContextCurrent(GLContextHandle context)
{
    if (s_State.display == EGL_NO_DISPLAY)
        return context == nullptr;
    EGLContext egl = context ? (EGLContext)context : EGL_NO_CONTEXT;
    return eglMakeCurrent(s_State.display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl) == EGL_TRUE;
}

GLContextHandle GetCurrentGLContext()
{
    EGLContext context = eglGetCurrentContext();
    return context == EGL_NO_CONTEXT ? nullptr : (GLContextHandle)context;
}

void DestroySharedGLContext(GLContextHandle context)
{
    if (context == nullptr || (EGLContext)context == s_State.context || s_State.display == EGL_NO_DISPLAY)
        return;
    if (eglGetCurrentContext() == (EGLContext)context)
        eglMakeCurrent(s_State.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s_State.context);
    eglDestroyContext(s_State.display, (EGLContext)context);
}
