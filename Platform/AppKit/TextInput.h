#pragma once

// Text input as far as the on-screen keyboard's controller uses it: a single-line text field and a multi-line text
// view with their input traits, a toolbar of bar button items, the first responder and the system keyboard. The
// system keyboard is a stand-in: an input view becoming first responder brings it up (keyboard-did-show with its
// frame), resigning sends it away (keyboard-will-hide); tests type into the first responder, press Return and move
// the keyboard (keyboard-did-change-frame). Frames are in window points. Main thread only.

#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/Views.h"

#include <functional>
#include <string>
#include <vector>

extern const char* const kKeyboardDidShowNotification;
extern const char* const kKeyboardWillHideNotification;
extern const char* const kKeyboardDidChangeFrameNotification;
// The user-info key of the keyboard's end frame: a dictionary of "x", "y", "width" and "height" reals.
extern const char* const kKeyboardFrameEndUserInfoKey;

// The keyboard's end frame in a notification's user info; false (and a zero rectangle) when it has none.
bool KeyboardEndFrame(const Notification& notification, KitRect& frame);

class TextInputView : public View
{
public:
    explicit TextInputView(const KitRect& frame) : View(frame) {}

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    float GetFontSize() const { return m_FontSize; }
    void SetFontSize(float size) { m_FontSize = size; }

    // Input traits, in the platform's values.
    int keyboardType = 0;
    int autocorrectionType = 0;
    int keyboardAppearance = 0;
    int returnKeyType = 0;
    bool secureTextEntry = false;

    // Brings the system keyboard up for this view (another first responder resigns first).
    bool BecomeFirstResponder();
    void ResignFirstResponder();
    bool IsFirstResponder() const;

    // Return on the keyboard; a text field asks its delegate, a text view takes a line feed.
    virtual void PressReturn() = 0;

private:
    std::string m_Text;
    float m_FontSize = 0;
};

class TextField : public TextInputView
{
public:
    explicit TextField(const KitRect& frame) : TextInputView(frame) {}
    std::string placeholder;
    int borderStyle = 0;
    int clearButtonMode = 0;
    // Return asks this; true ends editing as the delegate decided.
    std::function<bool()> shouldReturn;
    void PressReturn() override;
};

class TextView : public TextInputView
{
public:
    explicit TextView(const KitRect& frame) : TextInputView(frame) {}
    void PressReturn() override { SetText(GetText() + "\n"); }
};

// A toolbar item: a system item (0 done, 1 cancel) with its action, or a custom view.
struct BarButtonItem
{
    int systemItem = -1;
    View* customView = nullptr;
    std::function<void()> action;
};

class Toolbar : public View
{
public:
    using View::View;
    std::vector<BarButtonItem> items;
    // Taps the item of that system kind; false when the toolbar has none.
    bool Tap(int systemItem);
};

// The stand-in system keyboard.
namespace SystemKeyboard
{
// The view whose input the keyboard goes to, or null.
TextInputView* FirstResponder();
// The frame the keyboard shows at (window points); by default the lower 216 points of the main screen.
KitRect GetFrame();
// Moves the keyboard: keyboard-did-change-frame with the new frame.
void MoveTo(const KitRect& frame);
// Types into the first responder (appends); false when there is none.
bool Type(const std::string& text);
void ResetForTests();
}
