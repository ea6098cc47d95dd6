#include "Runtime/Mono/GUIStyleSerialization.h"
#include "Runtime/Mono/MonoHeaders.h"
#include "Runtime/Mono/ScriptFieldSerialization.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    typedef std::vector<uint8_t> Bytes;

    template<class F> Bytes WriteWith(F&& transfer)
    {
        SerializeByteArray out;
        MemoryCacheWriter writer(out);
        StreamWriteTransfer t(0);
        t.GetCachedWriter().InitWrite(writer);
        transfer(t);
        EXPECT_TRUE(t.GetCachedWriter().CompleteWriting());
        return Bytes(out.begin(), out.end());
    }

    template<class F> bool ReadWith(const Bytes& bytes, F&& transfer)
    {
        SerializeByteArray in;
        in.assign(bytes.begin(), bytes.end());
        MemoryCacheReader reader(in);
        StreamReadTransfer t(0);
        t.GetCachedReader().InitRead(reader, 0, in.size());
        transfer(t);
        const bool ok = !t.HasFailed();
        t.GetCachedReader().End();
        return ok;
    }

    int32_t Int(const Bytes& b, size_t at)
    {
        int32_t v;
        memcpy(&v, &b[at], 4);
        return v;
    }

    float Float(const Bytes& b, size_t at)
    {
        float v;
        memcpy(&v, &b[at], 4);
        return v;
    }

    GUIStyle Sample()
    {
        GUIStyle s;
        s.name = "hello";
        s.normal.background = 11;
        s.onFocused.background = 18;
        s.hover.textColor = ColorRGBAf(0.5f, 0.25f, 1.0f, 0.75f);
        s.padding = {1, 2, 3, 4};
        s.overflow = {-1, -2, -3, -4};
        s.font = 99;
        s.fontSize = 14;
        s.fontStyle = 2;
        s.alignment = 4;
        s.wordWrap = true;
        s.richText = false;
        s.textClipping = 1;
        s.imagePosition = 3;
        s.contentOffset = Vector2f(1.5f, -2.5f);
        s.fixedWidth = 100.0f;
        s.fixedHeight = 20.0f;
        s.stretchWidth = false;
        s.stretchHeight = true;
        return s;
    }
}

// A 5-byte name takes 4 + 5 bytes and 3 of padding; the two flags after the alignment are followed by 2 bytes of
// padding, and so are the two stretch flags that end the style. Font size, font style and alignment go in that
// order.
TEST(GUIStyleSerialization, GoldenLayout)
{
    GUIStyle style = Sample();
    const Bytes b = WriteWith([&](StreamWriteTransfer& t) { TransferGUIStyle(style, t); });
    ASSERT_EQ(320u, b.size());
    EXPECT_EQ(5, Int(b, 0));
    EXPECT_EQ(0, memcmp("hello\0\0\0", &b[4], 8));
    EXPECT_EQ(11, Int(b, 12));                 // m_Normal.m_Background (instance ID, then an unused word)
    EXPECT_EQ(0.0f, Float(b, 20));             // m_Normal text colour r
    EXPECT_EQ(1.0f, Float(b, 32));             // m_Normal text colour a
    EXPECT_EQ(0.5f, Float(b, 12 + 24 + 8));    // m_Hover text colour r
    EXPECT_EQ(18, Int(b, 12 + 7 * 24));        // m_OnFocused background
    EXPECT_EQ(1, Int(b, 204 + 2 * 16));        // m_Padding.m_Left
    EXPECT_EQ(-4, Int(b, 204 + 3 * 16 + 12));  // m_Overflow.m_Bottom
    EXPECT_EQ(99, Int(b, 268));                // m_Font
    EXPECT_EQ((std::vector<int32_t>{14, 2, 4}), (std::vector<int32_t>{Int(b, 276), Int(b, 280), Int(b, 284)}));
    EXPECT_EQ((Bytes{1, 0, 0, 0}), Bytes(b.begin() + 288, b.begin() + 292));
    EXPECT_EQ(1, Int(b, 292));
    EXPECT_EQ(3, Int(b, 296));
    EXPECT_EQ(1.5f, Float(b, 300));
    EXPECT_EQ(-2.5f, Float(b, 304));
    EXPECT_EQ(100.0f, Float(b, 308));
    EXPECT_EQ(20.0f, Float(b, 312));
    EXPECT_EQ((Bytes{0, 1, 0, 0}), Bytes(b.begin() + 316, b.end()));

    // Reading restores every serialized member and leaves the unserialized pair alone.
    GUIStyle back;
    back.clipOffset = Vector2f(7.0f, 8.0f);
    ASSERT_TRUE(ReadWith(b, [&](StreamReadTransfer& t) { TransferGUIStyle(back, t); }));
    EXPECT_EQ(b, WriteWith([&](StreamWriteTransfer& t) { TransferGUIStyle(back, t); }));
    EXPECT_EQ(7.0f, back.clipOffset.x);
    EXPECT_EQ("hello", back.name);
}

TEST(GUIStyleSerialization, TypeTree)
{
    GUIStyle style;
    TypeTree tree;
    TypeTreeBuilder builder(tree, 0);
    builder.BeginField("style", "GUIStyle", nullptr, 0x800);
    TransferGUIStyle(style, builder);
    builder.EndField();

    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    EXPECT_EQ((std::vector<std::string>{
                  "m_Name:string", "m_Normal:GUIStyleState", "m_Hover:GUIStyleState", "m_Active:GUIStyleState",
                  "m_Focused:GUIStyleState", "m_OnNormal:GUIStyleState", "m_OnHover:GUIStyleState",
                  "m_OnActive:GUIStyleState", "m_OnFocused:GUIStyleState", "m_Border:RectOffset",
                  "m_Margin:RectOffset", "m_Padding:RectOffset", "m_Overflow:RectOffset", "m_Font:PPtr<Font>",
                  "m_FontSize:int", "m_FontStyle:int", "m_Alignment:int", "m_WordWrap:bool", "m_RichText:bool",
                  "m_TextClipping:int", "m_ImagePosition:int", "m_ContentOffset:Vector2f", "m_FixedWidth:float",
                  "m_FixedHeight:float", "m_StretchWidth:bool", "m_StretchHeight:bool"}),
              names);
    const TypeTree* name = FindTypeTreeChild(tree, "m_Name");
    ASSERT_NE(nullptr, name);
    EXPECT_NE(0u, name->m_MetaFlag & kAlignBytesFlag) << "aligned again at the style's level";
    EXPECT_EQ(0x801u, name->m_Children.front().m_MetaFlag & ~uint32_t(kAlignBytesFlag));
    const TypeTree* state = FindTypeTreeChild(tree, "m_Hover");
    ASSERT_NE(nullptr, state);
    EXPECT_EQ("m_Background", state->m_Children.front().m_Name);
    EXPECT_EQ("PPtr<Texture2D>", state->m_Children.front().m_Type);
    EXPECT_EQ(2u, state->m_Children.front().m_Children.size());
    EXPECT_NE(0u, FindTypeTreeChild(tree, "m_RichText")->m_MetaFlag & kAlignBytesFlag);
    EXPECT_NE(0u, FindTypeTreeChild(tree, "m_StretchHeight")->m_MetaFlag & kAlignBytesFlag);
    EXPECT_NE(0u, FindTypeTreeChild(tree, "m_ContentOffset")->m_MetaFlag & 0x200000u);
    EXPECT_EQ(4, FindTypeTreeChild(tree, "m_Border")->m_Children.front().m_ByteSize);
}

namespace
{
    struct Shift : GenerateIDFunctor
    {
        int32_t GenerateInstanceID(int32_t id, uint32_t) override
        {
            order.push_back(id);
            return id == 0 ? 0 : id + 1000;
        }
        std::vector<int32_t> order;
    };
}

TEST(GUIStyleSerialization, RemapRenumbersOnlyReferences)
{
    GUIStyle style = Sample();
    Shift shift;
    RemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&shift);
    TransferGUIStyle(style, remap);
    EXPECT_EQ((std::vector<int32_t>{11, 0, 0, 0, 0, 0, 0, 18, 99}), shift.order);
    EXPECT_EQ(1011, style.normal.background);
    EXPECT_EQ(1018, style.onFocused.background);
    EXPECT_EQ(1099, style.font);
    EXPECT_EQ(0.5f, style.hover.textColor.r);
    EXPECT_EQ(3, style.padding.top);
}

TEST(RectOffsetSerialization, FourIntegersInOrder)
{
    RectOffset offset{1, -2, 3, -4};
    const Bytes b = WriteWith([&](StreamWriteTransfer& t) { TransferRectOffset(offset, t); });
    EXPECT_EQ((std::vector<int32_t>{1, -2, 3, -4}), (std::vector<int32_t>{Int(b, 0), Int(b, 4), Int(b, 8), Int(b, 12)}));
}

// Script fields of the two types go through the native record of the field's object; an object without a record
// stands for a default one, so the stream keeps its form.
TEST(GUIStyleSerialization, ScriptFields)
{
    MonoClass* klass = TestScriptClass("StyleHolder");
    MonoObject* holder = CreateScriptingObject(klass);
    ScriptingGCHandle handle = ScriptingGCHandleNew(holder);
    const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    ScriptFieldVisit visit = MakeRootScriptFieldVisit(holder, klass, classes);

    const Bytes empty = WriteWith([&](StreamWriteTransfer& t) { TransferScriptInstance(visit, t); });
    EXPECT_EQ(312u + 16u + 4u, empty.size()) << "default style, zero offsets, empty array";
    MonoObject* styleObject = nullptr;
    mono_field_get_value(holder, mono_class_get_field_from_name(klass, "style"), &styleObject);
    ASSERT_NE(nullptr, styleObject) << "made on demand";

    GUIStyle native = Sample();
    SetScriptingHandleWrapperPtr(styleObject, &native);
    const Bytes written = WriteWith([&](StreamWriteTransfer& t) { TransferScriptInstance(visit, t); });
    EXPECT_EQ(5, Int(written, 0));

    GUIStyle target;
    SetScriptingHandleWrapperPtr(styleObject, &target);
    ASSERT_TRUE(ReadWith(written, [&](StreamReadTransfer& t) { TransferScriptInstance(visit, t); }));
    EXPECT_EQ("hello", target.name);
    EXPECT_EQ(99, target.font);

    TypeTree tree;
    TypeTreeBuilder builder(tree, 0);
    builder.BeginField("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptInstance(visit, builder);
    builder.EndField();
    ASSERT_EQ(3u, tree.m_Children.size());
    EXPECT_EQ("GUIStyle", tree.m_Children.front().m_Type);
    EXPECT_EQ(0x800u, tree.m_Children.front().m_MetaFlag & 0x800u);
    EXPECT_EQ("RectOffset", std::next(tree.m_Children.begin())->m_Type);
    const TypeTree* data = FindTypeTreeChild(tree, "offsets.Array.data");
    ASSERT_NE(nullptr, data);
    EXPECT_EQ("RectOffset", data->m_Type);

    SetScriptingHandleWrapperPtr(styleObject, nullptr);
    ScriptingGCHandleFree(handle);
}

// Arrays of offsets: written through each element's native record (zero for null elements); reading makes a new
// array of new element objects; a remap turns a null array into an empty one and fills null elements.
TEST(GUIStyleSerialization, OffsetArrays)
{
    MonoClass* klass = TestScriptClass("StyleHolder");
    MonoObject* holder = CreateScriptingObject(klass);
    ScriptingGCHandle handle = ScriptingGCHandleNew(holder);
    const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    ScriptFieldVisit visit = MakeRootScriptFieldVisit(holder, klass, classes);
    MonoClassField* offsetsField = mono_class_get_field_from_name(klass, "offsets");

    RemapTransfer remap(0, true);
    TransferScriptInstance(visit, remap);
    MonoArray* offsets = nullptr;
    mono_field_get_value(holder, offsetsField, &offsets);
    ASSERT_NE(nullptr, offsets);
    EXPECT_EQ(0u, GetScriptingArrayLength(offsets));

    offsets = mono_array_new(mono_domain_get(), classes.rectOffset, 2);
    MonoObject* first = mono_object_new(mono_domain_get(), classes.rectOffset);
    RectOffset native{5, 6, 7, 8};
    SetScriptingHandleWrapperPtr(first, &native);
    SetScriptingArrayObjectElement(offsets, 0, first);
    mono_field_set_value(holder, offsetsField, offsets);
    const Bytes bytes = WriteWith([&](StreamWriteTransfer& t) { TransferScriptInstance(visit, t); });
    const size_t arrayAt = bytes.size() - (4 + 2 * 16);
    EXPECT_EQ(2, Int(bytes, arrayAt));
    EXPECT_EQ(5, Int(bytes, arrayAt + 4));
    EXPECT_EQ(8, Int(bytes, arrayAt + 16));
    EXPECT_EQ(0, Int(bytes, arrayAt + 20)) << "a null element is written as zero offsets";

    TransferScriptInstance(visit, remap);
    EXPECT_NE(nullptr, GetScriptingArrayElement<MonoObject*>(offsets, 1)) << "the remap fills null elements";

    ASSERT_TRUE(ReadWith(bytes, [&](StreamReadTransfer& t) { TransferScriptInstance(visit, t); }));
    MonoArray* read = nullptr;
    mono_field_get_value(holder, offsetsField, &read);
    ASSERT_NE(nullptr, read);
    EXPECT_NE(offsets, read);
    ASSERT_EQ(2u, GetScriptingArrayLength(read));
    EXPECT_NE(nullptr, GetScriptingArrayElement<MonoObject*>(read, 0));

    Bytes damaged = bytes;
    damaged[arrayAt] = 0xFF; // a count the remaining bytes cannot hold
    damaged[arrayAt + 3] = 0x7F;
    {
        ScopedLogCapture capture;
        EXPECT_FALSE(ReadWith(damaged, [&](StreamReadTransfer& t) { TransferScriptInstance(visit, t); }));
    }
    MonoArray* unchanged = nullptr;
    mono_field_get_value(holder, offsetsField, &unchanged);
    EXPECT_EQ(read, unchanged);

    SetScriptingHandleWrapperPtr(first, nullptr);
    ScriptingGCHandleFree(handle);
}
