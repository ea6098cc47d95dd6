#include "Platform/AppKit/TextInput.h"

#include "Platform/AppKit/Screen.h"

const char* const kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
const char* const kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
const char* const kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
const char* const kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";

namespace
{
TextInputView* s_FirstResponder = nullptr;
bool s_HasFrame = false;
KitRect s_Frame;

void PostKeyboard(const char* name)
{
    const KitRect frame = SystemKeyboard::GetFrame();
    plist_t info = plist_new_dict();
    plist_t rect = plist_new_dict();
    plist_dict_set_item(rect, "x", plist_new_real(frame.x));
    plist_dict_set_item(rect, "y", plist_new_real(frame.y));
    plist_dict_set_item(rect, "width", plist_new_real(frame.width));
    plist_dict_set_item(rect, "height", plist_new_real(frame.height));
    plist_dict_set_item(info, kKeyboardFrameEndUserInfoKey, rect);
    NotificationCenter::Default().Post(name, nullptr, info);
    plist_free(info);
}

float RealOf(plist_t dict, const char* key)
{
    plist_t node = plist_dict_get_item(dict, key);
    double value = 0;
    if (node != nullptr && plist_get_node_type(node) == PLIST_REAL)
        plist_get_real_val(node, &value);
    return (float)value;
}
} // namespace

bool KeyboardEndFrame(const Notification& notification, KitRect& frame)
{
    frame = KitRect();
    if (notification.userInfo == nullptr || plist_get_node_type(notification.userInfo) != PLIST_DICT)
        return false;
    plist_t rect = plist_dict_get_item(notification.userInfo, kKeyboardFrameEndUserInfoKey);
    if (rect == nullptr || plist_get_node_type(rect) != PLIST_DICT)
        return false;
    frame.x = RealOf(rect, "x");
    frame.y = RealOf(rect, "y");
    frame.width = RealOf(rect, "width");
    frame.height = RealOf(rect, "height");
    return true;
}

bool TextInputView::BecomeFirstResponder()
{
    if (s_FirstResponder == this)
        return true;
    if (s_FirstResponder != nullptr)
        s_FirstResponder->ResignFirstResponder();
    s_FirstResponder = this;
    PostKeyboard(kKeyboardDidShowNotification);
    return true;
}

void TextInputView::ResignFirstResponder()
{
    if (s_FirstResponder != this)
        return;
    s_FirstResponder = nullptr;
    PostKeyboard(kKeyboardWillHideNotification);
}

bool TextInputView::IsFirstResponder() const
{
    return s_FirstResponder == this;
}

void TextField::PressReturn()
{
    if (shouldReturn)
        shouldReturn();
}

bool Toolbar::Tap(int systemItem)
{
    for (const BarButtonItem& item : items)
        if (item.systemItem == systemItem && item.action)
        {
            item.action();
            return true;
        }
    return false;
}

namespace SystemKeyboard
{
TextInputView* FirstResponder()
{
    return s_FirstResponder;
}

KitRect GetFrame()
{
    if (s_HasFrame)
        return s_Frame;
    KitRect frame;
    if (Screen* screen = Screen::Main())
    {
        frame.width = screen->GetWidth();
        frame.height = 216;
        frame.y = screen->GetHeight() - frame.height;
    }
    return frame;
}

void MoveTo(const KitRect& frame)
{
    s_Frame = frame;
    s_HasFrame = true;
    PostKeyboard(kKeyboardDidChangeFrameNotification);
}

bool Type(const std::string& text)
{
    if (s_FirstResponder == nullptr)
        return false;
    s_FirstResponder->SetText(s_FirstResponder->GetText() + text);
    return true;
}

void ResetForTests()
{
    s_FirstResponder = nullptr;
    s_HasFrame = false;
    s_Frame = KitRect();
}
} // namespace SystemKeyboard
