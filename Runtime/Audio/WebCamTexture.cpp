#include "Runtime/Audio/WebCamTexture.h"

#include <algorithm>
#include <cstdlib>

#include "Platform/Media/Media.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(WebCamTexture)

const WebCamCapturePreset kWebCamCapturePresets[4] = {
    {192, 144, kCapturePresetLow},
    {480, 360, kCapturePresetMedium},
    {640, 480, kCapturePreset640x480},
    {1280, 720, kCapturePreset1280x720},
};

namespace
{
const uint32_t kPixelFormatBGRA = 0x42475241; // 'BGRA'

void Report(const std::string& message, int mode)
{
    ReportMessage(message.c_str(), 0, "", 0, mode, 0, 0);
}
} // namespace

// ---- the capture controller

MyAVController::MyAVController() : m_Alive(std::make_shared<bool>(true)) {}

MyAVController::~MyAVController()
{
    Stop();
    m_Alive.reset();
}

void MyAVController::InitCapture(int deviceIndex, int width, int height, int framesPerSecond, bool readable)
{
    m_ImageBuffer = nullptr;
    m_Width = 0;
    m_Height = 0;
    m_HasTextureCache = false;

    const std::vector<CaptureDeviceInfo>& devices = GetCaptureDevices();
    m_CaptureInput = (deviceIndex >= 0 && deviceIndex < (int)devices.size()) ? deviceIndex : -1;
    m_IsFrontFacing = m_CaptureInput >= 0 && devices[m_CaptureInput].position == kCapturePositionFront;

    m_CaptureOutput = std::make_shared<CaptureVideoDataOutput>();
    m_CaptureOutput->alwaysDiscardsLateFrames = true;
    // A rate of 0 or below is no duration; the output keeps its default then.
    if (framesPerSecond > 0)
        m_CaptureOutput->minFrameDuration = MediaTime::Make(1, framesPerSecond);
    std::shared_ptr<DispatchQueue> queue = readable ? DispatchQueue::CreateSerial("cameraQueue") : DispatchQueue::Main();
    std::weak_ptr<bool> alive = m_Alive;
    m_CaptureOutput->SetSampleBufferDelegate(
        [this, alive](const CapturePixelBuffer& frame) {
            if (alive.lock())
                CaptureOutput(frame);
        },
        queue);
    m_CaptureOutput->pixelFormat = kPixelFormatBGRA;

    m_CaptureSession = MakeLabelled<CaptureSession>(kMemWebCam);
    m_CaptureSession->AddInput(m_CaptureInput);
    m_CaptureSession->AddOutput(m_CaptureOutput);

    // The preset nearest the requested width that the session accepts; ties keep the smaller one.
    int best = -1;
    for (int i = 0; i < 4; ++i)
    {
        if (best == -1 || std::abs(width - kWebCamCapturePresets[i].width) < std::abs(width - kWebCamCapturePresets[best].width))
            if (m_CaptureSession->CanSetPreset(kWebCamCapturePresets[i].preset))
                best = i;
    }
    if (best != -1)
        m_CaptureSession->SetPreset(kWebCamCapturePresets[best].preset);
    (void)height;
}

void MyAVController::InitTexture(uint32_t* imageBuffer, int width, int height)
{
    m_ImageBuffer = imageBuffer;
    m_ImageWidth = width;
    m_ImageHeight = height;
    // The platform texture cache does not exist here: a texture without pixel memory gets no frames.
    m_HasTextureCache = false;
}

void MyAVController::CaptureOutput(const CapturePixelBuffer& frame)
{
    std::lock_guard<std::mutex> lock(m_FrameLock);
    m_Width = frame.width;
    m_Height = frame.height;
    if (m_ImageBuffer != nullptr)
    {
        VideoPixelBuffer buffer;
        buffer.width = frame.width;
        buffer.height = frame.height;
        buffer.bytesPerRow = frame.bytesPerRow;
        buffer.baseAddress = frame.pixels.data();
        const bool fits = frame.bytesPerRow >= 0 && (size_t)frame.bytesPerRow * (size_t)std::max(0, frame.height) <=
                                                        frame.pixels.size();
        // A frame of another size than the memory was set up for is not copied: the next update sizes the memory
        // for it again.
        int w = 0, h = 0;
        if (fits && frame.width == m_ImageWidth && frame.height == m_ImageHeight)
            CopyPixelBuffer(buffer, w, h, m_ImageBuffer);
        else
            m_ImageBuffer = nullptr;
    }
    m_IsUpdated = true;
}

void MyAVController::Start()
{
    if (m_CaptureSession != nullptr)
        m_CaptureSession->StartRunning();
}

void MyAVController::Pause()
{
    if (m_CaptureSession != nullptr)
        m_CaptureSession->StopRunning();
}

void MyAVController::Stop()
{
    if (m_CaptureSession == nullptr)
        return;
    m_CaptureSession->StopRunning();
    m_CaptureSession->RemoveInput();
    m_CaptureSession->RemoveOutput();
    FlushFrames();
    m_CaptureSession.reset();
    m_CaptureOutput.reset();
    m_CaptureInput = -1;
}

void MyAVController::FlushFrames()
{
    if (m_CaptureOutput != nullptr && m_CaptureOutput->GetQueue() != nullptr)
        m_CaptureOutput->GetQueue()->Flush();
}

// ---- devices

void EnumerateWebcamDevices(std::vector<WebCamDeviceEntry>& devices)
{
    devices.clear();
    if (!IsCaptureDeviceClassAvailable())
    {
        Report("Video Capture is not available on this device. Make sure you are running iOS 4.0 or newer",
               kReportError);
        return;
    }
    for (const CaptureDeviceInfo& device : GetCaptureDevices())
    {
        WebCamDeviceEntry entry;
        entry.name = device.localizedName;
        entry.frontFacing = device.position == kCapturePositionFront ? 1 : 0;
        auto taken = [&devices](const std::string& name) {
            for (const WebCamDeviceEntry& e : devices)
                if (e.name == name)
                    return true;
            return false;
        };
        for (int n = 1; taken(entry.name); ++n)
            entry.name += " " + std::to_string(n);
        devices.push_back(entry);
    }
}

int FindWebcamDevice(const std::string& name)
{
    std::vector<WebCamDeviceEntry> devices;
    EnumerateWebcamDevices(devices);
    if (!name.empty())
    {
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i].name == name)
                return (int)i;
        Report("Cannot find webcam device " + name + ".", kReportError);
        return -1;
    }
    if (devices.empty())
    {
        Report("No available webcams are found. Either there is no webcam connected, or they are all in use by other "
               "applications (like Skype).",
               kReportError);
        return -1;
    }
    return 0;
}

// ---- the texture

WebCamTexture::WebCamTexture(MemoryLabel label, ObjectCreationMode mode) : BaseVideoTexture(label, mode) {}

WebCamTexture::~WebCamTexture()
{
    ReleaseCapture();
}

void WebCamTexture::ReleaseCapture()
{
    if (m_Capture != nullptr)
    {
        m_Capture->Stop();
        VEXIL_DELETE(m_Capture, kMemWebCam);
    }
    m_Capture = nullptr;
    m_CaptureCreated = false;
}

void WebCamTexture::CreateCapture()
{
    const int index = FindWebcamDevice(m_DeviceName);
    if (index == -1)
        return;
    m_Capture = VEXIL_NEW(MyAVController, kMemWebCam)();
    m_Capture->InitCapture(index, m_RequestedWidth, m_RequestedHeight, (int)m_RequestedFPS, m_UsesImageBuffer);
    m_Capture->Start();
    m_CaptureCreated = true;
}

void WebCamTexture::Update()
{
    if (m_Capture == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_Capture->GetFrameLock());
    if (!m_Capture->IsUpdated())
        return;
    if (m_Capture->NeedInitTexture())
    {
        InitVideoMemory(m_Capture->GetWidth(), m_Capture->GetHeight());
        m_Capture->InitTexture(GetImageBuffer(), GetDataWidth(), GetDataHeight());
    }
    m_Capture->UpdateTexture(GetTextureID());
    UploadTextureData();
    m_Capture->ClearUpdated();
}

void WebCamTexture::Play()
{
    if (m_Capture == nullptr)
        CreateCapture();
    else
        m_Capture->Start();
    m_IsPlaying = true;
}

void WebCamTexture::Pause()
{
    if (m_Capture != nullptr)
        m_Capture->Pause();
    m_IsPlaying = false;
}

void WebCamTexture::Stop()
{
    if (m_Capture != nullptr)
    {
        ReleaseCapture();
        FreeImageBuffer();
    }
    m_IsPlaying = false;
}

int WebCamTexture::GetVideoRotationAngle() const
{
    if (m_Capture == nullptr)
        return 0;
    const bool front = m_Capture->IsFrontFacing();
    const ScreenManager* screen = GetScreenManagerPtr();
    switch (screen != nullptr ? screen->GetScreenOrientation() : 1)
    {
    case 1: return 90;
    case 2: return 270;
    case 3: return front ? 180 : 0;
    case 4: return front ? 0 : 180;
    default: return 0;
    }
}

bool WebCamTexture::IsVideoVerticallyMirrored() const
{
    // Only cache textures can be flipped, and the platform has no texture cache.
    return false;
}

int WebCamTexture::GetBufferTextureFormat() const
{
    return kTexFormatBGRA32;
}

bool WebCamTexture::SetReadable(bool readable)
{
    if (m_IsPlaying)
    {
        Report("Can't change readable state while already playing.", kReportError);
        return false;
    }
    if (!readable)
    {
        // Non-readable frames need the platform texture cache, which does not exist here.
        Report("Can't change readable state because CVOpenGLESTextureCache is not supported.", kReportWarning);
        return false;
    }
    m_UsesImageBuffer = true;
    return true;
}
