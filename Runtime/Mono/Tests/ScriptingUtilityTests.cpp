#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/MonoHeaders.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    std::string Utf16RoundTrip(const std::string& text)
    {
        return ScriptingStringToString(ScriptingStringFromString(text));
    }

    // The internal call the test scripts use to raise exceptions from native code.
    void RaiseFromNative(int which)
    {
        switch (which)
        {
            case 0:
                RaiseIndexOutOfRangeException("%s", std::string(6000, 'x').c_str());
                return;
            case 1:
                RaiseNullReferenceExceptionNoMessage();
                return;
            case 2:
                RaiseArgumentException("bad %d", 7);
                return;
            case 3:
                RaiseVexilException("engine says %s", "no");
                return;
            case 4:
                ScriptingNullCheck(static_cast<int*>(nullptr));
                return;
            default:
                return;
        }
    }

    std::string CatchFromNative(int which)
    {
        ScriptingInvocation invocation("VexilMonoTests", "Calls", "CatchFromNative");
        invocation.AddInt(which);
        return ScriptingStringToString(reinterpret_cast<ScriptingStringPtr>(invocation.InvokeChecked()));
    }
}

TEST(ScriptingUtility, StringsConvertOnBothPaths)
{
    const std::string longAscii(300, 'a');
    const std::string cases[] = {"", "plain", longAscii, "ten chars\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC"};
    for (const std::string& text : cases)
        EXPECT_EQ(Utf16RoundTrip(text), text);
    EXPECT_EQ(ScriptingStringToString(nullptr), "");
    ScriptingStringPtr invalid = ScriptingStringFromCString("\xC3");
    ASSERT_NE(invalid, nullptr) << "the empty string, never null";
    EXPECT_EQ(mono_string_length(invalid), 0);

    const mono_unichar2 units[] = {'a', 'b', 200};
    EXPECT_TRUE(IsUTF16Ascii(units, 2));
    EXPECT_FALSE(IsUTF16Ascii(units, 3));
    char narrow[3];
    EXPECT_FALSE(CopyUTF16ToAscii(narrow, units, 3));
}

TEST(ScriptingUtility, NullObjectsAndArraysReadAsEmpty)
{
    EXPECT_EQ(GetScriptingArrayLength(nullptr), 0u);
    EXPECT_EQ(GetScriptingObjectInstanceId(nullptr), 0);
    EXPECT_EQ(GetScriptingObjectCachedPtr(nullptr), nullptr);

    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_int32_class(), 3);
    SetScriptingArrayElement<int32_t>(array, 2, 99);
    EXPECT_EQ(GetScriptingArrayLength(array), 3u);
    EXPECT_EQ(mono_array_get(array, int32_t, 2), 99);
}

TEST(ScriptingUtility, EngineObjectFieldsAreReadAtTheRuntimesOffsets)
{
    ScriptingObjectPtr object = CreateScriptingObject(GetScriptingManager().GetCommonClasses().engineObject);
    SetScriptingObjectInstanceId(object, -12);
    int marker = 0;
    SetScriptingObjectCachedPtr(object, &marker);
    EXPECT_EQ(GetScriptingObjectInstanceId(object), -12);
    EXPECT_EQ(GetScriptingObjectCachedPtr(object), &marker);
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), "instanceID");
    int32_t managed = 0;
    mono_field_get_value(object, field, &managed);
    EXPECT_EQ(managed, -12);
}

TEST(ScriptingUtility, BoolValueOnlyForBoxedBooleans)
{
    MonoBoolean yes = 1;
    int one = 1;
    EXPECT_TRUE(ScriptingBoolValue(mono_value_box(mono_domain_get(), mono_get_boolean_class(), &yes)));
    EXPECT_FALSE(ScriptingBoolValue(mono_value_box(mono_domain_get(), mono_get_int32_class(), &one)));
    EXPECT_FALSE(ScriptingBoolValue(nullptr));
}

TEST(ScriptingUtility, DefaultConstructorRunsOnlyWhenDeclared)
{
    ScriptingExceptionPtr exception = reinterpret_cast<ScriptingExceptionPtr>(1);
    ScriptingObjectPtr onlyParameter = CreateScriptingObject(TestScriptClass("OnlyParameterConstructor"));
    InvokeDefaultConstructor(onlyParameter, &exception);
    EXPECT_EQ(exception, nullptr);

    ScriptingObjectPtr withDefault = CreateScriptingObject(TestScriptClass("DefaultConstructor"));
    InvokeDefaultConstructorLogged(withDefault);
    int value = 0;
    mono_field_get_value(withDefault, mono_class_get_field_from_name(TestScriptClass("DefaultConstructor"), "value"),
                         &value);
    EXPECT_EQ(value, 42);
}

TEST(ScriptingUtility, InternalCallsRaiseManagedExceptions)
{
    ScriptingAddInternalCall("VexilMonoTests.Calls::RaiseFromNative", reinterpret_cast<const void*>(&RaiseFromNative));
    std::string longMessage = CatchFromNative(0);
    EXPECT_EQ(longMessage, "System.IndexOutOfRangeException:" + std::string(kScriptingExceptionMessageSize - 1, 'x'));
    EXPECT_EQ(CatchFromNative(1), "System.NullReferenceException:");
    EXPECT_EQ(CatchFromNative(2), "System.ArgumentException:bad 7");
    EXPECT_EQ(CatchFromNative(3), "VexilEngine.VexilException:engine says no");
    EXPECT_EQ(CatchFromNative(4), "System.NullReferenceException:(null)");
    EXPECT_EQ(CatchFromNative(5), "no exception");
}

TEST(ScriptingUtility, StackTraceLocation)
{
    const std::string data = ScriptingTestEnvironment::DataFolder();
    struct Case
    {
        std::string trace;
        bool result;
        std::string file;
        int line;
    };
    const Case cases[] = {
        {"Game.Player:Update() (at Assets/Player.cs:12)\n", false, "Assets/Player.cs", 12},
        {"System.Foo:Bar() (at /usr/src/Foo.cs:3)\nGame.Enemy:Hit() (at Assets\\Enemy.cs:7)\n", true,
         "Assets/Enemy.cs", 7},
        {"A:B() (at /usr/src/Foo.cs:3)\nC:D() (at /usr/src/Bar.cs:4)\n", true, "/usr/src/Foo.cs", 3},
        {"Game.Player:Update() (at " + data + "/Player.cs:5)\n", false, data + "/Player.cs", 5},
        {"Game.Player:Update()\n", false, "", -1},
        {"Game.Player:Update() (at nowhere", false, "", -1},
    };
    for (const Case& c : cases)
    {
        std::string file;
        int line = -1;
        EXPECT_EQ(ParseStackTraceLocation(c.trace, line, file), c.result) << c.trace;
        EXPECT_EQ(file, c.file) << c.trace;
        EXPECT_EQ(line, c.line) << c.trace;
    }
}

TEST(ScriptingUtility, UnsupportedEnumFieldMessage)
{
    std::string message;
    ReportUnsupportedEnumField(message, mono_class_get_type(mono_get_int64_class()), TestScriptClass("Calls"), "mode");
    EXPECT_EQ(message, "Unsupported enum type 'System.Int64' used for field 'mode' in class 'VexilMonoTests.Calls'");
}

TEST(ScriptingUtility, UnattachedThreadDoesNotCallManagedCode)
{
    ScopedLogCapture capture;
    ScriptingObjectPtr result = reinterpret_cast<ScriptingObjectPtr>(1);
    MonoMethod* method = mono_class_get_method_from_name(TestScriptClass("Calls"), "StaticEmpty", 0);
    std::thread([&] {
        ScriptingExceptionPtr exception = nullptr;
        result = CallRuntimeMethod(method, nullptr, &exception);
    }).join();
    EXPECT_EQ(result, nullptr);
    EXPECT_NE(capture.Text().find("Thread is not attached to scripting runtime"), std::string::npos);
}

TEST(ScriptingUtility, MethodAndFieldQueries)
{
    ScriptingTypeRegistry& types = GetScriptingManager().GetScriptingTypeRegistry();
    ScriptingMethodPtr marked = TestScriptMethod("Reflected", "MarkedMethod");
    ScriptingMethodPtr plain = TestScriptMethod("Reflected", "PlainMethod");
    ASSERT_NE(marked, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(ScriptingMethodHasAttribute(marked, TestScriptClass("MarkedAttribute")));
    EXPECT_FALSE(ScriptingMethodHasAttribute(plain, TestScriptClass("MarkedAttribute")));
    EXPECT_EQ(GetScriptingMethodParamCount(marked), 2);
    EXPECT_EQ(GetScriptingMethodFirstParamClass(marked, types), TestScriptClass("Calls"));
    EXPECT_EQ(GetScriptingMethodFirstParamClass(plain, types), nullptr);
    EXPECT_EQ(GetScriptingMethodReturnClass(plain), mono_get_void_class());

    struct Case
    {
        const char* field;
        bool itemsField;
    };
    const Case cases[] = {{"list", true}, {"array", false}, {"map", false}};
    for (const Case& c : cases)
    {
        MonoClassField* field = mono_class_get_field_from_name(TestScriptClass("Reflected"), c.field);
        MonoType* type = mono_field_get_type(field);
        MonoClassField* items = GetListItemsField(mono_type_get_type(type), type);
        EXPECT_EQ(items != nullptr, c.itemsField) << c.field;
        if (items != nullptr)
            EXPECT_EQ(mono_type_get_type(mono_field_get_type(items)), MONO_TYPE_SZARRAY) << c.field;
    }
}

TEST(ScriptingUtility, CoreLibraryWinsOverAScriptClassOfTheSameName)
{
    MonoClass* found = GetMonoManager().FindClass("System", "Random");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(mono_class_get_image(found), mono_get_corlib());
    EXPECT_NE(mono_class_from_name(TestScriptsImage(), "System", "Random"), nullptr);
}

namespace
{
    void IgnoreUnhandledException(MonoObject*, MonoObject*)
    {
    }
}

TEST(ScriptingRuntime, WorkerThreadExceptionDoesNotEndTheProcess)
{
    // The engine's handler of the unhandled-exception event is not part of this test binary.
    ScriptingAddInternalCall("VexilEngine.UnhandledExceptionHandler::HandleUnhandledException",
                             (const void*)&IgnoreUnhandledException);
    ScriptingInvocation invocation("VexilMonoTests", "Calls", "ThrowOnWorker");
    ScriptingObjectPtr result = invocation.InvokeChecked();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(ScriptingBoolValue(result));
}
