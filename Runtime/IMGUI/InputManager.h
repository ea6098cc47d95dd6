#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeMacros.h"

enum
{
    kKeyCodeCount = 570,
    kMouseButtonKeyCode = 323,
    kJoystickButtonKeyCode = 330,
    kJoystickRows = 12,
    kJoystickAxes = 20
};

// Kinds of virtual axes.
enum InputAxisType
{
    kAxisKeyOrMouseButton = 0,
    kAxisMouseMovement = 1,
    kAxisJoystick = 2
};

class InputManager;

// One named virtual axis, turned into a smoothed value once per frame.
struct InputAxis
{
    DECLARE_SERIALIZE(InputAxis)

    std::string name;
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    int positiveButton = 0;
    int negativeButton = 0;
    int altPositiveButton = 0;
    int altNegativeButton = 0;
    int joyNum = 0;
    int type = 0;
    float value = 0.0f;
    float rawValue = 0.0f;
    int axis = 0;
    float gravity = 0.0f;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;

    virtual ~InputAxis() = default;
    virtual void Process(const InputManager& input, float dt);
};

// Keys, mouse buttons and joystick buttons by key code, the mouse, the joystick axes and the virtual axes.
// Global manager slot 1; it also carries the GUI's text-field-input flag and the player's quit request.
class InputManager : public GlobalGameManager
{
    VEXIL_DECLARE_OBJECT(InputManager, GlobalGameManager, kClassInputManager)
public:
    DECLARE_OBJECT_SERIALIZE()

    InputManager(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override { ClearAllInput(); }
    void Reset() override;

    void CreateDefaultAxes();
    std::vector<InputAxis>& GetAxes() { return m_Axes; }
    // The first axis of the name, or null.
    const InputAxis* FindAxis(const char* name) const;
    // The value of largest magnitude over the axes of that name (0 when there is none).
    float GetAxis(const char* name) const;
    float GetAxisRaw(const char* name) const;

    // Key codes outside 0..569 are ignored (set) and read as up (get).
    void SetKeyState(int code, bool down);
    bool GetKey(int code) const;
    bool GetKeyDown(int code) const;
    bool GetKeyUp(int code) const;
    bool GetMouseButton(int button) const { return GetKey(kMouseButtonKeyCode + button); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(kMouseButtonKeyCode + button); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(kMouseButtonKeyCode + button); }

    const Vector2f& GetMousePosition() const { return m_MousePosition; }
    void SetMousePosition(float x, float y) { m_MousePosition = Vector2f(x, y); }
    const Vector3f& GetMouseDelta() const { return m_MouseDelta; }
    void SetMouseDelta(float x, float y, float wheel) { m_MouseDelta = Vector3f(x, y, wheel); }

    float GetJoystickValue(int joystick, int axis) const;
    void SetJoystickValue(int joystick, int axis, float value);

    std::string& GetInputString() { return m_InputString; }
    std::string& GetCompositionString() { return m_CompositionString; }
    void SetCompositionCursorPos(const Vector2f& position) { m_CompositionCursorPos = position; }
    const Vector2f& GetCompositionCursorPos() const { return m_CompositionCursorPos; }

    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool value) { m_TextFieldInput = value; }
    bool IsQuitRequested() const { return m_QuitRequested; }
    void SetQuitRequested(bool value) { m_QuitRequested = value; }

    void UpdateAxes(float dt);
    void ClearFrameInput();
    void ClearAllInput();

private:
    std::vector<InputAxis> m_Axes;
    std::bitset<kKeyCodeCount> m_KeyHeld;
    std::bitset<kKeyCodeCount> m_KeyPressed;
    std::bitset<kKeyCodeCount> m_KeyReleased;
    Vector3f m_MouseDelta;
    Vector2f m_MousePosition;
    float m_Joysticks[kJoystickRows][kJoystickAxes];
    std::string m_InputString;
    std::string m_CompositionString;
    Vector2f m_CompositionCursorPos;
    bool m_TextFieldInput;
    bool m_QuitRequested;
};

// The key-code table: 0 for a name not in it, "" for a code not in it.
int KeyCodeFromName(const std::string& name);
const std::string& KeyNameFromCode(int code);

InputManager& GetInputManager();
InputManager* GetInputManagerPtr();
