#pragma once
// The device's motion sensors, compass, location and game controllers as the platform layer reads them. Nothing is
// available until a script (a test or a headless run) makes it so: the accelerometer then delivers the queued
// samples from its own thread at the requested interval, the gyroscope and device motion answer the scripted
// values, headings and locations reach the installed delegate when delivered, and scripted controllers are listed.

#include <functional>
#include <string>
#include <vector>

struct SensorVector
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct SensorQuaternion
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

struct AccelerometerData
{
    SensorVector acceleration;
    double timestamp = 0.0;
};

struct DeviceMotionData
{
    SensorQuaternion attitude;
    SensorVector rotationRate;
    SensorVector userAcceleration;
    SensorVector gravity;
};

struct HeadingData
{
    float magneticHeading = 0.0f;
    float trueHeading = 0.0f;
    SensorVector raw;
    double timestamp = 0.0;
};

struct LocationData
{
    double timestamp = 0.0;
    float latitude = 0.0f, longitude = 0.0f, altitude = 0.0f;
    float horizontalAccuracy = 0.0f, verticalAccuracy = 0.0f;
};

// The motion manager.
struct SensorAvailability
{
    bool accelerometer = false;
    bool gyro = false;
    bool deviceMotion = false;
    bool heading = false;
};
void SetSensorAvailability(const SensorAvailability& available);
SensorAvailability GetSensorAvailability();

// Starts delivering accelerometer data to the handler on the kit's own thread (the scripted samples arrive when
// delivered; the interval is what a device would use).
void StartAccelerometerUpdates(double interval, std::function<void(const AccelerometerData*)> handler);
void StopAccelerometerUpdates();
bool IsAccelerometerActive();
// Queues a sample for the running accelerometer; the call waits until the handler has run for it (false when the
// accelerometer is not running).
bool DeliverAccelerometerSample(const AccelerometerData& data);

void StartGyroUpdates(double interval);
void StartDeviceMotionUpdates(double interval);
void StopGyroUpdates();
void StopDeviceMotionUpdates();
bool IsGyroActive();
// Null while the updates are off or nothing was scripted.
const SensorVector* GetGyroRotationRate();
const DeviceMotionData* GetDeviceMotion();
void ScriptGyroRotationRate(const SensorVector& rate);
void ScriptDeviceMotion(const DeviceMotionData& motion);

// The location manager: heading updates and the delegate that hears headings, locations and failures.
struct LocationDelegate
{
    void (*didUpdateHeading)(const HeadingData& heading) = nullptr;
    void (*didUpdateLocation)(const LocationData& location) = nullptr;
    void (*didFail)() = nullptr;
};
void SetLocationDelegate(const LocationDelegate* delegate);
void StartUpdatingHeading();
void StopUpdatingHeading();
bool IsUpdatingHeading();
void DeliverHeading(const HeadingData& heading);
void DeliverLocation(const LocationData& location);
void DeliverLocationFailure();

// Game controllers: the framework is looked for once; a scripted controller has one of the two profiles.
enum ControllerProfile
{
    kControllerGamepad = 0,
    kControllerExtended = 1
};
struct ControllerState
{
    ControllerProfile profile = kControllerExtended;
    float leftX = 0.0f, leftY = 0.0f, rightX = 0.0f, rightY = 0.0f;
    float padX = 0.0f, padY = 0.0f;
    bool up = false, right = false, down = false, left = false;
    bool a = false, b = false, x = false, y = false;
    bool leftShoulder = false, rightShoulder = false, leftTrigger = false, rightTrigger = false;
    std::function<void(int)> pausedHandler;  // called with the controller's index
};
// Whether the framework exists (scripted; false by default) and how often it was looked for.
void SetControllerFrameworkPresent(bool present);
bool LoadControllerFramework();
int GetControllerFrameworkLoadCount();
std::vector<ControllerState>& GetControllers();
// A press of the controller's pause button: its paused handler runs, when it has one.
void PressControllerPause(int index);

// Back to nothing available (stops the accelerometer thread).
void ResetSensorKit();
