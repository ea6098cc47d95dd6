// Plug-in message values converted into managed objects by the running managed runtime.
#include "Classes/PluginMessageDelivery.h"
#include "Classes/Tests/Managed/ManagedEnvironment.h"

#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingUtility.h"

namespace
{
std::string ManagedText(ScriptingObjectPtr object)
{
    if (!object)
        return "null";
    ScriptingClassPtr klass = GetScriptingObjectClass(object);
    if (klass == GetScriptingInt32Class())
        return "int " + std::to_string(*static_cast<int32_t*>(ScriptingUnbox(object)));
    if (klass == GetScriptingSingleClass())
        return "float " + std::to_string(*static_cast<float*>(ScriptingUnbox(object)));
    if (klass == GetScriptingStringClass())
        return std::string("string \"") + ScriptingStringToString(reinterpret_cast<ScriptingStringPtr>(object)) + "\"";
    if (klass == GetScriptingArrayClass(GetScriptingSystemObjectClass()))
    {
        ScriptingArrayPtr array = reinterpret_cast<ScriptingArrayPtr>(object);
        std::string text = "object[";
        for (size_t i = 0; i < GetScriptingArrayLength(array); ++i)
            text += (i ? ", " : "") + ManagedText(GetScriptingArrayElement<ScriptingObjectPtr>(array, i));
        return text + "]";
    }
    return std::string("other ") + GetScriptingClassName(klass);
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
