#include "Runtime/GfxDevice/GLES20/GlesCallRecorder.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <type_traits>
#include <utility>

namespace
{
GlesCallRecorder* s_Active = nullptr;

template <typename T> void AddArg(GlesCall& call, T value)
{
    if constexpr (std::is_same<T, const GLchar*>::value)
    {
        if (call.text.empty() && value)
            call.text = value;
        call.args.push_back(0.0);
    }
    else if constexpr (std::is_pointer<T>::value)
    {
        using Pointee = typename std::remove_pointer<T>::type;
        if constexpr (std::is_const<Pointee>::value && std::is_arithmetic<Pointee>::value)
            call.args.push_back(value ? (double)value[0] : 0.0);
        else
            call.args.push_back((double)(uintptr_t)value);
    }
    else
        call.args.push_back((double)value);
}

template <int Slot, typename F> struct Wrap;
template <int Slot, typename R, typename... A> struct Wrap<Slot, R(GL_APIENTRY*)(A...)>
{
    static R GL_APIENTRY Call(A... args)
    {
        GlesCallRecorder* recorder = GlesCallRecorder::Active();
        GlesCall& call = recorder->Record(Slot);
        (AddArg(call, args), ...);
        typedef R(GL_APIENTRY * F)(A...);
        F inner = reinterpret_cast<F>(recorder->Inner(Slot));
        if (inner)
            return inner(args...);
        return R();
    }
};

// The entries that answer from the recorder's fakes or hand out names when nothing is forwarded.
const GLubyte* GL_APIENTRY FakeGetString(GLenum name)
{
    GlesCallRecorder* r = GlesCallRecorder::Active();
    r->Record(kGles_glGetString).args.push_back(name);
    return r->String(name);
}

void GL_APIENTRY FakeGetIntegerv(GLenum name, GLint* out)
{
    GlesCallRecorder* r = GlesCallRecorder::Active();
    r->Record(kGles_glGetIntegerv).args.push_back(name);
    if (r->Integer(name, out))
        return;
    if (auto inner = reinterpret_cast<decltype(&::glGetIntegerv)>(r->Inner(kGles_glGetIntegerv)))
        inner(name, out);
}

GLenum GL_APIENTRY FakeCheckFramebufferStatus(GLenum target)
{
    GlesCallRecorder* r = GlesCallRecorder::Active();
    r->Record(kGles_glCheckFramebufferStatus).args.push_back(target);
    GLenum status = 0;
    if (r->FramebufferStatus(&status))
        return status;
    if (auto inner = reinterpret_cast<decltype(&::glCheckFramebufferStatus)>(r->Inner(kGles_glCheckFramebufferStatus)))
        return inner(target);
    return GL_FRAMEBUFFER_COMPLETE;
}

template <int Slot> void GL_APIENTRY FakeGenNames(GLsizei n, GLuint* out)
{
    GlesCallRecorder* r = GlesCallRecorder::Active();
    r->Record(Slot).args.push_back(n);
    if (auto inner = reinterpret_cast<void(GL_APIENTRY*)(GLsizei, GLuint*)>(r->Inner(Slot)))
        return inner(n, out);
    for (GLsizei i = 0; i < n; ++i)
        out[i] = r->NextName();
}

template <int Slot> GLuint GL_APIENTRY FakeCreateObject()
{
    GlesCallRecorder* r = GlesCallRecorder::Active();
    r->Record(Slot);
    if (auto inner = reinterpret_cast<GLuint(GL_APIENTRY*)()>(r->Inner(Slot)))
        return inner();
    return r->NextName();
}

GLuint GL_APIENTRY FakeCreateShader(GLenum kind)
{
    GlesCallRecorder* r = GlesCallRecorder::Active();
    r->Record(kGles_glCreateShader).args.push_back(kind);
    if (auto inner = reinterpret_cast<decltype(&::glCreateShader)>(r->Inner(kGles_glCreateShader)))
        return inner(kind);
    return r->NextName();
}

template <int Slot> void GL_APIENTRY FakeGetObjectiv(GLuint object, GLenum name, GLint* out)
{
    GlesCallRecorder* r = GlesCallRecorder::Active();
    GlesCall& call = r->Record(Slot);
    call.args.push_back(object);
    call.args.push_back(name);
    if (auto inner = reinterpret_cast<void(GL_APIENTRY*)(GLuint, GLenum, GLint*)>(r->Inner(Slot)))
        return inner(object, name, out);
    *out = (name == GL_COMPILE_STATUS || name == GL_LINK_STATUS) ? 1 : 0;
}

// The member type of table slot I.
template <size_t I> struct SlotType;
#define VEXIL_GLES_SLOT_TYPE(name)                                                                                 \
    template <> struct SlotType<kGles_##name>                                                                      \
    {                                                                                                              \
        typedef decltype(GlesFunctions::name) type;                                                                \
    };
VEXIL_GLES_CORE_FUNCTIONS(VEXIL_GLES_SLOT_TYPE)
VEXIL_GLES_EXTENSION_FUNCTIONS(VEXIL_GLES_SLOT_TYPE)
#undef VEXIL_GLES_SLOT_TYPE

template <size_t... I> void InstallAll(GlesAnyFunction* slots, std::index_sequence<I...>)
{
    ((slots[I] = reinterpret_cast<GlesAnyFunction>(&Wrap<(int)I, typename SlotType<I>::type>::Call)), ...);
}
} // namespace

bool GlesCall::Is(const char* function) const
{
    return std::strcmp(name, function) == 0;
}

GlesCallRecorder::GlesCallRecorder(bool forward) : m_Forward(forward)
{
    m_Saved = gGles;
    m_Inner = gGles;
    GlesAnyFunction* slots = GlesTableSlots(gGles);
    InstallAll(slots, std::make_index_sequence<kGlesFunctionCount>());
    gGles.glGetString = &FakeGetString;
    gGles.glGetIntegerv = &FakeGetIntegerv;
    gGles.glCheckFramebufferStatus = &FakeCheckFramebufferStatus;
    gGles.glGenBuffers = &FakeGenNames<kGles_glGenBuffers>;
    gGles.glGenTextures = &FakeGenNames<kGles_glGenTextures>;
    gGles.glGenFramebuffers = &FakeGenNames<kGles_glGenFramebuffers>;
    gGles.glGenRenderbuffers = &FakeGenNames<kGles_glGenRenderbuffers>;
    gGles.glCreateProgram = &FakeCreateObject<kGles_glCreateProgram>;
    gGles.glCreateShader = &FakeCreateShader;
    gGles.glGetShaderiv = &FakeGetObjectiv<kGles_glGetShaderiv>;
    gGles.glGetProgramiv = &FakeGetObjectiv<kGles_glGetProgramiv>;
    std::memcpy(m_Wrappers, slots, sizeof(m_Wrappers));
    // Extension entries that were missing stay missing.
    const GlesAnyFunction* inner = GlesTableSlots(m_Inner);
    for (int i = kGlesCoreCount; i < kGlesFunctionCount; ++i)
        if (inner[i] == nullptr)
            slots[i] = nullptr;
    s_Active = this;
    SetGlesExtensionLoadHook(&GlesCallRecorder::LoadExtensions);
}

GlesCallRecorder::~GlesCallRecorder()
{
    gGles = m_Saved;
    s_Active = nullptr;
    SetGlesExtensionLoadHook(nullptr);
}

GlesCallRecorder* GlesCallRecorder::Active()
{
    return s_Active;
}

GlesCall& GlesCallRecorder::Record(int slot)
{
    static GlesCall s_Discard;
    if (!m_Recording)
    {
        s_Discard = GlesCall{GetGlesFunctionName(slot), {}, {}};
        return s_Discard;
    }
    m_Calls.push_back(GlesCall{GetGlesFunctionName(slot), {}, {}});
    return m_Calls.back();
}

size_t GlesCallRecorder::Count(const char* function) const
{
    size_t n = 0;
    for (const GlesCall& c : m_Calls)
        n += c.Is(function) ? 1 : 0;
    return n;
}

size_t GlesCallRecorder::CountExcept(std::initializer_list<const char*> functions) const
{
    size_t n = 0;
    for (const GlesCall& c : m_Calls)
    {
        bool listed = false;
        for (const char* f : functions)
            listed = listed || c.Is(f);
        n += listed ? 0 : 1;
    }
    return n;
}

std::string GlesCallRecorder::Describe() const
{
    std::ostringstream out;
    for (const GlesCall& c : m_Calls)
    {
        out << c.name << "(";
        for (size_t i = 0; i < c.args.size(); ++i)
            out << (i ? ", " : "") << c.args[i];
        if (!c.text.empty())
            out << ", \"" << c.text.substr(0, 40) << "\"";
        out << ")\n";
    }
    return out.str();
}

void GlesCallRecorder::FakeString(GLenum name, const char* text)
{
    if (text == nullptr)
    {
        m_NullStrings.insert(name);
        m_Strings.erase(name);
    }
    else
    {
        m_Strings[name] = text;
        m_NullStrings.erase(name);
    }
}

void GlesCallRecorder::FakeInteger(GLenum name, GLint value)
{
    m_Integers[name] = value;
}

void GlesCallRecorder::RemoveFunction(const char* name)
{
    for (int i = 0; i < kGlesFunctionCount; ++i)
        if (std::strcmp(GetGlesFunctionName(i), name) == 0)
        {
            GlesTableSlots(gGles)[i] = nullptr;
            m_Removed.insert(i);
        }
}

void GlesCallRecorder::LoadExtensions(bool (*hasExtension)(const char*))
{
    GlesCallRecorder* r = s_Active;
    LoadGlesExtensionFunctions(r->m_Inner, hasExtension);
    const GlesAnyFunction* inner = GlesTableSlots(r->m_Inner);
    GlesAnyFunction* slots = GlesTableSlots(gGles);
    for (int i = kGlesCoreCount; i < kGlesFunctionCount; ++i)
        slots[i] = inner[i] && !r->m_Removed.count(i) ? r->m_Wrappers[i] : nullptr;
}

const GLubyte* GlesCallRecorder::String(GLenum name)
{
    if (m_NullStrings.count(name))
        return nullptr;
    auto it = m_Strings.find(name);
    if (it != m_Strings.end())
        return reinterpret_cast<const GLubyte*>(it->second.c_str());
    if (auto inner = reinterpret_cast<decltype(&::glGetString)>(Inner(kGles_glGetString)))
        return inner(name);
    return nullptr;
}

bool GlesCallRecorder::Integer(GLenum name, GLint* out) const
{
    auto it = m_Integers.find(name);
    if (it == m_Integers.end())
        return false;
    *out = it->second;
    return true;
}
