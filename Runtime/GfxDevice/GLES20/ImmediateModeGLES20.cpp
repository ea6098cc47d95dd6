#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"
#include "Runtime/GfxDevice/GLES20/VBOGLES20.h"
#include "Runtime/Utilities/LogAssert.h"

// Immediate mode: vertices are collected in memory and drawn in one call at the end, or earlier once a batch holds
// 2044 vertices and ends on a whole primitive, which keeps quad batches within the element buffer's 1024 quads.

void GfxDeviceGLES20::ImmediateBegin(int mode)
{
    m_Imm.mode = mode;
    m_Imm.vertices.clear();
}

void GfxDeviceGLES20::ImmediateVertex(float x, float y, float z)
{
    const size_t count = m_Imm.vertices.size();
    if (count >= 2044 && count % (m_Imm.mode == kPrimitiveTriangles ? 3 : 4) == 0)
    {
        const int mode = m_Imm.mode;
        ImmediateEnd();
        ImmediateBegin(mode);
    }
    m_Imm.current.vertex[0] = x;
    m_Imm.current.vertex[1] = y;
    m_Imm.current.vertex[2] = z;
    m_Imm.vertices.push_back(m_Imm.current);
}

void GfxDeviceGLES20::ImmediateNormal(float x, float y, float z)
{
    m_Imm.current.normal[0] = x;
    m_Imm.current.normal[1] = y;
    m_Imm.current.normal[2] = z;
}

void GfxDeviceGLES20::ImmediateColor(float r, float g, float b, float a)
{
    const float c[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
        m_Imm.current.color[i] = c[i] < 0.0f ? 0 : (c[i] > 1.0f ? 255 : (uint8_t)(c[i] * 255.0f));
}

void GfxDeviceGLES20::ImmediateTexCoordAll(float x, float y, float z)
{
    for (int i = 0; i < GetGraphicsCaps().maxTexCoords && i < 8; ++i)
    {
        m_Imm.current.texCoords[i][0] = x;
        m_Imm.current.texCoords[i][1] = y;
        m_Imm.current.texCoords[i][2] = z;
    }
}

void GfxDeviceGLES20::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (unit < 0 || unit >= 8)
    {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    m_Imm.current.texCoords[unit][0] = x;
    m_Imm.current.texCoords[unit][1] = y;
    m_Imm.current.texCoords[unit][2] = z;
}

void GfxDeviceGLES20::ImmediateEnd()
{
    if (m_Imm.vertices.empty())
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    ResetVertexAttributes();
    const int count = (int)m_Imm.vertices.size();
    const size_t bytes = (size_t)count * sizeof(ImmediateVertexGLES20);
    DynamicGLES2VBO& dynamic = static_cast<DynamicGLES2VBO&>(*GetDynamicVBO());
    // Client memory, or an offset into the bound buffer: kept as an address number, since offsets into a buffer
    // are not pointers into an object.
    uintptr_t base = 0;
    GLuint arrayBuffer = 0;
    GlBufferRing* ring = nullptr;
    if (caps.useClientMemoryForDynamicGeometry)
    {
        void* memory = dynamic.ReserveClientVertices(bytes);
        std::memcpy(memory, m_Imm.vertices.data(), bytes);
        base = reinterpret_cast<uintptr_t>(memory);
    }
    else
        ring = dynamic.ChooseVertexRing(bytes);
    if (m_Imm.mode == kPrimitiveQuads && m_Imm.quadsIndexBuffer == 0)
    {
        gGles.glGenBuffers(1, &m_Imm.quadsIndexBuffer);
        gGles.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Imm.quadsIndexBuffer);
        gGles.glBufferData(GL_ELEMENT_ARRAY_BUFFER, 1024 * 12, m_Imm.quadIndices.data(), GL_STATIC_DRAW);
        gGles.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    if (ring)
    {
        ring->CommitFrom(m_Imm.vertices.data(), bytes);
        arrayBuffer = ring->LastCommittedName();
    }
    gGles.glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer);
    gGles.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Imm.mode == kPrimitiveQuads ? m_Imm.quadsIndexBuffer : 0);
    const GLsizei stride = sizeof(ImmediateVertexGLES20);
    auto at = [base](uintptr_t offset) { return reinterpret_cast<const void*>(base + offset); };
    gGles.glEnableVertexAttribArray(0);
    gGles.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
    gGles.glEnableVertexAttribArray(2);
    gGles.glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, at(12));
    gGles.glEnableVertexAttribArray(1);
    gGles.glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(24));
    int enabledSets = 0;
    for (int i = 0; i < caps.maxTexImageUnits && i < 8; ++i)
        if (3 + i < caps.maxVertexAttribs)
        {
            gGles.glEnableVertexAttribArray((GLuint)(3 + i));
            gGles.glVertexAttribPointer((GLuint)(3 + i), 3, GL_FLOAT, GL_FALSE, stride, at(28 + 12 * enabledSets));
            ++enabledSets;
        }
    PrepareDrawCall();
    int triangles = -1;
    switch (m_Imm.mode)
    {
    case kPrimitiveTriangles:
        gGles.glDrawArrays(GL_TRIANGLES, 0, count);
        triangles = count / 3;
        break;
    case kPrimitiveTriangleStrip:
        gGles.glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
        triangles = count - 2;
        break;
    case kPrimitiveQuads:
        gGles.glDrawElements(GL_TRIANGLES, 3 * (count / 2), GL_UNSIGNED_SHORT, nullptr);
        triangles = count / 2;
        break;
    case kPrimitiveLines:
        gGles.glDrawArrays(GL_LINES, 0, count);
        triangles = count / 2;
        break;
    default:
        break;
    }
    if (triangles >= 0)
        m_Stats.AddDrawCall(triangles, count);
    gGles.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gGles.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    ResetVertexAttributes();
    m_Imm.vertices.clear();
}
