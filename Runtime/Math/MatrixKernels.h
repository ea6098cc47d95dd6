#pragma once

#include "Runtime/Math/Matrix4x4.h"

// The matrix kernels beside MultiplyMatrices4x4f (same rounding: products before sums, sums column by column as
// ((c0 * b0 + c1 * b1) + c2 * b2) + c3 * b3).

// Copies the 16 floats.
void CopyMatrix4x4f(const float* source, float* destination);
// destination(r, c) = source(c, r); the whole source is read first, so both may be the same matrix.
void TransposeMatrix4x4f(const float* source, float* destination);
// out[i] = base x (a[i] x b[i]) for i < count. Element i of a and b is read before out[i] is written, so out may be
// the a array itself.
void MultiplyMatrixArrayWithBase4x4f(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b,
                                     Matrix4x4f* out, int count);
