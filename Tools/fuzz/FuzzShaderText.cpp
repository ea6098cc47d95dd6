// Shader texts from downloaded data: any text scans, parses and converts into a runtime shader (on the null graphics
// device, as for the OpenGL ES device's renderer kind) without a crash; a text that does not parse leaves a message in
// the set.
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"
#include "Runtime/Shaders/Vitrel/ShaderConversion.h"
#include "Runtime/Shaders/Vitrel/ShaderErrors.h"
#include "Runtime/Shaders/Vitrel/ShaderParser.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/fuzz/FuzzSeeds.h"

#include <cstdlib>
#include <cstdarg>
#include <string>
#include <vector>

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}
void QuietMessage(const std::string&, const std::string&, LogType) {}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    SetLogOutputHook(&Quiet);
    SetLogMessageHook(&QuietMessage, true);
    GfxDevice* device = VEXIL_NEW(GfxDevice, kMemGfxDevice)();
    device->SetRenderer(8);
    SetGfxDevice(device);
    WriteFuzzSeeds(*argc, *argv,
                   {{"shader", "Shader \"A\" { Properties { _C (\"c\", Color) = (1,0,0,1) _T (\"t\", 2D) = \"white\" "
                               "{} } SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { Blend SrcAlpha "
                               "OneMinusSrcAlpha ZTest LEqual ColorMask RGB Cull [_Cull] SetTexture [_T] { combine "
                               "texture * primary double, texture alpha } } } FallBack \"B\" }"},
                    {"program", "Shader \"P\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { Keywords "
                                "{ \"RED_ON\" } Bind \"vertex\" Vertex Vector 0 [_C] SetTexture 0 [_T] 2D \"!!GLES "
                                "#ifdef VERTEX\nvoid main(){}\n#endif\" } } } } }"},
                    {"stencil", "Shader \"S\" { Category { Fog { Mode Linear Range 1, 2 } Stencil { Ref 1 Comp "
                                "Equal Pass Keep } BindChannels { Bind \"normal\", normal } SubShader { GrabPass { "
                                "Name \"g\" \"_Grab\" } UsePass \"A/B\" } } }"},
                    {"comments", "/* a /* b */ */ #LINE 4\n#warning w\nShader \"C\" { ColorMaterial x Emission }"}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    Vitrel::ShaderErrors errors;
    std::vector<int32_t> dependencies;
    LabelledPtr<Vitrel::ParserShader> tree;
    Vitrel::RuntimeShader* shader = Vitrel::ParseShaderSource(reinterpret_cast<const char*>(data), size, dependencies,
                                                              0, &tree, errors, 8);
    // (A "#warning" can hold the same text at the same line as the error that follows it; the set keeps one.)
    if (!tree && errors.Empty())
        abort();
    if (shader)
    {
        shader->SelectSubShaders();
        Vitrel::DestroyRuntimeShader(shader);
    }
    return 0;
}
