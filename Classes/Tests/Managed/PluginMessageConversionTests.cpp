// Plug-in message values converted into managed objects by the running managed runtime.
#include "Classes/PluginMessageDelivery.h"
#include "Classes/Tests/Managed/ManagedEnvironment.h"

#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>

namespace
{
std::string ManagedText(MonoObject* object)
{
    if (!object)
        return "null";
    MonoClass* klass = mono_object_get_class(object);
    if (klass == mono_get_int32_class())
        return "int " + std::to_string(*static_cast<int32_t*>(mono_object_unbox(object)));
    if (klass == mono_get_single_class())
        return "float " + std::to_string(*static_cast<float*>(mono_object_unbox(object)));
    if (klass == mono_get_string_class())
    {
        char* utf8 = mono_string_to_utf8(reinterpret_cast<MonoString*>(object));
        std::string text = std::string("string \"") + utf8 + "\"";
        mono_free(utf8);
        return text;
    }
    if (mono_class_get_rank(klass) == 1 && mono_class_get_element_class(klass) == mono_get_object_class())
    {
        MonoArray* array = reinterpret_cast<MonoArray*>(object);
        std::string text = "object[";
        for (uintptr_t i = 0; i < mono_array_length(array); ++i)
            text += (i ? ", " : "") + ManagedText(mono_array_get(array, MonoObject*, i));
        return text + "]";
    }
    return std::string("other ") + mono_class_get_name(klass);
}
} // namespace

TEST(PluginMessageConversion, ValuesBecomeBoxedNumbersStringsAndObjectArrays)
{
    ASSERT_TRUE(ScriptingTestEnvironment::Start(ClassesScriptingSetup()));
    struct Case
    {
        ScriptMessageValue value;
        const char* expected;
    } cases[] = {
        {ScriptMessageValue::MakeInt(-7), "int -7"},
        {ScriptMessageValue::MakeFloat(1.5f), "float 1.500000"},
        {ScriptMessageValue::MakeString(""), "string \"\""},
        {ScriptMessageValue::MakeString("héllo"), "string \"héllo\""},
        {ScriptMessageValue(), "null"},
        {ScriptMessageValue::MakeArray({ScriptMessageValue::MakeInt(1),
                                        ScriptMessageValue::MakeArray({ScriptMessageValue::MakeString("x")})}),
         "object[int 1, object[string \"x\"]]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManagedText(ConvertScriptMessageValue(c.value)), c.expected);

    ScriptMessageValue nested = ScriptMessageValue::MakeInt(1);
    for (int i = 0; i < 11; ++i)
        nested = ScriptMessageValue::MakeArray({nested});
    std::string expected = "null";
    for (int i = 0; i < 10; ++i)
        expected = "object[" + expected + "]";
    EXPECT_EQ(ManagedText(ConvertScriptMessageValue(nested)), expected);
}
