#pragma once
// The particle modules that change only what is drawn: colour over the particle's age, colour by its speed, and
// the texture-sheet frame. They fill the renderer's per-draw arrays and never change the stored particles.

#include "Runtime/Math/Vector2.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "ColorModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(gradient, "gradient");
    }

    // Multiplies the render colours of particles [first, end) by the gradient at their normalised age.
    void Update(const ParticleArrays& particles, ColorRGBA32* colors, size_t first, size_t end) const;

    MinMaxGradient gradient;
};

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(range, "range");
    }

    // Multiplies the render colours of particles [first, end) by the gradient at their speed within the range.
    void Update(const ParticleArrays& particles, ColorRGBA32* colors, size_t first, size_t end) const;
    // Keeps the range non-empty: x at most y - 0.001.
    void CheckConsistency() { range.x = std::min(range.x, range.y - 0.001f); }

    MinMaxGradient gradient;
    Vector2f range = Vector2f(0.0f, 1.0f);
};

class SizeModule : public ParticleSystemModule
{
public:
    SizeModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "SizeModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
    }

    // Multiplies the render sizes of particles [first, end) by the curve at their age (negative values give 0).
    void Update(const ParticleArrays& particles, float* sizes, size_t first, size_t end) const;

    MinMaxCurve curve;
};

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    SizeBySpeedModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range");
    }

    // Multiplies the render sizes of particles [first, end) by the curve at their speed within the range.
    void Update(const ParticleArrays& particles, float* sizes, size_t first, size_t end) const;
    // Keeps the range non-empty: x at most y - 0.001.
    void CheckConsistency() { range.x = std::min(range.x, range.y - 0.001f); }

    MinMaxCurve curve;
    Vector2f range = Vector2f(0.0f, 1.0f);
};

class UVModule : public ParticleSystemModule
{
public:
    UVModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "UVModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        transfer.Transfer(animationType, "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        transfer.Align();
    }

    // Writes the frame values of particles [first, end): the position within the sheet, 0 to 1.
    void Update(const ParticleArrays& particles, float* frames, size_t first, size_t end) const;
    void GetNumTiles(int& x, int& y) const
    {
        x = tilesX;
        y = tilesY;
    }
    void CheckConsistency();

    MinMaxCurve frameOverTime;
    int tilesX = 1;
    int tilesY = 1;
    int animationType = 0;
    int rowIndex = 0;
    float cycles = 1.0f;
    bool randomRow = true;
};
