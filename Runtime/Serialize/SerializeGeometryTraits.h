#pragma once

// Stored forms of the geometry value types: boxes, matrices and packed colours.
#include <cstring>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/SerializeMathTraits.h"

// "AABB": "m_Center" and "m_Extent".
template <> struct SerializeTraits<AABB>
{
    static std::string GetTypeString() { return "AABB"; }
    template <class TransferFunction> static void Transfer(AABB& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Center, "m_Center");
        transfer.Transfer(data.m_Extent, "m_Extent");
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return 24; }
};

// "Matrix4x4f": sixteen floats "e00" ... "e33", row by row (the matrix is held column by column).
template <> struct SerializeTraits<Matrix4x4f>
{
    static std::string GetTypeString() { return "Matrix4x4f"; }
    template <class TransferFunction> static void Transfer(Matrix4x4f& data, TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                transfer.Transfer(data.m_Data[c * 4 + r], kNames[r * 4 + c]);
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return 64; }
};

// "ColorRGBA": one "rgba" word holding the bytes R, G, B, A.
template <> struct SerializeTraits<ColorRGBA32>
{
    static std::string GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction> static void Transfer(ColorRGBA32& data, TransferFunction& transfer)
    {
        uint32_t rgba = 0;
        std::memcpy(&rgba, &data, sizeof(rgba));
        transfer.Transfer(rgba, "rgba");
        std::memcpy(static_cast<void*>(&data), &rgba, sizeof(rgba));
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return 4; }
};
