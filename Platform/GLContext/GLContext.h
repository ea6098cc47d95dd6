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
