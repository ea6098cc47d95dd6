#pragma once
// Lens flares: textured sprites laid along the line from a bright point on the screen through the screen centre.
// The Flare asset describes the sprites, a LensFlare component (or a light with a flare) puts one at its position
// (or infinitely far along its forward axis), and a FlareLayer lets the camera on its game object show flares. The
// flare manager fades every flare in and out per camera by an occlusion ray and draws them after the scene.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/SerializeMacros.h"

class Camera;
class Material;
class ShaderChannelBindings;

// One sprite. A default-made element is what enlarging the list adds; Flare::Reset's element differs.
struct FlareElement
{
    uint32_t m_ImageIndex = 0;
    float m_Position = 0.0f; // 0 at the source, 1 at the screen centre, 2 mirrored beyond it
    float m_Size = 0.0f;
    ColorRGBAf m_Color = ColorRGBAf(0, 0, 0, 0);
    bool m_UseLightColor = false;
    bool m_Rotate = false;
    bool m_Zoom = false;
    bool m_Fade = true;

    static const char* GetTypeString() { return "FlareElement"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

class Flare : public NamedObject
{
    VEXIL_DECLARE_OBJECT(Flare, NamedObject, kClassFlare)
public:
    Flare(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    DECLARE_OBJECT_SERIALIZE()
    void Reset() override;
    void Awake(AwakeFromLoadMode mode) override;

    int GetTexture() const { return m_FlareTexture; }
    void SetTexture(int textureID) { m_FlareTexture = textureID; m_HalfTexel = Vector2f(-1, -1); }
    int GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(int layout) { m_TextureLayout = layout; }
    const std::vector<FlareElement>& GetElements() const { return m_Elements; }
    std::vector<FlareElement>& GetElements() { return m_Elements; }
    bool GetUseFog() const { return m_UseFog; }
    void SetUseFog(bool fog) { m_UseFog = fog; }
    // Half the texture's texel size, computed on first use (0 without a texture).
    Vector2f GetHalfTexel();

private:
    int m_FlareTexture = 0; // PPtr<Texture>
    int m_TextureLayout = 0;
    std::vector<FlareElement> m_Elements;
    bool m_UseFog = true;
    Vector2f m_HalfTexel = Vector2f(-1, -1);
};

// The image rectangle of an image number in a texture layout, inset by the half texel.
struct FlareImageRect
{
    float uMin, uMax, vMin, vMax;
};
FlareImageRect GetFlareImageRect(int layout, uint32_t imageIndex, float halfTexelX, float halfTexelY);

// A flare vertex: view-space position, colour as 8-bit RGBA, one texture coordinate.
struct FlareVertex
{
    Vector3f position;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(FlareVertex) == 24, "flare vertices are 24 bytes");

// The four vertices of each element of the flare seen at view-space point p with brightness b (fog already
// applied), tinted by the source colour. out holds 4 x the element count.
void BuildFlareQuads(const Flare& flare, const Vector2f& halfTexel, const Vector3f& p, float brightness,
                     const ColorRGBAf& sourceColor, FlareVertex* out);

struct FlareEntry
{
    ColorRGBAf color = ColorRGBAf(0, 0, 0, 0);
    Vector3f position = Vector3f(0, 0, 0); // the direction for a directional flare
    int flare = 0;                         // Flare instance ID
    uint32_t layerBit = 0xFFFFFFFFu;
    uint32_t ignoreMask = 0xFFFFFFFFu;
    float brightness = 0.0f;
    float fadeSpeed = 3.0f;
    bool directional = false;
    bool used = true;
};

class FlareManager
{
public:
    // A handle: the first unused entry (its fade set to 0 for every camera), else a new one.
    int AddFlare();
    void UpdateFlare(int handle, int flareID, const Vector3f& position, bool directional, float brightness,
                     const ColorRGBAf& color, float fadeSpeed, uint32_t layerBit, uint32_t ignoreMask);
    // The entry stays, unused, for the next AddFlare.
    void DeleteFlare(int handle);
    // A camera shows flares while it has fades: AddCamera gives it one 0 per entry.
    void AddCamera(const Camera& camera);
    void RemoveCamera(const Camera& camera);

    // Moves the camera's fades towards what it sees: a step of fade speed x time step up, half of it down. The
    // time step is the frame's delta time in play mode, else 1.
    void UpdateFades(const Camera& camera, float timeStep);
    // Updates and draws the flares of the render manager's current camera.
    void RenderFlares();

    const std::vector<FlareEntry>& GetEntries() const { return m_Flares; }
    // The camera's fade of a flare; -1 when the camera shows no flares or the handle is unknown.
    float GetFade(const Camera& camera, int handle) const;

private:
    void DrawFlare(const FlareEntry& entry, Flare& flare, const Vector3f& p, float brightness,
                   const ShaderChannelBindings* channels);

    std::vector<FlareEntry> m_Flares;
    std::map<int, std::vector<float>> m_Fades; // by camera instance ID
};

FlareManager& GetFlareManager();
void DestroyFlareManager();

class LensFlare : public Behaviour
{
    VEXIL_DECLARE_OBJECT(LensFlare, Behaviour, kClassLensFlare)
public:
    LensFlare(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    void Reset() override;
    void Awake(AwakeFromLoadMode mode) override;

    void AddToManager() override;
    void RemoveFromManager() override;
    // Hands the position (or forward direction) and settings to the flare manager while registered.
    void UpdateFlareData();

    int GetHandle() const { return m_Handle; }
    int GetFlare() const { return m_Flare; }
    void SetFlare(int flareID) { m_Flare = flareID; UpdateFlareData(); }
    void SetColor(const ColorRGBAf& color) { m_Color = color; UpdateFlareData(); }
    void SetBrightness(float brightness) { m_Brightness = brightness; UpdateFlareData(); }
    void SetFadeSpeed(float speed) { m_FadeSpeed = speed; UpdateFlareData(); }
    void SetDirectional(bool directional) { m_Directional = directional; UpdateFlareData(); }
    void SetIgnoreLayers(uint32_t mask) { m_IgnoreLayers = mask; UpdateFlareData(); }

private:
    int m_Flare = 0; // PPtr<Flare>
    ColorRGBAf m_Color = ColorRGBAf(1, 1, 1, 0);
    float m_Brightness = 1.0f;
    float m_FadeSpeed = 3.0f;
    uint32_t m_IgnoreLayers = 6;
    bool m_Directional = false;
    int m_Handle = -1;
};

class FlareLayer : public Behaviour
{
    VEXIL_DECLARE_OBJECT(FlareLayer, Behaviour, kClassFlareLayer)
public:
    FlareLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override;
    void RemoveFromManager() override;
};

// Adds the halo manager and the flare classes to the engine's registrations (once), and connects lights to the
// halo and flare managers and cameras to the flare pass; called before the class table is made.
void RegisterLightEffectClasses();
