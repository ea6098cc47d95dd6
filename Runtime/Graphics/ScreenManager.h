#pragma once

// The screen: its size in pixels, the mouse-inside flag and the cursor.
class ScreenManager
{
public:
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    void SetResolution(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }
    void SetMouseInsideScreen(bool inside) { m_MouseInside = inside; }
    bool GetMouseInsideScreen() const { return m_MouseInside; }
    void ReleaseCursor() {}
    // The engine orientation of the content: 1 portrait, 2 portrait upside down, 3 landscape left, 4 landscape
    // right (5 automatic rotation is a request, never a current orientation).
    int GetScreenOrientation() const { return m_Orientation; }
    void SetScreenOrientation(int orientation) { m_Orientation = orientation; }
    // The per-frame update.
    void Update() {}

private:
    int m_Width = 0;
    int m_Height = 0;
    bool m_MouseInside = false;
    int m_Orientation = 1;
};

void CreateScreenManager();
void DestroyScreenManager();
ScreenManager& GetScreenManager();
// Null before creation.
ScreenManager* GetScreenManagerPtr();
