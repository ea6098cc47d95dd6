#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <cmath>
#include <vector>

#include "Platform/Foundation/Foundation.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
struct PendingRequest
{
    bool pending = false;
    std::string path;
    int superSize = 0;
};

struct WriterRecord
{
    std::string path;
    Image image;
};

PendingRequest& Pending()
{
    static PendingRequest request;
    return request;
}

Thread& Writer()
{
    static Thread thread;
    return thread;
}

WriterRecord*& CurrentRecord()
{
    static WriterRecord* record = nullptr;
    return record;
}

bool IsSafeFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

int32_t WriteScreenshot(void* userData)
{
    WriterRecord* record = static_cast<WriterRecord*>(userData);
    record->image.ReformatImage(record->image.GetWidth(), record->image.GetHeight(), kImageFormatRGB24);
    if (!EncodeImageToPNGFile(record->image, record->path))
        ErrorString("Failed to store screen shot");
    return 0;
}

bool ReadScreen(const Rectf& rect, Image& image)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr || !image.IsValid())
        return false;
    return device->CaptureScreenshot((int)rect.x, (int)rect.y, image.GetWidth(), image.GetHeight(),
                                     image.GetImageData());
}

bool CaptureSupersampled(const Rectf& rect, int s, Image& image)
{
    const int width = (int)rect.width, height = (int)rect.height;
    Image tile;
    if (!image.Init(width * s, height * s, kImageFormatRGBA32) || !tile.Init(width, height, kImageFormatRGBA32))
        return false;
    RenderManager* renderManager = GetRenderManagerPtr();
    std::vector<Camera*> cameras;
    if (renderManager)
        cameras = renderManager->GetOnscreenCameras();
    std::vector<Rectf> viewports;
    for (Camera* camera : cameras)
        viewports.push_back(camera->GetNormalizedViewportRect());

    bool ok = true;
    for (int i = 0; i < s && ok; ++i)
        for (int j = 0; j < s && ok; ++j)
        {
            for (Camera* camera : cameras)
            {
                camera->ResetProjectionMatrix();
                const Rectf pixels = camera->GetPixelRect();
                Matrix4x4f projection = camera->GetProjectionMatrix();
                const float dx = ((float)j / s - 0.5f) / (pixels.width * 0.5f);
                const float dy = ((float)i / s - 0.5f) / (pixels.height * 0.5f);
                if (camera->GetOrthographic())
                {
                    projection[12] -= dx;
                    projection[13] -= dy;
                }
                else
                {
                    projection[8] += dx;
                    projection[9] += dy;
                }
                camera->SetProjectionMatrix(projection);
            }
            if (renderManager)
                renderManager->RenderCameras();
            if (GUIManager* gui = GetGUIManager())
                gui->RepaintGUI();
            ok = ReadScreen(rect, tile);
            const uint8_t* src = tile.GetImageData();
            uint8_t* dst = image.GetImageData();
            for (int r = 0; r < height && ok; ++r)
                for (int c = 0; c < width; ++c)
                {
                    const size_t from = ((size_t)r * width + c) * 4;
                    const size_t to = ((size_t)(r * s + i) * (size_t)(width * s) + (size_t)(c * s + j)) * 4;
                    for (int k = 0; k < 4; ++k)
                        dst[to + k] = src[from + k];
                }
        }

    for (size_t k = 0; k < cameras.size(); ++k)
    {
        cameras[k]->SetNormalizedViewportRect(viewports[k]);
        cameras[k]->ResetProjectionMatrix();
    }
    return ok;
}
} // namespace

bool RequestScreenshot(const std::string& fileName, int superSize)
{
    if (!IsSafeFileName(fileName))
    {
        ErrorString("Screenshot file name must be a plain file name inside the documents folder: " + fileName);
        return false;
    }
    PendingRequest& request = Pending();
    request.pending = true;
    request.path = JoinPath(GetDocumentsFolder(), fileName);
    request.superSize = superSize < 0 ? 0 : superSize > 16 ? 16 : superSize;
    return true;
}

bool IsScreenshotPending()
{
    return Pending().pending;
}

const std::string& GetPendingScreenshotPath()
{
    return Pending().path;
}

int GetPendingScreenshotSuperSize()
{
    return Pending().superSize;
}

void CaptureScreenshotNow()
{
    PendingRequest& request = Pending();
    if (!request.pending)
        return;
    Rectf rect(0, 0, 0, 0);
    if (RenderManager* renderManager = GetRenderManagerPtr())
        rect = renderManager->GetWindowRect();
    const int width = (int)rect.width, height = (int)rect.height;

    Image image;
    bool captured = false;
    if (width > 0 && height > 0)
    {
        if (request.superSize < 2)
            captured = image.Init(width, height, kImageFormatRGBA32) && ReadScreen(rect, image);
        else
            captured = CaptureSupersampled(rect, request.superSize, image);
    }

    if (captured)
    {
        WaitForScreenshotWriter();
        WriterRecord* record = VEXIL_NEW(WriterRecord, kMemFile){request.path, std::move(image)};
        CurrentRecord() = record;
        Writer().SetName("VexilScreenshot");
        Writer().Run(&WriteScreenshot, record);
    }
    else
        ErrorString("Failed to capture screen shot");

    request.pending = false;
    request.path.clear();
}

void WaitForScreenshotWriter()
{
    Writer().WaitForExit(false);
    VEXIL_DELETE(CurrentRecord(), kMemFile);
    CurrentRecord() = nullptr;
}
