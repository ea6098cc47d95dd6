#pragma once

#include <vector>

#include "Runtime/Math/Vector3.h"

class BaseRenderer;
class Renderer;

// One cell of the probes' tetrahedralisation: four probes (the fourth negative for an outer cell, whose first three
// probes form a face of the hull), the neighbours across the faces opposite each probe, and twelve floats: an inner
// cell's 3x3 matrix (column by column) from (position - probe 3) to the first three weights; an outer cell's matrix
// and vector that give the coefficients of its polynomial at a position.
struct LightProbeTetrahedron
{
    int indices[4] = {0, 0, 0, 0};
    int neighbors[4] = {-1, -1, -1, -1};
    float matrix[12] = {};
};

// A baked light-probe set: positions, 27 spherical-harmonics coefficients per probe (9 per colour channel, in the
// forward lights' layout), hull rays and the cells. A plain record: scenes carry no probe asset in this player, so
// the set is made in memory by whoever has probes to give.
struct LightProbes
{
    std::vector<Vector3f> positions;
    std::vector<float> coefficients;
    std::vector<Vector3f> hullRays;
    std::vector<LightProbeTetrahedron> tetrahedra;

    // The SH at the position blended from the cell holding it. The walk starts at `tetrahedron`, or (when that is
    // out of range and a renderer is given) at the renderer's remembered cell, and the cell found is written back to
    // both. No cells: zero SH, index -1 and zero weights.
    void GetInterpolatedSH(const Vector3f& position, Renderer* renderer, float outSH[27], int& tetrahedron,
                           float weights[4], float& t) const;
    // Walks towards the cell holding the position (at most one move per cell; a two-cell cycle stops it) and gives
    // the cell reached, its weights and the number of moves.
    int FindTetrahedron(const Vector3f& position, int start, float weights[4], float& t, int& steps) const;
    void GetBarycentric(int tetrahedron, const Vector3f& position, float weights[4], float& t) const;
    void GetOuterCellBarycentric(int tetrahedron, const Vector3f& position, float weights[4], float& t) const;
};

// The light probes of the current scene: none in this player (no probe asset is loaded); tests install their own.
const LightProbes* GetLightProbes();
void SetLightProbes(const LightProbes* probes);

// The renderer component that takes light-probe lighting: one that uses probes, in a scene whose probe set has
// cells; null for any other (intermediate renderers never do).
Renderer* GetLightProbeRenderer(BaseRenderer* renderer);
// Adds the probes' SH at the renderer's probe position (its anchor, else the centre of its bounds) to sh.
void AddLightProbeSH(Renderer& renderer, const Vector3f& boundsCenter, float sh[27]);
