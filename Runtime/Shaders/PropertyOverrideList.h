#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Shaders/FastPropertyName.h"

// One value of an override list: a property with its shape and where its floats start.
struct PropertyOverrideEntry
{
    FastPropertyName id;
    uint8_t rows;
    uint8_t columns;
    uint8_t kind;   // always 0
    int32_t count;  // always 1
    int32_t offset; // index of the first float in the value array
};

// Property values an object draws with on top of its materials (animated material values, tree colours). The
// colour calls take whether the active colour space is linear: colours are then stored linear and read back in
// gamma space.
class PropertyOverrideList
{
public:
    void Clear()
    {
        m_Entries.clear();
        m_Values.clear();
    }
    // Appends without looking for an entry of the same id.
    void Add(FastPropertyName id, const float* values, int rows, int columns, int count);
    void AddFloat(FastPropertyName id, float value) { Add(id, &value, 1, 1, 1); }
    void AddVector(FastPropertyName id, const float value[4]) { Add(id, value, 1, 4, 1); }
    void AddColor(FastPropertyName id, const ColorRGBAf& color, bool linear);
    void AddMatrix(FastPropertyName id, const float value[16]) { Add(id, value, 4, 4, 1); }

    // Overwrites value index of the first entry with the id when it has 1 row, that many columns and count 1;
    // another shape is reported and left as it is; a missing entry is added with zeros elsewhere.
    void Replace(FastPropertyName id, float value, int columns, int index);
    void ReplaceFloat(FastPropertyName id, float value) { Replace(id, value, 1, 0); }
    void ReplaceColorComponent(FastPropertyName id, float value, int component, bool linear);

    // The stored values of the first entry with the id and shape; false when there is none.
    bool GetFloat(FastPropertyName id, float& out) const;
    bool GetVector(FastPropertyName id, float out[4]) const;
    bool GetColor(FastPropertyName id, ColorRGBAf& out, bool linear) const;

    const std::vector<PropertyOverrideEntry>& GetEntries() const { return m_Entries; }
    const std::vector<float>& GetValues() const { return m_Values; }
    bool IsEmpty() const { return m_Entries.empty(); }
    // MurmurHash2A (seed 0x9747b28c) over the values.
    uint32_t ComputeHash() const;

private:
    const PropertyOverrideEntry* Find(FastPropertyName id, int rows, int columns) const;

    std::vector<PropertyOverrideEntry> m_Entries;
    std::vector<float> m_Values;
};
