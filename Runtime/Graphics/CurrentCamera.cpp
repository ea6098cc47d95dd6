#include "Runtime/Graphics/CurrentCamera.h"

namespace
{
CurrentCameraQuery s_Query = nullptr;
} // namespace

void SetCurrentCameraQuery(CurrentCameraQuery query)
{
    s_Query = query;
}

bool GetCurrentCameraInfo(CurrentCameraInfo& camera)
{
    return s_Query && s_Query(camera);
}
