#pragma once

// The phone's OpenGL ES rendering context and its view's colour and depth buffers, on Mesa EGL. Headless
// (EGL_PLATFORM_SURFACELESS_MESA): the screen is a framebuffer object with an RGBA8 colour buffer and a 24-bit depth,
// 8-bit stencil buffer, bound when the context is made, which the device then treats as its back buffer.
struct GLContextSettings
{
    int width = 320;
    int height = 480;
    // The rendering API version asked for (2: OpenGL ES 2.0). The environment variable VEXIL_GLES_API overrides it.
    int apiVersion = 2;
};

// Creates the context, makes it current and binds the screen; false (with a log line) when EGL cannot.
bool CreateMainGLContext(const GLContextSettings& settings);
// The rendering API version of the current context (2 or 3), 0 without one.
int GetMainGLContextAPI();
bool HasMainGLContext();
// The screen's framebuffer object and size.
unsigned GetMainScreenFramebuffer();
int GetMainScreenWidth();
int GetMainScreenHeight();
// Shows the screen: the frame is flushed (there is nothing to swap headless).
void PresentMainScreen();
// Releases the screen's buffers and the context.
void DestroyMainGLContext();

// Further contexts for other displays' surfaces, all in the main context's share group (so framebuffers, textures
// and renderbuffers made in one are seen by all). Handles are opaque; null is no context.
typedef void* GLContextHandle;
GLContextHandle GetMainGLContext();
// A new context of the same API sharing with the given one (the main context when null); null on failure.
GLContextHandle CreateSharedGLContext(GLContextHandle shared);
// Makes the context current (null: none); false when EGL refuses.
bool MakeGLContextCurrent(GLContextHandle context);
GLContextHandle GetCurrentGLContext();
// Destroys a context made by CreateSharedGLContext (the main context is left alone).
void DestroySharedGLContext(GLContextHandle context);
