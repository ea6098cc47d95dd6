#pragma once
// How a GUI style draws and measures: the state shown, the nine-slice background, the content (image and text),
// the text cursor; the clip texture and the device set-up the clip stack asks for; the GUI's built-in materials.

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"

class Texture2D;

// Installs the drawing behind the GUI's style, clip and window hooks.
void InstallGUIDrawing();

const GUIStyleState& SelectStyleState(const GUIStyle& style, bool hover, bool active, bool on, bool keyboardFocus);
void DrawStyle(GUIStyle& style, const Rectf& rect, const GUIContentValue& content, bool hover, bool active, bool on,
               bool keyboardFocus);
void DrawStyleForControl(GUIStyle& style, const Rectf& rect, const GUIContentValue& content, int controlID, bool on);
Vector2f CalcStyleSize(GUIStyle& style, const GUIContentValue& content);
float CalcStyleHeight(GUIStyle& style, const GUIContentValue& content, float width);
float GetStyleLineHeight(GUIStyle& style);

// The 16 x 16 alpha texture whose one-texel border is transparent, made on first use and registered as the global
// "_GUIClipTexture".
Texture2D* GetGUIClipTexture();

// Content placement inside a content rect (image and text sizes, image position, alignment, offset).
struct GUIContentLayout
{
    Rectf image, text;
    float width = 0, height = 0;
};
GUIContentLayout LayoutGUIContent(const Rectf& contentRect, float imageWidth, float imageHeight, float textWidth,
                                  float textHeight, int imagePosition, int alignment, Vector2f offset);
