#pragma once
// The on-screen keyboard as the keyboard bindings see it. The platform layer installs the source that opens the
// system keyboard; without one no keyboard opens: text reads empty and done false.

#include <cstdint>
#include <string>

// The construction arguments as the managed side passes them, in this order.
struct ScriptKeyboardArguments
{
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

struct ScriptKeyboardSource
{
    // Opens the system keyboard; the result is the native keyboard (null when none opened).
    void* (*open)(const std::string& text, const ScriptKeyboardArguments& arguments, const std::string& placeholder);
    void (*destroy)(void* keyboard);
    std::string (*text)(void* keyboard);
    bool (*done)(void* keyboard);
    bool (*visible)();
};

// The caller keeps the table alive while installed; null removes it.
void SetScriptKeyboardSource(const ScriptKeyboardSource* source);
