#pragma once

// The skinned-mesh update pass of the frame.
void UpdateSkinnedMeshes(bool visibleOnly);
