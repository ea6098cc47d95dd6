#pragma once

#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

#include <GLES2/gl2.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

// Reads a w x h RGBA rectangle of level 0 of a GL texture through a framebuffer.
inline std::vector<uint8_t> ReadGLTexture(unsigned name, int width, int height, GLenum target = GL_TEXTURE_2D)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, name, 0);
    std::vector<uint8_t> pixels((size_t)width * height * 4, 0xEE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)previous);
    glDeleteFramebuffers(1, &fbo);
    return pixels;
}

// The GL name behind an engine texture id.
inline unsigned GLNameOf(int textureID)
{
    return (unsigned)GetGfxDevice().GetNativeTextureID(textureID);
}

// A device test whose capabilities come from the driver (the default record allows small sizes only).
class TextureDeviceTest : public GlesDeviceTest
{
protected:
    void SetUp() override
    {
        GlesDeviceTest::SetUp();
        {
            GlesLog quiet;
            InitGLES20Caps();
        }
        m_Caps = GetGraphicsCaps();
    }
    void TearDown() override
    {
        GetGraphicsCaps() = m_Caps;
        GlesDeviceTest::TearDown();
    }
    GraphicsCaps m_Caps;
};

#include "Runtime/Shaders/PropertySheet.h"

// Draws the texture over the whole screen (nearest filtering) and reads the screen pixel at (x, y).
class TextureDrawTest : public TextureDeviceTest
{
protected:
    void DrawTexture(int textureID, int dimension = kTexDim2D)
    {
        TextureStageDesc stage;
        stage.colorCombiner = stage.alphaCombiner = 0x1010003u; // the texture alone
        TextureCombinersHandle combiners;
        combiners.count = 1;
        combiners.stages = &stage;
        TexEnv env;
        env.textureID = textureID;
        env.dimension = dimension;
        uint8_t record[80];
        env.FillDeviceRecord(record);
        TextureBinding binding;
        std::memcpy(&binding, record, sizeof(binding));
        const Vector4f constant(0, 0, 0, 0);
        m_Device->SetTextureCombinersThreadable(&combiners, &binding, &constant);
        ClearTo(0, 0, 0, 0);
        Quad(-1, -1, 1, 1);
        m_Device->SetTextureCombinersThreadable(nullptr, nullptr, nullptr);
    }
};

inline ::testing::AssertionResult PixelNear(const uint8_t* p, int r, int g, int b, int a, int tolerance = 1)
{
    const int want[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
        if (std::abs((int)p[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure() << "pixel " << (int)p[0] << "," << (int)p[1] << "," << (int)p[2]
                                                 << "," << (int)p[3] << ", expected " << r << "," << g << "," << b
                                                 << "," << a;
    return ::testing::AssertionSuccess();
}
