#include "Classes/MotionSensors.h"

#include "Classes/PlatformBridge.h"
#include "Classes/TouchInput.h"
#include "Platform/Sensors/SensorKit.h"
#include "Runtime/IMGUI/InputManager.h"

#include <cmath>
#include <cstdio>
#include <mutex>

namespace
{
int s_Orientation = 1;
bool s_GyroRequested = false;
const double kGyroUpdateInterval = 0.0;
bool s_MotionStarted = false;
const bool kCompensateSensors = true;

SensorStore s_Store = {Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0),
                       Quaternionf(0, 0, 0, 1)};

std::mutex s_SampleMutex;
std::vector<AccelerationSample> s_Samples;
Vector3f s_CurrentAcceleration(0, 0, 0);
double s_PreviousTimestamp = -1.0;
uint32_t s_PreviousFrame = 0;

int s_CompassStatus = kSensorStopped;
int s_LocationStatus = kSensorStopped;
HeadingRecord s_Heading = {0, 0, Vector3f(0, 0, 0), 0.0};
LocationRecord s_Location = {0.0, 0, 0, 0, 0, 0};

bool s_FrameworkLooked = false;
bool s_HaveControllers = false;
bool s_PauseFlags[4] = {false, false, false, false};

Vector3f Compensated(const SensorVector& v)
{
    const Vector3f raw(v.x, v.y, v.z);
    return kCompensateSensors ? CompensateSensorVector(raw, s_Orientation) : raw;
}

void OnAccelerometerData(const AccelerometerData* data)
{
    const SensorVector a = data ? data->acceleration : SensorVector();
    const Vector3f v = Compensated(a);
    PushAccelerationSample(v.x, v.y, v.z, data ? data->timestamp : 0.0);
}

void OnHeading(const HeadingData& heading)
{
    s_CompassStatus = kSensorRunning;
    s_Heading.raw = Compensated(heading.raw);
    s_Heading.magneticHeading = CompensateHeading(heading.magneticHeading, s_Orientation);
    s_Heading.trueHeading = CompensateHeading(heading.trueHeading, s_Orientation);
    s_Heading.timestamp = heading.timestamp;
}

void OnLocation(const LocationData& location)
{
    s_LocationStatus = kSensorRunning;
    s_Location = {location.timestamp, location.latitude, location.longitude, location.altitude,
                  location.horizontalAccuracy, location.verticalAccuracy};
}

void OnLocationFailure()
{
    s_CompassStatus = kSensorFailed;
    s_LocationStatus = kSensorFailed;
}

const LocationDelegate kDelegate = [] {
    LocationDelegate d;
    d.didUpdateHeading = &OnHeading;
    d.didUpdateLocation = &OnLocation;
    d.didFail = &OnLocationFailure;
    return d;
}();

void OnControllerPaused(int index)
{
    if (index >= 0 && index < 4)
        s_PauseFlags[index] = !s_PauseFlags[index];
}
} // namespace

void SetSensorOrientation(int orientation)
{
    s_Orientation = orientation;
}

int GetSensorOrientation()
{
    return s_Orientation;
}

Vector3f CompensateSensorVector(const Vector3f& v, int orientation)
{
    switch (orientation)
    {
        case 2: return Vector3f(-v.x, -v.y, v.z);
        case 3: return Vector3f(-v.y, v.x, v.z);
        case 4: return Vector3f(v.y, -v.x, v.z);
        default: return v;
    }
}

Quaternionf RotateAttitude(const Quaternionf& q, int orientation)
{
    Quaternionf r;
    switch (orientation)
    {
        case 2: r = Quaternionf(0.0f, 0.0f, 1.0f, 0.0f); break;
        case 3: r = Quaternionf(0.0f, 0.0f, 0.70710677f, -0.70710677f); break;
        case 4: r = Quaternionf(0.0f, 0.0f, -0.70710677f, -0.70710677f); break;
        default: return q;
    }
    return Quaternionf(q.w * r.x + q.x * r.w + q.y * r.z - q.z * r.y, q.w * r.y - q.x * r.z + q.y * r.w + q.z * r.x,
                       q.w * r.z + q.x * r.y - q.y * r.x + q.z * r.w, q.w * r.w - q.x * r.x - q.y * r.y - q.z * r.z);
}

float CompensateHeading(float heading, int orientation)
{
    float offset = 0.0f;
    switch (orientation)
    {
        case 2: offset = -180.0f; break;
        case 3: offset = -270.0f; break;
        case 4: offset = -90.0f; break;
        default: break;
    }
    return std::fmod(heading + 360.0f + offset, 360.0f);
}

void SetGyroscopeRequested(bool requested)
{
    s_GyroRequested = requested;
}

void StartMotionSensors()
{
    StartMotionSensorsAt(GetAccelerometerFrequencySetting());
}

void StartMotionSensorsAt(int accelerometerFrequency)
{
    const bool created = !s_MotionStarted;
    s_MotionStarted = true;
    const SensorAvailability available = GetSensorAvailability();
    if (s_GyroRequested)
    {
        if (available.gyro)
            StartGyroUpdates(kGyroUpdateInterval);
        if (available.deviceMotion)
            StartDeviceMotionUpdates(kGyroUpdateInterval);
    }
    if (created && available.accelerometer)
    {
        if (accelerometerFrequency >= 1)
            StartAccelerometerUpdates(1.0 / accelerometerFrequency, &OnAccelerometerData);
    }
}

void StopMotionSensors()
{
    StopGyroUpdates();
    StopDeviceMotionUpdates();
    StopAccelerometerUpdates();
    s_MotionStarted = false;
}

bool IsGyroEnabled()
{
    return s_MotionStarted && GetSensorAvailability().gyro && IsGyroActive();
}

void ReadMotionSensors()
{
    const Vector3f zero(0, 0, 0);
    if (!s_MotionStarted)
    {
        s_Store.rotationRate = s_Store.rotationRateUnbiased = s_Store.gravity = s_Store.userAcceleration = zero;
        s_Store.attitude = RotateAttitude(Quaternionf(0, 0, 0, 1), s_Orientation);
        return;
    }
    const SensorVector* rate = GetGyroRotationRate();
    s_Store.rotationRate = Compensated(rate ? *rate : SensorVector());
    const DeviceMotionData* motion = GetDeviceMotion();
    const DeviceMotionData m = motion ? *motion : DeviceMotionData();
    s_Store.rotationRateUnbiased = Compensated(m.rotationRate);
    s_Store.userAcceleration = Compensated(m.userAcceleration);
    s_Store.gravity = Compensated(m.gravity);
    const SensorQuaternion a = motion ? m.attitude : SensorQuaternion();
    s_Store.attitude = RotateAttitude(Quaternionf(a.x, a.y, a.z, a.w), s_Orientation);
}

const SensorStore& GetSensorStore()
{
    return s_Store;
}

void PushAccelerationSample(float x, float y, float z, double timestamp)
{
    std::lock_guard<std::mutex> lock(s_SampleMutex);
    const uint32_t frame = GetInputFrameCounter();
    if (frame != s_PreviousFrame)
    {
        s_Samples.clear();
        s_CurrentAcceleration = Vector3f(0, 0, 0);
    }
    const float since = s_PreviousTimestamp > 0.0 ? static_cast<float>(timestamp - s_PreviousTimestamp) : 0.0f;
    s_Samples.push_back({x, y, z, since});
    s_CurrentAcceleration = Vector3f(x, y, z);
    s_PreviousTimestamp = timestamp;
    s_PreviousFrame = frame;
}

void ClearAccelerationSamples()
{
    std::lock_guard<std::mutex> lock(s_SampleMutex);
    s_Samples.clear();
    s_CurrentAcceleration = Vector3f(0, 0, 0);
}

std::vector<AccelerationSample> GetAccelerationSamples()
{
    std::lock_guard<std::mutex> lock(s_SampleMutex);
    return s_Samples;
}

Vector3f GetCurrentAcceleration()
{
    std::lock_guard<std::mutex> lock(s_SampleMutex);
    return s_CurrentAcceleration;
}

void EnableCompass(bool on)
{
    SetLocationDelegate(&kDelegate);
    if (on)
    {
        if (s_CompassStatus != kSensorRunning && GetSensorAvailability().heading)
        {
            StartUpdatingHeading();
            s_CompassStatus = kSensorInitializing;
        }
    }
    else if (s_CompassStatus == kSensorRunning)
    {
        StopUpdatingHeading();
        s_CompassStatus = kSensorStopped;
    }
}

int GetCompassStatus()
{
    return s_CompassStatus;
}

int GetLocationStatus()
{
    return s_LocationStatus;
}

const HeadingRecord& GetHeadingRecord()
{
    return s_Heading;
}

const LocationRecord& GetLocationRecord()
{
    return s_Location;
}

void LoadGameControllerFramework()
{
    if (s_FrameworkLooked)
        return;
    s_FrameworkLooked = true;
    s_HaveControllers = LoadControllerFramework();
}

void SetJoystickButton(int joystick, int button, bool pressed)
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    char name[128];
    std::snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
    if (int code = KeyCodeFromName(name))
        input->SetKeyState(code, pressed);
    std::snprintf(name, sizeof(name), "joystick button %d", button);
    if (int code = KeyCodeFromName(name))
        input->SetKeyState(code, pressed);
}

void PollGameControllers()
{
    if (!s_HaveControllers)
        return;
    InputManager* input = GetInputManagerPtr();
    std::vector<ControllerState>& controllers = GetControllers();
    for (size_t i = 0; i < controllers.size(); ++i)
    {
        ControllerState& c = controllers[i];
        const int j = static_cast<int>(i) + 1;
        if (!c.pausedHandler)
            c.pausedHandler = &OnControllerPaused;
        if (c.profile == kControllerExtended)
        {
            if (input != nullptr)
            {
                input->SetJoystickValue(j, 0, c.leftX);
                input->SetJoystickValue(j, 1, -c.leftY);
                input->SetJoystickValue(j, 2, c.rightX);
                input->SetJoystickValue(j, 3, -c.rightY);
            }
            SetJoystickButton(j, 10, c.leftTrigger);
            SetJoystickButton(j, 11, c.rightTrigger);
        }
        else if (input != nullptr)
        {
            input->SetJoystickValue(j, 0, c.padX);
            input->SetJoystickValue(j, 1, -c.padY);
        }
        SetJoystickButton(j, 4, c.up);
        SetJoystickButton(j, 5, c.right);
        SetJoystickButton(j, 6, c.down);
        SetJoystickButton(j, 7, c.left);
        SetJoystickButton(j, 14, c.a);
        SetJoystickButton(j, 13, c.b);
        SetJoystickButton(j, 12, c.y);
        SetJoystickButton(j, 15, c.x);
        SetJoystickButton(j, 8, c.leftShoulder);
        SetJoystickButton(j, 9, c.rightShoulder);
        bool paused = false;
        if (i < 4)
        {
            paused = s_PauseFlags[i];
            s_PauseFlags[i] = false;
        }
        SetJoystickButton(j, 0, paused);
    }
}

void ResetMotionSensorsForTests()
{
    StopMotionSensors();
    s_Orientation = 1;
    s_GyroRequested = false;
    s_Store = {Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1)};
    ClearAccelerationSamples();
    s_PreviousTimestamp = -1.0;
    s_PreviousFrame = 0;
    s_CompassStatus = s_LocationStatus = kSensorStopped;
    s_Heading = {0, 0, Vector3f(0, 0, 0), 0.0};
    s_Location = {0.0, 0, 0, 0, 0, 0};
    s_FrameworkLooked = s_HaveControllers = false;
    for (bool& flag : s_PauseFlags)
        flag = false;
}
