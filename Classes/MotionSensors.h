#pragma once
// The device's motion sensors, compass, location and game controllers fed into the engine: accelerometer samples
// per input frame, gyroscope and device-motion values read once per frame, heading and location records, joystick
// axes and buttons. Vectors, attitudes and headings are turned into the interface orientation.

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

#include <vector>

struct AccelerationSample
{
    float x, y, z;
    float deltaTime;
};

struct SensorStore
{
    Vector3f rotationRate;
    Vector3f rotationRateUnbiased;
    Vector3f gravity;
    Vector3f userAcceleration;
    Quaternionf attitude;
};

struct HeadingRecord
{
    float magneticHeading, trueHeading;
    Vector3f raw;
    double timestamp;
};

struct LocationRecord
{
    double timestamp;
    float latitude, longitude, altitude, horizontalAccuracy, verticalAccuracy;
};

enum SensorStatus
{
    kSensorStopped = 0,
    kSensorInitializing = 1,
    kSensorRunning = 2,
    kSensorFailed = 3
};

// The interface orientation the sensors are turned into (1 portrait, 2 upside down, 3 landscape left, 4 right).
void SetSensorOrientation(int orientation);
int GetSensorOrientation();
Vector3f CompensateSensorVector(const Vector3f& v, int orientation);
Quaternionf RotateAttitude(const Quaternionf& q, int orientation);
float CompensateHeading(float heading, int orientation);

void SetGyroscopeRequested(bool requested);
// Starts the sensors with the player settings' accelerometer frequency (below 1: no accelerometer).
void StartMotionSensors();
void StartMotionSensorsAt(int accelerometerFrequency);
void StopMotionSensors();
void ReadMotionSensors();
bool IsGyroEnabled();
const SensorStore& GetSensorStore();

// The accelerometer samples of the current input frame (guarded by one mutex).
void PushAccelerationSample(float x, float y, float z, double timestamp);
void ClearAccelerationSamples();
std::vector<AccelerationSample> GetAccelerationSamples();
Vector3f GetCurrentAcceleration();

void EnableCompass(bool on);
int GetCompassStatus();
int GetLocationStatus();
const HeadingRecord& GetHeadingRecord();
const LocationRecord& GetLocationRecord();

void LoadGameControllerFramework();
void PollGameControllers();
// Sets "joystick <j> button <b>" and "joystick button <b>" in the input manager.
void SetJoystickButton(int joystick, int button, bool pressed);

// Back to the start state (sensor values, statuses, samples, the framework look-up).
void ResetMotionSensorsForTests();
