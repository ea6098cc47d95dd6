#pragma once

// The device's screens: the main screen, sized from the device profile (points and scale), and external screens
// that connect and disconnect at run time. Connecting and disconnecting post kScreenDidConnectNotification and
// kScreenDidDisconnectNotification on the default notification centre with the screen as the object; a
// disconnected screen lives until the observers of its notification have run.

#include <vector>

extern const char* const kScreenDidConnectNotification;
extern const char* const kScreenDidDisconnectNotification;

class Screen
{
public:
    Screen(float widthPoints, float heightPoints, float scale)
        : m_Width(widthPoints), m_Height(heightPoints), m_Scale(scale)
    {
    }

    // The bounds in points and the pixels per point.
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    float GetScale() const { return m_Scale; }
    // The size in pixels of a view covering the screen: each side rounded to whole points, times the scale.
    float GetPixelWidth() const;
    float GetPixelHeight() const;

    // The main screen (made from the device profile on first use).
    static Screen* Main();
    // Every screen, the main one first, then the connected ones in connection order.
    static std::vector<Screen*> Screens();
    // Adds an external screen and posts the connect notification.
    static Screen* Connect(float widthPoints, float heightPoints, float scale);
    // Posts the disconnect notification, then removes and frees the screen. The main screen cannot disconnect.
    static void Disconnect(Screen* screen);
    // Forgets the external screens and the main screen (the next Main() reads the profile again).
    static void ResetForTests();

private:
    float m_Width;
    float m_Height;
    float m_Scale;
};

// A layer whose storage backs a view's colour renderbuffer: its pixel size and the format the layer asks for.
struct GLLayer
{
    int pixelWidth = 0;
    int pixelHeight = 0;
    bool opaque = false;
    bool retainedBacking = false;
    bool rgba8 = true; // else RGB565
};
