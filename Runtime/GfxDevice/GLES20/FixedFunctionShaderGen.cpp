#include <cstdio>
#include <string>

#include "Runtime/GfxDevice/GLES20/FixedFunctionKey.h"
#include "Runtime/Shaders/TextureCombiner.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
std::string Num(int i)
{
    return std::to_string(i);
}

bool TexMatrixBit(const FixedFunctionKey& key, int stage)
{
    return (key.textureMatrices >> (2 * stage)) & 1u;
}

bool ProjectiveBit(const FixedFunctionKey& key, int stage)
{
    return (key.textureMatrices >> (2 * stage + 1)) & 1u;
}
} // namespace

std::string BuildFixedFunctionVertexShader(const FixedFunctionKey& key)
{
    std::string s;
    bool eyePosition = key.lighting && key.lightCount > 0 && !key.onlyDirectionalLights;
    for (int i = 0; i < key.stageCount; ++i)
        eyePosition = eyePosition || key.texGen[i] == 4;

    s += "uniform highp mat4 glstate_matrix_mvp;\n";
    if (eyePosition)
        s += "uniform highp mat4 glstate_matrix_modelview0;\n";
    s += "attribute highp vec4 _glesVertex;\n";
    s += "attribute mediump vec3 _glesNormal;\n";
    s += key.useUniformColor ? "uniform lowp vec4 _glesFFColor;\n" : "attribute lowp vec4 _glesColor;\n";
    s += "varying lowp vec4 v_color;\n";
    if (key.fogMode > 0)
        s += "uniform highp vec4 _glesFogParams;\n"
             "uniform lowp  vec4 _glesFogColor;\n"
             "varying lowp  vec4 _glesFogColorPreMul;\n"
             "varying lowp  vec4 _glesFogVar;\n";
    for (int j = 0; j < key.stageCount; ++j)
    {
        const std::string n = Num(j);
        s += std::string("attribute ") + (TexMatrixBit(key, j) ? "highp" : "mediump") + " vec4 _glesMultiTexCoord" +
             n + ";\n";
        if (key.cubeTexture[j])
            s += "varying highp vec3 v_texCoord" + n + ";\n";
        else if (key.texGen[j] == 2)
            s += "varying highp vec4 v_texGenObjCoord" + n + ";\n";
        else
            s += "varying mediump vec2 v_texCoord" + n + ";\n";
        // A cube stage always reads its texture matrix, so it always declares it.
        if (TexMatrixBit(key, j) || key.cubeTexture[j])
            s += "uniform highp mat4 glstate_matrix_texture" + n + ";\n";
    }
    const std::string emission = key.colorMaterialEmission ? "vertexColor" : "_glesFrontMaterial.emission";
    const std::string ambient = key.colorMaterialAmbientDiffuse ? "vertexColor" : "_glesFrontMaterial.ambient";
    const std::string diffuse = key.colorMaterialAmbientDiffuse ? "vertexColor" : "_glesFrontMaterial.diffuse";
    if (key.lighting)
    {
        s += "struct LightModelParameters {\n"
             "    vec4 ambient;\n"
             "};\n"
             "struct MaterialParameters {\n"
             "    vec4 emission;\n"
             "    vec4 ambient;\n"
             "    vec4 diffuse;\n"
             "    vec4 specular;\n"
             "    float shininess;\n"
             "};\n"
             "uniform LightModelParameters _glesLightModel;\n"
             "uniform MaterialParameters _glesFrontMaterial;\n";
        if (key.lightCount > 0)
        {
            s += "struct LightSourceParameters {\n"
                 "    vec4 diffuse;\n"
                 "    vec4 position;\n"
                 "    vec3 spotDirection;\n"
                 "    vec4 atten;\n"
                 "};\n";
            s += "uniform vec4 glstate_lightmodel_ambient;\n";
            for (int k = 0; k < 4; ++k)
            {
                const std::string n = Num(k);
                s += "uniform vec4 vexil_LightColor" + n + ";\n";
                s += "uniform vec4 vexil_LightPosition" + n + ";\n";
                s += "uniform vec4 vexil_SpotDirection" + n + ";\n";
                s += "uniform vec4 vexil_LightAtten" + n + ";\n";
            }
            s += "uniform mat3 _glesNormalMatrix;\n";
            s += "\nvec3 direction (vec4 from, vec4 to)\n"
                 "{\n"
                 "    return (to.xyz * from.w - from.xyz * to.w);\n"
                 "}\n";
            s += "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 "
                 "vertexColor)\n"
                 "{\n"
                 "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
                 "    vec3 color = NdotL * " +
                 diffuse + ".rgb * light.diffuse.rgb;\n";
            if (key.separateSpecular)
                s += "    if (NdotL > 0.0)\n"
                     "    {\n"
                     "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
                     "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
                     "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
                     "light.diffuse.rgb;\n"
                     "    }\n";
            s += "    return color;\n"
                 "}\n";
            s += "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n"
                 "{\n"
                 "    vec3 dirToLight = light.position.xyz;\n"
                 "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
                 "}\n";
            const char* pointHead = "    vec3 dirToLight = direction(eyePosition, light.position);\n"
                                    "    float distSqr = dot(dirToLight, dirToLight);\n"
                                    "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                                    "    dirToLight *= inversesqrt(distSqr);\n";
            s += "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 "
                 "vertexColor)\n"
                 "{\n";
            s += pointHead;
            s += "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
                 "}\n";
            s += "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 "
                 "vertexColor)\n"
                 "{\n";
            s += pointHead;
            s += "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
                 "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
                 "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
                 "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, "
                 "1.0);\n"
                 "}\n";
        }
    }
    s += "\nvoid main()\n{\n";
    s += "    gl_Position = glstate_matrix_mvp * _glesVertex;\n";
    if (key.pointSize)
        s += "    gl_PointSize = 1.0;\n";
    s += key.useUniformColor ? "    vec4 vertexColor = _glesFFColor;\n" : "    vec4 vertexColor = _glesColor;\n";
    if (eyePosition)
        s += "    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n";
    for (int k = 0; k < key.stageCount; ++k)
    {
        const std::string n = Num(k);
        if (key.cubeTexture[k])
        {
            s += "    v_texCoord" + n + " = vec3(glstate_matrix_texture" + n + " * _glesMultiTexCoord" + n + ");\n";
            if (key.texGen[k] == 4)
                s += "{\n    vec3 n = v_texCoord" + n + ".xyz;\n    v_texCoord" + n +
                     " = reflect(eyePosition.xyz * eyePosition.w, n);\n}\n";
        }
        else if (key.texGen[k] == 2)
            s += "    v_texGenObjCoord" + n + " = (glstate_matrix_texture" + n + " * _glesMultiTexCoord" + n +
                 ").xyzw;\n";
        else if (TexMatrixBit(key, k))
        {
            s += "    vec4 tmpTexCoord" + n + " = (glstate_matrix_texture" + n + " * _glesMultiTexCoord" + n +
                 ").xyzw;\n";
            s += "    v_texCoord" + n + " = tmpTexCoord" + n +
                 (ProjectiveBit(key, k) ? ".xy / tmpTexCoord" + n + ".w;\n" : std::string(".xy;\n"));
        }
        else
            s += "    v_texCoord" + n + " = _glesMultiTexCoord" + n + ".xy;\n";
    }
    const char* fogTail = "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n"
                          "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    if (key.fogMode == 3)
    {
        s += "    float _patchFog = _glesFogParams.x * gl_Position.z;\n"
             "    _patchFog = _patchFog * _patchFog;\n";
        s += fogTail;
    }
    else if (key.fogMode == 2)
    {
        s += "    float _patchFog = _glesFogParams.y * gl_Position.z;\n";
        s += fogTail;
    }
    else if (key.fogMode == 1)
        s += "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); "
             "_glesFogVar.a = 1.0;\n"
             "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    if (key.lighting)
    {
        s += "    vec3 color        = " + emission + ".rgb + " + ambient + ".rgb * _glesLightModel.ambient.rgb;\n";
        if (key.lightCount > 0)
        {
            s += "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            for (int k = 0; k < key.lightCount && k < 4; ++k)
            {
                const std::string n = Num(k), light = "light" + Num(k);
                s += "    LightSourceParameters " + light + ";\n";
                s += "    " + light + ".diffuse = vexil_LightColor" + n + ";\n";
                s += "    " + light + ".position = vexil_LightPosition" + n + ";\n";
                s += "    " + light + ".spotDirection = vexil_SpotDirection" + n + ".xyz;\n";
                s += "    " + light + ".atten = vexil_LightAtten" + n + ";\n";
                const int type = key.GetLightType(k);
                if (type == 0)
                    s += "    color += computeSpotLight(" + light + ", eyePosition, eyeNormal, vertexColor);\n";
                else if (type == 1)
                    s += "    color += computeDirLight(" + light + ", eyeNormal, vertexColor);\n";
                else
                    s += "    color += computePointLight(" + light + ", eyePosition, eyeNormal, vertexColor);\n";
            }
        }
        s += "    float alpha = " + diffuse + ".a;\n";
        s += "    v_color = vec4(color, alpha);\n";
    }
    else
        s += "    v_color = vertexColor;\n";
    s += "}\n";
    return s;
}

namespace
{
enum CombinerMode
{
    kModeRGBA,
    kModeRGB,
    kModeAlpha
};

std::string Argument(int stage, int source, int operand, CombinerMode mode)
{
    std::string src;
    switch (source)
    {
    case 0:
        src = "prev";
        break;
    case 1:
        src = "texture";
        break;
    case 2:
        src = "_glesTextureEnvColor" + Num(stage);
        break;
    case 3:
        src = "v_color";
        break;
    default:
        LogPrintf("Error: Unsupported combiner source %d\n", source);
        return "vec4(1.0)";
    }
    std::string s = "(";
    if (operand == 2 || operand == 3)
        s += "vec4(1.0) - ";
    s += src + ")";
    if (operand <= 3)
    {
        const bool alpha = operand == 1 || operand == 3;
        if (mode == kModeRGBA)
            s += alpha ? ".aaaa" : ".rgba";
        else if (mode == kModeRGB)
            s += alpha ? ".aaa" : ".rgb";
        else
            s += ".a";
    }
    return s;
}

void CombinerLine(std::string& s, int stage, uint32_t word, CombinerMode mode)
{
    DecodedCombiner d;
    DecodeCombinerWord(word, false, d);
    if (d.operation == kCombDot3 || d.operation == kCombDot3RGBA)
    {
        if (mode == kModeAlpha)
            return;
        mode = kModeRGBA;
    }
    const char* target = mode == kModeRGBA ? "" : (mode == kModeRGB ? ".rgb" : ".a");
    const char* type = mode == kModeRGBA ? "vec4" : (mode == kModeRGB ? "vec3" : "float");
    auto arg = [&](int i, CombinerMode m) { return Argument(stage, d.sources[i], d.operands[i], m); };
    const std::string A = arg(0, mode), B = arg(1, mode), C = arg(2, mode);
    std::string e;
    switch (d.operation)
    {
    case kCombReplace:
        e = A;
        break;
    case kCombModulate:
        e = A + " * " + B;
        break;
    case kCombAdd:
        e = "(" + A + " + " + B + ")";
        break;
    case kCombSubtract:
        e = "(" + A + " - " + B + ")";
        break;
    case kCombAddSigned:
        e = "(" + A + " + " + B + " - " + type + "(0.5)" + ")";
        break;
    case kCombLerp:
        e = "mix(" + B + ", " + A + ", " + arg(2, kModeAlpha) + ")";
        break;
    case kCombDot3:
        e = std::string("vec4") + "(vec3(4.0 * dot(" + arg(0, kModeRGB) + " - vec3(0.5), " + arg(1, kModeRGB) +
            " - vec3(0.5))), " + arg(0, kModeAlpha) + ")";
        break;
    case kCombDot3RGBA:
        e = std::string("vec4") + "(4.0 * dot(" + arg(0, kModeRGB) + " - vec3(0.5), " + arg(1, kModeRGB) +
            " - vec3(0.5)))";
        break;
    case kCombMulAdd:
        e = "(" + A + " * " + C + " + " + B + ")";
        break;
    case kCombMulSub:
        e = "(" + A + " * " + C + " - " + B + ")";
        break;
    default:
    {
        char text[64];
        std::snprintf(text, sizeof(text), "Error: Unsupported combiner operation %d\n", d.operation);
        ErrorString(text);
        e = std::string(type) + "(1.0)";
        break;
    }
    }
    s += std::string("        color") + target + " = " + e;
    if (d.scale != 1)
        s += " * float(" + Num(d.scale) + ".0)";
    s += ";\n";
}
} // namespace

std::string BuildFixedFunctionFragmentShader(const FixedFunctionKey& key)
{
    std::string s = "varying lowp vec4 v_color;\n";
    const bool alphaTest = key.alphaTest != 0 && key.alphaTest != 8;
    if (alphaTest)
        s += "uniform lowp float _glesAlphaTestReference;\n";
    if (key.fogMode > 0)
        s += "varying lowp vec4 _glesFogColorPreMul;\n"
             "varying lowp vec4 _glesFogVar;\n";
    for (int i = 0; i < key.stageCount; ++i)
    {
        const std::string n = Num(i);
        if (key.cubeTexture[i])
            s += "varying highp vec3 v_texCoord" + n + ";\nuniform samplerCube u_sampler" + n + ";\n";
        else if (key.texGen[i] == 2)
            s += "varying highp vec4 v_texGenObjCoord" + n + ";\nuniform sampler2D u_sampler" + n + ";\n";
        else
            s += "varying mediump vec2 v_texCoord" + n + ";\nuniform sampler2D u_sampler" + n + ";\n";
        s += "uniform lowp vec4 _glesTextureEnvColor" + n + ";\n";
    }
    s += "\nvoid main()\n{\n    lowp vec4 color = v_color;\n";
    for (int i = 0; i < key.stageCount; ++i)
        if (!key.cubeTexture[i] && key.texGen[i] == 2)
        {
            const std::string n = Num(i);
            s += "\thighp vec2 v_texCoord" + n + " = v_texGenObjCoord" + n + ".xy / v_texGenObjCoord" + n + ".w;\n";
        }
    for (int i = 0; i < key.stageCount; ++i)
    {
        const std::string n = Num(i);
        s += "    {\n        /* Combiner " + n + " */\n";
        s += std::string("        lowp vec4 texture = ") + (key.cubeTexture[i] ? "textureCube" : "texture2D") +
             "(u_sampler" + n + ", v_texCoord" + n + ");\n";
        s += std::string("        lowp vec4 prev = ") + (i == 0 ? "v_color" : "color") + ";\n";
        if (key.colorCombiners[i] != key.alphaCombiners[i])
        {
            CombinerLine(s, i, key.colorCombiners[i], kModeRGB);
            CombinerLine(s, i, key.alphaCombiners[i], kModeAlpha);
        }
        else
            CombinerLine(s, i, key.colorCombiners[i], kModeRGBA);
        s += "    }\n";
    }
    s += key.fogMode > 0 ? "    gl_FragColor = color * _glesFogVar + _glesFogColorPreMul;\n"
                         : "    gl_FragColor = color;\n";
    if (alphaTest)
    {
        static const char* const kOps[9] = {"", "", ">=", "!=", ">", "<=", "==", "<", ""};
        if (key.alphaTest != 1)
            s += std::string("    if (color.a ") + kOps[key.alphaTest < 0 || key.alphaTest > 8 ? 0 : key.alphaTest] +
                 "_glesAlphaTestReference)\n";
        s += "        discard;\n";
    }
    s += "}\n";
    return s;
}
