#pragma once

#include <cstring>

// Stored forms of the math value types: their float members in order, each a "float" field.
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/SerializeTraits.h"

#define VEXIL_FLOAT_STRUCT_TRAITS(Type, Name, ...)                                                                   \
    template <> struct SerializeTraits<Type>                                                                          \
    {                                                                                                                 \
        static std::string GetTypeString() { return Name; }                                                           \
        template <class TransferFunction> static void Transfer(Type& data, TransferFunction& transfer)                \
        {                                                                                                             \
            __VA_ARGS__                                                                                               \
        }                                                                                                             \
        static constexpr bool IsBasicType() { return false; }                                                         \
        static constexpr size_t MinimumStoredSize() { return sizeof(Type); }                                          \
    };

VEXIL_FLOAT_STRUCT_TRAITS(Vector2f, "Vector2f", transfer.Transfer(data.x, "x"); transfer.Transfer(data.y, "y");)
VEXIL_FLOAT_STRUCT_TRAITS(Vector3f, "Vector3f", transfer.Transfer(data.x, "x"); transfer.Transfer(data.y, "y");
                          transfer.Transfer(data.z, "z");)
VEXIL_FLOAT_STRUCT_TRAITS(Vector4f, "Vector4f", transfer.Transfer(data.x, "x"); transfer.Transfer(data.y, "y");
                          transfer.Transfer(data.z, "z"); transfer.Transfer(data.w, "w");)
VEXIL_FLOAT_STRUCT_TRAITS(Quaternionf, "Quaternionf", transfer.Transfer(data.x, "x"); transfer.Transfer(data.y, "y");
                          transfer.Transfer(data.z, "z"); transfer.Transfer(data.w, "w");)
VEXIL_FLOAT_STRUCT_TRAITS(ColorRGBAf, "ColorRGBA", transfer.Transfer(data.r, "r"); transfer.Transfer(data.g, "g");
                          transfer.Transfer(data.b, "b"); transfer.Transfer(data.a, "a");)
VEXIL_FLOAT_STRUCT_TRAITS(Rectf, "Rectf", transfer.Transfer(data.x, "x"); transfer.Transfer(data.y, "y");
                          transfer.Transfer(data.width, "width"); transfer.Transfer(data.height, "height");)

VEXIL_FLOAT_STRUCT_TRAITS(AABB, "AABB", transfer.Transfer(data.m_Center, "m_Center");
                          transfer.Transfer(data.m_Extent, "m_Extent");)
// Sixteen floats "e00" ... "e33", row by row (the matrix is held column by column).
VEXIL_FLOAT_STRUCT_TRAITS(Matrix4x4f, "Matrix4x4f", static const char* const kNames[16] = {
                              "e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                              "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
                          for (int r = 0; r < 4; ++r) for (int c = 0; c < 4; ++c)
                              transfer.Transfer(data.m_Data[c * 4 + r], kNames[r * 4 + c]);)

#undef VEXIL_FLOAT_STRUCT_TRAITS

// A packed colour: one "rgba" word holding the bytes R, G, B, A.
template <> struct SerializeTraits<ColorRGBA32>
{
    static std::string GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction> static void Transfer(ColorRGBA32& data, TransferFunction& transfer)
    {
        uint32_t rgba = 0;
        std::memcpy(&rgba, &data, sizeof(rgba));
        transfer.Transfer(rgba, "rgba");
        std::memcpy(&data, &rgba, sizeof(rgba));
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return 4; }
};
