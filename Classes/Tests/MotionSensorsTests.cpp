// Sensors turned into the interface orientation, accelerometer samples per input frame, the compass, locations and
// game controllers, against the scripted sensor kit.
#include "Classes/MotionSensors.h"
#include "Classes/TouchInput.h"
#include "Platform/Sensors/SensorKit.h"
#include "Runtime/IMGUI/Tests/IMGUITestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
class MotionSensorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSensorKit();
        ResetMotionSensorsForTests();
        ResetTouchInput();
        input = CreateObjectFromCode<InputManager>();
        SetManagerSlot(kInputManager, input);
    }
    void TearDown() override
    {
        ResetMotionSensorsForTests();
        ResetSensorKit();
        SetManagerSlot(kInputManager, nullptr);
        DeleteObjectNow(input);
    }
    bool JoystickButton(int joystick, int button)
    {
        return input->GetKey(KeyCodeFromName("joystick " + std::to_string(joystick) + " button " +
                                             std::to_string(button)));
    }

    InputManager* input = nullptr;
};
} // namespace

TEST(SensorCompensation, VectorsAttitudesAndHeadingsFollowTheOrientation)
{
    struct Case
    {
        int orientation;
        Vector3f expected;
    } cases[] = {{1, Vector3f(1, 0, 0.5f)}, {2, Vector3f(-1, 0, 0.5f)}, {3, Vector3f(0, 1, 0.5f)},
                 {4, Vector3f(0, -1, 0.5f)}, {5, Vector3f(1, 0, 0.5f)}};
    for (const Case& c : cases)
    {
        const Vector3f v = CompensateSensorVector(Vector3f(1, 0, 0.5f), c.orientation);
        EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.orientation;
        EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.orientation;
        EXPECT_FLOAT_EQ(v.z, 0.5f) << c.orientation;
    }
    EXPECT_FLOAT_EQ(CompensateHeading(10.0f, 4), 280.0f);
    EXPECT_FLOAT_EQ(CompensateHeading(10.0f, 3), 100.0f);
    EXPECT_FLOAT_EQ(CompensateHeading(10.0f, 2), 190.0f);
    EXPECT_FLOAT_EQ(CompensateHeading(350.0f, 1), 350.0f);
    const Quaternionf identity(0, 0, 0, 1);
    const Quaternionf q = RotateAttitude(identity, 3);
    EXPECT_FLOAT_EQ(q.z, 0.70710677f);
    EXPECT_FLOAT_EQ(q.w, -0.70710677f);
    const Quaternionf half = RotateAttitude(Quaternionf(0, 0, 1, 0), 2);
    EXPECT_FLOAT_EQ(half.w, -1.0f);
    EXPECT_FLOAT_EQ(RotateAttitude(identity, 1).w, 1.0f);
}

TEST_F(MotionSensorsTest, AccelerometerSamplesArriveFromTheirThreadPerInputFrame)
{
    SensorAvailability available;
    available.accelerometer = true;
    SetSensorAvailability(available);
    SetSensorOrientation(3);
    StartMotionSensors();
    ASSERT_TRUE(IsAccelerometerActive());
    AccelerometerData sample;
    sample.acceleration.x = 1.0f;
    sample.timestamp = 2.0;
    ASSERT_TRUE(DeliverAccelerometerSample(sample));
    sample.timestamp = 2.25;
    ASSERT_TRUE(DeliverAccelerometerSample(sample));
    std::vector<AccelerationSample> samples = GetAccelerationSamples();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_FLOAT_EQ(samples[0].x, 0.0f);
    EXPECT_FLOAT_EQ(samples[0].y, 1.0f);
    EXPECT_FLOAT_EQ(samples[0].deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(samples[1].deltaTime, 0.25f);
    // The first sample of a later input frame starts a new list.
    UpdateTouchesForFrame();
    sample.timestamp = 2.5;
    ASSERT_TRUE(DeliverAccelerometerSample(sample));
    EXPECT_EQ(GetAccelerationSamples().size(), 1u);
    StopMotionSensors();
    EXPECT_FALSE(IsAccelerometerActive());
}

TEST_F(MotionSensorsTest, AFrequencyBelowOneLeavesTheAccelerometerOff)
{
    SensorAvailability available;
    available.accelerometer = true;
    SetSensorAvailability(available);
    StartMotionSensorsAt(0);
    EXPECT_FALSE(IsAccelerometerActive());
    EXPECT_FALSE(DeliverAccelerometerSample(AccelerometerData()));
    EXPECT_TRUE(GetAccelerationSamples().empty());
}

TEST_F(MotionSensorsTest, GyroscopeAndDeviceMotionAreReadOncePerFrame)
{
    ReadMotionSensors();
    EXPECT_FLOAT_EQ(GetSensorStore().attitude.w, 1.0f);
    SensorAvailability available;
    available.gyro = available.deviceMotion = true;
    SetSensorAvailability(available);
    SetGyroscopeRequested(true);
    SetSensorOrientation(4);
    StartMotionSensors();
    EXPECT_TRUE(IsGyroEnabled());
    ScriptGyroRotationRate({1.0f, 2.0f, 3.0f});
    DeviceMotionData motion;
    motion.gravity = {0.0f, -1.0f, 0.0f};
    ScriptDeviceMotion(motion);
    ReadMotionSensors();
    EXPECT_FLOAT_EQ(GetSensorStore().rotationRate.x, 2.0f);
    EXPECT_FLOAT_EQ(GetSensorStore().rotationRate.y, -1.0f);
    EXPECT_FLOAT_EQ(GetSensorStore().gravity.x, -1.0f);
    EXPECT_FLOAT_EQ(GetSensorStore().attitude.z, -0.70710677f);
}

TEST_F(MotionSensorsTest, CompassAndLocationReachTheirRecords)
{
    EnableCompass(true);
    EXPECT_EQ(GetCompassStatus(), kSensorStopped);  // no heading on this device
    SensorAvailability available;
    available.heading = true;
    SetSensorAvailability(available);
    SetSensorOrientation(4);
    EnableCompass(true);
    EXPECT_EQ(GetCompassStatus(), kSensorInitializing);
    // Disabling before the first heading leaves the updates running.
    EnableCompass(false);
    EXPECT_TRUE(IsUpdatingHeading());
    HeadingData heading;
    heading.magneticHeading = 10.0f;
    heading.trueHeading = 20.0f;
    DeliverHeading(heading);
    EXPECT_EQ(GetCompassStatus(), kSensorRunning);
    EXPECT_FLOAT_EQ(GetHeadingRecord().magneticHeading, 280.0f);
    EXPECT_FLOAT_EQ(GetHeadingRecord().trueHeading, 290.0f);
    EnableCompass(false);
    EXPECT_EQ(GetCompassStatus(), kSensorStopped);
    EXPECT_FALSE(IsUpdatingHeading());

    LocationData location;
    location.latitude = 35.5f;
    DeliverLocation(location);
    EXPECT_EQ(GetLocationStatus(), kSensorRunning);
    EXPECT_FLOAT_EQ(GetLocationRecord().latitude, 35.5f);
    DeliverLocationFailure();
    EXPECT_EQ(GetLocationStatus(), kSensorFailed);
    EXPECT_EQ(GetCompassStatus(), kSensorFailed);
}

TEST_F(MotionSensorsTest, ControllersSetAxesButtonsAndPausePresses)
{
    LoadGameControllerFramework();
    PollGameControllers();  // no framework: nothing, and it is not looked for again
    SetControllerFrameworkPresent(true);
    LoadGameControllerFramework();
    EXPECT_EQ(GetControllerFrameworkLoadCount(), 1);
    ResetMotionSensorsForTests();
    LoadGameControllerFramework();
    ASSERT_EQ(GetControllerFrameworkLoadCount(), 2);

    ControllerState extended;
    extended.leftY = 0.5f;
    extended.a = true;
    extended.rightTrigger = true;
    ControllerState gamepad;
    gamepad.profile = kControllerGamepad;
    gamepad.padX = 1.0f;
    gamepad.leftTrigger = true;  // not on this profile
    GetControllers() = {extended, gamepad};
    PollGameControllers();
    EXPECT_TRUE(JoystickButton(1, 14));
    EXPECT_TRUE(JoystickButton(1, 11));
    EXPECT_TRUE(input->GetKey(KeyCodeFromName("joystick button 14")));
    EXPECT_FALSE(JoystickButton(2, 10));
    EXPECT_FALSE(JoystickButton(1, 0));

    // One press shows button 0 for one poll; two presses cancel.
    PressControllerPause(0);
    input->ClearFrameInput();
    PollGameControllers();
    EXPECT_TRUE(JoystickButton(1, 0));
    input->ClearFrameInput();
    PollGameControllers();
    EXPECT_FALSE(JoystickButton(1, 0));
    PressControllerPause(1);
    PressControllerPause(1);
    input->ClearFrameInput();
    PollGameControllers();
    EXPECT_FALSE(JoystickButton(2, 0));
}
