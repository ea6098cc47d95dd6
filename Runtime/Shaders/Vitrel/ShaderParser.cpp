#include "Runtime/Shaders/Vitrel/ShaderParser.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <new>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Vitrel/ShaderErrors.h"
#include "Runtime/Shaders/Vitrel/ShaderScanner.h"

namespace Vitrel
{
namespace
{
std::mutex s_ParseLock;
std::string s_CurrentShaderName;
int s_LastResult = 0;

struct ParseFailure
{
    int result;
};

// Floats from the text become integers without undefined behaviour (NaN gives 0, large values saturate).
int ToInt(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return (int)-2147483647 - 1;
    return (int)value;
}

std::string UpperCase(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return text;
}

// A recursive-descent reader of the grammar with one token of look-ahead; the depth of open constructs stands for
// the parse stack of a table-driven parser and is bounded the same way.
class Parser
{
public:
    Parser(ShaderErrors& errors, int rendererKind, ParserShader& shader)
        : m_Errors(errors), m_RendererKind(rendererKind), m_Shader(shader)
    {
        ParserPassState bottom;
        InitParserPassState(bottom);
        m_States.push_back(bottom);
    }

    void Run()
    {
        Next();
        ShaderFile();
    }

private:
    ShaderErrors& m_Errors;
    int m_RendererKind;
    ParserShader& m_Shader;
    std::vector<ParserPassState> m_States;
    LabelledPtr<ParserProgram> m_Slots[kProgramTypeCount];
    int m_Token = 0;
    ShaderTokenValue m_Value;
    int m_Depth = 0;

    void Error(const char* message)
    {
        m_Errors.Add(std::string("Parse error: ") + message, ShaderScanLine(), false);
    }

    [[noreturn]] void SyntaxError()
    {
        Error("syntax error");
        throw ParseFailure{kShaderParseSyntaxError};
    }

    void Next()
    {
        m_Token = ShaderScanNext();
        m_Value = ShaderScanValue();
    }

    bool Accept(int token)
    {
        if (m_Token != token)
            return false;
        Next();
        return true;
    }

    void Expect(int token)
    {
        if (m_Token != token)
            SyntaxError();
        Next();
    }

    std::string ExpectText(int token)
    {
        if (m_Token != token)
            SyntaxError();
        std::string text = m_Value.text;
        Next();
        return text;
    }

    float ExpectNumber()
    {
        if (m_Token != kTokNumber)
            SyntaxError();
        const float number = m_Value.number;
        Next();
        return number;
    }

    int ExpectInteger(int token)
    {
        if (m_Token != token)
            SyntaxError();
        const int value = m_Value.integer;
        Next();
        return value;
    }

    // An open block holds about four entries of the parse stack.
    void Open()
    {
        m_Depth += 4;
        if (m_Depth + 8 > kShaderParseStackLimit)
        {
            Error("memory exhausted");
            throw ParseFailure{kShaderParseExhausted};
        }
    }
    void Close() { m_Depth -= 4; }

    ParserPassState& Top() { return m_States.back(); }
    void PushPassState() { m_States.push_back(m_States.back()); }
    void PopPassState() { m_States.pop_back(); }

    // Shader and top-level items.

    void ShaderFile()
    {
        Expect(kTokShader);
        m_Shader.name = ExpectText(kTokString);
        s_CurrentShaderName = m_Shader.name;
        Expect('{');
        Open();
        if (Accept(kTokProperties))
        {
            Expect('{');
            Open();
            PropertyList();
            Expect('}');
            Close();
        }
        ShaderItems();
        Expect('}');
        Close();
        if (m_Token != kTokEnd)
            SyntaxError();
    }

    void ShaderItems()
    {
        for (;;)
        {
            switch (m_Token)
            {
            case kTokCategory:
                Next();
                Expect('{');
                Open();
                PushPassState();
                StateList();
                ShaderItems();
                Expect('}');
                PopPassState();
                Close();
                break;
            case kTokSubShader: SubShaderBlock(); break;
            case kTokFallback:
                Next();
                if (m_Token == kTokString)
                {
                    m_Shader.fallback = m_Value.text;
                    Next();
                    if (Accept(','))
                        ExpectNumber();
                }
                else
                    Expect(kTokOff), m_Shader.fallbackOff = 1;
                break;
            case kTokDependency:
            {
                Next();
                std::string first = ExpectText(kTokString);
                Expect('=');
                std::string second = ExpectText(kTokString);
                m_Shader.dependencies.emplace_back(first, second);
                break;
            }
            case kTokCustomEditor:
                Next();
                m_Shader.customEditor = ExpectText(kTokString);
                break;
            default: return;
            }
        }
    }

    // Subshaders and passes.

    void SubShaderBlock()
    {
        Next();
        Expect('{');
        Open();
        PushPassState();
        LabelledPtr<ParserSubShader> subShader = MakeLabelled<ParserSubShader>(kMemShader);
        for (;;)
        {
            const bool statements = StateList();
            if (m_Token == kTokPass || m_Token == kTokGrabPass || m_Token == kTokUsePass)
            {
                subShader->passes.push_back(PassItem());
                continue;
            }
            if (subShader->passes.empty() || statements)
                SyntaxError();
            break;
        }
        Expect('}');
        subShader->tags = Top().tags;
        subShader->lod = Top().lod;
        PopPassState();
        Close();
        m_Shader.subShaders.push_back(std::move(subShader));
    }

    LabelledPtr<ParserBasePass> PassItem()
    {
        if (Accept(kTokUsePass))
        {
            LabelledPtr<ParserUsePass> pass = MakeLabelled<ParserUsePass>(kMemShader);
            pass->name = ExpectText(kTokString);
            return LabelledPtr<ParserBasePass>(pass.release(), LabelledDeleter<ParserBasePass>(kMemShader));
        }
        if (Accept(kTokGrabPass))
        {
            Expect('{');
            Open();
            LabelledPtr<ParserGrabPass> pass = MakeLabelled<ParserGrabPass>(kMemShader);
            for (;;)
            {
                if (Accept(kTokTags))
                {
                    Expect('{');
                    Open();
                    ShaderTagMap list = TagList();
                    Expect('}');
                    Close();
                    for (const auto& tag : list)
                        pass->tags.insert(tag);
                }
                else if (Accept(kTokName))
                    pass->name = UpperCase(ExpectText(kTokString));
                else if (m_Token == kTokString)
                {
                    pass->textureName = m_Value.text;
                    Next();
                }
                else
                    break;
            }
            Expect('}');
            Close();
            return LabelledPtr<ParserBasePass>(pass.release(), LabelledDeleter<ParserBasePass>(kMemShader));
        }
        Expect(kTokPass);
        Expect('{');
        Open();
        PushPassState();
        for (auto& slot : m_Slots)
            slot.reset();
        StateList();
        std::vector<ParserTextureStage> stages;
        while (m_Token == kTokSetTexture)
            stages.push_back(TextureStage());
        Expect('}');
        LabelledPtr<ParserPass> pass = MakeLabelled<ParserPass>(kMemShader);
        pass->state = std::move(Top());
        for (int i = 0; i < kProgramTypeCount; ++i)
            pass->programs[i] = std::move(m_Slots[i]);
        pass->stages = std::move(stages);
        PopPassState();
        Close();
        return LabelledPtr<ParserBasePass>(pass.release(), LabelledDeleter<ParserBasePass>(kMemShader));
    }

    // Properties.

    void PropertyList()
    {
        while (m_Token == kTokPropRef || m_Token == kTokId)
        {
            std::vector<std::string> attributes;
            while (m_Token == kTokPropRef)
            {
                attributes.push_back(m_Value.text);
                Next();
            }
            const std::string name = ExpectText(kTokId);
            Expect('(');
            const std::string description = ExpectText(kTokString);
            Expect(',');
            switch (m_Token)
            {
            case kTokColor:
            case kTokVector:
            {
                const int kind = m_Token == kTokColor ? kParserPropColor : kParserPropVector;
                Next();
                Expect(')');
                Expect('=');
                float v[4];
                DefaultVector(v);
                AddVectorLike(name, description, kind, attributes, v);
                break;
            }
            case kTokFloat:
            {
                Next();
                Expect(')');
                Expect('=');
                if (m_Token == '(')
                {
                    float v[4];
                    DefaultVector(v);
                    AddVectorLike(name, description, kParserPropVector, attributes, v);
                }
                else
                {
                    ParserProperty property = MakeParserProperty(name, description, kParserPropFloat, attributes);
                    property.values[0] = ExpectNumber();
                    m_Shader.properties.push_back(property);
                }
                break;
            }
            case kTokRange:
            {
                Next();
                Expect('(');
                const float minimum = ExpectNumber();
                Expect(',');
                const float maximum = ExpectNumber();
                Expect(')');
                Expect(')');
                Expect('=');
                ParserProperty property = MakeParserProperty(name, description, kParserPropRange, attributes);
                property.values[0] = ExpectNumber();
                property.values[1] = minimum;
                property.values[2] = maximum;
                m_Shader.properties.push_back(property);
                break;
            }
            case kTokTexDim:
            {
                const int dimension = m_Value.integer;
                Next();
                Expect(')');
                Expect('=');
                ParserTextureDefaults defaults;
                defaults.defaultTexture = ExpectText(kTokString);
                if (Accept('{'))
                {
                    Open();
                    TextureOptions(defaults);
                    Expect('}');
                    Close();
                }
                defaults.dimension = dimension;
                ParserProperty property = MakeParserProperty(name, description, kParserPropTexture, attributes);
                property.textureOption = defaults.option;
                property.defaultTexture = defaults.defaultTexture;
                property.dimension = defaults.dimension;
                property.texGen = defaults.texGen;
                m_Shader.properties.push_back(property);
                break;
            }
            default: SyntaxError();
            }
        }
    }

    void AddVectorLike(const std::string& name, const std::string& description, int kind,
                       const std::vector<std::string>& attributes, const float v[4])
    {
        ParserProperty property = MakeParserProperty(name, description, kind, attributes);
        for (int i = 0; i < 4; ++i)
            property.values[i] = v[i];
        m_Shader.properties.push_back(property);
    }

    void DefaultVector(float v[4])
    {
        Expect('(');
        v[0] = ExpectNumber();
        Expect(',');
        v[1] = ExpectNumber();
        Expect(',');
        v[2] = ExpectNumber();
        v[3] = 1.0f;
        if (Accept(','))
            v[3] = ExpectNumber();
        Expect(')');
    }

    void TextureOptions(ParserTextureDefaults& defaults)
    {
        for (;;)
        {
            if (m_Token == kTokTexDim)
            {
                defaults.dimension = m_Value.integer;
                Next();
            }
            else if (Accept(kTokTexGen))
                defaults.texGen = ExpectInteger(kTokTexGenMode);
            else if (Accept(kTokMatrix))
                defaults.option = ExpectText(kTokPropRef);
            else if (!Accept(kTokLightmapMode))
                return;
        }
    }

    // Render-state statements.

    bool StateList()
    {
        bool any = false;
        while (Statement())
            any = true;
        return any;
    }

    StateValue FloatOrRef()
    {
        if (m_Token == kTokNumber)
        {
            const float value = m_Value.number;
            Next();
            return StateValue(value);
        }
        if (m_Token == kTokPropRef)
        {
            const StateValue value(0.0f, PropertyNameToId(m_Value.text.c_str()));
            Next();
            return value;
        }
        SyntaxError();
    }

    StateValue EnumOrRef(int token)
    {
        if (m_Token == kTokPropRef)
            return FloatOrRef();
        return StateValue((float)ExpectInteger(token));
    }

    StateValue SwitchOrRef()
    {
        if (m_Token == kTokPropRef)
            return FloatOrRef();
        if (Accept(kTokOn))
            return StateValue(1.0f);
        Expect(kTokOff);
        return StateValue(0.0f);
    }

    bool Switch()
    {
        if (Accept(kTokOn))
            return true;
        Expect(kTokOff);
        return false;
    }

    StateVector ColorValue()
    {
        StateVector vector;
        if (m_Token == kTokPropRef)
        {
            vector = StateVector(0, 0, 0, 0);
            vector.property = PropertyNameToId(m_Value.text.c_str());
            Next();
            return vector;
        }
        Expect('(');
        vector.x = FloatOrRef();
        Expect(',');
        vector.y = FloatOrRef();
        Expect(',');
        vector.z = FloatOrRef();
        vector.w = StateValue(1.0f);
        if (Accept(','))
            vector.w = FloatOrRef();
        Expect(')');
        return vector;
    }

    ShaderTagMap TagList()
    {
        ShaderTagMap list;
        while (m_Token == kTokId || m_Token == kTokString)
        {
            const int kind = m_Token;
            const std::string key = m_Value.text;
            Next();
            Expect('=');
            const std::string value = ExpectText(kind);
            const int valueId = ShaderTagId(value.c_str());
            const int keyId = ShaderTagId(key.c_str());
            list[keyId] = valueId;
        }
        return list;
    }

    template<class Body>
    void ScratchBlock(Body body)
    {
        Next();
        Expect('{');
        Open();
        PushPassState();
        body();
        Expect('}');
        ParserPassState scratch = std::move(Top());
        PopPassState();
        Close();
        m_Scratch = std::move(scratch);
    }

    ParserPassState m_Scratch;

    bool Statement()
    {
        ParserPassState& s = Top();
        switch (m_Token)
        {
        case kTokLod: Next(); s.lod = ToInt(ExpectNumber()); return true;
        case kTokName: Next(); s.name = UpperCase(ExpectText(kTokString)); return true;
        case kTokTags:
        {
            Next();
            Expect('{');
            Open();
            ShaderTagMap list = TagList();
            Expect('}');
            Close();
            for (const auto& tag : list)
                Top().tags.insert(tag);
            return true;
        }
        case kTokBindChannels:
        {
            Next();
            Expect('{');
            Open();
            ParserChannelBindings bindings;
            do
            {
                Expect(kTokBind);
                const std::string source = ExpectText(kTokString);
                Expect(',');
                const int target = ExpectInteger(kTokChannel);
                bindings.Bind(LookupShaderChannel(source.c_str()), target, true, &m_Errors);
            } while (m_Token == kTokBind);
            Expect('}');
            Close();
            Top().channels.Merge(bindings);
            return true;
        }
        case kTokMaterial:
            ScratchBlock([this] { MaterialBody(); });
            Top().ambient = m_Scratch.ambient;
            Top().diffuse = m_Scratch.diffuse;
            Top().specular = m_Scratch.specular;
            Top().emission = m_Scratch.emission;
            Top().shininess = m_Scratch.shininess;
            return true;
        case kTokFog:
            ScratchBlock([this] { FogBody(); });
            Top().fogColor = m_Scratch.fogColor;
            Top().fogMode = m_Scratch.fogMode;
            Top().fogDensity = m_Scratch.fogDensity;
            Top().fogStart = m_Scratch.fogStart;
            Top().fogEnd = m_Scratch.fogEnd;
            return true;
        case kTokStencil:
            ScratchBlock([this] { StencilBody(); });
            Top().stencilBoth = m_Scratch.stencilBoth;
            Top().stencilFront = m_Scratch.stencilFront;
            Top().stencilBack = m_Scratch.stencilBack;
            Top().stencilReadMask = m_Scratch.stencilReadMask;
            Top().stencilWriteMask = m_Scratch.stencilWriteMask;
            Top().stencilRef = m_Scratch.stencilRef;
            return true;
        case kTokColor: Next(); s.color = ColorValue(); return true;
        case kTokLighting: Next(); s.lighting = Switch() ? 1 : 0; return true;
        case kTokSeparateSpecular: Next(); s.separateSpecular = Switch() ? 1 : 0; return true;
        case kTokAlphaToMask: Next(); s.alphaToMask = SwitchOrRef(); return true;
        case kTokZWrite: Next(); s.zWrite = SwitchOrRef(); return true;
        case kTokZTest:
            Next();
            if (Accept(kTokOn))
                s.zTest = StateValue(4.0f);
            else if (Accept(kTokOff))
                s.zTest = StateValue(0.0f);
            else
                s.zTest = EnumOrRef(kTokCompareFunc);
            return true;
        case kTokAlphaTest:
            Next();
            if (Accept(kTokOff))
                s.alphaTestFunc = StateValue(0.0f);
            else
            {
                if (Accept(kTokOn))
                    s.alphaTestFunc = StateValue(4.0f);
                else
                    s.alphaTestFunc = EnumOrRef(kTokCompareFunc);
                s.alphaTestRef = FloatOrRef();
            }
            return true;
        case kTokCull:
            Next();
            if (Accept(kTokOff))
                s.cullMode = StateValue(0.0f);
            else
                s.cullMode = EnumOrRef(kTokCullMode);
            return true;
        case kTokColorMask:
            Next();
            if (Accept(kTokOff))
                s.colorMask = StateValue(0.0f);
            else
                s.colorMask = EnumOrRef(kTokColorMaskValue);
            return true;
        case kTokColorMaterial: Next(); s.colorMaterial = ExpectInteger(kTokColorMaterialMode); return true;
        case kTokBlend:
            Next();
            if (Accept(kTokOff))
            {
                s.srcBlend = StateValue(1.0f);
                s.dstBlend = StateValue(0.0f);
                s.srcBlendAlpha = StateValue(1.0f);
                s.dstBlendAlpha = StateValue(0.0f);
            }
            else
            {
                const StateValue f1 = EnumOrRef(kTokBlendFactor);
                const StateValue f2 = EnumOrRef(kTokBlendFactor);
                s.srcBlend = s.srcBlendAlpha = f1;
                s.dstBlend = s.dstBlendAlpha = f2;
                if (Accept(','))
                {
                    s.srcBlendAlpha = EnumOrRef(kTokBlendFactor);
                    s.dstBlendAlpha = EnumOrRef(kTokBlendFactor);
                }
            }
            return true;
        case kTokBlendOp:
            Next();
            s.blendOp = s.blendOpAlpha = EnumOrRef(kTokBlendOpValue);
            if (Accept(','))
                s.blendOpAlpha = EnumOrRef(kTokBlendOpValue);
            return true;
        case kTokOffset:
            Next();
            s.offsetFactor = FloatOrRef();
            Expect(',');
            s.offsetUnits = FloatOrRef();
            return true;
        case kTokProgram: Program(); return true;
        default: return false;
        }
    }

    void MaterialBody()
    {
        for (;;)
        {
            ParserPassState& s = Top();
            switch (m_Token)
            {
            case kTokAmbient: Next(); s.ambient = ColorValue(); break;
            case kTokDiffuse: Next(); s.diffuse = ColorValue(); break;
            case kTokSpecular: Next(); s.specular = ColorValue(); break;
            case kTokEmission: Next(); s.emission = ColorValue(); break;
            case kTokShininess: Next(); s.shininess = FloatOrRef(); break;
            default: return;
            }
        }
    }

    void FogBody()
    {
        for (;;)
        {
            ParserPassState& s = Top();
            switch (m_Token)
            {
            case kTokColor: Next(); s.fogColor = ColorValue(); break;
            case kTokMode: Next(); s.fogMode = ExpectInteger(kTokFogMode); break;
            case kTokDensity: Next(); s.fogDensity = FloatOrRef(); break;
            case kTokRange:
                Next();
                s.fogStart = FloatOrRef();
                Expect(',');
                s.fogEnd = FloatOrRef();
                break;
            default: return;
            }
        }
    }

    void StencilBody()
    {
        for (;;)
        {
            ParserPassState& s = Top();
            switch (m_Token)
            {
            case kTokStencilRef: Next(); s.stencilRef = FloatOrRef(); break;
            case kTokReadMask: Next(); s.stencilReadMask = FloatOrRef(); break;
            case kTokWriteMask: Next(); s.stencilWriteMask = FloatOrRef(); break;
            case kTokComp: Next(); s.stencilBoth.compare = EnumOrRef(kTokCompareFunc); break;
            case kTokStencilPass: Next(); s.stencilBoth.passOp = EnumOrRef(kTokStencilOp); break;
            case kTokStencilFail: Next(); s.stencilBoth.failOp = EnumOrRef(kTokStencilOp); break;
            case kTokStencilZFail: Next(); s.stencilBoth.zFailOp = EnumOrRef(kTokStencilOp); break;
            case kTokCompFront: Next(); s.stencilFront.compare = EnumOrRef(kTokCompareFunc); break;
            case kTokPassFront: Next(); s.stencilFront.passOp = EnumOrRef(kTokStencilOp); break;
            case kTokFailFront: Next(); s.stencilFront.failOp = EnumOrRef(kTokStencilOp); break;
            case kTokZFailFront: Next(); s.stencilFront.zFailOp = EnumOrRef(kTokStencilOp); break;
            case kTokCompBack: Next(); s.stencilBack.compare = EnumOrRef(kTokCompareFunc); break;
            case kTokPassBack: Next(); s.stencilBack.passOp = EnumOrRef(kTokStencilOp); break;
            case kTokFailBack: Next(); s.stencilBack.failOp = EnumOrRef(kTokStencilOp); break;
            case kTokZFailBack: Next(); s.stencilBack.zFailOp = EnumOrRef(kTokStencilOp); break;
            default: return;
            }
        }
    }

    // Texture stages.

    ParserTextureStage TextureStage()
    {
        Expect(kTokSetTexture);
        ParserTextureStage stage;
        stage.texture = PropertyNameToId(ExpectText(kTokPropRef).c_str());
        if (Accept('{'))
        {
            Open();
            for (;;)
            {
                if (Accept(kTokConstantColor))
                {
                    stage.constantColor = ColorValue();
                    stage.hasConstantColor = 1;
                }
                else if (Accept(kTokCombine))
                {
                    const uint32_t first = CombineExpr();
                    stage.colorCombiner = stage.alphaCombiner = first;
                    if (Accept(','))
                        stage.alphaCombiner = CombineExpr() | (1u << 2) | (1u << 18);
                }
                else if (Accept(kTokMatrix))
                    stage.matrix = PropertyNameToId(ExpectText(kTokPropRef).c_str());
                else
                    break;
            }
            Expect('}');
            Close();
        }
        return stage;
    }

    uint32_t CombineSource()
    {
        if (Accept(kTokOne))
        {
            Expect('-');
            return (uint32_t)ExpectInteger(kTokCombinerSource) + 8;
        }
        return (uint32_t)ExpectInteger(kTokCombinerSource);
    }

    uint32_t CombineScale()
    {
        if (Accept(kTokDouble))
            return 2;
        if (Accept(kTokQuad))
            return 4;
        return 1;
    }

    uint32_t CombineExpr()
    {
        const uint32_t a = CombineSource();
        uint32_t operation = 0;
        uint32_t b = 0;
        if (Accept('*'))
        {
            const uint32_t factor = CombineSource();
            if (Accept('+'))
            {
                if (Accept('-'))
                    operation = 192 + factor;
                else
                    operation = 160 + factor;
                b = CombineSource();
            }
            else if (Accept('-'))
            {
                operation = 224 + factor;
                b = CombineSource();
            }
            else
            {
                operation = 1;
                b = factor;
            }
        }
        else if (Accept('+'))
        {
            operation = Accept('-') ? 3 : 2;
            b = CombineSource();
        }
        else if (Accept('-'))
        {
            operation = 4;
            b = CombineSource();
        }
        else if (Accept(kTokDot3))
        {
            operation = 6;
            b = CombineSource();
        }
        else if (Accept(kTokDot3RGBA))
        {
            operation = 7;
            b = CombineSource();
        }
        else if (Accept(kTokLerp))
        {
            Expect('(');
            operation = 128 + (uint32_t)ExpectInteger(kTokCombinerSource);
            Expect(')');
            b = CombineSource();
        }
        const uint32_t scale = CombineScale();
        return b + (operation << 8) + (a << 16) + (scale << 24);
    }

    // Programs.

    void Program()
    {
        Next();
        const std::string type = ExpectText(kTokString);
        Expect('{');
        Open();
        LabelledPtr<ParserProgram> program = MakeLabelled<ParserProgram>(kMemShader);
        while (Accept(kTokSubProgram))
        {
            bool skip = false;
            if (m_Token == kTokString)
            {
                const std::string platforms = m_Value.text;
                Next();
                Expect('{');
                skip = SubProgramPlatformExcluded(m_RendererKind, platforms.c_str());
            }
            else
                Expect('{');
            Open();
            LabelledPtr<ParserSubProgram> sub;
            if (!skip)
                sub = MakeLabelled<ParserSubProgram>(kMemShader);
            SubProgramBody(sub.get());
            Expect('}');
            Close();
            if (sub)
                program->subPrograms.push_back(std::move(sub));
        }
        // The program's slot is settled at its closing brace, before the token after it is read.
        if (m_Token != '}')
            SyntaxError();
        Close();
        SettleProgram(type, std::move(program));
        Next();
    }

    void SettleProgram(const std::string& type, LabelledPtr<ParserProgram> program)
    {
        static const char* const kTypes[kProgramTypeCount] = {nullptr, "vp", "fp", "gp", "hp", "dp"};
        int slot = 0;
        for (int i = 1; i < kProgramTypeCount; ++i)
            if (type == kTypes[i])
                slot = i;
        if (slot == 0)
        {
            m_Errors.Add("Shader program had errors", ShaderScanLine(), false);
            return;
        }
        if (m_Slots[slot])
        {
            char message[128];
            snprintf(message, sizeof(message), "Shader program of type '%s' already exists", kTypes[slot]);
            m_Errors.Add(message, ShaderScanLine(), false);
        }
        m_Slots[slot] = std::move(program);
    }

    void SubProgramBody(ParserSubProgram* sub)
    {
        for (;;)
        {
            switch (m_Token)
            {
            case kTokString:
                if (sub)
                    sub->text = m_Value.text;
                Next();
                break;
            case kTokBind:
            {
                Next();
                const std::string source = ExpectText(kTokString);
                const int target = ExpectInteger(kTokChannel);
                if (sub)
                    sub->channels.Bind(LookupShaderChannel(source.c_str()), target, false, nullptr);
                break;
            }
            case kTokFloat:
            case kTokScalarInt:
            case kTokScalarBool:
            {
                const int type = m_Token == kTokFloat ? 0 : m_Token == kTokScalarInt ? 1 : 2;
                Next();
                const int index = ToInt(ExpectNumber());
                const std::string name = ExpectText(kTokPropRef);
                if (sub)
                    sub->AddValueParameter(type, index, 1, name);
                break;
            }
            case kTokVector:
            case kTokVectorInt:
            case kTokVectorBool:
            {
                const int token = m_Token;
                const int type = token == kTokVector ? 0 : token == kTokVectorInt ? 1 : 2;
                Next();
                const int index = ToInt(ExpectNumber());
                const std::string name = ExpectText(kTokPropRef);
                int count = 4;
                if (token == kTokVector)
                {
                    if (m_Token == kTokNumber)
                        count = ToInt(ExpectNumber());
                }
                else
                    count = ToInt(ExpectNumber());
                if (sub)
                    sub->AddValueParameter(type, index, count, name);
                break;
            }
            case kTokMatrix:
            {
                Next();
                const int index = ToInt(ExpectNumber());
                const std::string name = ExpectText(kTokPropRef);
                int rows = 4;
                if (m_Token == kTokNumber)
                    rows = ToInt(ExpectNumber());
                if (sub)
                    sub->AddMatrixParameter(index, name, rows);
                break;
            }
            case kTokSetTexture:
            {
                Next();
                int index = -1;
                int sampler = -1;
                if (m_Token == kTokNumber)
                    index = ToInt(ExpectNumber());
                const std::string name = ExpectText(kTokPropRef);
                const int dimension = ExpectInteger(kTokTexDim);
                if (index >= 0 && m_Token == kTokNumber)
                    sampler = ToInt(ExpectNumber());
                if (sub)
                    sub->AddTextureParameter(index, name, dimension, sampler);
                break;
            }
            case kTokKeywords:
            {
                Next();
                Expect('{');
                Open();
                std::vector<std::string> names;
                while (m_Token == kTokString)
                {
                    names.push_back(m_Value.text);
                    Next();
                }
                Expect('}');
                Close();
                if (sub)
                    sub->SetKeywords(names);
                break;
            }
            case kTokConstBuffer:
            case kTokBindCB:
            {
                const bool buffer = m_Token == kTokConstBuffer;
                Next();
                const std::string name = ExpectText(kTokString);
                const int number = ToInt(ExpectNumber());
                if (sub && buffer)
                    sub->AddConstantBuffer(name, number);
                else if (sub)
                    sub->AddConstantBufferBinding(name, number);
                break;
            }
            case kTokSetBuffer:
            {
                Next();
                const int index = ToInt(ExpectNumber());
                const std::string name = ExpectText(kTokPropRef);
                if (sub)
                    sub->AddBufferParameter(index, name);
                break;
            }
            default: return;
            }
        }
    }
};
} // namespace

LabelledPtr<ParserShader> ParseShaderText(const char* text, size_t length, int rendererKind, ShaderErrors& errors)
{
    std::lock_guard<std::mutex> lock(s_ParseLock);
    if (length > 2 && (unsigned char)text[0] == 0xEF && (unsigned char)text[1] == 0xBB &&
        (unsigned char)text[2] == 0xBF)
    {
        text += 3;
        length -= 3;
    }
    s_CurrentShaderName.clear();
    LabelledPtr<ParserShader> shader = MakeLabelled<ParserShader>(kMemShader);
    int result = kShaderParseOK;
    ShaderScanSetErrors(&errors);
    try
    {
        ShaderScanBegin(text, length);
        Parser parser(errors, rendererKind, *shader);
        parser.Run();
    }
    catch (const ParseFailure& failure)
    {
        result = failure.result;
    }
    catch (const std::bad_alloc&)
    {
        // A text too large for the scanner's or parser's memory fails this shader only.
        errors.Add("Parse error: memory exhausted", ShaderScanLine(), false);
        result = kShaderParseExhausted;
    }
    ShaderScanEnd();
    ShaderScanSetErrors(nullptr);
    s_LastResult = result;
    if (result != kShaderParseOK)
        shader.reset();
    return shader;
}

int LastShaderParseResult()
{
    return s_LastResult;
}

const std::string& CurrentShaderName()
{
    return s_CurrentShaderName;
}

void SetCurrentShaderName(const std::string& name)
{
    s_CurrentShaderName = name;
}
} // namespace Vitrel
