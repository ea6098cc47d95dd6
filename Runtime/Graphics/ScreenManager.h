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
    // The per-frame update.
    void Update() {}

private:
    int m_Width = 0;
    int m_Height = 0;
    bool m_MouseInside = false;
};

void CreateScreenManager();
void DestroyScreenManager();
ScreenManager& GetScreenManager();
// Null before creation.
ScreenManager* GetScreenManagerPtr();
