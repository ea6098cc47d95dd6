#include "Runtime/Meshes/SkinnedMeshUpdate.h"

void UpdateSkinnedMeshes(bool visibleOnly)
{
}
