#pragma once

// A camera's image filters: the script components on its game object that post-process its picture. Filters
// marked opaque run right after the opaque queue, all others after the transparent queue; each list runs as a
// chain that ping-pongs between temporary render textures, the last filter writing the phase's destination.

#include <vector>

#include "Runtime/Cameras/Camera.h"

class RenderLoopContext;
class Texture;

enum ImageFilterPhase
{
    kImageFilterPhaseFinal = 0,
    kImageFilterPhaseOpaque = 1
};

class ImageFilters
{
public:
    ImageFilters() = default;
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;
    ~ImageFilters() { ReleaseTargets(); }

    // Into its phase's list, after the last filter whose component comes no later on the game object.
    void AddFilter(const ImageFilter& filter);
    // Every entry of the component with that callback, from both lists.
    void RemoveFilter(const ImageFilter& filter);
    bool HasFilters() const { return !m_OpaqueFilters.empty() || !m_FinalFilters.empty(); }
    const std::vector<ImageFilter>& GetOpaqueFilters() const { return m_OpaqueFilters; }
    const std::vector<ImageFilter>& GetFinalFilters() const { return m_FinalFilters; }

    // Takes the textures the camera draws into (width x height) while it has filters or draws through an
    // intermediate target.
    void Prepare(bool intermediate, bool hdr, int samples, int width, int height);
    RenderTexture* GetOpaquePhaseTarget() const { return m_OpaquePhaseTarget; }
    RenderTexture* GetTransparentPhaseTarget() const { return m_TransparentPhaseTarget; }
    // Where the picture is after the opaque phase.
    RenderTexture* GetSceneTarget(bool intermediate, bool exclude) const;
    // Runs one list from its source to the destination (null: the back buffer).
    void RunPhase(RenderTexture* destination, bool intermediate, int phase, bool grabsBackBuffer, bool hdr);
    // Gives back the targets a render still holds (its final phase did not run).
    void ReleaseTargets();

private:
    RenderTexture* GetFilterTemporary(bool hdr) const;
    void ReleaseChainTexture(RenderTexture*& texture);

    std::vector<ImageFilter> m_OpaqueFilters;
    std::vector<ImageFilter> m_FinalFilters;
    RenderTexture* m_OpaquePhaseTarget = nullptr;
    RenderTexture* m_SecondTarget = nullptr;
    RenderTexture* m_TransparentPhaseTarget = nullptr;
    int m_Width = 0;
    int m_Height = 0;
};

// What a blit needs to know of the filter chain: whether a filter is running and the phase's ends.
struct ImageFilterRunState
{
    bool filterRunning = false;
    RenderTexture* source = nullptr;
    RenderTexture* destination = nullptr;
};
const ImageFilterRunState& GetImageFilterRunState();

// The camera-level queries the filters use.
bool CameraUsesIntermediateTarget(const Camera& camera);
bool CameraGrabsBackBufferForImageFilters(const Camera& camera, bool intermediate);
bool CameraUsesHDR(const Camera& camera);

// One phase of the camera's filters into the destination; after the opaque phase the camera continues in the
// scene target.
void RenderImageFiltersPhase(RenderLoopContext& context, RenderTexture* destination, int phase);

// Copies the source over the destination (null: the back buffer) with the built-in copy material.
bool BlitCopy(Texture* source, RenderTexture* destination);
