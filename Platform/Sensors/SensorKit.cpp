#include "Platform/Sensors/SensorKit.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace
{
SensorAvailability s_Available;

// The accelerometer's delivery thread and its queue.
std::mutex s_AccelMutex;
std::condition_variable s_AccelChanged;
std::deque<AccelerometerData> s_AccelQueue;
std::function<void(const AccelerometerData*)> s_AccelHandler;
std::thread s_AccelThread;
bool s_AccelRunning = false;
long s_Delivered = 0;
long s_Queued = 0;

void AccelerometerLoop()
{
    std::unique_lock<std::mutex> lock(s_AccelMutex);
    while (s_AccelRunning)
    {
        if (s_AccelQueue.empty())
        {
            s_AccelChanged.wait(lock);
            continue;
        }
        AccelerometerData data = s_AccelQueue.front();
        s_AccelQueue.pop_front();
        auto handler = s_AccelHandler;
        lock.unlock();
        if (handler)
            handler(&data);
        lock.lock();
        ++s_Delivered;
        s_AccelChanged.notify_all();
    }
}

bool s_GyroActive = false;
bool s_MotionActive = false;
bool s_HaveRate = false;
bool s_HaveMotion = false;
SensorVector s_Rate;
DeviceMotionData s_Motion;

const LocationDelegate* s_Delegate = nullptr;
bool s_UpdatingHeading = false;

bool s_FrameworkPresent = false;
int s_FrameworkLoads = 0;
std::vector<ControllerState> s_Controllers;
} // namespace

void SetSensorAvailability(const SensorAvailability& available)
{
    s_Available = available;
}

SensorAvailability GetSensorAvailability()
{
    return s_Available;
}

void StartAccelerometerUpdates(double, std::function<void(const AccelerometerData*)> handler)
{
    StopAccelerometerUpdates();
    std::lock_guard<std::mutex> lock(s_AccelMutex);
    s_AccelHandler = std::move(handler);
    s_AccelRunning = true;
    s_AccelThread = std::thread(AccelerometerLoop);
}

void StopAccelerometerUpdates()
{
    {
        std::lock_guard<std::mutex> lock(s_AccelMutex);
        if (!s_AccelRunning)
            return;
        s_AccelRunning = false;
        s_AccelQueue.clear();
        s_AccelChanged.notify_all();
    }
    s_AccelThread.join();
    std::lock_guard<std::mutex> lock(s_AccelMutex);
    s_AccelHandler = nullptr;
    s_Delivered = s_Queued = 0;
}

bool IsAccelerometerActive()
{
    std::lock_guard<std::mutex> lock(s_AccelMutex);
    return s_AccelRunning;
}

bool DeliverAccelerometerSample(const AccelerometerData& data)
{
    std::unique_lock<std::mutex> lock(s_AccelMutex);
    if (!s_AccelRunning)
        return false;
    s_AccelQueue.push_back(data);
    const long ticket = ++s_Queued;
    s_AccelChanged.notify_all();
    s_AccelChanged.wait(lock, [&] { return s_Delivered >= ticket || !s_AccelRunning; });
    return true;
}

void StartGyroUpdates(double)
{
    s_GyroActive = s_Available.gyro;
}

void StartDeviceMotionUpdates(double)
{
    s_MotionActive = s_Available.deviceMotion;
}

void StopGyroUpdates()
{
    s_GyroActive = false;
}

void StopDeviceMotionUpdates()
{
    s_MotionActive = false;
}

bool IsGyroActive()
{
    return s_GyroActive;
}

const SensorVector* GetGyroRotationRate()
{
    return s_GyroActive && s_HaveRate ? &s_Rate : nullptr;
}

const DeviceMotionData* GetDeviceMotion()
{
    return s_MotionActive && s_HaveMotion ? &s_Motion : nullptr;
}

void ScriptGyroRotationRate(const SensorVector& rate)
{
    s_Rate = rate;
    s_HaveRate = true;
}

void ScriptDeviceMotion(const DeviceMotionData& motion)
{
    s_Motion = motion;
    s_HaveMotion = true;
}

void SetLocationDelegate(const LocationDelegate* delegate)
{
    s_Delegate = delegate;
}

void StartUpdatingHeading()
{
    s_UpdatingHeading = true;
}

void StopUpdatingHeading()
{
    s_UpdatingHeading = false;
}

bool IsUpdatingHeading()
{
    return s_UpdatingHeading;
}

void DeliverHeading(const HeadingData& heading)
{
    if (s_UpdatingHeading && s_Delegate != nullptr && s_Delegate->didUpdateHeading != nullptr)
        s_Delegate->didUpdateHeading(heading);
}

void DeliverLocation(const LocationData& location)
{
    if (s_Delegate != nullptr && s_Delegate->didUpdateLocation != nullptr)
        s_Delegate->didUpdateLocation(location);
}

void DeliverLocationFailure()
{
    if (s_Delegate != nullptr && s_Delegate->didFail != nullptr)
        s_Delegate->didFail();
}

void SetControllerFrameworkPresent(bool present)
{
    s_FrameworkPresent = present;
}

bool LoadControllerFramework()
{
    ++s_FrameworkLoads;
    return s_FrameworkPresent;
}

int GetControllerFrameworkLoadCount()
{
    return s_FrameworkLoads;
}

std::vector<ControllerState>& GetControllers()
{
    return s_Controllers;
}

void PressControllerPause(int index)
{
    if (index >= 0 && index < static_cast<int>(s_Controllers.size()) && s_Controllers[index].pausedHandler)
        s_Controllers[index].pausedHandler(index);
}

void ResetSensorKit()
{
    StopAccelerometerUpdates();
    s_Available = SensorAvailability();
    s_GyroActive = s_MotionActive = s_HaveRate = s_HaveMotion = false;
    s_Rate = SensorVector();
    s_Motion = DeviceMotionData();
    s_Delegate = nullptr;
    s_UpdatingHeading = false;
    s_FrameworkPresent = false;
    s_FrameworkLoads = 0;
    s_Controllers.clear();
}
