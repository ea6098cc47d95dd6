#pragma once

#include <cstddef>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class Mesh;

// One input of CombineMeshes: a sub-mesh of a mesh under a transform.
struct CombineInstance
{
    Mesh* mesh = nullptr;
    int subMeshIndex = 0;
    Matrix4x4f transform = Matrix4x4f::Identity();
    Vector4f lightmapScaleOffset = Vector4f(1, 1, 0, 0); // applied to the second texture coordinate
    int vertexOffset = 0;
};

// Merges the usable inputs (a mesh with vertex data and a valid sub-mesh) into the target: vertices one input after
// another (transformed with useMatrices), the channels any input has (missing ones filled with defaults), skin and
// bind poses, and one merged sub-mesh or one per input. Mirrored inputs have their winding reversed. Validation
// failures are logged and change nothing; more than 65535 combined vertices are refused.
void CombineMeshes(const std::vector<CombineInstance>& inputs, Mesh& target, bool mergeSubMeshes, bool useMatrices);
void CombineMeshVertices(const std::vector<CombineInstance>& inputs, Mesh& target, bool useMatrices);
void CombineMeshIndices(const std::vector<CombineInstance>& inputs, Mesh& target, bool mergeSubMeshes,
                        bool offsetsFromInputs);
size_t AppendSubMeshIndices(std::vector<uint32_t>& scratch, const CombineInstance& input, bool offsetFromInput,
                            int& runningOffset, std::vector<uint32_t>& output);
