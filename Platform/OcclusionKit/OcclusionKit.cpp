#include "Platform/OcclusionKit/OcclusionKit.h"

#include <algorithm>
#include <cstring>

namespace
{
class Reader
{
public:
    Reader(const uint8_t* bytes, size_t size) : m_Bytes(bytes), m_Size(size) {}
    bool Word(uint32_t& out)
    {
        if (m_Size - m_Offset < 4)
            return false;
        std::memcpy(&out, m_Bytes + m_Offset, 4);
        m_Offset += 4;
        return true;
    }
    bool Int(int& out)
    {
        uint32_t w;
        if (!Word(w))
            return false;
        out = (int)w;
        return true;
    }
    bool Float(float& out)
    {
        uint32_t w;
        if (!Word(w))
            return false;
        std::memcpy(&out, &w, 4);
        return out == out; // NaN refused
    }
    bool Box(OcclusionBox& box)
    {
        for (float& f : box.min)
            if (!Float(f))
                return false;
        for (float& f : box.max)
            if (!Float(f))
                return false;
        return true;
    }
    // A count of elements of at least elementSize bytes each that the remaining bytes can hold.
    bool Count(uint32_t& out, uint64_t elementSize)
    {
        if (!Word(out))
            return false;
        return (uint64_t)out * elementSize <= (uint64_t)(m_Size - m_Offset);
    }
    bool AtEnd() const { return m_Offset == m_Size; }

private:
    const uint8_t* m_Bytes;
    size_t m_Size;
    size_t m_Offset = 0;
};

void PutWord(std::vector<uint8_t>& out, uint32_t w)
{
    const size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(out.data() + at, &w, 4);
}

void PutFloat(std::vector<uint8_t>& out, float f)
{
    uint32_t w;
    std::memcpy(&w, &f, 4);
    PutWord(out, w);
}

void PutBox(std::vector<uint8_t>& out, const OcclusionBox& box)
{
    for (float f : box.min)
        PutFloat(out, f);
    for (float f : box.max)
        PutFloat(out, f);
}

bool BoxesTouch(const OcclusionBox& a, const float min[3], const float max[3])
{
    for (int i = 0; i < 3; ++i)
        if (a.max[i] < min[i] || max[i] < a.min[i])
            return false;
    return true;
}

bool BoxInsidePlanes(const float* planes, int count, const float min[3], const float max[3])
{
    for (int p = 0; p < count; ++p)
    {
        const float* n = planes + 4 * p;
        // The corner furthest along the normal.
        float d = n[3];
        for (int i = 0; i < 3; ++i)
            d += n[i] * (n[i] >= 0 ? max[i] : min[i]);
        if (d < 0)
            return false;
    }
    return true;
}
} // namespace

OcclusionData* OcclusionData::Load(const uint8_t* bytes, size_t size, OcclusionLoadError& error)
{
    error = kOcclusionLoadCorrupt;
    if (bytes == nullptr && size != 0)
        return nullptr;
    Reader r(bytes, size);
    uint32_t version;
    if (!r.Word(version))
        return nullptr;
    if (version == kOcclusionDeprecatedVersion)
    {
        error = kOcclusionLoadDeprecated;
        return nullptr;
    }
    if (version != kOcclusionDataVersion)
        return nullptr;
    OcclusionData* data = new OcclusionData();
    bool ok = true;
    uint32_t objectCount = 0, gateCount = 0, cellCount = 0;
    ok = r.Count(objectCount, 28);
    if (ok)
        data->m_Objects.resize(objectCount);
    for (uint32_t i = 0; ok && i < objectCount; ++i)
        ok = r.Int(data->m_Objects[i].userIndex) && r.Box(data->m_Objects[i].box);
    ok = ok && r.Count(gateCount, 4);
    if (ok)
        data->m_Gates.resize(gateCount);
    for (uint32_t i = 0; ok && i < gateCount; ++i)
        ok = r.Int(data->m_Gates[i]);
    ok = ok && r.Count(cellCount, 32);
    if (ok)
        data->m_Cells.resize(cellCount);
    for (uint32_t i = 0; ok && i < cellCount; ++i)
    {
        Cell& cell = data->m_Cells[i];
        uint32_t n = 0;
        ok = r.Box(cell.box) && r.Count(n, 4);
        for (uint32_t k = 0; ok && k < n; ++k)
        {
            int index;
            ok = r.Int(index) && index >= 0 && (uint32_t)index < objectCount;
            if (ok)
                cell.objects.push_back(index);
        }
        ok = ok && r.Count(n, 4);
        for (uint32_t k = 0; ok && k < n; ++k)
        {
            int index;
            ok = r.Int(index) && index >= 0 && (uint32_t)index < cellCount;
            if (ok)
                cell.cells.push_back(index);
        }
    }
    if (!ok || !r.AtEnd())
    {
        delete data;
        return nullptr;
    }
    data->m_Bytes.assign(bytes, bytes + size);
    error = kOcclusionLoadOK;
    return data;
}

void OcclusionData::Release(OcclusionData* data)
{
    delete data;
}

std::vector<uint8_t> OcclusionData::Write(const std::vector<Object>& objects, const std::vector<int>& gates,
                                          const std::vector<Cell>& cells, uint32_t version)
{
    std::vector<uint8_t> out;
    PutWord(out, version);
    PutWord(out, (uint32_t)objects.size());
    for (const Object& o : objects)
    {
        PutWord(out, (uint32_t)o.userIndex);
        PutBox(out, o.box);
    }
    PutWord(out, (uint32_t)gates.size());
    for (int g : gates)
        PutWord(out, (uint32_t)g);
    PutWord(out, (uint32_t)cells.size());
    for (const Cell& c : cells)
    {
        PutBox(out, c.box);
        PutWord(out, (uint32_t)c.objects.size());
        for (int i : c.objects)
            PutWord(out, (uint32_t)i);
        PutWord(out, (uint32_t)c.cells.size());
        for (int i : c.cells)
            PutWord(out, (uint32_t)i);
    }
    return out;
}

OcclusionQuery::OcclusionQuery(const OcclusionData& data) : m_Data(data), m_GateStates(data.GetGateCount(), 0) {}

void OcclusionQuery::SetGateOpen(int gate, bool open)
{
    if (gate >= 0 && (size_t)gate < m_GateStates.size())
        m_GateStates[(size_t)gate] = open ? 1 : 0;
}

bool OcclusionQuery::IsGateOpen(int gate) const
{
    return gate >= 0 && (size_t)gate < m_GateStates.size() && m_GateStates[(size_t)gate] != 0;
}

int OcclusionQuery::QueryStatic(const float* planes, int planeCount, const float position[3], std::vector<int>& visible)
{
    visible.clear();
    m_Visibility = OcclusionVisibility();
    m_Planes.assign(planes, planes + 4 * planeCount);
    int home = -1;
    for (int i = 0; i < m_Data.GetCellCount() && home < 0; ++i)
        if (BoxesTouch(m_Data.GetCell(i).box, position, position))
            home = i;
    if (home < 0)
        return kOcclusionOutsideCells;
    const OcclusionData::Cell& cell = m_Data.GetCell(home);
    std::vector<uint8_t> seen((size_t)m_Data.GetObjectCount(), 0);
    for (int index : cell.objects)
        seen[(size_t)index] = 1;
    for (int i = 0; i < m_Data.GetObjectCount(); ++i)
    {
        const OcclusionBox& box = m_Data.GetObjectBox(i);
        if (seen[(size_t)i] && BoxInsidePlanes(planes, planeCount, box.min, box.max))
            visible.push_back(i);
    }
    m_Visibility.homeCell = home;
    m_Visibility.cells.push_back(home);
    for (int c : cell.cells)
        if (c != home)
            m_Visibility.cells.push_back(c);
    m_Visibility.objects = visible;
    return kOcclusionOK;
}

bool OcclusionQuery::TestBox(const float min[3], const float max[3]) const
{
    if (!BoxInsidePlanes(m_Planes.data(), (int)m_Planes.size() / 4, min, max))
        return false;
    for (int c : m_Visibility.cells)
        if (BoxesTouch(m_Data.GetCell(c).box, min, max))
            return true;
    return false;
}

namespace
{
// Whether the box moved along direction by some distance t >= 0 touches the cell: the ray from the box's centre
// against the cell grown by the box's half size.
bool SweptBoxTouches(const OcclusionBox& cell, const float min[3], const float max[3], const float direction[3])
{
    float enter = 0.0f, leave = 3.0e38f;
    for (int i = 0; i < 3; ++i)
    {
        const float half = 0.5f * (max[i] - min[i]);
        const float centre = 0.5f * (max[i] + min[i]);
        const float lo = cell.min[i] - half, hi = cell.max[i] + half;
        if (direction[i] == 0.0f)
        {
            if (centre < lo || centre > hi)
                return false;
            continue;
        }
        float t0 = (lo - centre) / direction[i], t1 = (hi - centre) / direction[i];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

bool ShadowReachesCells(const OcclusionData& data, const std::vector<int>& cells, const float min[3],
                        const float max[3], const float direction[3])
{
    for (int c : cells)
        if (SweptBoxTouches(data.GetCell(c).box, min, max, direction))
            return true;
    return false;
}
} // namespace

int OcclusionQuery::QueryShadowCasters(const OcclusionVisibility& visibility, const float towardsLight[3],
                                       const float* planes, int planeCount, const float* boxes, int boxCount,
                                       const int* visibleBoxes, int visibleCount, std::vector<int>& staticCasters,
                                       std::vector<int>& dynamicCasters) const
{
    staticCasters.clear();
    dynamicCasters.clear();
    if (!visibility.IsValid())
        return kOcclusionOutsideCells;
    const float away[3] = {-towardsLight[0], -towardsLight[1], -towardsLight[2]};

    std::vector<uint8_t> seen((size_t)m_Data.GetObjectCount(), 0);
    for (int index : visibility.objects)
        if (index >= 0 && index < m_Data.GetObjectCount())
            seen[(size_t)index] = 1;
    for (int i = 0; i < m_Data.GetObjectCount(); ++i)
    {
        const OcclusionBox& box = m_Data.GetObjectBox(i);
        if (BoxInsidePlanes(planes, planeCount, box.min, box.max) &&
            (seen[(size_t)i] || ShadowReachesCells(m_Data, visibility.cells, box.min, box.max, away)))
            staticCasters.push_back(i);
    }

    std::vector<uint8_t> seenBoxes((size_t)std::max(boxCount, 0), 0);
    for (int k = 0; k < visibleCount; ++k)
        if (visibleBoxes[k] >= 0 && visibleBoxes[k] < boxCount)
            seenBoxes[(size_t)visibleBoxes[k]] = 1;
    for (int i = 0; i < boxCount; ++i)
    {
        const float* min = boxes + 6 * (size_t)i;
        const float* max = min + 3;
        if (BoxInsidePlanes(planes, planeCount, min, max) &&
            (seenBoxes[(size_t)i] || ShadowReachesCells(m_Data, visibility.cells, min, max, away)))
            dynamicCasters.push_back(i);
    }
    return kOcclusionOK;
}
