#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"

#include <EGL/egl.h>
#include <cstring>

GlesFunctions gGles;

namespace
{
const char* const kNames[kGlesFunctionCount] = {
#define VEXIL_GLES_NAME(name) #name,
    VEXIL_GLES_CORE_FUNCTIONS(VEXIL_GLES_NAME) VEXIL_GLES_EXTENSION_FUNCTIONS(VEXIL_GLES_NAME)
#undef VEXIL_GLES_NAME
};

void* EglLookup(const char* name)
{
    return (void*)eglGetProcAddress(name);
}

GlesProcLookup s_Lookup = &EglLookup;
GlesExtensionLoadHook s_LoadHook = nullptr;

// The extension that must be listed before a function is looked up.
const char* ExtensionOf(int slot)
{
    switch (slot)
    {
    case kGles_glPushGroupMarkerEXT:
    case kGles_glPopGroupMarkerEXT:
        return "GL_EXT_debug_marker";
    case kGles_glDiscardFramebufferEXT:
        return "GL_EXT_discard_framebuffer";
    case kGles_glGenQueriesEXT:
    case kGles_glDeleteQueriesEXT:
    case kGles_glGetQueryObjectuivEXT:
        return "GL_EXT_occlusion_query_boolean";
    case kGles_glGetProgramBinaryOES:
    case kGles_glProgramBinaryOES:
        return "GL_OES_get_program_binary";
    case kGles_glMapBufferOES:
        return "GL_OES_mapbuffer";
    case kGles_glMapBufferRangeEXT:
    case kGles_glFlushMappedBufferRangeEXT:
        return "GL_EXT_map_buffer_range";
    case kGles_glRenderbufferStorageMultisampleAPPLE:
    case kGles_glResolveMultisampleFramebufferAPPLE:
        return "GL_APPLE_framebuffer_multisample";
    case kGles_glRenderbufferStorageMultisampleIMG:
    case kGles_glFramebufferTexture2DMultisampleIMG:
        return "GL_IMG_multisampled_render_to_texture";
    case kGles_glRenderbufferStorageMultisampleEXT:
    case kGles_glFramebufferTexture2DMultisampleEXT:
        return "GL_EXT_multisampled_render_to_texture";
    case kGles_glDrawBuffersNV:
        return "GL_NV_draw_buffers";
    case kGles_glQueryCounterNV:
    case kGles_glGetQueryObjectui64vNV:
        return "GL_NV_timer_query";
    case kGles_glAlphaFuncQCOM:
        return "GL_QCOM_alpha_test";
    default:
        return nullptr;
    }
}
} // namespace

const char* GetGlesFunctionName(int slot)
{
    return slot >= 0 && slot < kGlesFunctionCount ? kNames[slot] : "";
}

GlesAnyFunction* GlesTableSlots(GlesFunctions& table)
{
    return reinterpret_cast<GlesAnyFunction*>(&table);
}

void LoadGlesCoreFunctions(GlesFunctions& table)
{
#define VEXIL_GLES_LOAD(name) table.name = &::name;
    VEXIL_GLES_CORE_FUNCTIONS(VEXIL_GLES_LOAD)
#undef VEXIL_GLES_LOAD
}

void* GetGLProcAddress(const char* name)
{
    return s_Lookup ? s_Lookup(name) : nullptr;
}

void SetGLProcLookup(GlesProcLookup lookup)
{
    s_Lookup = lookup ? lookup : &EglLookup;
}

void LoadGlesExtensionFunctions(GlesFunctions& table, bool (*hasExtension)(const char*))
{
    GlesAnyFunction* slots = GlesTableSlots(table);
    for (int slot = kGlesCoreCount; slot < kGlesFunctionCount; ++slot)
    {
        const char* extension = ExtensionOf(slot);
        bool listed = extension && hasExtension(extension);
        // The unmap entry point serves both buffer-mapping extensions.
        if (slot == kGles_glUnmapBufferOES)
            listed = hasExtension("GL_OES_mapbuffer") || hasExtension("GL_EXT_map_buffer_range");
        slots[slot] = listed ? reinterpret_cast<GlesAnyFunction>(GetGLProcAddress(kNames[slot])) : nullptr;
    }
}

void LoadGlesExtensions(bool (*hasExtension)(const char*))
{
    if (s_LoadHook)
        s_LoadHook(hasExtension);
    else
        LoadGlesExtensionFunctions(gGles, hasExtension);
}

void SetGlesExtensionLoadHook(GlesExtensionLoadHook hook)
{
    s_LoadHook = hook;
}
