#pragma once

// Stored forms of the math value types: their float members in order, each a "float" field.
#include "Runtime/Math/Color.h"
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

#undef VEXIL_FLOAT_STRUCT_TRAITS
