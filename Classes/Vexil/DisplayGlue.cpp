#include "Classes/Vexil/DisplayGlue.h"

#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"

void DetachCamerasFromDisplay(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (gGles.glFinish)
        gGles.glFinish();
    std::vector<int> cameras;
    Object::FindAllDerivedObjects(kClassCamera, &cameras, false);
    for (int id : cameras)
    {
        Camera* camera = dynamic_cast<Camera*>(FindLoadedObject(id));
        if (camera == nullptr)
            continue;
        if ((color != nullptr && camera->GetTargetColorBuffer() == color) ||
            (depth != nullptr && camera->GetTargetDepthBuffer() == depth))
            camera->ResetTargetBuffers();
    }
}
