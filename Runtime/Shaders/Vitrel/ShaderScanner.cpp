#include "Runtime/Shaders/Vitrel/ShaderScanner.h"

#include <cstring>
#include <vector>

#include "Runtime/Shaders/Vitrel/ShaderErrors.h"

namespace Vitrel
{
namespace
{
enum ModeBits : unsigned
{
    N = 1u << kModeNormal,
    T = 1u << kModeTextureBlock,
    F = 1u << kModeFogBlock,
    ST = 1u << kModeStencilBlock,
    TG = 1u << kModeTexGenArg,
    CH = 1u << kModeChannelArg,
    CMP = 1u << kModeCompareArg,
    CMK = 1u << kModeColorMaskArg,
    S = N | TG | CH | CMP | CMK, // the normal mode and the four modes that share its keywords
};

const int kNoChange = -1;

struct Keyword
{
    const char* text;
    int token;
    int value;
    unsigned modes;
    int newMode;
};

// First match wins within a mode.
const Keyword kKeywords[] = {
    {"SHADER", kTokShader, 0, S, kNoChange},
    {"PROPERTIES", kTokProperties, 0, S, kNoChange},
    {"RANGE", kTokRange, 0, S | F, kNoChange},
    {"BIND", kTokBind, 0, S, kModeChannelArg},
    {"BIND", kTokBind, 0, T, kNoChange},
    {"BINDCHANNELS", kTokBindChannels, 0, S, kNoChange},
    {"TAGS", kTokTags, 0, S, kNoChange},
    {"LOD", kTokLod, 0, S, kNoChange},
    {"SUBSHADER", kTokSubShader, 0, S, kNoChange},
    {"CATEGORY", kTokCategory, 0, S, kNoChange},
    {"FALLBACK", kTokFallback, 0, S, kNoChange},
    {"DEPENDENCY", kTokDependency, 0, S, kNoChange},
    {"CUSTOMEDITOR", kTokCustomEditor, 0, S, kNoChange},
    {"ON", kTokOn, 0, S, kNoChange},
    {"TRUE", kTokOn, 0, S, kNoChange},
    {"OFF", kTokOff, 0, S, kNoChange},
    {"FALSE", kTokOff, 0, S, kNoChange},
    {"SEPARATESPECULAR", kTokSeparateSpecular, 0, S, kNoChange},
    {"OFFSET", kTokOffset, 0, S, kNoChange},
    {"NAME", kTokName, 0, S, kNoChange},
    {"ZWRITE", kTokZWrite, 0, S, kNoChange},
    {"ZTEST", kTokZTest, 0, S, kModeCompareArg},
    {"ALPHATEST", kTokAlphaTest, 0, S, kModeCompareArg},
    {"FOG", kTokFog, 0, S, kModeFogBlock},
    {"STENCIL", kTokStencil, 0, S, kModeStencilBlock},
    {"COLORMASK", kTokColorMask, 0, S, kModeColorMaskArg},
    {"ALPHATOMASK", kTokAlphaToMask, 0, S, kNoChange},
    {"CULL", kTokCull, 0, S, kNoChange},
    {"MATERIAL", kTokMaterial, 0, S, kNoChange},
    {"AMBIENT", kTokAmbient, 0, S, kNoChange},
    {"DIFFUSE", kTokDiffuse, 0, S, kNoChange},
    {"SPECULAR", kTokSpecular, 0, S, kNoChange},
    {"EMISSION", kTokEmission, 0, S, kNoChange},
    {"SHININESS", kTokShininess, 0, S, kNoChange},
    {"BLEND", kTokBlend, 0, S, kModeNormal},
    {"BLENDOP", kTokBlendOp, 0, S, kModeNormal},
    {"COLORMATERIAL", kTokColorMaterial, 0, S, kModeColorMaterialArg},
    {"COLOR", kTokColor, 0, (S & ~CH) | F, kNoChange},
    {"LIGHTING", kTokLighting, 0, S, kNoChange},
    {"PASS", kTokPass, 0, S, kModeNormal},
    {"GRABPASS", kTokGrabPass, 0, S, kModeNormal},
    {"USEPASS", kTokUsePass, 0, S, kModeNormal},
    {"PROGRAM", kTokProgram, 0, S, kModeNormal},
    {"SUBPROGRAM", kTokSubProgram, 0, S, kModeNormal},
    {"SETTEXTURE", kTokSetTexture, 0, N | T, kModeTextureBlock},
    {"FLOAT", kTokFloat, 0, N | T, kNoChange},
    {"INT", kTokFloat, 0, N | T, kNoChange},
    {"VECTOR", kTokVector, 0, N | T, kNoChange},
    {"MATRIX", kTokMatrix, 0, N | T, kNoChange},
    {"KEYWORDS", kTokKeywords, 0, N | T, kNoChange},
    {"CONSTBUFFER", kTokConstBuffer, 0, N | T, kNoChange},
    {"BINDCB", kTokBindCB, 0, N | T, kNoChange},
    {"SETBUFFER", kTokSetBuffer, 0, N | T, kNoChange},
    {"VECTORINT", kTokVectorInt, 0, N | T, kNoChange},
    {"SCALARINT", kTokScalarInt, 0, N | T, kNoChange},
    {"VECTORBOOL", kTokVectorBool, 0, N | T, kNoChange},
    {"SCALARBOOL", kTokScalarBool, 0, N | T, kNoChange},
    {"CONSTANTCOLOR", kTokConstantColor, 0, T, kNoChange},
    {"COMBINE", kTokCombine, 0, T, kNoChange},
    {"ONE", kTokOne, 0, T, kNoChange},
    {"QUAD", kTokQuad, 0, T, kNoChange},
    {"DOUBLE", kTokDouble, 0, T, kNoChange},
    {"LERP", kTokLerp, 0, T, kNoChange},
    {"DOT3", kTokDot3, 0, T, kNoChange},
    {"DOT3RGBA", kTokDot3RGBA, 0, T, kNoChange},
    {"LIGHTMAPMODE", kTokLightmapMode, 0, T, kNoChange},
    {"TEXGEN", kTokTexGen, 0, T, kModeTexGenArg},
    {"MODE", kTokMode, 0, F, kNoChange},
    {"DENSITY", kTokDensity, 0, F, kNoChange},
    {"REF", kTokStencilRef, 0, ST, kNoChange},
    {"READMASK", kTokReadMask, 0, ST, kNoChange},
    {"WRITEMASK", kTokWriteMask, 0, ST, kNoChange},
    {"COMP", kTokComp, 0, ST, kNoChange},
    {"COMPFRONT", kTokCompFront, 0, ST, kNoChange},
    {"COMPBACK", kTokCompBack, 0, ST, kNoChange},
    {"PASS", kTokStencilPass, 0, ST, kNoChange},
    {"FAIL", kTokStencilFail, 0, ST, kNoChange},
    {"ZFAIL", kTokStencilZFail, 0, ST, kNoChange},
    {"PASSFRONT", kTokPassFront, 0, ST, kNoChange},
    {"FAILFRONT", kTokFailFront, 0, ST, kNoChange},
    {"ZFAILFRONT", kTokZFailFront, 0, ST, kNoChange},
    {"PASSBACK", kTokPassBack, 0, ST, kNoChange},
    {"FAILBACK", kTokFailBack, 0, ST, kNoChange},
    {"ZFAILBACK", kTokZFailBack, 0, ST, kNoChange},
    // Enumerations.
    {"FRONT", kTokCullMode, 1, S, kNoChange},
    {"BACK", kTokCullMode, 2, S, kNoChange},
    {"ZERO", kTokBlendFactor, 0, S, kNoChange},
    {"ONE", kTokBlendFactor, 1, S, kNoChange},
    {"DSTCOLOR", kTokBlendFactor, 2, S, kNoChange},
    {"SRCCOLOR", kTokBlendFactor, 3, S, kNoChange},
    {"ONEMINUSDSTCOLOR", kTokBlendFactor, 4, S, kNoChange},
    {"SRCALPHA", kTokBlendFactor, 5, S, kNoChange},
    {"ONEMINUSSRCCOLOR", kTokBlendFactor, 6, S, kNoChange},
    {"DSTALPHA", kTokBlendFactor, 7, S, kNoChange},
    {"ONEMINUSDSTALPHA", kTokBlendFactor, 8, S, kNoChange},
    {"SRCALPHASATURATE", kTokBlendFactor, 9, S, kNoChange},
    {"ONEMINUSSRCALPHA", kTokBlendFactor, 10, S, kNoChange},
    {"CONSTANTCOLOR", kTokBlendFactor, 1, S, kNoChange},
    {"CONSTANTALPHA", kTokBlendFactor, 1, S, kNoChange},
    {"ONEMINUSCONSTANTCOLOR", kTokBlendFactor, 0, S, kNoChange},
    {"ONEMINUSCONSTANTALPHA", kTokBlendFactor, 0, S, kNoChange},
    {"ADD", kTokBlendOpValue, 0, S, kNoChange},
    {"SUB", kTokBlendOpValue, 1, S, kNoChange},
    {"REVSUB", kTokBlendOpValue, 2, S, kNoChange},
    {"MIN", kTokBlendOpValue, 3, S, kNoChange},
    {"MAX", kTokBlendOpValue, 4, S, kNoChange},
    {"LOGICALCLEAR", kTokBlendOpValue, 5, S, kNoChange},
    {"LOGICALSET", kTokBlendOpValue, 6, S, kNoChange},
    {"LOGICALCOPY", kTokBlendOpValue, 7, S, kNoChange},
    {"LOGICALCOPYINVERTED", kTokBlendOpValue, 8, S, kNoChange},
    {"LOGICALNOOP", kTokBlendOpValue, 9, S, kNoChange},
    {"LOGICALINVERT", kTokBlendOpValue, 10, S, kNoChange},
    {"LOGICALAND", kTokBlendOpValue, 11, S, kNoChange},
    {"LOGICALNAND", kTokBlendOpValue, 12, S, kNoChange},
    {"LOGICALOR", kTokBlendOpValue, 13, S, kNoChange},
    {"LOGICALNOR", kTokBlendOpValue, 14, S, kNoChange},
    {"LOGICALXOR", kTokBlendOpValue, 15, S, kNoChange},
    {"LOGICALEQUIV", kTokBlendOpValue, 16, S, kNoChange},
    {"LOGICALANDREVERSE", kTokBlendOpValue, 17, S, kNoChange},
    {"LOGICALANDINVERTED", kTokBlendOpValue, 18, S, kNoChange},
    {"LOGICALORREVERSE", kTokBlendOpValue, 19, S, kNoChange},
    {"LOGICALORINVERTED", kTokBlendOpValue, 20, S, kNoChange},
    {"NEVER", kTokCompareFunc, 1, CMP | ST, kNoChange},
    {"LESS", kTokCompareFunc, 2, CMP | ST, kNoChange},
    {"EQUAL", kTokCompareFunc, 3, CMP | ST, kNoChange},
    {"LEQUAL", kTokCompareFunc, 4, CMP | ST, kNoChange},
    {"GREATER", kTokCompareFunc, 5, CMP | ST, kNoChange},
    {"NOTEQUAL", kTokCompareFunc, 6, CMP | ST, kNoChange},
    {"GEQUAL", kTokCompareFunc, 7, CMP | ST, kNoChange},
    {"ALWAYS", kTokCompareFunc, 8, CMP | ST, kNoChange},
    {"KEEP", kTokStencilOp, 0, ST, kNoChange},
    {"ZERO", kTokStencilOp, 1, ST, kNoChange},
    {"REPLACE", kTokStencilOp, 2, ST, kNoChange},
    {"INCRSAT", kTokStencilOp, 3, ST, kNoChange},
    {"DECRSAT", kTokStencilOp, 4, ST, kNoChange},
    {"INVERT", kTokStencilOp, 5, ST, kNoChange},
    {"INCRWRAP", kTokStencilOp, 6, ST, kNoChange},
    {"DECRWRAP", kTokStencilOp, 7, ST, kNoChange},
    {"VERTEX", kTokChannel, 1, CH, kModeNormal},
    {"COLOR", kTokChannel, 2, CH, kModeNormal},
    {"COLOR0", kTokChannel, 2, CH, kModeNormal},
    {"NORMAL", kTokChannel, 3, CH, kModeNormal},
    {"TEXCOORD", kTokChannel, 4, CH, kModeNormal},
    {"OFF", kTokFogMode, 0, F, kNoChange},
    {"LINEAR", kTokFogMode, 1, F, kNoChange},
    {"EXP", kTokFogMode, 2, F, kNoChange},
    {"EXP2", kTokFogMode, 3, F, kNoChange},
    {"GLOBAL", kTokFogMode, -1, F, kNoChange},
    {"PREVIOUS", kTokCombinerSource, 0, T, kNoChange},
    {"TEXTURE", kTokCombinerSource, 1, T, kNoChange},
    {"CONSTANT", kTokCombinerSource, 2, T, kNoChange},
    {"PRIMARY", kTokCombinerSource, 3, T, kNoChange},
    {"RECT", kTokTexDim, 2, N | T, kModeTextureBlock},
    {"CUBE", kTokTexDim, 4, N | T, kModeTextureBlock},
    {"ANY", kTokTexDim, 5, N | T, kModeTextureBlock},
    {"SPHEREMAP", kTokTexGenMode, 1, TG, kModeTextureBlock},
    {"OBJECTLINEAR", kTokTexGenMode, 2, TG, kModeTextureBlock},
    {"EYELINEAR", kTokTexGenMode, 3, TG, kModeTextureBlock},
    {"CUBEREFLECT", kTokTexGenMode, 4, TG, kModeTextureBlock},
    {"CUBENORMAL", kTokTexGenMode, 5, TG, kModeTextureBlock},
};

struct ScannerState
{
    std::vector<char> buffer; // the text and two NUL bytes
    size_t pos = 0;
    size_t end = 0;
    ScannerMode mode = kModeNormal;
    int line = 1;
    ShaderTokenValue value;
    ShaderErrors* errors = nullptr;
};

ScannerState s_Scan;

// Line numbers stop at the largest value ("#LINE" can start them anywhere).
void CountLine()
{
    if (s_Scan.line < 0x7FFFFFFF)
        ++s_Scan.line;
}

char ToUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsIdStart(char c)
{
    return IsLetter(c) || c == '_' || c == '#';
}

bool IsIdChar(char c)
{
    return IsIdStart(c) || IsDigit(c);
}

char At(size_t index)
{
    return index < s_Scan.end ? s_Scan.buffer[index] : '\0';
}

bool AtEnd(size_t index)
{
    return index >= s_Scan.end;
}

// Whether the text at index equals the word, ignoring case.
bool MatchesAt(size_t index, const char* word)
{
    for (size_t i = 0; word[i]; ++i)
        if (ToUpper(At(index + i)) != word[i])
            return false;
    return true;
}

bool WordEquals(size_t start, size_t length, const char* word)
{
    if (strlen(word) != length)
        return false;
    return MatchesAt(start, word);
}

void ReportError(const char* message)
{
    if (s_Scan.errors)
        s_Scan.errors->Add(std::string("Parse error: ") + message, s_Scan.line, false);
}

// Skips one line end at pos when there is one ("\r\n" and "\n\r" are one); returns whether it did.
bool SkipLineEnd(size_t& pos)
{
    const char c = At(pos);
    if (AtEnd(pos) || (c != '\n' && c != '\r'))
        return false;
    const char d = At(pos + 1);
    if (!AtEnd(pos + 1) && ((c == '\r' && d == '\n') || (c == '\n' && d == '\r')))
        pos += 2;
    else
        pos += 1;
    CountLine();
    return true;
}

// Number length at pos (0 when none).
size_t NumberLength(size_t pos)
{
    size_t i = pos;
    if (At(i) == '-')
        ++i;
    if (IsDigit(At(i)))
    {
        while (IsDigit(At(i)))
            ++i;
        if (At(i) == '.')
        {
            ++i;
            while (IsDigit(At(i)))
                ++i;
        }
        return i - pos;
    }
    if (At(i) == '.' && IsDigit(At(i + 1)))
    {
        ++i;
        while (IsDigit(At(i)))
            ++i;
        return i - pos;
    }
    return 0;
}

float NumberValue(size_t pos, size_t length)
{
    size_t i = pos;
    const size_t stop = pos + length;
    bool negative = false;
    if (At(i) == '-')
    {
        negative = true;
        ++i;
    }
    double value = 0.0;
    while (i < stop && IsDigit(At(i)))
        value = value * 10.0 + (At(i++) - '0');
    if (i < stop && At(i) == '.')
    {
        ++i;
        double f = 0.1;
        while (i < stop && IsDigit(At(i)))
        {
            value += (At(i++) - '0') * f;
            f *= 0.1;
        }
    }
    return (float)(negative ? -value : value);
}

size_t PropRefLength(size_t pos)
{
    if (At(pos) != '[' || !IsIdStart(At(pos + 1)))
        return 0;
    size_t i = pos + 2;
    for (;;)
    {
        const char c = At(i);
        if (AtEnd(i))
            return 0;
        if (c == ']')
            return i + 1 - pos;
        if (IsIdChar(c) || c == ' ' || c == '(' || c == ')' || c == ',' || c == '.')
            ++i;
        else
            return 0;
    }
}

bool IsColorMaskChar(char c)
{
    const char u = ToUpper(c);
    return u == 'R' || u == 'G' || u == 'B' || u == 'A' || c == '0';
}

// Returns false at the end of input (after reporting).
bool SkipBlockComment()
{
    int depth = 1;
    size_t i = s_Scan.pos + 2;
    while (depth > 0)
    {
        if (AtEnd(i) || At(i) == '\0')
        {
            s_Scan.pos = s_Scan.end;
            ReportError("Block comment not closed (EOF in comment)");
            return false;
        }
        if (SkipLineEnd(i))
            continue;
        if (At(i) == '/' && At(i + 1) == '*')
        {
            ++depth;
            i += 2;
        }
        else if (At(i) == '*' && At(i + 1) == '/')
        {
            --depth;
            i += 2;
        }
        else
            ++i;
    }
    s_Scan.pos = i;
    return true;
}

bool LineDirective()
{
    size_t i = s_Scan.pos;
    std::string digits;
    for (;;)
    {
        if (AtEnd(i) || At(i) == '\0')
        {
            s_Scan.pos = s_Scan.end;
            ReportError("EOF in #LINE directive");
            return false;
        }
        const char c = At(i++);
        if (c == ' ' || c == '\t')
            continue;
        if (IsDigit(c))
        {
            if (digits.size() < 255)
                digits.push_back(c);
            continue;
        }
        break;
    }
    long long line = 0;
    for (char d : digits)
    {
        line = line * 10 + (d - '0');
        if (line > 0x7FFFFFFF)
            line = 0x7FFFFFFF;
    }
    s_Scan.line = (int)line;
    s_Scan.pos = i;
    return true;
}

bool MessageDirective(bool warning)
{
    size_t i = s_Scan.pos;
    while (At(i) == ' ' || At(i) == '\t')
        ++i;
    const char* unterminated = warning ? "#warning not terminated" : "#error not terminated";
    if (AtEnd(i) || At(i) == '\0' || At(i) == '\n' || At(i) == '\r')
    {
        s_Scan.pos = s_Scan.end;
        ReportError(unterminated);
        return false;
    }
    const size_t start = i;
    while (!AtEnd(i) && At(i) != '\0' && At(i) != '\n' && At(i) != '\r')
        ++i;
    if (AtEnd(i) || At(i) == '\0')
    {
        s_Scan.pos = s_Scan.end;
        ReportError(unterminated);
        return false;
    }
    if (s_Scan.errors)
        s_Scan.errors->Add(std::string(&s_Scan.buffer[start], i - start), s_Scan.line, warning);
    s_Scan.pos = i + 1;
    return true;
}

int ColorMaterialArg()
{
    size_t i = s_Scan.pos;
    while (!AtEnd(i))
    {
        if (MatchesAt(i, "EMISSION"))
        {
            s_Scan.pos = i + 8;
            s_Scan.value.integer = 1;
            s_Scan.mode = kModeNormal;
            return kTokColorMaterialMode;
        }
        if (MatchesAt(i, "AMBIENTANDDIFFUSE"))
        {
            s_Scan.pos = i + 17;
            s_Scan.value.integer = 2;
            s_Scan.mode = kModeNormal;
            return kTokColorMaterialMode;
        }
        ++i;
    }
    s_Scan.pos = s_Scan.end;
    return kTokEnd;
}

int Keyword(size_t start, size_t length)
{
    const unsigned bit = 1u << s_Scan.mode;
    for (const auto& keyword : kKeywords)
    {
        if ((keyword.modes & bit) == 0 || !WordEquals(start, length, keyword.text))
            continue;
        s_Scan.value.integer = keyword.value;
        if (keyword.newMode != kNoChange)
            s_Scan.mode = (ScannerMode)keyword.newMode;
        else if (keyword.token == kTokCompareFunc && s_Scan.mode == kModeCompareArg)
            s_Scan.mode = kModeNormal;
        return keyword.token;
    }
    return 0;
}

// Channel targets with a number: "TEXCOORD0" to "TEXCOORD7", "ATTR0" to "ATTR15".
int ChannelWithNumber(size_t start, size_t length)
{
    std::string word;
    for (size_t i = 0; i < length; ++i)
        word.push_back(ToUpper(At(start + i)));
    for (int i = 0; i < 8; ++i)
        if (word == "TEXCOORD" + std::to_string(i))
            return 5 + i;
    for (int i = 0; i < 16; ++i)
        if (word == "ATTR" + std::to_string(i))
            return 13 + i;
    return -1;
}

int ScanToken()
{
    for (;;)
    {
        if (s_Scan.mode == kModeColorMaterialArg)
            return ColorMaterialArg();
        size_t& pos = s_Scan.pos;
        if (AtEnd(pos))
            return kTokEnd;
        const char c = At(pos);
        if (c == ' ' || c == '\t')
        {
            ++pos;
            continue;
        }
        if (SkipLineEnd(pos))
            continue;
        if (c == '/' && At(pos + 1) == '/')
        {
            while (!AtEnd(pos) && At(pos) != '\n' && At(pos) != '\r')
                ++pos;
            continue;
        }
        if (c == '/' && At(pos + 1) == '*')
        {
            if (!SkipBlockComment())
                return kTokEnd;
            continue;
        }
        if (c == '"')
        {
            size_t i = pos + 1;
            while (!AtEnd(i) && At(i) != '"')
                ++i;
            if (!AtEnd(i))
            {
                s_Scan.value.text.assign(&s_Scan.buffer[pos + 1], i - pos - 1);
                for (size_t k = pos + 1; k < i; ++k)
                    if (At(k) == '\n')
                        CountLine();
                pos = i + 1;
                return kTokString;
            }
            ++pos;
            return '"';
        }
        if (c == '[')
        {
            const size_t length = PropRefLength(pos);
            if (length)
            {
                s_Scan.value.text.assign(&s_Scan.buffer[pos + 1], length - 2);
                pos += length;
                return kTokPropRef;
            }
            ++pos;
            return '[';
        }

        const size_t numberLength = NumberLength(pos);
        size_t wordLength = 0;
        if (IsIdStart(c))
            while (IsIdChar(At(pos + wordLength)))
                ++wordLength;

        if (s_Scan.mode == kModeColorMaskArg)
        {
            size_t maskLength = 0;
            while (IsColorMaskChar(At(pos + maskLength)))
                ++maskLength;
            if (maskLength > 0 && maskLength >= wordLength && maskLength >= numberLength)
            {
                int bits = 0;
                for (size_t i = 0; i < maskLength; ++i)
                {
                    switch (ToUpper(At(pos + i)))
                    {
                    case 'R': bits |= 8; break;
                    case 'G': bits |= 4; break;
                    case 'B': bits |= 2; break;
                    case 'A': bits |= 1; break;
                    default: break;
                    }
                }
                pos += maskLength;
                s_Scan.value.integer = bits;
                s_Scan.mode = kModeNormal;
                return kTokColorMaskValue;
            }
        }

        // "2D" and "3D" in the normal and texture modes win over the number they start with.
        if ((s_Scan.mode == kModeNormal || s_Scan.mode == kModeTextureBlock) && (c == '2' || c == '3') &&
            ToUpper(At(pos + 1)) == 'D' && numberLength <= 2)
        {
            pos += 2;
            s_Scan.value.integer = c == '2' ? 2 : 3;
            s_Scan.mode = kModeTextureBlock;
            return kTokTexDim;
        }

        if (numberLength)
        {
            s_Scan.value.number = NumberValue(pos, numberLength);
            pos += numberLength;
            return kTokNumber;
        }

        if (wordLength)
        {
            const size_t start = pos;
            if (WordEquals(start, wordLength, "#LINE"))
            {
                pos += wordLength;
                if (!LineDirective())
                    return kTokEnd;
                continue;
            }
            if (WordEquals(start, wordLength, "#WARNING") || WordEquals(start, wordLength, "#ERROR"))
            {
                const bool warning = ToUpper(At(start + 1)) == 'W';
                pos += wordLength;
                if (!MessageDirective(warning))
                    return kTokEnd;
                continue;
            }
            if (s_Scan.mode == kModeTextureBlock)
            {
                static const char* const kSources[] = {"PREVIOUS", "TEXTURE", "CONSTANT", "PRIMARY"};
                for (int k = 0; k < 4; ++k)
                {
                    if (WordEquals(start, wordLength, kSources[k]) && At(start + wordLength) == ' ' &&
                        MatchesAt(start + wordLength + 1, "ALPHA"))
                    {
                        pos += wordLength + 6;
                        s_Scan.value.integer = 4 + k;
                        return kTokCombinerSource;
                    }
                }
            }
            pos += wordLength;
            if (s_Scan.mode == kModeChannelArg)
            {
                const int channel = ChannelWithNumber(start, wordLength);
                if (channel >= 0)
                {
                    s_Scan.value.integer = channel;
                    s_Scan.mode = kModeNormal;
                    return kTokChannel;
                }
            }
            const int token = Keyword(start, wordLength);
            if (token)
                return token;
            s_Scan.value.text.assign(&s_Scan.buffer[start], wordLength);
            return kTokId;
        }

        ++pos;
        if (c == '}' && (s_Scan.mode == kModeTextureBlock || s_Scan.mode == kModeFogBlock ||
                         s_Scan.mode == kModeStencilBlock))
            s_Scan.mode = kModeNormal;
        return (unsigned char)c;
    }
}
} // namespace

void ShaderScanBegin(const char* text, size_t length)
{
    s_Scan.buffer.assign(length + 2, '\0');
    if (length)
        memcpy(s_Scan.buffer.data(), text, length);
    s_Scan.pos = 0;
    s_Scan.end = length;
    s_Scan.mode = kModeNormal;
    s_Scan.line = 1;
    s_Scan.value = ShaderTokenValue();
}

int ShaderScanNext()
{
    s_Scan.value.text.clear();
    s_Scan.value.number = 0.0f;
    s_Scan.value.integer = 0;
    return ScanToken();
}

void ShaderScanEnd()
{
    std::vector<char>().swap(s_Scan.buffer);
    s_Scan.pos = s_Scan.end = 0;
}

const ShaderTokenValue& ShaderScanValue()
{
    return s_Scan.value;
}

int ShaderScanLine()
{
    return s_Scan.line;
}

ScannerMode ShaderScanMode()
{
    return s_Scan.mode;
}

void ShaderScanSetErrors(ShaderErrors* errors)
{
    s_Scan.errors = errors;
}
} // namespace Vitrel
