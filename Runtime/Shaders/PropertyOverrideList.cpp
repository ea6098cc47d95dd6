#include "Runtime/Shaders/PropertyOverrideList.h"

#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Utilities/Hash.h"
#include "Runtime/Utilities/LogAssert.h"

void PropertyOverrideList::Add(FastPropertyName id, const float* values, int rows, int columns, int count)
{
    PropertyOverrideEntry entry;
    entry.id = id;
    entry.rows = (uint8_t)rows;
    entry.columns = (uint8_t)columns;
    entry.kind = 0;
    entry.count = count;
    entry.offset = (int32_t)m_Values.size();
    m_Entries.push_back(entry);
    m_Values.insert(m_Values.end(), values, values + (size_t)rows * (size_t)columns * (size_t)count);
}

void PropertyOverrideList::AddColor(FastPropertyName id, const ColorRGBAf& color, bool linear)
{
    const ColorRGBAf stored = linear ? GammaToLinearSpace(color) : color;
    Add(id, stored.GetPtr(), 1, 4, 1);
}

void PropertyOverrideList::Replace(FastPropertyName id, float value, int columns, int index)
{
    for (const PropertyOverrideEntry& entry : m_Entries)
    {
        if (entry.id != id)
            continue;
        if (entry.rows == 1 && entry.columns == columns && entry.count == 1)
            m_Values[(size_t)entry.offset + (size_t)index] = value;
        else
            ErrorString("The material property is different from already stored property.");
        return;
    }
    float values[16] = {};
    values[index] = value;
    Add(id, values, 1, columns, 1);
}

void PropertyOverrideList::ReplaceColorComponent(FastPropertyName id, float value, int component, bool linear)
{
    Replace(id, linear ? GammaToLinearSpace(value) : value, 4, component);
}

const PropertyOverrideEntry* PropertyOverrideList::Find(FastPropertyName id, int rows, int columns) const
{
    for (const PropertyOverrideEntry& entry : m_Entries)
        if (entry.id == id && entry.rows == rows && entry.columns == columns)
            return &entry;
    return nullptr;
}

bool PropertyOverrideList::GetFloat(FastPropertyName id, float& out) const
{
    const PropertyOverrideEntry* entry = Find(id, 1, 1);
    if (!entry)
        return false;
    out = m_Values[(size_t)entry->offset];
    return true;
}

bool PropertyOverrideList::GetVector(FastPropertyName id, float out[4]) const
{
    const PropertyOverrideEntry* entry = Find(id, 1, 4);
    if (!entry)
        return false;
    for (int i = 0; i < 4; ++i)
        out[i] = m_Values[(size_t)entry->offset + (size_t)i];
    return true;
}

bool PropertyOverrideList::GetColor(FastPropertyName id, ColorRGBAf& out, bool linear) const
{
    float values[4];
    if (!GetVector(id, values))
        return false;
    out = ColorRGBAf(values[0], values[1], values[2], values[3]);
    if (linear)
        out = LinearToGammaSpace(out);
    return true;
}

uint32_t PropertyOverrideList::ComputeHash() const
{
    return MurmurHash2A(m_Values.data(), m_Values.size() * sizeof(float), 0x9747b28cu);
}
