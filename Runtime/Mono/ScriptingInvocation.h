#pragma once
// Calls from native code into managed code: the argument list, the invocation objects with exception capture and
// the direct static calls. A managed exception never crosses back into native code: it is caught, stored, logged
// unless asked not to, and the call answers null.

#include "Runtime/Mono/ScriptingMethod.h"

#include <cstdint>

struct ScriptingArguments
{
    enum Kind
    {
        kBoolean = 0,
        kInt = 1,
        kFloat = 2,
        kString = 3,
        kObject = 4,
        kArray = 6,
    };
    enum { kMaxArguments = 10 };

    // Boolean, int and float arguments live here; arguments[i] points at them.
    union Value
    {
        int32_t intValue;
        float floatValue;
        ScriptingBool boolValue;
    };
    Value values[kMaxArguments];
    // The array handed to the runtime's invoke: a value's address, or the managed object itself.
    void* arguments[kMaxArguments];
    int32_t kinds[kMaxArguments];
    int32_t count;

    ScriptingArguments();

    void AddBoolean(bool value);
    void AddInt(int value);
    void AddFloat(float value);
    // A managed string made from UTF-8 text (the empty managed string when the text cannot be converted).
    int AddString(const char* text);
    void AddObject(ScriptingObjectPtr object);
    void AddArray(ScriptingArrayPtr array);

    void** InArgs() { return count > 0 ? arguments : nullptr; }
    // The method takes exactly these arguments; object arguments must be of the parameter's class or derive from it.
    bool MatchesMethod(ScriptingMethodPtr method) const;
    // Drops surplus arguments when the method takes fewer; never raises the count.
    void AdjustArgumentCountToMethod(ScriptingMethodPtr method);

private:
    bool Reserve();
};

class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() {}
    explicit ScriptingInvocationNoArgs(ScriptingMethodPtr m) : method(m) {}
    virtual ~ScriptingInvocationNoArgs() {}

    virtual ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exception);
    virtual bool Check();

    ScriptingMethodPtr method = nullptr;
    ScriptingObjectPtr object = nullptr;
    int logContext = 0;
    bool logException = true;
    ScriptingExceptionPtr exception = nullptr;

protected:
    // What a call that threw does: keep the exception, log it unless asked not to; the call answers null.
    ScriptingObjectPtr Threw(ScriptingExceptionPtr thrown);
    ScriptingObjectPtr InvokeWithoutArguments(ScriptingExceptionPtr* exception);
    ScriptingObjectPtr InvokeWithArguments(ScriptingArguments& arguments, ScriptingExceptionPtr* exception);
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation();
    explicit ScriptingInvocation(ScriptingMethodPtr method);
    ScriptingInvocation(const char* ns, const char* className, const char* methodName);
    ScriptingInvocation(ScriptingClassPtr klass, const char* methodName);

    ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exception) override { return InvokeWithException(exception); }
    ScriptingObjectPtr InvokeWithException(ScriptingExceptionPtr* exception);
    ScriptingObjectPtr Invoke();
    bool Check() override;
    ScriptingObjectPtr InvokeChecked();
    bool InvokeReturningBool(ScriptingExceptionPtr* exception);

    void AddBoolean(bool value) { arguments.AddBoolean(value); }
    void AddInt(int value) { arguments.AddInt(value); }
    void AddFloat(float value) { arguments.AddFloat(value); }
    void AddString(const char* text) { arguments.AddString(text); }
    void AddObject(ScriptingObjectPtr value) { arguments.AddObject(value); }
    void AddArray(ScriptingArrayPtr value) { arguments.AddArray(value); }
    void AdjustArgumentCountToMethod() { arguments.AdjustArgumentCountToMethod(method); }

    ScriptingArguments arguments;
};

inline ScriptingObjectPtr ScriptingInvocationNoArgs::Invoke(ScriptingExceptionPtr* exceptionOut)
{
    // The most frequent call, a method without arguments or result that has its direct entry, goes straight to it.
    if (method != nullptr && method->voidMessage.IsBound())
    {
        *exceptionOut = nullptr;
        method->voidMessage.Call(object, exceptionOut);
        return *exceptionOut == nullptr ? nullptr : Threw(*exceptionOut);
    }
    return InvokeWithoutArguments(exceptionOut);
}

// Direct static calls without an invocation object; exceptions are logged and answer null.
ScriptingObjectPtr CallStaticMethod(ScriptingClassPtr klass, const char* methodName, void** parameters,
                                    ScriptingExceptionPtr* exception = nullptr);
ScriptingObjectPtr CallStaticMethodByClassName(const char* className, const char* methodName, void** parameters,
                                               ScriptingExceptionPtr* exception = nullptr);
ScriptingObjectPtr CallRuntimeMethod(ScriptingRuntimeMethodPtr method, void** parameters,
                                     ScriptingExceptionPtr* exception);

// ---- The call primitive ----
// The single call primitive. A method with a direct entry is called through it with the instance only; others
// through the runtime's invoke with the argument list. Returns the managed result (null for void).
ScriptingObjectPtr InvokeScriptingMethod(ScriptingMethodPtr method, ScriptingObjectPtr instance,
                                         ScriptingArguments& arguments, ScriptingExceptionPtr* exception);
// The runtime's generic invoke, as is: arguments by address (references themselves), the result boxed.
ScriptingObjectPtr ScriptingRuntimeInvoke(ScriptingRuntimeMethodPtr method, ScriptingObjectPtr instance,
                                          void** arguments, ScriptingExceptionPtr* exception);
// Runs the class's parameterless constructor, if it has one. The constructor found for each class is kept until
// ForgetDefaultConstructors (the Mono manager calls it when the assemblies reload).
void InvokeDefaultConstructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exception);
void ForgetDefaultConstructors();
void InvokeDefaultConstructorLogged(ScriptingObjectPtr object);
bool IsCurrentThreadAttachedToScripting();
