#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GLContext/GLContext.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/GlesCallRecorder.h"
#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Tests/CapturedLog.h"

// Where a test leaves a file for looking at: beside the test program in the build tree, whatever the working
// folder is.
inline std::string TestOutputPath(const char* name)
{
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    std::filesystem::path folder = error ? std::filesystem::temp_directory_path() : program.parent_path();
    return (folder / name).string();
}

// Everything printed or reported while it lives.
struct GlesLog : CapturedLog
{
    GlesLog() : CapturedLog(kPrintedCollected) {}
};

// The headless 64 x 64 screen, made once per test program.
class GlesScreenEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        GLContextSettings settings;
        settings.width = 64;
        settings.height = 64;
        ASSERT_TRUE(CreateMainGLContext(settings));
        LoadGlesCoreFunctions(gGles);
    }
    // The context lives until the program ends: the driver stays loaded, so the sanitizer's leak check still
    // sees the driver's own allocations as reachable.
};

// A fresh device on the screen for each test; the capability record starts from its defaults.
class GlesDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGraphicsCaps();
        glBindFramebuffer(GL_FRAMEBUFFER, GetMainScreenFramebuffer());
        GlesLog quiet;
        m_Device = CreateGLES20Device();
        SetGfxDevice(m_Device);
        m_Device->SetViewport(0, 0, 64, 64);
        m_Device->DisableScissor();
        Matrix4x4f identity = Matrix4x4f::Identity();
        m_Device->SetProjectionMatrix(identity);
        m_Device->SetViewMatrix(identity.GetPtr());
        m_Device->SetWorldMatrix(identity.GetPtr());
        GfxDepthState depth;
        depth.depthWrite = 0;
        depth.depthFunc = kFuncAlways;
        m_Device->SetDepthState(m_Device->CreateDepthState(depth));
        GfxRasterState raster;
        raster.cullMode = 0;
        m_Device->SetRasterState(m_Device->CreateRasterState(raster));
        m_Device->SetBlendState(m_Device->CreateBlendState(GfxBlendState()), 0.0f);
        TextureCombinersHandle none;
        m_Device->SetTextureCombinersThreadable(&none, nullptr, nullptr);
    }
    void TearDown() override { SetGfxDevice(nullptr); }

    void ClearTo(float r, float g, float b, float a)
    {
        const float color[4] = {r, g, b, a};
        m_Device->Clear(kGfxClearAll, color, 1.0f, 0);
    }
    // A quad in clip space from (x0, y0) to (x1, y1) at depth z, drawn in immediate mode.
    void Quad(float x0, float y0, float x1, float y1, float z = 0.0f)
    {
        m_Device->ImmediateBegin(kPrimitiveQuads);
        m_Device->ImmediateTexCoordAll(0, 0, 0);
        m_Device->ImmediateVertex(x0, y0, z);
        m_Device->ImmediateTexCoordAll(0, 1, 0);
        m_Device->ImmediateVertex(x0, y1, z);
        m_Device->ImmediateTexCoordAll(1, 1, 0);
        m_Device->ImmediateVertex(x1, y1, z);
        m_Device->ImmediateTexCoordAll(1, 0, 0);
        m_Device->ImmediateVertex(x1, y0, z);
        m_Device->ImmediateEnd();
    }
    std::vector<uint8_t> Pixel(int x, int y)
    {
        std::vector<uint8_t> rgba(4);
        m_Device->CaptureScreenshot(x, y, 1, 1, rgba.data());
        return rgba;
    }

    GfxDeviceGLES20* m_Device = nullptr;
};

inline std::string PixelText(const std::vector<uint8_t>& p)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%d,%d,%d,%d", p[0], p[1], p[2], p[3]);
    return text;
}
