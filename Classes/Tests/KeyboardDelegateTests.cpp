#include <gtest/gtest.h>

#include <string>

#include "Classes/DeviceInfo.h"
#include "Classes/KeyboardDelegate.h"
#include "Classes/Vexil/ViewHierarchy.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DeviceProfile.h"
#include "Platform/AppKit/RunLoop.h"
#include "Platform/AppKit/Screen.h"
#include "Runtime/Graphics/ScreenManager.h"

namespace
{
// A 320 x 480 phone with the engine view on screen; the stand-in keyboard covers the lower 216 points.
struct KeyboardDelegateTest : ::testing::Test
{
    void SetUp() override
    {
        DeviceProfile profile;
        profile.screenWidthPoints = 320;
        profile.screenHeightPoints = 480;
        profile.screenScale = 1.0f;
        SetDeviceProfile(profile);
        Screen::ResetForTests();
        SetScreenManagerFactory(nullptr);
        CreateScreenManager();
        ShowViewHierarchy(::testing::TempDir());
        SystemKeyboard::ResetForTests();
        Application::Shared().SetStatusBarHidden(true);
    }
    void TearDown() override
    {
        KeyboardDelegate::DestroyForTests();
        while (RunLoop::Main().RunOnce(false))
        {
        }
        SystemKeyboard::ResetForTests();
        Application::Shared().SetStatusBarHidden(true);
        DestroyViewHierarchy();
        DestroyScreenManager();
        Screen::ResetForTests();
        ResetDeviceProfile();
    }
    static void Turn() { RunLoop::Main().RunOnce(false); }
    static std::string Text()
    {
        std::string text;
        GetOnScreenKeyboardText(text);
        return text;
    }
};
} // namespace

TEST_F(KeyboardDelegateTest, ASingleLineInputSitsAboveTheKeyboardAndDoneOrCancelEndsIt)
{
    // No controller yet: every query answers false or empty and hiding does nothing.
    EXPECT_FALSE(IsOnScreenKeyboardActive());
    EXPECT_FALSE(IsOnScreenKeyboardDone());
    EXPECT_EQ("", Text());
    HideOnScreenKeyboardService();
    EXPECT_EQ(nullptr, KeyboardDelegate::Existing());

    ShowOnScreenKeyboard(3, false, false, true, true, "abc", "hint");
    KeyboardDelegate& keyboard = *KeyboardDelegate::Existing();
    TextField& field = keyboard.GetTextField();
    EXPECT_EQ("abc", field.GetText());
    EXPECT_EQ("hint", field.placeholder);
    EXPECT_EQ(3, field.keyboardType);
    EXPECT_EQ(1, field.autocorrectionType) << "no autocorrection";
    EXPECT_EQ(1, field.keyboardAppearance) << "alert";
    EXPECT_TRUE(field.secureTextEntry);
    EXPECT_TRUE(IsOnScreenKeyboardActive());
    EXPECT_FALSE(IsOnScreenKeyboardDone());
    EXPECT_FALSE(field.IsFirstResponder()) << "the keyboard comes up on the next turn";
    Turn();
    EXPECT_TRUE(field.IsFirstResponder());
    EXPECT_EQ(GetVexilView(), keyboard.GetToolbar().GetSuperview());
    EXPECT_EQ(216.0f, keyboard.GetToolbar().GetFrame().y);
    EXPECT_EQ(320.0f, keyboard.GetToolbar().GetFrame().width);
    EXPECT_FALSE(keyboard.GetToolbar().IsHidden());
    EXPECT_EQ(166.0f, field.GetFrame().width);
    EXPECT_EQ(0, field.returnKeyType);
    ASSERT_EQ(3u, keyboard.GetToolbar().items.size());
    EXPECT_EQ(&field, keyboard.GetToolbar().items[0].customView);

    SystemKeyboard::Type("de");
    EXPECT_EQ("abcde", Text());
    EXPECT_TRUE(keyboard.GetToolbar().Tap(0)); // Done
    EXPECT_TRUE(IsOnScreenKeyboardDone());
    EXPECT_FALSE(IsOnScreenKeyboardActive());
    EXPECT_FALSE(field.IsFirstResponder());
    EXPECT_EQ(nullptr, keyboard.GetToolbar().GetSuperview());
    EXPECT_EQ("abcde", Text()) << "done keeps the edited text";

    // The status bar raises the toolbar by its height; Cancel gives back the initial text.
    Application::Shared().SetStatusBarHidden(false);
    ShowOnScreenKeyboard(9, true, false, false, false, "x", "");
    EXPECT_EQ(0, field.keyboardType) << "keyboard types above 7 become 0";
    EXPECT_EQ(0, field.autocorrectionType);
    Turn();
    EXPECT_EQ(196.0f, keyboard.GetToolbar().GetFrame().y);
    SystemKeyboard::Type("yz");
    EXPECT_TRUE(keyboard.GetToolbar().Tap(1));
    EXPECT_TRUE(keyboard.WasCanceled());
    EXPECT_EQ("x", Text());

    // Return on the field ends the input like Done.
    ShowOnScreenKeyboard(0, true, false, false, false, "r", "");
    Turn();
    SystemKeyboard::Type("s");
    field.PressReturn();
    EXPECT_TRUE(IsOnScreenKeyboardDone());
    EXPECT_EQ("rs", Text());
}

TEST_F(KeyboardDelegateTest, AMultiLineInputFollowsTheKeyboardAndALevelLoadHidesIt)
{
    EXPECT_EQ(100.0f, KeyboardTextViewHeight(300.0f));
    EXPECT_EQ(75.0f, KeyboardTextViewHeight(326.0f));

    ShowOnScreenKeyboard(0, true, true, false, false, "line", "ignored");
    Turn();
    KeyboardDelegate& keyboard = *KeyboardDelegate::Existing();
    TextView& view = keyboard.GetTextView();
    EXPECT_TRUE(view.IsFirstResponder());
    EXPECT_EQ(GetVexilView(), view.GetSuperview());
    EXPECT_EQ("", keyboard.GetTextField().placeholder) << "a multi-line input has no placeholder";
    const float height = KeyboardTextViewHeight(GetScreenDPI());
    EXPECT_EQ(216.0f, keyboard.GetToolbar().GetFrame().y);
    EXPECT_EQ(216.0f - height, view.GetFrame().y);
    EXPECT_EQ(height, view.GetFrame().height);
    EXPECT_FALSE(view.IsHidden());
    EXPECT_EQ(2u, keyboard.GetToolbar().items.size());
    view.PressReturn();
    EXPECT_FALSE(IsOnScreenKeyboardDone()) << "Return types a line feed in a text view";
    EXPECT_EQ("line\n", Text());

    // The keyboard moving off the bottom hides the input without ending it; moving back shows it again.
    SystemKeyboard::MoveTo(KitRect{0, 480, 320, 216});
    EXPECT_FALSE(IsOnScreenKeyboardActive());
    EXPECT_FALSE(IsOnScreenKeyboardDone());
    EXPECT_TRUE(view.IsHidden());
    EXPECT_TRUE(keyboard.GetToolbar().IsHidden());
    SystemKeyboard::MoveTo(KitRect{0, 200, 320, 280});
    EXPECT_TRUE(IsOnScreenKeyboardActive());
    EXPECT_EQ(152.0f, keyboard.GetToolbar().GetFrame().y);

    // A forced rotation hides the input and the toolbar, then shows them and brings the keyboard up again.
    KeyboardDelegate::StartReorientation();
    EXPECT_TRUE(view.IsHidden());
    EXPECT_TRUE(keyboard.GetToolbar().IsHidden());
    KeyboardDelegate::FinishReorientation();
    EXPECT_FALSE(view.IsHidden());
    EXPECT_FALSE(keyboard.GetToolbar().IsHidden());
    EXPECT_TRUE(view.IsFirstResponder());
    ForceOrientation(3);
    EXPECT_TRUE(view.IsFirstResponder());
    EXPECT_TRUE(IsOnScreenKeyboardActive());

    // A new input while one is active ends the old one first.
    ShowOnScreenKeyboard(0, true, false, false, false, "next", "");
    EXPECT_EQ(nullptr, view.GetSuperview());
    EXPECT_FALSE(IsOnScreenKeyboardDone());
    EXPECT_EQ("next", Text());

    // The player's hide service (a level load calls it) ends the input.
    Turn();
    HideOnScreenKeyboardService();
    EXPECT_TRUE(IsOnScreenKeyboardDone());
    EXPECT_FALSE(IsOnScreenKeyboardActive());
    EXPECT_EQ(nullptr, SystemKeyboard::FirstResponder());
}
