// Laying out a 2,000-character paragraph whose glyphs the font has cached, against FreeType loading and rendering
// the same glyphs directly (what a layout without the glyph cache would pay), both timed in the same run. Reports
// glyphs per second of each and their ratio (layout / FreeType; above 1 the cache wins).

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayout.h"
#include "Tools/bench/BenchClock.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
const char* const kFontPath = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const int kFontSize = 16;

std::vector<uint8_t> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<uint16_t> Paragraph()
{
    const std::string words = "the quick brown fox jumps over a lazy dog while Vexil lays out 2,000 glyphs; ";
    std::vector<uint16_t> text;
    while (text.size() < 2000)
        text.push_back(uint16_t(words[text.size() % words.size()]));
    return text;
}

Font* MakeFont(const std::vector<uint8_t>& bytes)
{
    InitializeObjectSystem();
    AddClassRegistration(kClassTexture, &Texture::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(kClassTexture2D, &Texture2D::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(kClassFont, &Font::RegisterClass, &FontBackend::Initialize, nullptr, &FontBackend::Shutdown);
    InitializeClassTable();
    InitializeManagerClassIds();
    InitializeMessageRegistry();
    RunClassStaticInits();
    CreateGfxDevice();
    Texture2D* texture = CreateObjectFromCode<Texture2D>(kMemTexture);
    Font* font = CreateObjectFromCode<Font>(kMemFont);
    font->Reset();
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(kFontSize);
    font->SetAscent(float(kFontSize));
    font->SetLineSpacing(float(kFontSize) * 1.2f);
    font->SetFontData(bytes);
    font->SetTexture(PPtr<Texture>(texture));
    font->Awake(kDefaultAwakeFromLoad);
    return font;
}

template <class F> double SecondsPerPass(F&& pass, int repeats)
{
    const auto start = ThreadCpuClock::now();
    for (int r = 0; r < repeats; ++r)
        pass();
    return std::chrono::duration<double>(ThreadCpuClock::now() - start).count() / repeats;
}

void BM_TextLayoutCachedGlyphs(benchmark::State& state)
{
    static const std::vector<uint8_t> bytes = ReadFile(kFontPath);
    static Font* font = MakeFont(bytes);
    const std::vector<uint16_t> text = Paragraph();
    font->RequestCharactersInTexture(text.data(), int(text.size()), 0, 0);

    TextLayout layout;
    layout.text = Utf16String(text.data(), int(text.size()));
    layout.wrapWidth = 320.0f;
    layout.fontInstanceID = font->GetInstanceID();
    auto engine = [&] { layout.Generate(*font); };

    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), 0, &face);
    FT_Set_Char_Size(face, 0, kFontSize * 64, 72, 72);
    long checksum = 0;
    auto baseline = [&] {
        for (uint16_t c : text)
            if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0)
                checksum += face->glyph->bitmap.rows;
    };

    const double baselineSeconds = SecondsPerPass(baseline, 5);
    double engineSeconds = 0.0;
    int64_t passes = 0;
    for (auto _ : state)
    {
        engineSeconds += SecondsPerPass(engine, 20);
        ++passes;
    }
    engineSeconds /= double(passes);
    benchmark::DoNotOptimize(checksum);
    const double glyphs = double(text.size());
    state.counters["layout_glyphs_per_s"] = glyphs / engineSeconds;
    state.counters["freetype_glyphs_per_s"] = glyphs / baselineSeconds;
    state.counters["ratio_vs_freetype"] = baselineSeconds / engineSeconds;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_TextLayoutCachedGlyphs)->Iterations(10)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
