#pragma once

// A texture fed by one of the device's cameras. The capture controller runs a capture session for one camera at a
// chosen preset and frame rate; readable textures receive each frame as a CPU copy in their image buffer on the
// "cameraQueue" queue and upload it in the per-frame update. Cameras are chosen by name from the enumerated list.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Allocator/LabelledPtr.h"
#include "Runtime/Audio/VideoTexture.h"

class CaptureSession;
class CaptureVideoDataOutput;
struct CapturePixelBuffer;

struct WebCamDeviceEntry
{
    std::string name;
    int frontFacing = 0;
};

// The capture presets in choosing order: width, height and the session preset's name.
struct WebCamCapturePreset
{
    int width;
    int height;
    const char* preset;
};
extern const WebCamCapturePreset kWebCamCapturePresets[4];

// The capture controller of one webcam texture.
class MyAVController
{
public:
    MyAVController();
    ~MyAVController();

    // Starts a session for the device with the preset nearest the width and the frame rate (0 or below keeps the
    // output's default frame duration); readable frames arrive on "cameraQueue", the others on the main queue.
    void InitCapture(int deviceIndex, int width, int height, int framesPerSecond, bool readable);
    bool NeedInitTexture() const { return m_ImageBuffer == nullptr && !m_HasTextureCache; }
    // The texture's pixel memory, set up for frames of the given size; null selects the platform texture cache,
    // which Linux lacks (frames then only report their size).
    void InitTexture(uint32_t* imageBuffer, int width, int height);
    void UpdateTexture(int textureID) {}
    void Start();
    void Pause();
    void Stop();

    // The capture hand-over: the frame copy on the camera queue and the main thread's upload take this lock.
    std::mutex& GetFrameLock() { return m_FrameLock; }
    bool IsUpdated() const { return m_IsUpdated; }
    void ClearUpdated() { m_IsUpdated = false; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    bool IsFrontFacing() const { return m_IsFrontFacing; }
    CaptureSession* GetCaptureSession() const { return m_CaptureSession.get(); }
    CaptureVideoDataOutput* GetCaptureOutput() const { return m_CaptureOutput.get(); }
    // Waits until the frames queued so far have been handed over (tests).
    void FlushFrames();

private:
    void CaptureOutput(const CapturePixelBuffer& frame);

    std::mutex m_FrameLock;
    LabelledPtr<CaptureSession> m_CaptureSession;
    std::shared_ptr<CaptureVideoDataOutput> m_CaptureOutput;
    int m_CaptureInput = -1;
    uint32_t* m_ImageBuffer = nullptr;
    int m_ImageWidth = 0;
    int m_ImageHeight = 0;
    bool m_HasTextureCache = false;
    int m_Width = 0;
    int m_Height = 0;
    bool m_IsUpdated = false;
    bool m_IsFrontFacing = false;
    std::shared_ptr<bool> m_Alive;
};

class WebCamTexture : public BaseVideoTexture
{
    VEXIL_DECLARE_OBJECT(WebCamTexture, BaseVideoTexture, kClassWebCamTexture)
public:
    WebCamTexture(MemoryLabel label, ObjectCreationMode mode);
    ~WebCamTexture() override;

    void Update() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    int GetVideoRotationAngle() const override;
    bool IsVideoVerticallyMirrored() const override;
    int GetBufferTextureFormat() const override;
    bool SetReadable(bool readable) override;

    void SetDevice(const std::string& name) { m_DeviceName = name; }
    const std::string& GetDevice() const { return m_DeviceName; }
    void SetRequestedWidth(int width) { m_RequestedWidth = width; }
    void SetRequestedHeight(int height) { m_RequestedHeight = height; }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }
    bool IsReadable() const { return m_UsesImageBuffer; }
    MyAVController* GetCapture() const { return m_Capture; }

private:
    void CreateCapture();
    void ReleaseCapture();

    std::string m_DeviceName;
    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    bool m_CaptureCreated = false;
    MyAVController* m_Capture = nullptr;
};

// The cameras in the platform's order; names repeated in the list get " 1", " 2", … appended.
void EnumerateWebcamDevices(std::vector<WebCamDeviceEntry>& devices);
// The index of the named camera (the first for an empty name), or -1 with a message.
int FindWebcamDevice(const std::string& name);
