#pragma once

#include "Runtime/Math/Vector2.h"

// Rectangle as position (x, y) and size (width, height).
template <class T>
struct RectT
{
    T x = 0;
    T y = 0;
    T width = 0;
    T height = 0;

    constexpr RectT() = default;
    constexpr RectT(T inX, T inY, T inWidth, T inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}

    T GetXMax() const { return x + width; }
    T GetYMax() const { return y + height; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }

    // Inside when x <= px < x + width and y <= py < y + height.
    bool Contains(T px, T py) const { return px >= x && px < x + width && py >= y && py < y + height; }

    bool operator==(const RectT& r) const
    {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    bool operator!=(const RectT& r) const { return !(*this == r); }
};

typedef RectT<float> Rectf;
typedef RectT<int> RectInt;
