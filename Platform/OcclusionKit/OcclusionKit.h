#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Precomputed visibility for a level: static objects with their boxes, gates, and view cells each listing the
// static objects and the cells seen from inside it. Stored form (little-endian 32-bit words):
//   version (kOcclusionDataVersion)
//   object count, then per object: user index, box min xyz, box max xyz (floats)
//   gate count, then per gate: user index
//   cell count, then per cell: box min xyz, box max xyz, seen-object count and indices, seen-cell count and indices
// A reader checks every count against the bytes that remain and every index against its table.

enum
{
    kOcclusionDataVersion = 2,
    kOcclusionDeprecatedVersion = 1
};

// Answers of a visibility query.
enum OcclusionResult
{
    kOcclusionOK = 0,
    // The camera is outside every view cell: nothing is known, cull by planes instead.
    kOcclusionOutsideCells = 5
};

enum OcclusionLoadError
{
    kOcclusionLoadOK = 0,
    kOcclusionLoadCorrupt,
    kOcclusionLoadDeprecated
};

struct OcclusionBox
{
    float min[3];
    float max[3];
};

class OcclusionData
{
public:
    // Null with the reason when the bytes are no usable data.
    static OcclusionData* Load(const uint8_t* bytes, size_t size, OcclusionLoadError& error);
    // Frees data made by Load (null: nothing).
    static void Release(OcclusionData* data);

    int GetObjectCount() const { return (int)m_Objects.size(); }
    int GetObjectUserIndex(int i) const { return m_Objects[(size_t)i].userIndex; }
    const OcclusionBox& GetObjectBox(int i) const { return m_Objects[(size_t)i].box; }
    int GetGateCount() const { return (int)m_Gates.size(); }
    int GetGateUserIndex(int i) const { return m_Gates[(size_t)i]; }
    int GetCellCount() const { return (int)m_Cells.size(); }
    // The bytes the data was loaded from (written back as they are).
    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }
    size_t GetSize() const { return m_Bytes.size(); }

    struct Object
    {
        int userIndex;
        OcclusionBox box;
    };
    struct Cell
    {
        OcclusionBox box;
        std::vector<int> objects;
        std::vector<int> cells;
    };
    const Cell& GetCell(int i) const { return m_Cells[(size_t)i]; }

    // Writes the stored form of the given tables (for the data builder and tests).
    static std::vector<uint8_t> Write(const std::vector<Object>& objects, const std::vector<int>& gates,
                                      const std::vector<Cell>& cells, uint32_t version = kOcclusionDataVersion);

private:
    std::vector<uint8_t> m_Bytes;
    std::vector<Object> m_Objects;
    std::vector<int> m_Gates;
    std::vector<Cell> m_Cells;
};

// What a camera's visibility query found: the cell holding the camera (-1: none, the query could not answer), the
// cells it sees (its own first) and the static objects visible from it.
struct OcclusionVisibility
{
    int homeCell = -1;
    std::vector<int> cells;
    std::vector<int> objects;
    bool IsValid() const { return homeCell >= 0; }
};

// A query over one data set: the static objects seen from a camera, and the visible cells that dynamic boxes are
// tested against. Gates are kept as states (closed unless set open); a closed gate hides nothing in this kit.
class OcclusionQuery
{
public:
    explicit OcclusionQuery(const OcclusionData& data);

    size_t GetGateStateSize() const { return m_GateStates.size(); }
    void SetGateOpen(int gate, bool open);
    bool IsGateOpen(int gate) const;

    // planes: count planes of 4 floats (normal, distance; inside when non-negative). Fills the visible static
    // objects (indices into the data's objects) in order.
    int QueryStatic(const float* planes, int planeCount, const float position[3], std::vector<int>& visible);
    // After a successful QueryStatic: a box that is inside the planes and touches a visible cell.
    bool TestBox(const float min[3], const float max[3]) const;
    // The result of the last QueryStatic.
    const OcclusionVisibility& GetVisibility() const { return m_Visibility; }

    // The shadow casters of a directional light for a camera's visibility result. planes: the caster volume (count
    // planes of 4 floats, as QueryStatic). towardsLight: direction from the scene to the light. boxes: boxCount
    // dynamic boxes as min/max pairs (6 floats each); visibleBoxes: the indices of those the camera sees. A static
    // object or dynamic box inside the planes casts when the camera sees it, or when its box, swept away from the
    // light, reaches a cell the camera sees. Fills the casting static objects and dynamic boxes in index order;
    // answers kOcclusionOutsideCells (and fills nothing) for a visibility result without a cell.
    int QueryShadowCasters(const OcclusionVisibility& visibility, const float towardsLight[3], const float* planes,
                           int planeCount, const float* boxes, int boxCount, const int* visibleBoxes,
                           int visibleCount, std::vector<int>& staticCasters, std::vector<int>& dynamicCasters) const;

private:
    const OcclusionData& m_Data;
    std::vector<uint8_t> m_GateStates;
    std::vector<float> m_Planes;
    OcclusionVisibility m_Visibility;
};
