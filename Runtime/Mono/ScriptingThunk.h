#pragma once
// Typed direct calls into managed code. A thunk is bound once (at load, when the caches are filled) to a managed
// method whose signature matches the C++ one; the call is then a single indirect call with no boxing of primitive
// arguments and no casts at the call site. Instance methods take the object as the first argument.
//
//   ScriptingThunk<void(int32_t, int32_t)> sendMouseEvents;      // static void DoSendMouseEvents(int, int)
//   sendMouseEvents.Bind(method);                                // false (and one error) on a mismatch
//   sendMouseEvents.Call(x, y, &exception);
//
// How values travel: bool as ScriptingBool, int/uint/long/float/double raw, an enum as its underlying integer,
// references as ScriptingObjectPtr (or ScriptingStringPtr / ScriptingArrayPtr), and structs boxed both ways as
// ScriptingObjectPtr. The exception slot must not be null.

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>

// What a C++ parameter or return type stands for on the managed side.
enum ScriptingThunkKind : uint8_t
{
    kThunkVoid = 0,
    kThunkBool,
    kThunkInt32,
    kThunkUInt32,
    kThunkInt64,
    kThunkFloat,
    kThunkDouble,
    kThunkPointer,   // IntPtr
    kThunkObject,    // any reference, or a struct passed boxed
    kThunkString,
    kThunkArray,
};

template<class T> struct ScriptingThunkKindOf;
template<> struct ScriptingThunkKindOf<void> { static constexpr ScriptingThunkKind kind = kThunkVoid; };
template<> struct ScriptingThunkKindOf<ScriptingBool> { static constexpr ScriptingThunkKind kind = kThunkBool; };
template<> struct ScriptingThunkKindOf<int32_t> { static constexpr ScriptingThunkKind kind = kThunkInt32; };
template<> struct ScriptingThunkKindOf<uint32_t> { static constexpr ScriptingThunkKind kind = kThunkUInt32; };
template<> struct ScriptingThunkKindOf<int64_t> { static constexpr ScriptingThunkKind kind = kThunkInt64; };
template<> struct ScriptingThunkKindOf<float> { static constexpr ScriptingThunkKind kind = kThunkFloat; };
template<> struct ScriptingThunkKindOf<double> { static constexpr ScriptingThunkKind kind = kThunkDouble; };
template<> struct ScriptingThunkKindOf<void*> { static constexpr ScriptingThunkKind kind = kThunkPointer; };
template<> struct ScriptingThunkKindOf<ScriptingObjectPtr> { static constexpr ScriptingThunkKind kind = kThunkObject; };
template<> struct ScriptingThunkKindOf<ScriptingStringPtr> { static constexpr ScriptingThunkKind kind = kThunkString; };
template<> struct ScriptingThunkKindOf<ScriptingArrayPtr> { static constexpr ScriptingThunkKind kind = kThunkArray; };

// The C++ side of a thunk's signature, compared with the managed method's at binding.
struct ScriptingThunkSignature
{
    ScriptingThunkKind returnKind;
    const ScriptingThunkKind* parameters;  // including the instance, first, for instance methods
    int parameterCount;
};

// Checks the method against the signature (parameter count with or without `this`, each parameter, the return) and
// answers its unmanaged thunk, or null. A method that cannot be called directly (abstract, of an interface, with open
// type parameters) answers null too. A mismatch is reported by name unless quiet.
void* BindScriptingThunkEntry(ScriptingRuntimeMethodPtr method, const ScriptingThunkSignature& signature, bool quiet);
// The signature check alone (no thunk is made, nothing is reported).
bool ScriptingThunkSignatureMatches(ScriptingRuntimeMethodPtr method, const ScriptingThunkSignature& signature);

class ScriptingClass;
template<class Signature> class ScriptingThunk;

template<class R, class... Args>
class ScriptingThunk<R(Args...)>
{
public:
    typedef R (*Entry)(Args..., ScriptingExceptionPtr*);

    static ScriptingThunkSignature GetSignature()
    {
        static const ScriptingThunkKind kParameters[sizeof...(Args) + 1] = {ScriptingThunkKindOf<Args>::kind...,
                                                                           kThunkVoid};
        return {ScriptingThunkKindOf<R>::kind, kParameters, (int)sizeof...(Args)};
    }

    // False, leaving the thunk unbound, when the method is null or its signature differs.
    bool Bind(ScriptingRuntimeMethodPtr method, bool quiet = false)
    {
        m_Entry = reinterpret_cast<Entry>(BindScriptingThunkEntry(method, GetSignature(), quiet));
        return m_Entry != nullptr;
    }
    void Reset() { m_Entry = nullptr; }
    bool IsBound() const { return m_Entry != nullptr; }
    Entry GetEntry() const { return m_Entry; }

    // The thunk must be bound. *exception is set when the managed code threw (the result is then meaningless).
    R Call(Args... args, ScriptingExceptionPtr* exception) const { return m_Entry(args..., exception); }

private:
    friend class ScriptingClass;
    // An entry the class record found for this very signature.
    void BindFound(void* entry) { m_Entry = reinterpret_cast<Entry>(entry); }

    Entry m_Entry = nullptr;
};
