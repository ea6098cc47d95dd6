#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

// What graphics code needs of the camera that renders now: its pixel rectangle, HDR flag and matrices.
struct CurrentCameraInfo
{
    Rectf pixelRect;
    bool hdr = false;
    Matrix4x4f projection = Matrix4x4f::Identity();
    Matrix4x4f worldToCamera = Matrix4x4f::Identity();
};
// Fills the record, false when no camera renders. The program installs it (the cameras sit beside this module);
// none installed: no camera.
typedef bool (*CurrentCameraQuery)(CurrentCameraInfo& camera);
void SetCurrentCameraQuery(CurrentCameraQuery query);
bool GetCurrentCameraInfo(CurrentCameraInfo& camera);
