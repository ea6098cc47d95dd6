#pragma once
// The on-screen keyboard's controller: one text field for single-line and one text view for multi-line input, placed
// with a Done/Cancel toolbar just above the system keyboard, following the keyboard's notifications. Script keyboard
// objects each own a small handle and poll the controller for the text and whether input ended. Main thread only.

#include "Platform/AppKit/TextInput.h"

#include <cstdint>
#include <memory>
#include <string>

// What one input starts with. The flags word holds multiline in bit 0 and secure in bit 8.
struct KeyboardShowParams
{
    const char* text = nullptr;
    const char* placeholder = "";
    int keyboardType = 0;
    int autocorrectionType = 0;
    int keyboardAppearance = 0;
    uint32_t flags = 0;
};

class KeyboardDelegate
{
public:
    // Creates the shared controller on first call.
    static void Initialize();
    static KeyboardDelegate* Instance();
    // The controller, or null before the first Initialize or Instance.
    static KeyboardDelegate* Existing();
    static void DestroyForTests();

    void Show(const KeyboardShowParams& params);
    void ShowUI();
    void Hide();

    // The initial text after Cancel, else the input's current text.
    std::string GetText() const;
    void SetText(const std::string& text);
    bool IsActive() const { return m_Active; }
    bool IsDone() const { return m_Done; }
    bool WasCanceled() const { return m_Canceled; }
    bool IsMultiline() const { return m_Multiline; }

    void SetInputHidden(bool hidden);
    void UpdateInputHidden();
    // Lays the toolbar and the input out above the keyboard rectangle k (engine view points) whose origin is (x, y).
    void PositionInput(const KitRect& k, float x, float y);

    static void StartReorientation();
    static void FinishReorientation();

    bool TextFieldShouldReturn();
    void TextInputDone();
    void TextInputCancel();

    void KeyboardDidShow(const Notification& notification);
    void KeyboardWillHide(const Notification& notification);
    void KeyboardDidChangeFrame(const Notification& notification);

    TextView& GetTextView() { return *m_TextView; }
    TextField& GetTextField() { return *m_TextField; }
    Toolbar& GetToolbar() { return *m_Toolbar; }
    TextInputView* GetInputView() const { return m_InputView; }

    ~KeyboardDelegate();

private:
    KeyboardDelegate();
    KitRect ToEngineView(const KitRect& windowRect) const;

    std::unique_ptr<TextView> m_TextView;
    std::unique_ptr<TextField> m_TextField;
    std::unique_ptr<Toolbar> m_Toolbar;
    std::vector<BarButtonItem> m_ViewToolbarItems;
    std::vector<BarButtonItem> m_FieldToolbarItems;
    TextInputView* m_InputView = nullptr;
    std::string m_InitialText;
    bool m_InputHidden = false;
    bool m_Multiline = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
};

// The multi-line text view's height: 100 points up to 300 dots per inch, 75 above.
float KeyboardTextViewHeight(float dpi);

// The engine's entry points: script values mapped to the platform's (autocorrection true is type 0, false 1; alert
// is appearance 1; keyboard types above 7 become 0).
void ShowOnScreenKeyboard(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                          const std::string& text, const std::string& placeholder);
void GetOnScreenKeyboardText(std::string& text);
bool IsOnScreenKeyboardActive();
bool IsOnScreenKeyboardDone();

// Installs the script keyboard source and the player's keyboard-hiding service entry.
void InstallOnScreenKeyboard();
// The player service entry: hides the keyboard when the controller exists.
void HideOnScreenKeyboardService();
