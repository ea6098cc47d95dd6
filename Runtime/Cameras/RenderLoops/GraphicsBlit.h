#pragma once

class Material;
class RenderTexture;
class Texture;

// Draws a full-screen quad into the destination (null: the back buffer) with the material: every pass in order for
// pass -1, else the one pass. The source, when given, becomes the material's "_MainTex" for the draw (and is taken
// off it afterwards); a source stored upside down is drawn flipped. With setTarget (or while a multisampled texture
// is active) the destination is made the render target first. A pass outside the material's reports "Invalid pass
// number for Graphics.Blit" and draws nothing. False when nothing was drawn.
bool GraphicsBlit(Texture* source, RenderTexture* destination, Material* material, int pass, bool setTarget);
