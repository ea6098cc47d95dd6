// Texture work, each against a baseline measured in the same run; the counter "ratio" is engine time / baseline
// time (1.0: as fast as the baseline).
// 1. Blitter: 565 -> 8888, 8888 -> 4444 (fast paths; 8888 is BGRA32 in memory), RGBA32 -> RGB24 (generic
//    converters) against memcpy of the destination's bytes, and bilinear halving of 8888 against memcpy of the
//    source's bytes, all of which the filter reads (its destination is a quarter of them).
// 2. LoadImage of a PNG and a JPEG (null device: no upload) against bare libpng / libjpeg decoding of the file.
// 3. Software decoding of DXT5, ETC2 RGBA8 and PVRTC 4 bpp against memcpy of the decoded bytes.
// 4. UploadTexture2D of a 256 x 256 RGBA32 texture against glTexImage2D of the same pixels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <jpeglib.h>
#include <png.h>
#include <vector>

#include "Platform/GLContext/GLContext.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"
#include "Runtime/GfxDevice/GLES20/ImageBlitter.h"
#include "Runtime/GfxDevice/TextureDecoders.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

void InitializeOnce()
{
    static bool done = [] {
        SetLogOutputHook(&Quiet);
        InitializeObjectSystem();
        RegisterNativeClasses();
        InitializeClassTable();
        InitializeMessageRegistry();
        RunClassStaticInits();
        return true;
    }();
    (void)done;
}

// The clock of a comparison: this thread's processor time for work done on the calling thread (a busy machine
// does not count against it), wall time for work that GL hands to other threads.
enum class Clock
{
    kThread,
    kWall
};

double Now(Clock clock)
{
    if (clock == Clock::kWall)
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

template <class F> double SecondsPerCall(F&& f, int count, Clock clock)
{
    const double start = Now(clock);
    for (int i = 0; i < count; ++i)
        f();
    return (Now(clock) - start) / count;
}

// Runs the engine work in the benchmark loop and times the baseline alongside; reports both and their ratio.
template <class Engine, class Baseline>
void Compare(benchmark::State& state, Engine&& engine, Baseline&& baseline, int baselineCount,
             Clock clock = Clock::kThread)
{
    int64_t runs = 0;
    const double start = Now(clock);
    for (auto _ : state)
    {
        engine();
        ++runs;
    }
    const double total = Now(clock) - start;
    const double base = SecondsPerCall(baseline, baselineCount, clock);
    const double mine = runs ? total / (double)runs : 0.0;
    state.counters["engine_us"] = mine * 1e6;
    state.counters["baseline_us"] = base * 1e6;
    state.counters["ratio"] = base > 0 ? mine / base : 0.0;
}

const int kSide = 512;

// The baseline copies the destination's bytes, or with copySource the source's: a filter that reads every source
// pixel (bilinear halving reads each one once) is held against a copy of what it reads, not of the quarter it
// writes.
void BlitBench(benchmark::State& state, int srcFormat, int dstFormat, int mode, int dstSide, bool copySource = false)
{
    const int sb = TextureFormatBytesPerPixel(srcFormat), db = TextureFormatBytesPerPixel(dstFormat);
    std::vector<uint8_t> src((size_t)kSide * kSide * sb), dst((size_t)dstSide * dstSide * db);
    std::vector<uint8_t> copy(copySource ? src.size() : dst.size());
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = (uint8_t)(i * 31);
    const BlitSurface to(dstSide, dstSide, dstSide * db, BlitterFormatForTexture(dstFormat), dst.data());
    const BlitSurface from(kSide, kSide, kSide * sb, BlitterFormatForTexture(srcFormat), src.data());
    Compare(state, [&] { BlitImagePixels(to, from, mode); benchmark::DoNotOptimize(dst.data()); },
            [&] { std::memcpy(copy.data(), src.data(), copy.size()); benchmark::DoNotOptimize(copy.data()); }, 200);
    state.counters["baseline_bytes"] = (double)copy.size();
}

void BM_Blit565To8888(benchmark::State& state)
{
    BlitBench(state, kTexFormatRGB565, kTexFormatBGRA32, kBlitNoScale, kSide);
}
void BM_Blit8888To4444(benchmark::State& state)
{
    BlitBench(state, kTexFormatBGRA32, kTexFormatARGB4444, kBlitNoScale, kSide);
}
void BM_BlitRGBA32Generic(benchmark::State& state)
{
    BlitBench(state, kTexFormatRGBA32, kTexFormatRGB24, kBlitNoScale, kSide);
}
void BM_BlitBilinearHalving(benchmark::State& state)
{
    BlitBench(state, kTexFormatBGRA32, kTexFormatBGRA32, kBlitBilinear, kSide / 2, true);
}

std::vector<uint8_t> TestPicture(int format)
{
    Image image(kSide, kSide, format);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide * TextureFormatBytesPerPixel(format); ++x)
            image.GetRowPtr(y)[x] = (uint8_t)((x * 3) ^ (y * 5));
    std::vector<uint8_t> png;
    EncodeImageToPNG(image, png);
    return png;
}

std::vector<uint8_t> TestJpeg()
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = cinfo.image_height = kSide;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(kSide * 3);
    while (cinfo.next_scanline < cinfo.image_height)
    {
        for (int x = 0; x < kSide * 3; ++x)
            row[x] = (uint8_t)((x * 3) ^ (cinfo.next_scanline * 5));
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}

void BarePng(const std::vector<uint8_t>& data, std::vector<uint8_t>& pixels)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, data.data(), data.size());
    image.format = PNG_FORMAT_ARGB;
    pixels.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
}

void BareJpeg(const std::vector<uint8_t>& data, std::vector<uint8_t>& pixels)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), data.size());
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    pixels.resize((size_t)cinfo.output_width * cinfo.output_height * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height)
    {
        JSAMPROW row = pixels.data() + (size_t)cinfo.output_scanline * cinfo.output_width * cinfo.output_components;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

void LoadBench(benchmark::State& state, bool jpeg)
{
    InitializeOnce();
    if (!IsGfxDeviceCreated())
        CreateGfxDevice();
    const std::vector<uint8_t> data = jpeg ? TestJpeg() : TestPicture(kTexFormatRGBA32);
    Texture2D* texture = CreateTexture2DFromCode(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
    texture->InitTexture(1, 1, kTexFormatARGB32, 0, 1, 0);
    std::vector<uint8_t> pixels;
    Compare(state, [&] { LoadImage(*texture, data.data(), data.size()); },
            [&] {
                if (jpeg)
                    BareJpeg(data, pixels);
                else
                    BarePng(data, pixels);
            },
            10);
    DeleteObjectNow(texture);
}

void BM_LoadImagePNG(benchmark::State& state)
{
    LoadBench(state, false);
}
void BM_LoadImageJPEG(benchmark::State& state)
{
    LoadBench(state, true);
}

void DecodeBench(benchmark::State& state, int format)
{
    const int side = 256;
    std::vector<uint8_t> blocks((size_t)CalculateImageSize(side, side, format));
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = (uint8_t)(i * 131 + (i >> 7));
    std::vector<uint8_t> out((size_t)side * side * 4), copy(out.size());
    Compare(state,
            [&] {
                DecompressNativeTextureFormat(format, side, side, blocks.data(), side, side, out.data());
                benchmark::DoNotOptimize(out.data());
            },
            [&] { std::memcpy(copy.data(), out.data(), copy.size()); benchmark::DoNotOptimize(copy.data()); }, 200);
}

void BM_DecodeDXT5(benchmark::State& state)
{
    DecodeBench(state, kTexFormatDXT5);
}
void BM_DecodeETC2(benchmark::State& state)
{
    DecodeBench(state, kTexFormatETC2_RGBA8);
}
void BM_DecodePVRTC(benchmark::State& state)
{
    DecodeBench(state, kTexFormatPVRTC_RGBA4);
}

void BM_UploadTexture2D(benchmark::State& state)
{
    InitializeOnce();
    GLContextSettings settings;
    settings.width = settings.height = 64;
    CreateMainGLContext(settings);
    LoadGlesCoreFunctions(gGles);
    GfxDeviceGLES20* device = CreateGLES20Device();
    SetGfxDevice(device);
    const int side = 256;
    std::vector<uint8_t> pixels((size_t)side * side * 4, 77);
    const int id = device->CreateTextureID();
    GLuint bare = 0;
    glGenTextures(1, &bare);
    Compare(state,
            [&] {
                device->UploadTexture2D(id, kTexDim2D, pixels.data(), (int)pixels.size(), side, side,
                                        kTexFormatRGBA32, 1, 0, 0, 0, 0);
                glFinish();
            },
            [&] {
                glBindTexture(GL_TEXTURE_2D, bare);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
                glFinish();
            },
            100, Clock::kWall);
    glDeleteTextures(1, &bare);
    device->DeleteTexture(id);
    SetGfxDevice(nullptr);
}
} // namespace

BENCHMARK(BM_Blit565To8888);
BENCHMARK(BM_Blit8888To4444);
BENCHMARK(BM_BlitRGBA32Generic);
BENCHMARK(BM_BlitBilinearHalving);
BENCHMARK(BM_LoadImagePNG);
BENCHMARK(BM_LoadImageJPEG);
BENCHMARK(BM_DecodeDXT5);
BENCHMARK(BM_DecodeETC2);
BENCHMARK(BM_DecodePVRTC);
BENCHMARK(BM_UploadTexture2D);
BENCHMARK_MAIN();
