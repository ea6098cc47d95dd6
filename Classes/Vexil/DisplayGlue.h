#pragma once

struct RenderSurfaceBase;

// Lets go of a display that goes away: after the GL has finished, every loaded camera whose target colour buffer is
// the given colour surface or whose target depth buffer is the given depth surface draws into the back buffer again.
void DetachCamerasFromDisplay(RenderSurfaceBase* color, RenderSurfaceBase* depth);
