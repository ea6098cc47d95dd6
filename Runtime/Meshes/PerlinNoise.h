#pragma once

// Improved gradient noise on the plane z = 0 with the coordinates taken as absolute values; roughly in [-1, 1] and
// 0 at integer coordinates.
float PerlinNoise2D(float x, float y);
