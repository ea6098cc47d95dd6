#include "Runtime/Graphics/GraphicsHelper.h"

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/CurrentCamera.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Shaders/Vitrel/PassRenderState.h"

void GraphicsClear(uint32_t flags, const float color[4], float depth, int stencil)
{
    GetGfxDevice().Clear(flags, color, depth, stencil);
}

void ApplyBlendState(const DeviceBlendState* state, const Vitrel::StateValue& alphaRef, const PropertySheet* sheet)
{
    GetGfxDevice().SetBlendState(state, Vitrel::ResolveStateFloat(sheet, alphaRef));
}

void ApplyMaterial(const Vitrel::StateVector& ambient, const Vitrel::StateVector& diffuse,
                   const Vitrel::StateVector& specular, const Vitrel::StateVector& emission,
                   const Vitrel::StateValue& shininess, const PropertySheet* sheet)
{
    float a[4], d[4], s[4], e[4];
    Vitrel::ResolveStateVector(sheet, ambient, a);
    Vitrel::ResolveStateVector(sheet, diffuse, d);
    Vitrel::ResolveStateVector(sheet, specular, s);
    Vitrel::ResolveStateVector(sheet, emission, e);
    GetGfxDevice().SetMaterial(a, d, s, e, Vitrel::ResolveStateFloat(sheet, shininess));
}

void ApplyColor(const Vitrel::StateVector& color, const PropertySheet* sheet)
{
    float c[4];
    Vitrel::ResolveStateVector(sheet, color, c);
    GetGfxDevice().SetColor(c);
}

void ApplyFog(int mode, const Vitrel::StateValue& start, const Vitrel::StateValue& end,
              const Vitrel::StateValue& density, const Vitrel::StateVector& color, const PropertySheet* sheet)
{
    GfxFogParams fog;
    fog.mode = mode;
    float c[4];
    Vitrel::ResolveStateVector(sheet, color, c);
    fog.color = ColorRGBAf(c[0], c[1], c[2], c[3]);
    fog.start = Vitrel::ResolveStateFloat(sheet, start);
    fog.end = Vitrel::ResolveStateFloat(sheet, end);
    fog.density = Vitrel::ResolveStateFloat(sheet, density);
    GetGfxDevice().EnableFog(fog);
}

void DrawMeshRaw(VBO* vbo, const Mesh& mesh, const ShaderChannelBindings& channels, int subMeshIndex)
{
    const int count = mesh.GetSubMeshCount();
    if (!vbo || count == 0)
        return;
    const uint32_t last = (uint32_t)(count - 1);
    const uint32_t index = (uint32_t)subMeshIndex < last ? (uint32_t)subMeshIndex : last;
    const SubMesh& sub = mesh.GetSubMesh((int)index);
    vbo->DrawWithOwnIndices(channels, sub.firstByte, (int)sub.indexCount, sub.topology, (int)sub.vertexCount);
}

void DrawMesh(const ShaderChannelBindings& channels, Mesh& mesh, int subMeshIndex)
{
    if (VBO* vbo = mesh.GetSharedVBO(channels.GetSourceMask()))
        DrawMeshRaw(vbo, mesh, channels, subMeshIndex);
}

void DrawMeshWithMatrix(const ShaderChannelBindings& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex,
                        int transformType)
{
    GfxDevice& device = GetGfxDevice();
    CurrentCameraInfo camera;
    const bool hasCamera = GetCurrentCameraInfo(camera);
    float savedView[16], savedWorld[16];
    std::memcpy(savedView, device.GetViewMatrix(), sizeof(savedView));
    std::memcpy(savedWorld, device.GetWorldMatrix(), sizeof(savedWorld));
    if (hasCamera)
        device.SetViewMatrix(camera.worldToCamera.GetPtr());
    device.SetWorldMatrixAndType(matrix.GetPtr(), transformType);
    if (subMeshIndex == -1)
    {
        for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
            DrawMesh(channels, mesh, i);
    }
    else
        DrawMesh(channels, mesh, subMeshIndex);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void DrawMeshAt(const ShaderChannelBindings& channels, Mesh& mesh, const Vector3f& position,
                const Quaternionf& rotation, int subMeshIndex)
{
    Matrix4x4f matrix;
    QuaternionToMatrix(rotation, matrix);
    matrix.Get(0, 3) = position.x;
    matrix.Get(1, 3) = position.y;
    matrix.Get(2, 3) = position.z;
    DrawMeshWithMatrix(channels, mesh, matrix, subMeshIndex, 0);
}

void DrawMeshWithMatrixNormalized(const ShaderChannelBindings& channels, Mesh& mesh, const Matrix4x4f& matrix,
                                  int subMeshIndex)
{
    DrawMeshWithMatrix(channels, mesh, matrix, subMeshIndex, 1);
}
