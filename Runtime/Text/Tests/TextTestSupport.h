#pragma once
// The object system with textures and fonts, a null graphics device, and helpers that make fonts for tests.

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Tests/CapturedLog.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace TextTests
{
extern int gFrame;
extern int gMaxTextureSize;
extern int gRebuildCallbacks;
extern int gTextMeshRebuilds;
extern Font* gBuiltinFont;

inline std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::string kLiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const std::string kLiberationSansBold = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A dynamic font holding the file's bytes, with its cache texture, awake.
inline Font* MakeDynamicFont(const std::vector<uint8_t>& bytes, int fontSize = 16,
                             std::vector<std::string> names = std::vector<std::string>())
{
    Texture2D* texture = CreateObjectFromCode<Texture2D>(kMemTexture);
    Font* font = CreateObjectFromCode<Font>(kMemFont);
    font->Reset();
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(fontSize);
    font->SetAscent(float(fontSize));
    font->SetLineSpacing(float(fontSize) * 1.25f);
    font->SetFontData(bytes);
    font->SetTexture(PPtr<Texture>(texture));
    font->SetFontNamesForLoading(names);
    font->Awake(kDefaultAwakeFromLoad);
    return font;
}

// A static font whose characters '!' to '~' are 10 units wide, with a 10 x 10 quad, and lines 12 apart.
inline Font* MakeStaticFont()
{
    Font* font = CreateObjectFromCode<Font>(kMemFont);
    font->Reset();
    font->SetLineSpacing(12.0f);
    std::vector<CharacterInfo> rects;
    for (int c = 32; c < 127; ++c)
    {
        CharacterInfo info;
        info.index = uint32_t(c);
        info.uv = Rectf(float(c) / 128.0f, 0.0f, 1.0f / 128.0f, 1.0f);
        info.vert = c == 32 ? Rectf() : Rectf(0.0f, 0.0f, 10.0f, -10.0f);
        info.width = 10.0f;
        rects.push_back(info);
    }
    font->SetCharacterRects(rects);
    font->Awake(kDefaultAwakeFromLoad);
    return font;
}

// Collects the texts of reports.
using LogRecorder = CapturedLog;
} // namespace TextTests
