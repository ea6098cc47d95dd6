#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"

// One recorded GL call: the function's name, its arguments as numbers (a pointer to constant numbers gives its
// first element, another pointer its address) and the first text argument.
struct GlesCall
{
    const char* name;
    std::vector<double> args;
    std::string text;

    bool Is(const char* function) const;
    double Arg(size_t i) const { return i < args.size() ? args[i] : -12345.0; }
};

// While it lives, every entry of the device's GL table goes through a wrapper that records the call and then
// calls the previous entry (or, when forwarding is off or the entry is missing, does nothing and returns zero).
// It can fake the strings and integer limits GL reports and remove extension entry points, so the capability
// detection sees another GPU. One recorder at a time.
class GlesCallRecorder
{
public:
    explicit GlesCallRecorder(bool forward = true);
    ~GlesCallRecorder();

    const std::vector<GlesCall>& Calls() const { return m_Calls; }
    void Clear() { m_Calls.clear(); }
    void SetRecording(bool on) { m_Recording = on; }
    size_t Count(const char* function) const;
    // The calls as "name(arg, arg, ...)" lines, for messages.
    std::string Describe() const;
    // Calls whose name is not in the list.
    size_t CountExcept(std::initializer_list<const char*> functions) const;

    // glGetString(name) answers this text (a null text: GL answers null).
    void FakeString(GLenum name, const char* text);
    // glGetIntegerv(name) answers this value.
    void FakeInteger(GLenum name, GLint value);
    // The entry point reads as missing (null) to the device from now on.
    void RemoveFunction(const char* name);
    // Returns from glCheckFramebufferStatus.
    void FakeFramebufferStatus(GLenum status) { m_FakeStatus = status; m_HasFakeStatus = true; }

    static GlesCallRecorder* Active();

    // Used by the wrappers.
    GlesCall& Record(int slot);
    GlesAnyFunction Inner(int slot) const { return m_Forward ? GlesTableSlots(const_cast<GlesFunctions&>(m_Inner))[slot] : nullptr; }
    const GLubyte* String(GLenum name);
    bool Integer(GLenum name, GLint* out) const;
    bool FramebufferStatus(GLenum* out) const
    {
        if (m_HasFakeStatus)
            *out = m_FakeStatus;
        return m_HasFakeStatus;
    }
    GLuint NextName() { return ++m_NextName; }
    bool Forwarding() const { return m_Forward; }

private:
    static void LoadExtensions(bool (*hasExtension)(const char*));

    GlesAnyFunction m_Wrappers[kGlesFunctionCount];
    std::set<int> m_Removed;
    GlesFunctions m_Saved;
    GlesFunctions m_Inner;
    bool m_Forward;
    bool m_Recording = true;
    std::vector<GlesCall> m_Calls;
    std::map<GLenum, std::string> m_Strings;
    std::set<GLenum> m_NullStrings;
    std::map<GLenum, GLint> m_Integers;
    GLenum m_FakeStatus = 0;
    bool m_HasFakeStatus = false;
    GLuint m_NextName = 1000;
};
