#include "Runtime/Mono/ScriptingThunk.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/Mono/ScriptingClass.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    MonoMethod* RuntimeMethod(const char* className, const char* name)
    {
        MonoClass* klass = TestScriptClass(className);
        return klass ? mono_class_get_method_from_name(klass, name, -1) : nullptr;
    }

    template<class Signature> bool Binds(const char* className, const char* name)
    {
        ScriptingThunk<Signature> thunk;
        return thunk.Bind(RuntimeMethod(className, name), true);
    }

    ScriptingClass& Thunks()
    {
        return *GetMonoManager().GetScriptingTypeRegistry().GetClassRecord(TestScriptClass("Thunks"));
    }
}

TEST(ScriptingThunk, BindsOnlyWhenTheManagedSignatureMatches)
{
    struct Case
    {
        const char* what;
        std::function<bool()> binds;
        bool expected;
    };
    const Case cases[] = {
        {"right arity and kinds", [] { return Binds<int32_t(int32_t)>("Thunks", "Twice"); }, true},
        {"one argument too many", [] { return Binds<int32_t(int32_t, int32_t)>("Thunks", "Twice"); }, false},
        {"no argument", [] { return Binds<int32_t()>("Thunks", "Twice"); }, false},
        {"float for int", [] { return Binds<float(float)>("Thunks", "Twice"); }, false},
        {"wrong return", [] { return Binds<void(int32_t)>("Thunks", "Twice"); }, false},
        {"int for bool", [] { return Binds<int32_t(int32_t)>("Thunks", "Not"); }, false},
        {"bool", [] { return Binds<ScriptingBool(ScriptingBool)>("Thunks", "Not"); }, true},
        {"instance with this", [] { return Binds<int32_t(ScriptingObjectPtr, int32_t)>("Thunks", "AddToValue"); }, true},
        {"instance without this", [] { return Binds<int32_t(int32_t)>("Thunks", "AddToValue"); }, false},
        {"static given this", [] { return Binds<int32_t(ScriptingObjectPtr, int32_t)>("Thunks", "Twice"); }, false},
        {"struct boxed both ways", [] { return Binds<ScriptingObjectPtr(ScriptingObjectPtr)>("Thunks", "Swap"); }, true},
        {"enum as its integer", [] { return Binds<int32_t(int32_t)>("Thunks", "ModeValue"); }, true},
        {"string as string", [] { return Binds<ScriptingStringPtr(ScriptingStringPtr)>("Thunks", "Upper"); }, true},
        {"string as object", [] { return Binds<ScriptingObjectPtr(ScriptingObjectPtr)>("Thunks", "Upper"); }, true},
        {"object as string", [] { return Binds<ScriptingObjectPtr(ScriptingStringPtr)>("Thunks", "Same"); }, false},
        {"array", [] { return Binds<int32_t(ScriptingArrayPtr)>("Thunks", "Length"); }, true},
        {"open generic method", [] { return Binds<int32_t(int32_t)>("Thunks", "Generic"); }, false},
        {"abstract method", [] { return Binds<int32_t(ScriptingObjectPtr)>("AbstractThunks", "Abstract"); }, false},
        {"no method", [] { return Binds<void()>("Thunks", "Missing"); }, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.binds(), c.expected) << c.what;
}

TEST(ScriptingThunk, AMismatchIsReportedByNameUnlessQuiet)
{
    ScopedLogCapture capture;
    ScriptingThunk<float(float)> thunk;
    EXPECT_FALSE(thunk.Bind(RuntimeMethod("Thunks", "Twice"), true));
    EXPECT_EQ(capture.Text(), "");
    EXPECT_FALSE(thunk.Bind(RuntimeMethod("Thunks", "Twice")));
    EXPECT_NE(capture.Text().find("VexilMonoTests.Thunks:Twice"), std::string::npos) << capture.Text();
    EXPECT_FALSE(thunk.IsBound());
}

TEST(ScriptingThunk, EveryKindOfValueMakesTheRoundTrip)
{
    ScriptingClass& thunks = Thunks();
    ScriptingExceptionPtr exception = nullptr;

    EXPECT_EQ(thunks.GetThunk<ScriptingBool(ScriptingBool)>("Not").Call(1, &exception), 0);
    EXPECT_EQ(thunks.GetThunk<int32_t(int32_t)>("Twice").Call(-21, &exception), -42);
    EXPECT_EQ(thunks.GetThunk<uint32_t(uint32_t)>("Next").Call(0xFFFFFFFEu, &exception), 0xFFFFFFFFu);
    EXPECT_EQ(thunks.GetThunk<int64_t(int64_t)>("Triple").Call(int64_t(1) << 40, &exception), int64_t(3) << 40);
    EXPECT_EQ(thunks.GetThunk<float(float)>("Half").Call(5.0f, &exception), 2.5f);
    EXPECT_EQ(thunks.GetThunk<double(double)>("Third").Call(1.5, &exception), 0.5);
    EXPECT_EQ(thunks.GetThunk<int32_t(int32_t)>("ModeValue").Call(7, &exception), 7);

    ScriptingStringPtr upper =
        thunks.GetThunk<ScriptingStringPtr(ScriptingStringPtr)>("Upper").Call(ScriptingStringFromCString("abc"), &exception);
    EXPECT_EQ(ScriptingStringToString(upper), "ABC");

    ScriptingObjectPtr object = thunks.NewObject();
    EXPECT_EQ(thunks.GetThunk<ScriptingObjectPtr(ScriptingObjectPtr)>("Same").Call(object, &exception), object);

    ScriptingArrayPtr numbers = CreateScriptingArray(GetScriptingInt32Class(), 3);
    EXPECT_EQ(thunks.GetThunk<int32_t(ScriptingArrayPtr)>("Length").Call(numbers, &exception), 3);
    EXPECT_EQ(thunks.GetThunk<int32_t(ScriptingArrayPtr)>("Length").Call(nullptr, &exception), -1);

    ScriptingClass& pair = *GetMonoManager().GetScriptingTypeRegistry().GetClassRecord(TestScriptClass("Pair"));
    ScriptingObjectPtr boxed = pair.NewObject();
    pair.GetField("a")->Set<int32_t>(boxed, 3);
    pair.GetField("b")->Set<float>(boxed, 9.0f);
    ScriptingObjectPtr swapped = thunks.GetThunk<ScriptingObjectPtr(ScriptingObjectPtr)>("Swap").Call(boxed, &exception);
    ASSERT_NE(swapped, nullptr);
    EXPECT_EQ(GetScriptingObjectClass(swapped), pair.GetRuntimeClass());
    EXPECT_EQ(pair.GetField("a")->Get<int32_t>(swapped), 9);
    EXPECT_EQ(pair.GetField("b")->Get<float>(swapped), 3.0f);

    ScriptingThunk<int32_t(ScriptingObjectPtr, int32_t)> add = thunks.GetThunk<int32_t(ScriptingObjectPtr, int32_t)>("AddToValue");
    add.Call(object, 5, &exception);
    EXPECT_EQ(add.Call(object, 6, &exception), 11);
    EXPECT_EQ(thunks.GetField("value")->Get<int32_t>(object), 11);
    EXPECT_EQ(exception, nullptr);
}

TEST(ScriptingThunk, AnExceptionComesBackInTheSlot)
{
    ScriptingExceptionPtr exception = nullptr;
    Thunks().GetThunk<void(ScriptingStringPtr)>("Throws").Call(ScriptingStringFromCString("thrown back"), &exception);
    ASSERT_NE(exception, nullptr);
    ScriptingExceptionInfo info;
    ASSERT_TRUE(ExtractExceptionInfo(exception, info));
    EXPECT_NE(info.message.find("thrown back"), std::string::npos) << info.message;
}

TEST(ScriptingClass, OverloadsAreFoundBySignatureAndLookupsAreKept)
{
    ScriptingClass& thunks = Thunks();
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_EQ(ScriptingStringToString(thunks.GetThunk<ScriptingStringPtr(int32_t)>("Pick").Call(4, &exception)), "int 4");
    EXPECT_EQ(ScriptingStringToString(thunks.GetThunk<ScriptingStringPtr(ScriptingStringPtr)>("Pick").Call(
                  ScriptingStringFromCString("x"), &exception)),
              "string x");
    EXPECT_FALSE((thunks.GetThunk<ScriptingStringPtr(float)>("Pick").IsBound()));

    const ScriptingField* value = thunks.GetField("value");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(thunks.GetField("value"), value);
    EXPECT_EQ(thunks.GetField("missing"), nullptr);
    EXPECT_FALSE(value->IsReference());
    EXPECT_TRUE(thunks.GetField("label")->IsReference());
    EXPECT_GE(value->GetOffset(), int(2 * sizeof(void*)));
}

TEST(ScriptingField, StringAndStaticFieldsGoThroughTheRuntime)
{
    ScriptingClass& thunks = Thunks();
    ScriptingObjectPtr object = thunks.NewObject();
    const ScriptingField& label = *thunks.GetField("label");
    label.SetString(object, "", true);
    EXPECT_EQ(label.Get<ScriptingStringPtr>(object), nullptr);
    label.SetString(object, "", false);
    ASSERT_NE(label.Get<ScriptingStringPtr>(object), nullptr);
    label.SetString(object, "named", true);
    EXPECT_EQ(ScriptingStringToString(label.Get<ScriptingStringPtr>(object)), "named");

    const ScriptingField& count = *thunks.GetField("s_Count");
    const int32_t seven = 7;
    count.SetStaticValue(&seven);
    int32_t read = 0;
    count.GetStaticValue(&read);
    EXPECT_EQ(read, 7);
}
