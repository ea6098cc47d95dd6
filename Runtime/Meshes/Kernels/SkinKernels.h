#pragma once

#include "Runtime/Meshes/SkinJob.h"

// Per vertex: M = blend of the bone matrices by the weights ((w0 B0 + w1 B1) + w2 B2) + w3 B3 (one bone: B0 as it
// is); position ((c0 x + c1 y) + c2 z) + c3; normal (c0 nx + c1 ny) + c2 nz; tangent xyz like the normal, w copied.
// Products are rounded before they are added: the portable and vector forms give the same bits.

// Portable kernels: read strides and offsets from the job.
void SkinGeneric1Pos(const SkinJob& job);
void SkinGeneric1PosNormal(const SkinJob& job);
void SkinGeneric1PosNormalTangent(const SkinJob& job);
void SkinGeneric2Pos(const SkinJob& job);
void SkinGeneric2PosNormal(const SkinJob& job);
void SkinGeneric2PosNormalTangent(const SkinJob& job);
void SkinGeneric4Pos(const SkinJob& job);
void SkinGeneric4PosNormal(const SkinJob& job);
void SkinGeneric4PosNormalTangent(const SkinJob& job);

// Vector kernels over the packed stream (12, 24 or 40 bytes per vertex; normal at 12, tangent at 24).
void SkinNeon1Pos(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinNeon1PosNormal(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences,
                        void* out);
void SkinNeon1PosNormalTangent(const Matrix4x4f* bones, const void* inBegin, const void* inEnd,
                               const void* influences, void* out);
void SkinNeon2Pos(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinNeon2PosNormal(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences,
                        void* out);
void SkinNeon2PosNormalTangent(const Matrix4x4f* bones, const void* inBegin, const void* inEnd,
                               const void* influences, void* out);
void SkinNeon4Pos(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out);
void SkinNeon4PosNormal(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences,
                        void* out);
void SkinNeon4PosNormalTangent(const Matrix4x4f* bones, const void* inBegin, const void* inEnd,
                               const void* influences, void* out);
