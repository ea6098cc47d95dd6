#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoHeaders.h"
#include "Runtime/Mono/RandomGenerator.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    MonoClass* EngineClass(const char* name)
    {
        return mono_class_from_name(GetMonoManager().GetEngineImage(), "VexilEngine", name);
    }

    MonoObject* CallGetter(MonoObject* self, const char* property, MonoObject** exception)
    {
        MonoProperty* p = mono_class_get_property_from_name(mono_object_get_class(self), property);
        return mono_runtime_invoke(mono_property_get_get_method(p), self, nullptr, exception);
    }
}

// Sequence of the xorshift-128 generator seeded with 0 (state 0, 1, 1812433254, 1900727103).
TEST(RandomGenerator, SequenceFromSeed)
{
    RandomGenerator r(0);
    EXPECT_EQ((std::vector<uint32_t>{0u, 1u, 1812433254u, 1900727103u}), (std::vector<uint32_t>{r.x, r.y, r.z, r.w}));
    const uint32_t expected[] = {1900725526u, 1900725046u, 559298752u, 107093222u, 556206921u};
    for (uint32_t value : expected)
        EXPECT_EQ(value, r.Get());

    RandomGenerator other(12345);
    EXPECT_EQ(692788716u, other.Get());
    EXPECT_EQ(3673367756u, other.Get());

    RandomGenerator f(0);
    EXPECT_FLOAT_EQ(0.58413965f, f.GetFloat());  // low 23 bits of 1900725526 are 4900118
}

TEST(RandomGenerator, FloatEndsAreIncluded)
{
    RandomGenerator r(0);
    r.Set(0u, 0u, 0u, 0u);
    EXPECT_EQ(0.0f, r.GetFloat());
    // A step whose low 23 bits are all set gives exactly 1: from (0, 0, 0, 0x7FFFF0) the new w is 0x7FFFFF.
    r.Set(0u, 0u, 0u, 0x7FFFF0u);
    uint32_t step = RandomGenerator(r).Get();
    ASSERT_EQ(0x7FFFFFu, step & 0x7FFFFFu);
    EXPECT_EQ(1.0f, r.GetFloat());
    r.Set(0u, 0u, 0u, 0x7FFFF0u);
    EXPECT_EQ(3.0f, r.Range(3.0f, 7.0f)) << "t = 1 gives min";
    r.Set(0u, 0u, 0u, 0u);
    EXPECT_EQ(7.0f, r.Range(3.0f, 7.0f)) << "t = 0 gives max";
}

TEST(RandomGenerator, IntegerRanges)
{
    RandomGenerator r(7);
    RandomGenerator copy = r;
    EXPECT_EQ(5, r.Range(5, 5));
    EXPECT_EQ(copy.x, r.x) << "an empty range does not step";
    const uint32_t next = RandomGenerator(r).Get();
    EXPECT_EQ(int32_t(10 + next % 5), r.Range(10, 15));
    const uint32_t down = RandomGenerator(r).Get();
    EXPECT_EQ(int32_t(10 - down % 10), r.Range(10, 0));
    // The modulo is taken on unsigned words, so the widest range does not overflow.
    RandomGenerator wide(3);
    const uint32_t w = RandomGenerator(wide).Get();
    EXPECT_EQ(int32_t(uint32_t(INT32_MIN) + w % 0xFFFFFFFFu), wide.Range(INT32_MIN, INT32_MAX));
}

TEST(TextAsset, SetScriptKeepsValidUTF8AndFiltersTheRest)
{
    TextAsset asset(kMemBaseObject, kCreateObjectDefault);
    const std::string valid = "caf\xC3\xA9 \xE2\x82\xAC";
    asset.SetScript(valid);
    EXPECT_EQ(valid, asset.GetScript());
    const std::string invalid = std::string("a\xFF" "b\x7F\x80~", 6);
    asset.SetScript(invalid);
    EXPECT_EQ("ab~", asset.GetScript()) << "bytes above 126 are dropped";
    asset.SetScript(invalid, true);
    EXPECT_EQ(invalid, asset.GetScript()) << "keep binary";
    EXPECT_EQ("", asset.GetScriptClassName());
}

TEST(TextAsset, UTF8Validation)
{
    struct Case
    {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"plain", true},          {"\xC3\xA9", true},          {"\xF0\x9F\x98\x80", true}, {"\xC3", false},
        {"\xC0\xAF", false},      {"\xED\xA0\x80", false},     {"\xF4\x90\x80\x80", false}, {"\xE2\x82", false},
        {"\x80", false},          {"\xF8\x88\x80\x80\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, IsValidUTF8(c.bytes, strlen(c.bytes))) << c.bytes;
}

TEST(TextAssetBindings, TextStopsAtZeroWhileBytesKeepEverything)
{
    TextAsset asset(kMemBaseObject, kCreateObjectDefault);
    asset.SetScript(std::string("a\0b", 3), true);
    MonoObject* managed = CreateScriptingObject(EngineClass("TextAsset"));
    ASSERT_NE(nullptr, managed);
    SetScriptingObjectCachedPtr(managed, &asset);

    MonoObject* exception = nullptr;
    MonoObject* text = CallGetter(managed, "text", &exception);
    ASSERT_EQ(nullptr, exception);
    EXPECT_EQ("a", ScriptingStringToString(reinterpret_cast<MonoString*>(text)));

    MonoArray* bytes = reinterpret_cast<MonoArray*>(CallGetter(managed, "bytes", &exception));
    ASSERT_EQ(nullptr, exception);
    ASSERT_EQ(3u, GetScriptingArrayLength(bytes));
    EXPECT_EQ(0, memcmp("a\0b", GetScriptingArrayElementAddress(bytes, 0, 1), 3));
    SetScriptingObjectCachedPtr(managed, nullptr);
}

TEST(TextAssetBindings, MissingAssetRaisesNullReference)
{
    MonoObject* managed = CreateScriptingObject(EngineClass("TextAsset"));
    MonoObject* exception = nullptr;
    CallGetter(managed, "text", &exception);
    ASSERT_NE(nullptr, exception);
    EXPECT_STREQ("NullReferenceException", mono_class_get_name(mono_object_get_class(exception)));
}

TEST(MathBindings, ZeroLookDirectionLogsAndGivesIdentity)
{
    MonoClass* quaternion = EngineClass("Quaternion");
    MonoMethod* look = mono_class_get_method_from_name(quaternion, "LookRotation", 1);
    ASSERT_NE(nullptr, look);
    float forward[3] = {0.0f, 0.0f, 0.0f};
    void* args[1] = {forward};
    ScopedLogCapture capture;
    MonoObject* exception = nullptr;
    MonoObject* boxed = mono_runtime_invoke(look, nullptr, args, &exception);
    ASSERT_EQ(nullptr, exception);
    const float* q = static_cast<const float*>(mono_object_unbox(boxed));
    EXPECT_EQ(0.0f, q[0]);
    EXPECT_EQ(0.0f, q[1]);
    EXPECT_EQ(0.0f, q[2]);
    EXPECT_EQ(1.0f, q[3]);
    EXPECT_NE(std::string::npos, capture.Text().find("Look rotation viewing vector is zero")) << capture.Text();
}

// After the name: the text (binary bytes kept as they are) and the path, each a length, the bytes and padding.
TEST(TextAsset, StoredForm)
{
    TextAsset asset(kMemBaseObject, kCreateObjectDefault);
    asset.SetName("t");
    asset.SetScript(std::string("ab\0\xff", 4), true);
    asset.SetPathName("p/x");
    SerializeByteArray out;
    {
        MemoryCacheWriter writer(out);
        StreamWriteTransfer transfer(0);
        transfer.GetCachedWriter().InitWrite(writer);
        asset.TransferWrite(transfer);
        ASSERT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    }
    const std::vector<uint8_t> expected = {1, 0, 0, 0, 't', 0, 0, 0, 4, 0, 0, 0, 'a', 'b', 0, 0xff,
                                           3, 0, 0, 0, 'p', '/', 'x', 0};
    EXPECT_EQ(expected, std::vector<uint8_t>(out.begin(), out.end()));

    TextAsset back(kMemBaseObject, kCreateObjectDefault);
    MemoryCacheReader reader(out);
    StreamReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(reader, 0, out.size());
    back.TransferRead(transfer);
    EXPECT_FALSE(transfer.HasFailed());
    transfer.GetCachedReader().End();
    EXPECT_EQ(std::string("ab\0\xff", 4), back.GetScript());
    EXPECT_EQ("p/x", back.GetPathName());
    EXPECT_STREQ("t", back.GetName());

    TypeTree tree;
    TypeTreeBuilder builder(tree, 0);
    asset.TransferTypeTree(builder);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    EXPECT_EQ((std::vector<std::string>{"m_Name:string", "m_Script:string", "m_PathName:string"}), names);
    EXPECT_EQ("TextAsset", tree.m_Type);
}
