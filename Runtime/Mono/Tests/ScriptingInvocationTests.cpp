#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/MonoHeaders.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"
#include "Runtime/Utilities/LogAssert.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    bool TextContains(const std::string& text, const std::string& part)
    {
        return text.find(part) != std::string::npos;
    }

    // Counts the provider's lookups.
    class CountingProvider : public IScriptingTypeProvider
    {
    public:
        ScriptingClassPtr FindClass(const char* ns, const char* name) override
        {
            ++lookups;
            return GetMonoManager().FindClass(ns, name);
        }
        int lookups = 0;
    };

    // Counts the factory's searches.
    class CountingFactory : public ScriptingMethodFactory_Mono
    {
    public:
        ScriptingMethodPtr FindMethod(ScriptingClassPtr klass, const char* name, int flags) override
        {
            ++searches;
            return ScriptingMethodFactory_Mono::FindMethod(klass, name, flags);
        }
        int searches = 0;
    };

    struct Registries
    {
        CountingProvider provider;
        ScriptingTypeRegistry types{&provider};
        CountingFactory* factory = new CountingFactory();
        ScriptingMethodRegistry methods{factory, &types};
        ~Registries()
        {
            methods.InvalidateCache();
            delete factory;
        }
    };

    std::string ManagedText(ScriptingObjectPtr object)
    {
        return ScriptingStringToString(reinterpret_cast<ScriptingStringPtr>(object));
    }
}

TEST(ScriptingTypeRegistry, CachesHitsAndMisses)
{
    Registries r;
    ScriptingClassPtr calls = r.types.GetType("VexilMonoTests", "Calls");
    EXPECT_EQ(calls, TestScriptClass("Calls"));
    EXPECT_EQ(r.types.GetType("VexilMonoTests", "Calls"), calls);
    EXPECT_EQ(r.types.GetType("VexilMonoTests", "Nope"), nullptr);
    EXPECT_EQ(r.types.GetType("VexilMonoTests", "Nope"), nullptr);
    EXPECT_EQ(r.provider.lookups, 2);
    r.types.InvalidateCache();
    r.types.GetType("VexilMonoTests", "Nope");
    EXPECT_EQ(r.provider.lookups, 3);
}

TEST(ScriptingMethodRegistry, BaseClassMethodIsFoundAndCachedUnderBothClasses)
{
    Registries r;
    ScriptingClassPtr derived = TestScriptClass("Derived");
    ScriptingClassPtr base = TestScriptClass("Base");
    ScriptingMethodPtr overloaded = r.methods.GetMethod(derived, "Overloaded");
    ASSERT_NE(overloaded, nullptr);
    EXPECT_EQ(mono_method_get_class(overloaded->method), base);
    int searches = r.factory->searches;
    EXPECT_EQ(r.methods.GetMethod(base, "Overloaded"), overloaded);
    EXPECT_EQ(r.methods.GetMethod(derived, "Overloaded"), overloaded);
    EXPECT_EQ(r.factory->searches, searches);
    // Without base classes the derived class alone has no such method; the cached entry still answers first.
    EXPECT_EQ(r.methods.GetMethod(TestScriptClass("DefaultConstructor"), "Overloaded", kMethodLookupNoBaseClasses),
              nullptr);
}

TEST(ScriptingMethodRegistry, NoBaseClassesFlagStopsAtTheClass)
{
    Registries r;
    EXPECT_EQ(r.methods.GetMethod(TestScriptClass("Derived"), "Overloaded", kMethodLookupNoBaseClasses), nullptr);
}

TEST(ScriptingMethodRegistry, CachedMissAnswersEveryLaterLookup)
{
    Registries r;
    ScriptingClassPtr calls = TestScriptClass("Calls");
    // TakesOne has a parameter: with "no parameters" nothing passes and the miss is cached.
    EXPECT_EQ(r.methods.GetMethod(calls, "TakesOne", kMethodLookupNoParameters), nullptr);
    EXPECT_EQ(r.methods.GetMethod(calls, "TakesOne", kMethodLookupAny), nullptr);
}

TEST(ScriptingMethodRegistry, CachedMethodWithOtherFlagsAsksTheFactoryAgain)
{
    Registries r;
    ScriptingClassPtr calls = TestScriptClass("Calls");
    ScriptingMethodPtr empty = r.methods.GetMethod(calls, "Empty", kMethodLookupInstanceOnly);
    ASSERT_NE(empty, nullptr);
    int searches = r.factory->searches;
    EXPECT_EQ(r.methods.GetMethod(calls, "Empty", kMethodLookupStaticOnly), nullptr);
    EXPECT_GT(r.factory->searches, searches);
    EXPECT_EQ(r.methods.GetMethod(calls, "Empty", kMethodLookupInstanceOnly), empty);
}

TEST(ScriptingMethodRegistry, AllMethodsListsDerivedFirstWithOverrides)
{
    Registries r;
    std::vector<ScriptingMethodPtr> methods;
    r.methods.AllMethods(TestScriptClass("Derived"), methods, kMethodLookupInstanceOnly);
    std::vector<std::string> names;
    for (ScriptingMethodPtr method : methods)
        names.push_back(GetScriptingMethodName(method));
    auto first = std::find(names.begin(), names.end(), "OnlyInBase");
    ASSERT_NE(first, names.end());
    EXPECT_NE(std::find(first + 1, names.end(), "OnlyInBase"), names.end()) << "the override and the overridden";
    auto which = std::find(names.begin(), names.end(), "Which");
    EXPECT_LT(which - names.begin(), std::find(which + 1, names.end(), "Which") - names.begin());
    for (ScriptingMethodPtr method : methods)
        EXPECT_TRUE(IsInstanceMethod(method));
}

TEST(ScriptingMethodFactory, DirectEntriesOnlyForParameterlessInstanceMethodsWithACommonReturn)
{
    struct Case
    {
        const char* className;
        const char* method;
        bool direct;
    };
    const Case cases[] = {
        {"Calls", "Empty", true},        {"Calls", "ReturnsTrue", true}, {"Calls", "Name", true},
        {"Calls", "Answer", false},      {"Calls", "StaticEmpty", false}, {"Calls", "TakesOne", false},
    };
    for (const Case& c : cases)
    {
        ScriptingMethodPtr method = TestScriptMethod(c.className, c.method);
        ASSERT_NE(method, nullptr) << c.method;
        EXPECT_EQ(method->HasDirectEntry(), c.direct) << c.method;
    }
}

TEST(ScriptingInvocation, CheckRejectsMissingMethodAndWrongTarget)
{
    ScopedLogCapture capture;
    ScriptingInvocation none;
    EXPECT_FALSE(none.Check());
    EXPECT_TRUE(TextContains(capture.Text(), "Failed to call function because it was null"));
    // Calling it anyway answers null instead of crashing.
    ScriptingExceptionPtr noException = nullptr;
    EXPECT_EQ(none.Invoke(&noException), nullptr);
    EXPECT_FALSE(none.InvokeReturningBool(&noException));

    ScriptingInvocation instanceWithoutObject(TestScriptMethod("Calls", "Empty"));
    EXPECT_FALSE(instanceWithoutObject.Check());
    EXPECT_TRUE(TextContains(capture.Text(), "Failed to call instance function Empty because the no object was provided"));

    ScriptingInvocation staticWithObject(TestScriptMethod("Calls", "StaticEmpty"));
    staticWithObject.object = CreateScriptingObject(TestScriptClass("Calls"));
    EXPECT_FALSE(staticWithObject.Check());
    EXPECT_TRUE(TextContains(capture.Text(), "Failed to call static function StaticEmpty because an object was provided"));

    // Calling without the check still calls.
    ScriptingInvocation unchecked(TestScriptMethod("Calls", "StaticEmpty"));
    unchecked.object = staticWithObject.object;
    ScriptingExceptionPtr exception = nullptr;
    unchecked.Invoke(&exception);
    EXPECT_EQ(exception, nullptr);
}

TEST(ScriptingInvocation, ArgumentsMustMatchTheParameters)
{
    ScriptingInvocation add(TestScriptMethod("Calls", "Add"));
    add.AddInt(2);
    EXPECT_FALSE(add.Check());
    add.AddInt(40);
    EXPECT_TRUE(add.Check());
    ScriptingObjectPtr result = add.InvokeChecked();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(result)), 42);

    add.AddInt(7);
    add.AdjustArgumentCountToMethod();
    EXPECT_EQ(add.arguments.count, 2);
    ScriptingInvocation one(TestScriptMethod("Calls", "Add"));
    one.AddInt(1);
    one.AdjustArgumentCountToMethod();
    EXPECT_EQ(one.arguments.count, 1) << "never raised";

    // Object arguments: the class must derive from the parameter's; null fits.
    ScriptingInvocation takesBase(TestScriptMethod("Calls", "TakesBase"));
    takesBase.AddObject(CreateScriptingObject(TestScriptClass("Derived")));
    EXPECT_TRUE(takesBase.Check());
    ScriptingInvocation wrongClass(TestScriptMethod("Calls", "TakesBase"));
    wrongClass.AddObject(CreateScriptingObject(TestScriptClass("Calls")));
    EXPECT_FALSE(wrongClass.Check());
    ScriptingInvocation nullObject(TestScriptMethod("Calls", "TakesBase"));
    nullObject.AddObject(nullptr);
    EXPECT_TRUE(nullObject.Check());
}

TEST(ScriptingInvocation, EveryArgumentKindCrosses)
{
    ScriptingInvocation describe("VexilMonoTests", "Calls", "Describe");
    ASSERT_NE(describe.method, nullptr);
    describe.AddBoolean(true);
    describe.AddInt(-7);
    describe.AddFloat(2.5f);
    describe.AddString("text \xC3\xA9");
    EXPECT_EQ(ManagedText(describe.InvokeChecked()), "True|-7|2.5|text \xC3\xA9");

    ScriptingInvocation invalidText("VexilMonoTests", "Calls", "Describe");
    invalidText.AddBoolean(false);
    invalidText.AddInt(0);
    invalidText.AddFloat(0);
    invalidText.AddString("\xFF\xFE");
    EXPECT_EQ(ManagedText(invalidText.InvokeChecked()), "False|0|0|") << "invalid UTF-8 becomes the empty string";
}

TEST(ScriptingInvocation, ManagedExceptionIsLoggedWithFileAndLineAndAnswersNull)
{
    ScopedLogCapture capture;
    ScriptingInvocation invocation(TestScriptMethod("Thrower", "Throw"));
    invocation.object = CreateScriptingObject(TestScriptClass("Thrower"));
    invocation.logContext = 1234;
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_EQ(invocation.Invoke(&exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(invocation.exception, exception);
    const std::string& log = capture.Text();
    EXPECT_TRUE(TextContains(log, "InvalidOperationException: thrown on purpose")) << log;
    EXPECT_TRUE(TextContains(log, "Tests/Scripts/Thrower.cs Line: 9)")) << log;
    EXPECT_TRUE(TextContains(log, "VexilMonoTests.Thrower.Throw () (at ")) << log;

    ScriptingExceptionInfo info;
    ASSERT_TRUE(ExtractExceptionInfo(exception, info));
    EXPECT_EQ(info.line, 9);
    EXPECT_TRUE(TextContains(info.file, "Tests/Scripts/Thrower.cs")) << info.file;
    EXPECT_EQ(info.message, "InvalidOperationException: thrown on purpose");

    // The engine goes on: the next call works.
    ScriptingInvocation next(TestScriptMethod("Calls", "Add"));
    next.AddInt(1);
    next.AddInt(2);
    EXPECT_NE(next.Invoke(), nullptr);
}

TEST(ScriptingInvocation, ExceptionIsNotLoggedWhenLoggingIsOff)
{
    ScopedLogCapture capture;
    ScriptingInvocation invocation("VexilMonoTests", "Thrower", "ThrowStatic");
    invocation.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_EQ(invocation.Invoke(&exception), nullptr);
    EXPECT_NE(exception, nullptr);
    EXPECT_EQ(capture.Text(), "");
}

TEST(ScriptingInvocation, InvokeReturningBool)
{
    ScriptingObjectPtr calls = CreateScriptingObject(TestScriptClass("Calls"));
    ScriptingExceptionPtr exception = nullptr;

    ScriptingInvocation returnsTrue(TestScriptMethod("Calls", "ReturnsTrue"));
    returnsTrue.object = calls;
    EXPECT_TRUE(returnsTrue.InvokeReturningBool(&exception));

    ScopedLogCapture capture;
    ScriptingInvocation throws(TestScriptMethod("Calls", "StepThrows"));
    throws.object = calls;
    EXPECT_FALSE(throws.InvokeReturningBool(&exception));
    EXPECT_NE(exception, nullptr);
    EXPECT_TRUE(TextContains(capture.Text(), "step failed"));

    // A coroutine's step: the interface method resolved on the object, through the direct entry and, with direct
    // calls off, through the runtime's invoke with its boxed result.
    ScriptingMethodPtr interfaceMoveNext = GetScriptingManager().GetCommonClasses().iEnumeratorMoveNext;
    for (bool direct : {true, false})
    {
        ScriptingObjectPtr steps = CreateScriptingObject(TestScriptClass("Steps"));
        InvokeDefaultConstructorLogged(steps);
        ScriptingMethodPtr resolved =
            GetVirtualScriptingMethod(steps, interfaceMoveNext, GetScriptingManager().GetScriptingMethodRegistry());
        ASSERT_NE(resolved, nullptr);
        ScriptingMethodFactory_Mono factory;
        SetScriptingDirectCallsEnabled(direct);
        ScriptingMethodPtr method = factory.CreateMethod(resolved->method);
        SetScriptingDirectCallsEnabled(true);
        EXPECT_EQ(method->HasDirectEntry(), direct);
        ScriptingInvocation moveNext(method);
        moveNext.object = steps;
        EXPECT_TRUE(moveNext.InvokeReturningBool(&exception));
        EXPECT_TRUE(moveNext.InvokeReturningBool(&exception));
        EXPECT_FALSE(moveNext.InvokeReturningBool(&exception));
        EXPECT_EQ(exception, nullptr);
        factory.DestroyMethod(method);
    }
}

TEST(ScriptingInvocation, DirectEntryRunsOnTheInstance)
{
    ScriptingObjectPtr calls = CreateScriptingObject(TestScriptClass("Calls"));
    ScriptingInvocationNoArgs count(TestScriptMethod("Calls", "Count"));
    ASSERT_TRUE(count.method->HasDirectEntry());
    count.object = calls;
    ScriptingExceptionPtr exception = nullptr;
    count.Invoke(&exception);
    count.Invoke(&exception);
    MonoClassField* counter = mono_class_get_field_from_name(TestScriptClass("Calls"), "counter");
    int value = 0;
    mono_field_get_value(calls, counter, &value);
    EXPECT_EQ(value, 2);

    ScriptingInvocationNoArgs name(TestScriptMethod("Calls", "Name"));
    name.object = calls;
    EXPECT_EQ(ManagedText(name.Invoke(&exception)), "calls");
}

TEST(ScriptingInvocation, StaticCallsByNameReportWhatIsMissing)
{
    ScopedLogCapture capture;
    EXPECT_EQ(CallStaticMethod(TestScriptClass("Calls"), "Nope", nullptr), nullptr);
    EXPECT_TRUE(TextContains(capture.Text(), "Couldn't call method Nope in class Calls because it wasn't found."));
    EXPECT_EQ(CallStaticMethodByClassName("NoSuchClass", "Run", nullptr), nullptr);
    EXPECT_TRUE(TextContains(capture.Text(), "Couldn't call method Run because the class NoSuchClass couldn't be found."));

    capture.Clear();
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_EQ(CallStaticMethod(TestScriptClass("Thrower"), "ThrowStatic", nullptr, &exception), nullptr);
    EXPECT_NE(exception, nullptr);
    EXPECT_TRUE(TextContains(capture.Text(), "thrown on purpose"));
}

TEST(ScriptingRuntime, FloatArithmeticIsDoubleRoundedAtStores)
{
    // 2^24 + 1 is not a float: single-precision evaluation loses the 1 before the subtraction.
    struct Case
    {
        const char* method;
        float expected;
    };
    const Case cases[] = {{"FloatExpression", 1.0f}, {"FloatStored", 0.0f}};
    for (const Case& c : cases)
    {
        ScriptingInvocation invocation("VexilMonoTests", "Calls", c.method);
        invocation.AddFloat(16777216.0f);
        invocation.AddFloat(1.0f);
        ScriptingObjectPtr result = invocation.InvokeChecked();
        ASSERT_NE(result, nullptr) << c.method;
        EXPECT_EQ(*static_cast<float*>(mono_object_unbox(result)), c.expected) << c.method;
    }
}

TEST(ScriptingExceptionLog, PrefixGoesBeforeTheMessage)
{
    ScriptingInvocation invocation("VexilMonoTests", "Thrower", "ThrowStatic");
    invocation.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    ASSERT_NE(exception, nullptr);
    struct Case
    {
        const char* prefix;
        const char* expected;
    };
    const Case cases[] = {{"", "InvalidOperationException: thrown on purpose\n"},
                          {"Coroutine: ", "Coroutine: InvalidOperationException: thrown on purpose\n"}};
    for (const Case& c : cases)
    {
        ScopedLogCapture capture;
        LogScriptingException(exception, 0, c.prefix);
        EXPECT_EQ(capture.Text().rfind(c.expected, 0), 0u) << capture.Text();
    }
}

TEST(ScriptingExceptionLog, HelperThatThrowsIsReportedInsteadOfTheException)
{
    // Not an exception: the managed helper rejects it with an ArgumentException.
    ScriptingObjectPtr notAnException = CreateScriptingObject(TestScriptClass("Calls"));
    ScopedLogCapture capture;
    LogScriptingException(reinterpret_cast<ScriptingExceptionPtr>(notAnException), 0, "prefix ");
    EXPECT_TRUE(TextContains(capture.Text(), "Couldn't extract exception string from exception (another exception of class "
                                         "'ArgumentException' was thrown while processing the stack trace)"))
        << capture.Text();
    EXPECT_FALSE(TextContains(capture.Text(), "prefix "));
}
