#pragma once

// Every GL call of the OpenGL ES 2.0 device goes through one table of entry points: the core functions of
// libGLESv2, and the extension functions looked up by name once the extension string lists their extension.
// Tests and benchmarks replace the table's entries to record calls and to fake strings and limits
// (GlesCallRecorder).

#define GL_GLEXT_PROTOTYPES 1
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstddef>

typedef void(GL_APIENTRY* PFNQueryCounterNV)(GLuint id, GLenum target);
typedef void(GL_APIENTRY* PFNGetQueryObjectui64vNV)(GLuint id, GLenum pname, GLuint64* params);

#define VEXIL_GLES_CORE_FUNCTIONS(X)                                                                               \
    X(glActiveTexture) X(glAttachShader) X(glBindAttribLocation) X(glBindBuffer) X(glBindFramebuffer)                \
    X(glBindRenderbuffer) X(glBindTexture) X(glBlendEquationSeparate) X(glBlendFuncSeparate) X(glBufferData)        \
    X(glBufferSubData) X(glCheckFramebufferStatus) X(glClear) X(glClearColor) X(glClearDepthf) X(glClearStencil)    \
    X(glColorMask) X(glCompileShader) X(glCompressedTexImage2D) X(glCopyTexSubImage2D) X(glCreateProgram) X(glCreateShader) X(glCullFace)     \
    X(glDeleteBuffers) X(glDeleteFramebuffers) X(glDeleteProgram) X(glDeleteRenderbuffers) X(glDeleteShader)        \
    X(glDeleteTextures) X(glDepthFunc) X(glDepthMask) X(glDisable) X(glDisableVertexAttribArray) X(glDrawArrays)    \
    X(glDrawElements) X(glEnable) X(glEnableVertexAttribArray) X(glFinish) X(glFlush) X(glFramebufferRenderbuffer)  \
    X(glFramebufferTexture2D) X(glFrontFace) X(glGenBuffers) X(glGenFramebuffers) X(glGenRenderbuffers)             \
    X(glGenTextures) X(glGenerateMipmap) X(glGetActiveAttrib) X(glGetActiveUniform) X(glGetAttribLocation)         \
    X(glGetFramebufferAttachmentParameteriv) X(glGetIntegerv) X(glGetProgramInfoLog) X(glGetProgramiv)             \
    X(glGetShaderInfoLog) X(glGetShaderiv) X(glGetString) X(glGetUniformLocation) X(glLinkProgram) X(glPixelStorei) \
    X(glPolygonOffset) X(glReadPixels) X(glRenderbufferStorage) X(glScissor) X(glShaderSource) X(glStencilFunc)     \
    X(glStencilFuncSeparate) X(glStencilMask) X(glStencilOp) X(glStencilOpSeparate) X(glTexImage2D)                 \
    X(glTexParameterf) X(glTexParameteri) X(glTexSubImage2D) X(glUniform1fv) X(glUniform1i) X(glUniform1iv)         \
    X(glUniform2fv) X(glUniform2iv) X(glUniform3fv) X(glUniform3iv) X(glUniform4fv) X(glUniform4iv)                 \
    X(glUniformMatrix3fv) X(glUniformMatrix4fv) X(glUseProgram) X(glVertexAttribPointer) X(glViewport)

// The extension functions, in the order the device looks them up.
#define VEXIL_GLES_EXTENSION_FUNCTIONS(X)                                                                          \
    X(glPushGroupMarkerEXT) X(glPopGroupMarkerEXT) X(glDiscardFramebufferEXT) X(glGenQueriesEXT)                    \
    X(glDeleteQueriesEXT) X(glGetQueryObjectuivEXT) X(glGetProgramBinaryOES) X(glProgramBinaryOES)                 \
    X(glMapBufferOES) X(glUnmapBufferOES) X(glMapBufferRangeEXT) X(glFlushMappedBufferRangeEXT)                     \
    X(glRenderbufferStorageMultisampleAPPLE) X(glResolveMultisampleFramebufferAPPLE)                                \
    X(glRenderbufferStorageMultisampleIMG) X(glFramebufferTexture2DMultisampleIMG)                                  \
    X(glRenderbufferStorageMultisampleEXT) X(glFramebufferTexture2DMultisampleEXT) X(glDrawBuffersNV)               \
    X(glQueryCounterNV) X(glGetQueryObjectui64vNV) X(glAlphaFuncQCOM)

struct GlesFunctions
{
#define VEXIL_GLES_MEMBER(name) decltype(&::name) name;
    VEXIL_GLES_CORE_FUNCTIONS(VEXIL_GLES_MEMBER)
#undef VEXIL_GLES_MEMBER
    void(GL_APIENTRY* glPushGroupMarkerEXT)(GLsizei, const GLchar*);
    void(GL_APIENTRY* glPopGroupMarkerEXT)();
    void(GL_APIENTRY* glDiscardFramebufferEXT)(GLenum, GLsizei, const GLenum*);
    void(GL_APIENTRY* glGenQueriesEXT)(GLsizei, GLuint*);
    void(GL_APIENTRY* glDeleteQueriesEXT)(GLsizei, const GLuint*);
    void(GL_APIENTRY* glGetQueryObjectuivEXT)(GLuint, GLenum, GLuint*);
    void(GL_APIENTRY* glGetProgramBinaryOES)(GLuint, GLsizei, GLsizei*, GLenum*, void*);
    void(GL_APIENTRY* glProgramBinaryOES)(GLuint, GLenum, const void*, GLint);
    void*(GL_APIENTRY* glMapBufferOES)(GLenum, GLenum);
    GLboolean(GL_APIENTRY* glUnmapBufferOES)(GLenum);
    void*(GL_APIENTRY* glMapBufferRangeEXT)(GLenum, GLintptr, GLsizeiptr, GLbitfield);
    void(GL_APIENTRY* glFlushMappedBufferRangeEXT)(GLenum, GLintptr, GLsizeiptr);
    void(GL_APIENTRY* glRenderbufferStorageMultisampleAPPLE)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
    void(GL_APIENTRY* glResolveMultisampleFramebufferAPPLE)();
    void(GL_APIENTRY* glRenderbufferStorageMultisampleIMG)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
    void(GL_APIENTRY* glFramebufferTexture2DMultisampleIMG)(GLenum, GLenum, GLenum, GLuint, GLint, GLsizei);
    void(GL_APIENTRY* glRenderbufferStorageMultisampleEXT)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
    void(GL_APIENTRY* glFramebufferTexture2DMultisampleEXT)(GLenum, GLenum, GLenum, GLuint, GLint, GLsizei);
    void(GL_APIENTRY* glDrawBuffersNV)(GLsizei, const GLenum*);
    PFNQueryCounterNV glQueryCounterNV;
    PFNGetQueryObjectui64vNV glGetQueryObjectui64vNV;
    void(GL_APIENTRY* glAlphaFuncQCOM)(GLenum, GLclampf);
};

enum GlesFunctionIndex
{
#define VEXIL_GLES_INDEX(name) kGles_##name,
    VEXIL_GLES_CORE_FUNCTIONS(VEXIL_GLES_INDEX) kGlesCoreCount,
    kGlesExtensionFirst = kGlesCoreCount - 1,
    VEXIL_GLES_EXTENSION_FUNCTIONS(VEXIL_GLES_INDEX) kGlesFunctionCount
#undef VEXIL_GLES_INDEX
};
static_assert(sizeof(GlesFunctions) == sizeof(void*) * kGlesFunctionCount,
              "the entry-point table holds one pointer per listed function");

// The table the device calls through.
extern GlesFunctions gGles;
// The entry's name by position in the table (core functions first, then the extension functions).
const char* GetGlesFunctionName(int slot);
// Position i of the table as an untyped pointer.
typedef void (*GlesAnyFunction)();
GlesAnyFunction* GlesTableSlots(GlesFunctions& table);

// Fills the core entries from libGLESv2.
void LoadGlesCoreFunctions(GlesFunctions& table);
// Looks up an extension function by name (eglGetProcAddress); replaceable by tests.
typedef void* (*GlesProcLookup)(const char* name);
void* GetGLProcAddress(const char* name);
void SetGLProcLookup(GlesProcLookup lookup);
// Fills the extension entries: each is looked up only when the extension string lists its extension, otherwise it
// stays null. hasExtension is the extension query.
void LoadGlesExtensionFunctions(GlesFunctions& table, bool (*hasExtension)(const char*));
// Loads the extension entries of the device's table (through the installed hook when a test replaced it).
void LoadGlesExtensions(bool (*hasExtension)(const char*));
typedef void (*GlesExtensionLoadHook)(bool (*hasExtension)(const char*));
void SetGlesExtensionLoadHook(GlesExtensionLoadHook hook);
