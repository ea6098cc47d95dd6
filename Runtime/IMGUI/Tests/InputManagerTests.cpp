#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/IMGUI/Tests/IMGUITestEnvironment.h"

namespace
{
class InputManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { input = CreateObjectFromCode<InputManager>(); }
    void TearDown() override { DeleteObjectNow(input); }

    InputAxis& Axis(int index) { return input->GetAxes()[index]; }
    // Runs frames of dt seconds with the key state as it is.
    void Frames(int count, float dt)
    {
        for (int i = 0; i < count; ++i)
        {
            input->UpdateAxes(dt);
            input->ClearFrameInput();
        }
    }

    InputManager* input = nullptr;
};

TEST(KeyCodes, TableLookups)
{
    struct Case
    {
        const char* name;
        int code;
    } cases[] = {
        {"backspace", 8}, {"space", 32},   {"!", 33},          {"@", 64},          {"a", 97},
        {"world 95", 255}, {"[9]", 265},   {"equals", 272},    {"page down", 281}, {"f15", 296},
        {"undo", 322},    {"mouse 6", 329}, {"joystick button 7", 337}, {"joystick 3 button 7", 397},
        {"joystick 11 button 19", 569},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(KeyCodeFromName(c.name), c.code) << c.name;
        EXPECT_EQ(KeyNameFromCode(c.code), c.name) << c.code;
    }
    EXPECT_EQ(KeyCodeFromName("no such key"), 0);
    EXPECT_EQ(KeyNameFromCode(37), "");
    EXPECT_EQ(KeyNameFromCode(570), "");
    EXPECT_EQ(KeyNameFromCode(-1), "");
}

TEST_F(InputManagerTest, KeyDownAndUpWithinOneFrame)
{
    input->SetKeyState(97, true);
    input->SetKeyState(97, false);
    EXPECT_TRUE(input->GetKey(97));
    EXPECT_TRUE(input->GetKeyDown(97));
    EXPECT_TRUE(input->GetKeyUp(97));
    input->ClearFrameInput();
    EXPECT_FALSE(input->GetKey(97));
    EXPECT_FALSE(input->GetKeyDown(97));

    input->SetKeyState(kMouseButtonKeyCode + 1, true);
    EXPECT_TRUE(input->GetMouseButtonDown(1));
    // Codes outside the table are ignored, never out of bounds.
    input->SetKeyState(9999, true);
    input->SetKeyState(-4, true);
    EXPECT_FALSE(input->GetKey(9999));
    EXPECT_FALSE(input->GetKeyDown(-4));
}

TEST_F(InputManagerTest, KeyAxisSensitivityGravityAndSnap)
{
    InputAxis& horizontal = Axis(0);
    const int right = KeyCodeFromName("right"), left = KeyCodeFromName("left");

    input->SetKeyState(right, true);
    Frames(1, 0.1f);
    EXPECT_NEAR(horizontal.value, 0.3f, 1e-6);
    EXPECT_EQ(horizontal.rawValue, 1.0f);
    Frames(5, 0.1f);
    EXPECT_EQ(horizontal.value, 1.0f);

    // Both held: the value stays.
    input->SetKeyState(left, true);
    Frames(2, 0.1f);
    EXPECT_EQ(horizontal.value, 1.0f);
    EXPECT_EQ(horizontal.rawValue, 0.0f);

    // Neither held: gravity 3 brings 1 to 0 within a third of a second and never crosses it.
    input->SetKeyState(left, false);
    input->SetKeyState(right, false);
    Frames(3, 0.1f);
    EXPECT_NEAR(horizontal.value, 0.1f, 1e-5);
    Frames(1, 0.1f);
    EXPECT_EQ(horizontal.value, 0.0f);

    // Snap: pressing the opposite direction jumps to 0 first, then falls by sensitivity x dt.
    horizontal.value = 0.5f;
    input->SetKeyState(left, true);
    Frames(1, 0.1f);
    EXPECT_EQ(horizontal.value, 0.0f);
    Frames(1, 0.1f);
    EXPECT_NEAR(horizontal.value, -0.3f, 1e-6);
}

TEST_F(InputManagerTest, JoystickAxesUseTheDeadZoneAndInvert)
{
    struct Case
    {
        float stick;
        float expected;
    } cases[] = {{0.1f, 0.0f}, {0.6f, (0.6f - 0.19f) / 0.81f}, {-2.0f, -1.0f}, {-0.6f, -(0.6f - 0.19f) / 0.81f}};
    for (const Case& c : cases)
    {
        input->SetJoystickValue(2, 0, c.stick);
        input->SetJoystickValue(3, 1, c.stick);
        input->UpdateAxes(0.02f);
        EXPECT_NEAR(input->GetJoystickValue(0, 0), c.stick, 1e-6);
        EXPECT_NEAR(Axis(9).value, c.expected, 1e-6) << c.stick;
        // The joystick "Vertical" axis is inverted: value and raw value negated.
        EXPECT_NEAR(Axis(10).value, -c.expected, 1e-6) << c.stick;
        EXPECT_NEAR(Axis(10).rawValue, -c.stick, 1e-6) << c.stick;
    }
    // The merged row takes the value of largest magnitude over all joysticks.
    input->SetJoystickValue(5, 0, -0.9f);
    input->UpdateAxes(0.02f);
    EXPECT_FLOAT_EQ(input->GetJoystickValue(0, 0), -0.9f);
    EXPECT_EQ(input->GetJoystickValue(12, 0), 0.0f);
    EXPECT_EQ(input->GetJoystickValue(0, 20), 0.0f);
}

TEST_F(InputManagerTest, MouseAxesScaleTheDelta)
{
    input->SetMouseDelta(10.0f, -4.0f, 2.0f);
    input->UpdateAxes(0.02f);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse Y"), -0.4f);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_FLOAT_EQ(input->GetAxisRaw("Mouse X"), 10.0f);
}

TEST_F(InputManagerTest, AxesReadFromSerializedData)
{
    std::vector<InputAxis>& axes = input->GetAxes();
    axes.clear();
    axes.resize(2);
    axes[0].name = "Throttle";
    axes[0].positiveButton = KeyCodeFromName("joystick 3 button 7");
    axes[0].negativeButton = KeyCodeFromName("s");
    axes[0].sensitivity = 2.0f;
    axes[0].gravity = 1.0f;
    axes[0].snap = true;
    axes[1].name = "Look";
    axes[1].type = kAxisJoystick;
    axes[1].joyNum = 4;
    axes[1].axis = 7;
    axes[1].invert = true;
    axes[1].dead = 0.19f;
    axes[1].sensitivity = 1.0f;

    InputManager* loaded = CreateObjectFromCode<InputManager>();
    ASSERT_TRUE(CopyThroughStream(*input, *loaded));
    ASSERT_EQ(loaded->GetAxes().size(), 2u);
    const InputAxis& a = loaded->GetAxes()[0];
    EXPECT_EQ(a.name, "Throttle");
    EXPECT_EQ(a.positiveButton, 397);
    EXPECT_EQ(a.negativeButton, KeyCodeFromName("s"));
    EXPECT_EQ(a.altPositiveButton, 0);
    EXPECT_EQ(a.sensitivity, 2.0f);
    EXPECT_TRUE(a.snap);
    const InputAxis& b = loaded->GetAxes()[1];
    EXPECT_EQ(b.type, kAxisJoystick);
    EXPECT_EQ(b.joyNum, 4);
    EXPECT_EQ(b.axis, 7);
    EXPECT_TRUE(b.invert);

    // The loaded axes drive the values: joystick 4, axis 7.
    loaded->SetJoystickValue(4, 7, 0.05f);
    loaded->UpdateAxes(0.02f);
    EXPECT_EQ(loaded->GetAxis("Look"), 0.0f);
    loaded->SetJoystickValue(4, 7, 0.6f);
    loaded->UpdateAxes(0.02f);
    EXPECT_NEAR(loaded->GetAxis("Look"), -(0.6f - 0.19f) / 0.81f, 1e-6);
    loaded->SetKeyState(397, true);
    loaded->UpdateAxes(0.1f);
    EXPECT_NEAR(loaded->GetAxis("Throttle"), 0.2f, 1e-6);
    DeleteObjectNow(loaded);
}

TEST_F(InputManagerTest, UnknownButtonNameLoadsAsNoKey)
{
    // A stored axis whose button name is not in the table: written through a stand-in name, read back as 0.
    std::vector<InputAxis>& axes = input->GetAxes();
    axes.clear();
    axes.resize(1);
    axes[0].positiveButton = 37; // code without a name: written as ""
    InputManager* loaded = CreateObjectFromCode<InputManager>();
    ASSERT_TRUE(CopyThroughStream(*input, *loaded));
    ASSERT_EQ(loaded->GetAxes().size(), 1u);
    EXPECT_EQ(loaded->GetAxes()[0].positiveButton, 0);
    DeleteObjectNow(loaded);
}
} // namespace
