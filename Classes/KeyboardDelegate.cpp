#include "Classes/KeyboardDelegate.h"

#include "Classes/DeviceInfo.h"
#include "Classes/Vexil/ViewHierarchy.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/RunLoop.h"
#include "Runtime/Export/ScriptKeyboard.h"
#include "Runtime/Misc/PlayerServices.h"

#include <cmath>
#include <new>

namespace
{
KeyboardDelegate* s_Keyboard = nullptr;

const int kDoneItem = 0;
const int kCancelItem = 1;
const int kReturnKeyDefault = 0;
const int kReturnKeyDone = 9;

// The status bar's height in points while it shows.
const float kStatusBarHeight = 20.0f;

// One script keyboard object's native handle.
struct KeyboardHandle
{
    int keyboardType = 0;
    std::string placeholder;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
};

void* OpenKeyboard(const std::string& text, const ScriptKeyboardArguments& arguments, const std::string& placeholder)
{
    KeyboardHandle* handle = new (std::nothrow) KeyboardHandle;
    if (handle == nullptr)
        return nullptr;
    handle->keyboardType = (int)arguments.keyboardType;
    handle->placeholder = placeholder;
    handle->autocorrection = arguments.autocorrection != 0;
    handle->multiline = arguments.multiline != 0;
    handle->secure = arguments.secure != 0;
    handle->alert = arguments.alert != 0;
    ShowOnScreenKeyboard(handle->keyboardType, handle->autocorrection, handle->multiline, handle->secure,
                         handle->alert, text, handle->placeholder);
    return handle;
}

void DestroyKeyboard(void* keyboard)
{
    delete static_cast<KeyboardHandle*>(keyboard);
}

std::string KeyboardText(void*)
{
    std::string text;
    GetOnScreenKeyboardText(text);
    return text;
}

bool KeyboardDone(void*)
{
    return IsOnScreenKeyboardDone();
}

const ScriptKeyboardSource kKeyboardSource = {&OpenKeyboard, &DestroyKeyboard, &KeyboardText, &KeyboardDone,
                                              &IsOnScreenKeyboardActive};
} // namespace

float KeyboardTextViewHeight(float dpi)
{
    return dpi > 300.0f ? 75.0f : 100.0f;
}

void KeyboardDelegate::Initialize()
{
    Instance();
}

KeyboardDelegate* KeyboardDelegate::Instance()
{
    if (s_Keyboard == nullptr)
        s_Keyboard = new KeyboardDelegate();
    return s_Keyboard;
}

KeyboardDelegate* KeyboardDelegate::Existing()
{
    return s_Keyboard;
}

void KeyboardDelegate::DestroyForTests()
{
    delete s_Keyboard;
    s_Keyboard = nullptr;
}

KeyboardDelegate::KeyboardDelegate()
{
    m_TextView.reset(new TextView(KitRect{0, 480, 480, 30}));
    m_TextView->SetFontSize(18);
    m_TextView->SetHidden(true);
    m_TextField.reset(new TextField(KitRect{0, 0, 120, 30}));
    m_TextField->borderStyle = 3;
    m_TextField->SetFontSize(20);
    m_TextField->clearButtonMode = 1;
    m_TextField->shouldReturn = [this]() { return TextFieldShouldReturn(); };
    m_Toolbar.reset(new Toolbar(KitRect{0, 160, 320, 64}));
    m_Toolbar->SetHidden(true);

    BarButtonItem done;
    done.systemItem = kDoneItem;
    done.action = [this]() { TextInputDone(); };
    BarButtonItem cancel;
    cancel.systemItem = kCancelItem;
    cancel.action = [this]() { TextInputCancel(); };
    BarButtonItem field;
    field.customView = m_TextField.get();
    m_ViewToolbarItems = {done, cancel};
    m_FieldToolbarItems = {field, done, cancel};

    NotificationCenter& center = NotificationCenter::Default();
    center.AddObserver(this, kKeyboardDidShowNotification, nullptr,
                       [this](const Notification& n) { KeyboardDidShow(n); });
    center.AddObserver(this, kKeyboardWillHideNotification, nullptr,
                       [this](const Notification& n) { KeyboardWillHide(n); });
    center.AddObserver(this, kKeyboardDidChangeFrameNotification, nullptr,
                       [this](const Notification& n) { KeyboardDidChangeFrame(n); });
}

KeyboardDelegate::~KeyboardDelegate()
{
    NotificationCenter::Default().RemoveObserver(this);
    if (m_InputView != nullptr)
        m_InputView->ResignFirstResponder();
    m_TextView->RemoveFromSuperview();
    m_Toolbar->RemoveFromSuperview();
}

void KeyboardDelegate::Show(const KeyboardShowParams& params)
{
    if (m_Active)
        Hide();
    m_InitialText = params.text != nullptr ? params.text : "";
    m_Multiline = (params.flags & 1) != 0;
    const bool secure = (params.flags & 0x100) != 0;
    TextInputView* view = m_Multiline ? static_cast<TextInputView*>(m_TextView.get()) : m_TextField.get();
    if (!m_Multiline)
        m_TextField->placeholder = params.placeholder != nullptr ? params.placeholder : "";
    view->SetText(m_InitialText);
    view->keyboardType = params.keyboardType;
    view->autocorrectionType = params.autocorrectionType;
    view->secureTextEntry = secure;
    view->keyboardAppearance = params.keyboardAppearance;
    m_InputView = view;
    m_Toolbar->items = m_Multiline ? m_ViewToolbarItems : m_FieldToolbarItems;
    // Input is never hidden in this player.
    SetInputHidden(false);
    m_TextField->returnKeyType = m_InputHidden ? kReturnKeyDone : kReturnKeyDefault;
    m_Done = false;
    m_Canceled = false;
    m_Active = true;
    RunLoop::Main().Perform([this]() { ShowUI(); });
}

void KeyboardDelegate::ShowUI()
{
    if (VexilView* engineView = GetVexilView())
    {
        engineView->AddSubview(m_Toolbar.get());
        if (m_Multiline && m_InputView != nullptr)
            engineView->AddSubview(m_InputView);
    }
    if (m_InputView != nullptr)
        m_InputView->BecomeFirstResponder();
}

void KeyboardDelegate::Hide()
{
    KeyboardWillHide(Notification());
    if (m_InputView != nullptr)
    {
        m_InputView->ResignFirstResponder();
        if (m_Multiline)
            m_InputView->RemoveFromSuperview();
    }
    m_Toolbar->RemoveFromSuperview();
    m_Done = true;
}

std::string KeyboardDelegate::GetText() const
{
    if (m_Canceled)
        return m_InitialText;
    return m_Multiline ? m_TextView->GetText() : m_TextField->GetText();
}

void KeyboardDelegate::SetText(const std::string& text)
{
    if (m_Multiline)
        m_TextView->SetText(text);
    else
        m_TextField->SetText(text);
}

void KeyboardDelegate::SetInputHidden(bool hidden)
{
    m_InputHidden = m_Multiline ? false : hidden;
}

void KeyboardDelegate::UpdateInputHidden()
{
    m_TextField->returnKeyType = m_InputHidden ? kReturnKeyDone : kReturnKeyDefault;
    m_Toolbar->SetHidden(m_InputHidden);
}

void KeyboardDelegate::PositionInput(const KitRect& k, float, float y)
{
    if (m_Multiline)
    {
        m_Toolbar->SetFrame(KitRect{0, y - 48, k.width, 48});
        const float h = KeyboardTextViewHeight(GetScreenDPI());
        m_TextView->SetFrame(KitRect{0, y - 48 - h, k.width, h});
        m_TextView->SetHidden(false);
    }
    else
    {
        const float statusBar = Application::Shared().IsStatusBarHidden() ? 0.0f : std::trunc(kStatusBarHeight);
        m_Toolbar->SetFrame(KitRect{0, y - 48 - statusBar, k.width, 48});
        KitRect field = m_TextField->GetFrame();
        field.width = k.width - 154;
        m_TextField->SetFrame(field);
    }
    UpdateInputHidden();
}

void KeyboardDelegate::StartReorientation()
{
    KeyboardDelegate* keyboard = Existing();
    if (keyboard == nullptr || !keyboard->m_Active)
        return;
    if (keyboard->m_Multiline && keyboard->m_InputView != nullptr)
        keyboard->m_InputView->SetHidden(true);
    keyboard->m_Toolbar->SetHidden(true);
}

void KeyboardDelegate::FinishReorientation()
{
    KeyboardDelegate* keyboard = Existing();
    if (keyboard == nullptr || !keyboard->m_Active)
        return;
    if (keyboard->m_Multiline && keyboard->m_InputView != nullptr)
        keyboard->m_InputView->SetHidden(false);
    keyboard->m_Toolbar->SetHidden(false);
    if (keyboard->m_InputView != nullptr)
    {
        keyboard->m_InputView->ResignFirstResponder();
        keyboard->m_InputView->BecomeFirstResponder();
    }
}

bool KeyboardDelegate::TextFieldShouldReturn()
{
    Hide();
    return true;
}

void KeyboardDelegate::TextInputDone()
{
    Hide();
}

void KeyboardDelegate::TextInputCancel()
{
    m_Canceled = true;
    Hide();
}

KitRect KeyboardDelegate::ToEngineView(const KitRect& windowRect) const
{
    VexilView* engineView = GetVexilView();
    if (engineView == nullptr)
        return KitRect();
    const KitRect& frame = engineView->GetFrame();
    return KitRect{windowRect.x - frame.x, windowRect.y - frame.y, windowRect.width, windowRect.height};
}

void KeyboardDelegate::KeyboardDidShow(const Notification& notification)
{
    if (notification.userInfo == nullptr || m_InputView == nullptr)
        return;
    KitRect frame;
    KeyboardEndFrame(notification, frame);
    const KitRect k = ToEngineView(frame);
    PositionInput(k, k.x, k.y);
    m_Active = true;
}

void KeyboardDelegate::KeyboardWillHide(const Notification&)
{
    if (m_InputView == nullptr)
        return;
    m_Toolbar->SetHidden(true);
    m_TextView->SetHidden(true);
    m_Active = false;
}

void KeyboardDelegate::KeyboardDidChangeFrame(const Notification& notification)
{
    m_Active = true;
    KitRect frame;
    KeyboardEndFrame(notification, frame);
    const KitRect k = ToEngineView(frame);
    VexilView* engineView = GetVexilView();
    const float viewHeight = engineView != nullptr ? engineView->GetFrame().height : 0.0f;
    if (k.y >= viewHeight)
    {
        // The keyboard left the screen; the input goes on.
        m_Active = false;
        m_Toolbar->SetHidden(true);
        m_TextView->SetHidden(true);
        return;
    }
    PositionInput(k, k.x, k.y);
}

void ShowOnScreenKeyboard(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                          const std::string& text, const std::string& placeholder)
{
    KeyboardShowParams params;
    params.text = text.c_str();
    params.placeholder = placeholder.c_str();
    params.keyboardType = keyboardType >= 0 && keyboardType <= 7 ? keyboardType : 0;
    params.autocorrectionType = autocorrection ? 0 : 1;
    params.keyboardAppearance = alert ? 1 : 0;
    params.flags = (multiline ? 1u : 0u) | (secure ? 0x100u : 0u);
    KeyboardDelegate::Instance()->Show(params);
}

void HideOnScreenKeyboardService()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->Hide();
}

void GetOnScreenKeyboardText(std::string& text)
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    text = keyboard != nullptr ? keyboard->GetText() : std::string();
}

bool IsOnScreenKeyboardActive()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->IsActive();
}

bool IsOnScreenKeyboardDone()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->IsDone();
}

void InstallOnScreenKeyboard()
{
    SetScriptKeyboardSource(&kKeyboardSource);
}
