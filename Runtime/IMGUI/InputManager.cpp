#include "Runtime/IMGUI/InputManager.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "Runtime/Serialize/SerializeTransfer.h"

namespace
{
struct KeyTable
{
    std::map<int, std::string> codeToName;
    std::map<std::string, int> nameToCode;

    KeyTable()
    {
        static const struct
        {
            int code;
            const char* name;
        } kSingles[] = {{8, "backspace"}, {9, "tab"}, {12, "clear"}, {13, "return"}, {19, "pause"},
                        {27, "escape"}, {32, "space"}, {127, "delete"}};
        for (const auto& entry : kSingles)
            codeToName[entry.code] = entry.name;
        for (int code = 33; code <= 64; ++code)
            if (code != 37)
                codeToName[code] = std::string(1, (char)code);
        for (int code = 91; code <= 96; ++code)
            codeToName[code] = std::string(1, (char)code);
        for (int code = 97; code <= 122; ++code)
            codeToName[code] = std::string(1, (char)code);
        char buffer[64];
        for (int code = 160; code <= 255; ++code)
        {
            snprintf(buffer, sizeof(buffer), "world %d", code - 160);
            codeToName[code] = buffer;
        }
        for (int code = 256; code <= 265; ++code)
        {
            snprintf(buffer, sizeof(buffer), "[%d]", code - 256);
            codeToName[code] = buffer;
        }
        static const char* kKeypad[] = {"[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals"};
        for (int i = 0; i < 7; ++i)
            codeToName[266 + i] = kKeypad[i];
        static const char* kNavigation[] = {"up", "down", "right", "left", "insert", "home", "end", "page up",
                                            "page down"};
        for (int i = 0; i < 9; ++i)
            codeToName[273 + i] = kNavigation[i];
        for (int i = 0; i < 15; ++i)
        {
            snprintf(buffer, sizeof(buffer), "f%d", i + 1);
            codeToName[282 + i] = buffer;
        }
        static const char* kModifiers[] = {"numlock",   "caps lock",  "scroll lock", "right shift", "left shift",
                                           "right ctrl", "left ctrl", "right alt",   "left alt",    "right cmd",
                                           "left cmd",  "left super", "right super", "alt gr",      "compose",
                                           "help",      "print screen", "sys req",   "break",       "menu",
                                           "power",     "euro",       "undo"};
        for (int i = 0; i < 23; ++i)
            codeToName[300 + i] = kModifiers[i];
        for (int i = 0; i < 7; ++i)
        {
            snprintf(buffer, sizeof(buffer), "mouse %d", i);
            codeToName[kMouseButtonKeyCode + i] = buffer;
        }
        for (int joystick = 0; joystick < kJoystickRows; ++joystick)
            for (int button = 0; button < 20; ++button)
            {
                if (joystick == 0)
                    snprintf(buffer, sizeof(buffer), "joystick button %d", button);
                else
                    snprintf(buffer, sizeof(buffer), "joystick %d button %d", joystick, button);
                codeToName[kJoystickButtonKeyCode + 20 * joystick + button] = buffer;
            }
        for (const auto& entry : codeToName)
            nameToCode[entry.second] = entry.first;
    }
};

const KeyTable& GetKeyTable()
{
    static const KeyTable table;
    return table;
}

InputAxis MakeAxis(const char* name, int type, const char* positive, const char* negative, const char* altPositive,
                   const char* altNegative, float gravity, float dead, float sensitivity, bool snap, bool invert,
                   int axis)
{
    InputAxis result;
    result.name = name;
    result.type = type;
    result.positiveButton = positive ? KeyCodeFromName(positive) : 0;
    result.negativeButton = negative ? KeyCodeFromName(negative) : 0;
    result.altPositiveButton = altPositive ? KeyCodeFromName(altPositive) : 0;
    result.altNegativeButton = altNegative ? KeyCodeFromName(altNegative) : 0;
    result.gravity = gravity;
    result.dead = dead;
    result.sensitivity = sensitivity;
    result.snap = snap;
    result.invert = invert;
    result.axis = axis;
    return result;
}

// A button stored as a key code and serialized by its name.
template<class TransferFunction>
void TransferButton(TransferFunction& transfer, int& code, const char* name)
{
    std::string text = TransferFunction::IsReading() ? std::string() : KeyNameFromCode(code);
    transfer.Transfer(text, name, kDebugPropertyMask);
    if (TransferFunction::IsReading())
        code = KeyCodeFromName(text);
}
} // namespace

int KeyCodeFromName(const std::string& name)
{
    const KeyTable& table = GetKeyTable();
    auto it = table.nameToCode.find(name);
    return it == table.nameToCode.end() ? 0 : it->second;
}

const std::string& KeyNameFromCode(int code)
{
    static const std::string kEmpty;
    const KeyTable& table = GetKeyTable();
    auto it = table.codeToName.find(code);
    return it == table.codeToName.end() ? kEmpty : it->second;
}

template<class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    transfer.Transfer(name, "m_Name");
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    TransferButton(transfer, negativeButton, "negativeButton");
    TransferButton(transfer, positiveButton, "positiveButton");
    TransferButton(transfer, altNegativeButton, "altNegativeButton");
    TransferButton(transfer, altPositiveButton, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", kDebugPropertyMask);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    transfer.Align();
    transfer.Transfer(type, "type", kDebugPropertyMask);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
}

void InputAxis::Process(const InputManager& input, float dt)
{
    if (invert)
        value = -value;

    switch (type)
    {
    case kAxisKeyOrMouseButton:
    {
        const bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
        const bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
        rawValue = 0.0f;
        if (positive && negative)
            break;
        if (positive)
        {
            if (snap && value < 0.0f)
                value = 0.0f;
            else
            {
                value += sensitivity * dt;
                if (value < 0.0f)
                    value += gravity * dt;
            }
            value = std::min(value, 1.0f);
            rawValue = 1.0f;
        }
        else if (negative)
        {
            if (snap && value > 0.0f)
                value = 0.0f;
            else
            {
                value -= sensitivity * dt;
                if (value > 0.0f)
                    value -= gravity * dt;
            }
            value = std::max(value, -1.0f);
            rawValue = -1.0f;
        }
        else if (gravity != 0.0f)
        {
            const float step = gravity * dt;
            if (value > 0.0f)
                value = std::max(value - step, 0.0f);
            else if (value < 0.0f)
                value = std::min(value + step, 0.0f);
        }
        break;
    }
    case kAxisMouseMovement:
    {
        const Vector3f& delta = input.GetMouseDelta();
        rawValue = axis == 0 ? delta.x : axis == 1 ? delta.y : delta.z;
        value = rawValue * sensitivity;
        break;
    }
    case kAxisJoystick:
    {
        rawValue = input.GetJoystickValue(joyNum, axis);
        const float v = rawValue * sensitivity;
        if (v > 1.0f)
            value = 1.0f;
        else if (v < -1.0f)
            value = -1.0f;
        else if (-dead < v && v < dead)
            value = 0.0f;
        else
            value = (v > 0.0f ? 1.0f : -1.0f) * (std::fabs(v) - dead) / (1.0f - dead);
        break;
    }
    default:
        break;
    }

    if (invert)
    {
        value = -value;
        rawValue = -rawValue;
    }
}

VEXIL_IMPLEMENT_OBJECT(InputManager)
IMPLEMENT_OBJECT_SERIALIZE(InputManager)

InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_MouseDelta(0.0f, 0.0f, 0.0f), m_TextFieldInput(false),
      m_QuitRequested(false)
{
    for (auto& row : m_Joysticks)
        for (float& v : row)
            v = 0.0f;
    CreateDefaultAxes();
}

template<class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Axes, "m_Axes", kDebugPropertyMask);
}

void InputManager::Reset()
{
    Super::Reset();
    m_Axes.clear();
    m_CompositionString.clear();
    CreateDefaultAxes();
}

void InputManager::CreateDefaultAxes()
{
    m_Axes.push_back(MakeAxis("Horizontal", 0, "right", "left", "d", "a", 3, 0.001f, 3, true, false, 0));
    m_Axes.push_back(MakeAxis("Vertical", 0, "up", "down", "w", "s", 3, 0.001f, 3, true, false, 0));
    m_Axes.push_back(MakeAxis("Fire1", 0, "left ctrl", nullptr, "mouse 0", nullptr, 1000, 0.001f, 1000, false, false, 0));
    m_Axes.push_back(MakeAxis("Fire2", 0, "left alt", nullptr, "mouse 1", nullptr, 1000, 0.001f, 1000, false, false, 0));
    m_Axes.push_back(MakeAxis("Fire3", 0, "left cmd", nullptr, "mouse 2", nullptr, 1000, 0.001f, 1000, false, false, 0));
    m_Axes.push_back(MakeAxis("Jump", 0, "space", nullptr, nullptr, nullptr, 1000, 0.001f, 1000, false, false, 0));
    m_Axes.push_back(MakeAxis("Mouse X", 1, nullptr, nullptr, nullptr, nullptr, 0, 0, 0.1f, false, false, 0));
    m_Axes.push_back(MakeAxis("Mouse Y", 1, nullptr, nullptr, nullptr, nullptr, 0, 0, 0.1f, false, false, 1));
    m_Axes.push_back(MakeAxis("Mouse ScrollWheel", 1, nullptr, nullptr, nullptr, nullptr, 0, 0, 0.1f, false, false, 2));
    m_Axes.push_back(MakeAxis("Horizontal", 2, nullptr, nullptr, nullptr, nullptr, 0, 0.19f, 1, false, false, 0));
    m_Axes.push_back(MakeAxis("Vertical", 2, nullptr, nullptr, nullptr, nullptr, 0, 0.19f, 1, false, true, 1));
    m_Axes.push_back(MakeAxis("Fire1", 0, "joystick button 0", nullptr, nullptr, nullptr, 1000, 0.001f, 1000, false, false, 0));
    m_Axes.push_back(MakeAxis("Fire2", 0, "joystick button 1", nullptr, nullptr, nullptr, 1000, 0.001f, 1000, false, false, 0));
    m_Axes.push_back(MakeAxis("Fire3", 0, "joystick button 2", nullptr, nullptr, nullptr, 1000, 0.001f, 1000, false, false, 0));
    m_Axes.push_back(MakeAxis("Jump", 0, "joystick button 3", nullptr, nullptr, nullptr, 1000, 0.001f, 1000, false, false, 0));
}

const InputAxis* InputManager::FindAxis(const char* name) const
{
    for (const InputAxis& axis : m_Axes)
        if (axis.name == name)
            return &axis;
    return nullptr;
}

float InputManager::GetAxis(const char* name) const
{
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes)
        if (axis.name == name && std::fabs(axis.value) > std::fabs(result))
            result = axis.value;
    return result;
}

float InputManager::GetAxisRaw(const char* name) const
{
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes)
        if (axis.name == name && std::fabs(axis.rawValue) > std::fabs(result))
            result = axis.rawValue;
    return result;
}

void InputManager::SetKeyState(int code, bool down)
{
    if (code < 0 || code >= kKeyCodeCount)
        return;
    if (down && !m_KeyHeld[code])
        m_KeyPressed[code] = true;
    if (!down && m_KeyHeld[code])
        m_KeyReleased[code] = true;
    m_KeyHeld[code] = down;
}

bool InputManager::GetKey(int code) const
{
    if (code < 0 || code >= kKeyCodeCount)
        return false;
    return m_KeyHeld[code] || m_KeyPressed[code];
}

bool InputManager::GetKeyDown(int code) const
{
    return code >= 0 && code < kKeyCodeCount && m_KeyPressed[code];
}

bool InputManager::GetKeyUp(int code) const
{
    return code >= 0 && code < kKeyCodeCount && m_KeyReleased[code];
}

float InputManager::GetJoystickValue(int joystick, int axis) const
{
    if (joystick < 0 || joystick >= kJoystickRows || axis < 0 || axis >= kJoystickAxes)
        return 0.0f;
    return m_Joysticks[joystick][axis];
}

void InputManager::SetJoystickValue(int joystick, int axis, float value)
{
    if (joystick < 0 || joystick >= kJoystickRows || axis < 0 || axis >= kJoystickAxes)
        return;
    m_Joysticks[joystick][axis] = value;
}

void InputManager::UpdateAxes(float dt)
{
    for (int axis = 0; axis < kJoystickAxes; ++axis)
    {
        float merged = 0.0f;
        for (int row = 1; row < kJoystickRows; ++row)
            if (std::fabs(m_Joysticks[row][axis]) > std::fabs(merged))
                merged = m_Joysticks[row][axis];
        m_Joysticks[0][axis] = merged;
    }
    for (InputAxis& axis : m_Axes)
        axis.Process(*this, dt);
}

void InputManager::ClearFrameInput()
{
    m_KeyPressed.reset();
    m_KeyReleased.reset();
    m_MouseDelta = Vector3f(0.0f, 0.0f, 0.0f);
    m_InputString.clear();
}

void InputManager::ClearAllInput()
{
    for (InputAxis& axis : m_Axes)
        axis.value = axis.rawValue = 0.0f;
    m_KeyHeld.reset();
    m_KeyPressed.reset();
    m_KeyReleased.reset();
    for (auto& row : m_Joysticks)
        for (float& v : row)
            v = 0.0f;
    m_MouseDelta = Vector3f(0.0f, 0.0f, 0.0f);
}

InputManager& GetInputManager()
{
    return *GetInputManagerPtr();
}

InputManager* GetInputManagerPtr()
{
    return static_cast<InputManager*>(ManagerSlot(kInputManager));
}
