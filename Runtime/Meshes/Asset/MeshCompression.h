#pragma once

#include "Runtime/Meshes/CompressedMesh.h"

class Mesh;

// Quantizes the mesh's geometry at level 1, 2 or 3.
void EncodeCompressedMesh(CompressedMesh& compressed, const Mesh& mesh, int level);
// Rebuilds the mesh's vertex data, indices, bind poses and skin; false (with the reason) when the packed data
// disagrees with itself, leaving the mesh's geometry untouched.
bool DecodeCompressedMesh(const CompressedMesh& compressed, Mesh& mesh, const char*& reason);
