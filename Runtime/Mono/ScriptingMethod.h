#pragma once
#include "Runtime/Mono/ScriptingThunk.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>

// A managed method as the engine holds it. Made and released only by the method factory.
struct ScriptingMethod
{
    ScriptingRuntimeMethodPtr method = nullptr;
    // Bit 0: the method has a `this`.
    uint8_t instance = 0;
    // Parameterless instance methods (the per-frame script messages) get a direct entry typed by what they return;
    // at most one of these is bound. Methods returning another value type keep the runtime's invoke.
    ScriptingThunk<void(ScriptingObjectPtr)> voidMessage;
    ScriptingThunk<ScriptingBool(ScriptingObjectPtr)> boolMessage;
    ScriptingThunk<ScriptingObjectPtr(ScriptingObjectPtr)> objectMessage;

    bool HasDirectEntry() const { return voidMessage.IsBound() || boolMessage.IsBound() || objectMessage.IsBound(); }
};

// Lookup flags given to every method lookup.
enum MethodLookupFlags
{
    kMethodLookupAny = 0,
    kMethodLookupInstanceOnly = 1,
    kMethodLookupStaticOnly = 2,
    kMethodLookupNoParameters = 4,
    kMethodLookupNoBaseClasses = 8,
};

// Creates and releases method records (one instance, owned by the scripting manager).
class IScriptingMethodFactory
{
public:
    virtual ~IScriptingMethodFactory() {}
    virtual ScriptingMethodPtr FindMethod(ScriptingClassPtr klass, const char* name, int searchFlags) = 0;
    virtual ScriptingMethodPtr CreateMethod(ScriptingRuntimeMethodPtr method) = 0;
    virtual void DestroyMethod(ScriptingMethodPtr method) = 0;
};

class ScriptingMethodFactory_Mono : public IScriptingMethodFactory
{
public:
    ScriptingMethodPtr FindMethod(ScriptingClassPtr klass, const char* name, int searchFlags) override;
    ScriptingMethodPtr CreateMethod(ScriptingRuntimeMethodPtr method) override;
    void DestroyMethod(ScriptingMethodPtr method) override;
};

// True when a method with this instance flag and parameter count passes the lookup flags.
bool MethodPassesLookupFlags(bool isInstance, int parameterCount, int flags);

// True for a generic method definition and for the methods of a generic type definition: the runtime can neither
// invoke them nor make a direct entry for them, so the factory makes no record for them.
bool ScriptingMethodHasTypeParameters(ScriptingRuntimeMethodPtr method);

// Direct entries are made only while this is on (set before the runtime starts; on by default).
void SetScriptingDirectCallsEnabled(bool enabled);
bool GetScriptingDirectCallsEnabled();
