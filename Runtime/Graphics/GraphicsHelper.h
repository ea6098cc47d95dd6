#pragma once

#include <cstdint>

#include "Runtime/Shaders/Vitrel/ParserTypes.h"

class Mesh;
class PropertySheet;
class ShaderChannelBindings;
class VBO;
class Matrix4x4f;
struct DeviceBlendState;
struct Quaternionf;
struct Vector3f;

// Draws one sub-mesh of the mesh from the buffer with the bound pass; an index past the end (or negative) draws the
// last sub-mesh, a mesh without sub-meshes draws nothing.
void DrawMeshRaw(VBO* vbo, const Mesh& mesh, const ShaderChannelBindings& channels, int subMeshIndex);
// Draws from the mesh's shared buffer for the channels the bindings read (nothing when the mesh has none).
void DrawMesh(const ShaderChannelBindings& channels, Mesh& mesh, int subMeshIndex);
// Draws with the object-to-world matrix and the current camera's view (the device's view without a camera); index
// -1 draws every sub-mesh. The view and world matrices are restored afterwards.
void DrawMeshWithMatrix(const ShaderChannelBindings& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex,
                        int transformType);
void DrawMeshAt(const ShaderChannelBindings& channels, Mesh& mesh, const Vector3f& position,
                const Quaternionf& rotation, int subMeshIndex);
// The same with normals normalized (transform type 1).
void DrawMeshWithMatrixNormalized(const ShaderChannelBindings& channels, Mesh& mesh, const Matrix4x4f& matrix,
                                  int subMeshIndex);

// Clears the current render target (flags: 1 colour, 2 depth, 4 stencil).
void GraphicsClear(uint32_t flags, const float color[4], float depth, int stencil);

// Pass values that may name a material property, resolved against the sheet (then the global sheet) and handed to
// the graphics device.
void ApplyBlendState(const DeviceBlendState* state, const Vitrel::StateValue& alphaRef, const PropertySheet* sheet);
void ApplyMaterial(const Vitrel::StateVector& ambient, const Vitrel::StateVector& diffuse,
                   const Vitrel::StateVector& specular, const Vitrel::StateVector& emission,
                   const Vitrel::StateValue& shininess, const PropertySheet* sheet);
void ApplyColor(const Vitrel::StateVector& color, const PropertySheet* sheet);
void ApplyFog(int mode, const Vitrel::StateValue& start, const Vitrel::StateValue& end,
              const Vitrel::StateValue& density, const Vitrel::StateVector& color, const PropertySheet* sheet);
