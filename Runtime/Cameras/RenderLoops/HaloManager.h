#pragma once
// The level's light halos: one small record per halo under a handle its light owns, drawn for every camera in one
// batch when its render loop reaches the transparent queue, as camera-facing octagonal fans that fade out as they
// come within two sizes of the camera.

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

struct HaloRecord
{
    Vector3f position = Vector3f(0, 0, 0); // world space
    ColorRGBA32 color = ColorRGBA32(0, 0, 0, 255);
    float size = 1.0f; // world units
    int handle = 0;
    uint32_t layerMask = 1;
};

// A halo vertex: camera-space position, colour as 8-bit RGBA, one texture coordinate.
struct HaloVertex
{
    Vector3f position;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(HaloVertex) == 24, "halo vertices are 24 bytes");

enum
{
    kHaloVerticesPerHalo = 21,
    kMaxHalosPerDraw = 3120
};

// Writes the strip of every record (at most count) the camera shows: in front of it by more than one size and on a
// layer of its culling mask. Returns the number of halos written (kHaloVerticesPerHalo vertices each).
int BuildHaloStrips(const HaloRecord* records, int count, const Matrix4x4f& worldToCamera, uint32_t cullingMask,
                    HaloVertex* out);

class HaloManager : public LevelGameManager, public RenderQueueCallback
{
    VEXIL_DECLARE_OBJECT(HaloManager, LevelGameManager, kClassHaloManager)
public:
    HaloManager(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~HaloManager() override;

    // Registers the manager with the render manager at the transparent queue (3000).
    void Awake(AwakeFromLoadMode mode) override;

    // A new handle: 1 without records, else the last record's plus 1.
    int AddHalo();
    // Unknown handles are ignored.
    void UpdateHalo(int handle, const Vector3f& position, ColorRGBA32 color, float size, uint32_t layerMask);
    void DeleteHalo(int handle);
    const std::vector<HaloRecord>& GetHalos() const { return m_Halos; }

    // Draws the halos the render manager's current camera shows (nothing without the halo material).
    void RenderAtQueue(int queue) override;

private:
    std::vector<HaloRecord> m_Halos;
    bool m_Registered = false;
};

HaloManager* GetHaloManagerPtr();
