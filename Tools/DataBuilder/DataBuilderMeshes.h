#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Tools/DataBuilder/DataValue.h"

class Mesh;
class Object;

// Fills a Mesh from the mesh fields of its description through the mesh's own setters and removes them from the
// list (the stored fields that remain, m_Name for one, are set as usual):
//   primitive: "Cube.fbx"     a generated shape, by its built-in resource name ("Cube.fbx", "Sphere.fbx",
//                             "New-Sphere.fbx", "Cylinder.fbx", "New-Cylinder.fbx", "Capsule.fbx",
//                             "New-Capsule.fbx", "Plane.fbx", "New-Plane.fbx", "Quad.fbx", "icosphere.fbx",
//                             "icosahedron.fbx", "pyramid.fbx")
//   vertices, normals: [[x, y, z], ...]     tangents: [[x, y, z, w], ...]    uv, uv2: [[u, v], ...]
//   colors: [[r, g, b, a], ...] (0-255)
//   subMeshes: [{indices: [...], topology: N}, ...]   (topology 0 triangles, 1 strip, 2 quads, 3 lines, ...)
//   boneWeights: [{weights: [w0, w1, w2, w3], bones: [b0, b1, b2, b3]}, ...]
//   bindposes: [[16 numbers, column by column], ...]
//   boneNameHashes: [...]    rootBoneNameHash: N
//   blendShapes: [{name: "n", frames: [{weight: W, vertices: [{index: i, position: [..], normal: [..],
//                 tangent: [..]}]}]}]
//   compression: 0-3    streamCompression: N    readable: true|false
// False with an error for bad values.
bool ApplyMeshSource(Object* object, std::vector<std::pair<std::string, DataValue>>& fields, std::string& error);

// The generated shape of a built-in mesh resource name; false for an unknown name.
bool BuildPrimitiveMesh(const std::string& name, Mesh& mesh);
