#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Mono/MonoHeaders.h"
#include "Runtime/Misc/Tests/ObjectTestEnvironment.h"
#include "Runtime/IMGUI/Gradient.h"
#include "Runtime/Mono/ScriptFieldSerialization.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace testobjects;

namespace
{
    typedef std::vector<uint8_t> Bytes;

    const CommonScriptingClasses& Classes()
    {
        return GetScriptingManager().GetCommonClasses();
    }

    struct Script
    {
        explicit Script(const char* className) : klass(TestScriptClass(className))
        {
            object = CreateScriptingObject(klass);
            handle = ScriptingGCHandleNew(object);
        }
        ~Script() { ScriptingGCHandleFree(handle); }

        ScriptFieldVisit Visit() const { return MakeRootScriptFieldVisit(object, klass, Classes()); }

        MonoObject* Call(const char* method)
        {
            MonoObject* exception = nullptr;
            MonoObject* result =
                mono_runtime_invoke(mono_class_get_method_from_name(klass, method, 0), object, nullptr, &exception);
            EXPECT_EQ(nullptr, exception) << method;
            return result;
        }
        std::string Describe() { return ScriptingStringToString(reinterpret_cast<MonoString*>(Call("Describe"))); }

        MonoClassField* Field(const char* name) { return mono_class_get_field_from_name(klass, name); }
        template<class T> T Get(const char* name)
        {
            T value{};
            mono_field_get_value(object, Field(name), &value);
            return value;
        }
        template<class T> void Set(const char* name, T value) { mono_field_set_value(object, Field(name), &value); }
        void SetObject(const char* name, MonoObject* value) { mono_field_set_value(object, Field(name), value); }
        MonoObject* GetObject(const char* name) { return Get<MonoObject*>(name); }

        MonoClass* klass;
        MonoObject* object;
        ScriptingGCHandle handle;
    };

    Bytes Write(const ScriptFieldVisit& visit, uint32_t flags = 0)
    {
        SerializeByteArray out;
        MemoryCacheWriter writer(out);
        StreamWriteTransfer transfer(flags);
        transfer.GetCachedWriter().InitWrite(writer);
        TransferScriptInstance(visit, transfer);
        EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
        return Bytes(out.begin(), out.end());
    }

    // Reads the bytes; answers whether the cursor stayed sound and how many bytes were consumed.
    bool Read(const ScriptFieldVisit& visit, const Bytes& bytes, size_t* consumed = nullptr, uint32_t flags = 0)
    {
        SerializeByteArray in;
        in.assign(bytes.begin(), bytes.end());
        MemoryCacheReader reader(in);
        StreamReadTransfer transfer(flags);
        transfer.GetCachedReader().InitRead(reader, 0, in.size());
        TransferScriptInstance(visit, transfer);
        const bool ok = !transfer.HasFailed();
        const size_t end = transfer.GetCachedReader().End();
        if (consumed)
            *consumed = end;
        return ok;
    }

    void BuildTypeTree(const ScriptFieldVisit& visit, TypeTree& tree)
    {
        TypeTreeBuilder builder(tree, 0);
        builder.BeginField("Base", "MonoBehaviour", nullptr, 0);
        TransferScriptInstance(visit, builder);
        builder.EndField();
    }

    // One line per node: depth, name, type, byte size, meta flags (hex), array flag.
    void Dump(const TypeTree& node, int depth, std::vector<std::string>& out)
    {
        char line[256];
        snprintf(line, sizeof(line), "%d %s %s %d 0x%x%s", depth, node.m_Name.c_str(), node.m_Type.c_str(),
                 node.m_ByteSize, node.m_MetaFlag, node.m_IsArray ? " array" : "");
        out.push_back(line);
        for (const TypeTree& child : node.m_Children)
            Dump(child, depth + 1, out);
    }

    std::vector<std::string> Dump(const TypeTree& tree)
    {
        std::vector<std::string> out;
        Dump(tree, 0, out);
        return out;
    }

    std::vector<std::string> FieldNames(const TypeTree& tree)
    {
        std::vector<std::string> names;
        for (const TypeTree& child : tree.m_Children)
            names.push_back(child.m_Name);
        return names;
    }

    Bytes Le32(int32_t v)
    {
        uint32_t u = uint32_t(v);
        return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    }

    Bytes Cat(std::initializer_list<Bytes> parts)
    {
        Bytes out;
        for (const Bytes& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    }

    MonoArray* NewArray(MonoClass* element, size_t count)
    {
        return mono_array_new(mono_domain_get(), element, count);
    }

    struct ScriptFieldTest : ::testing::Test
    {
        static void SetUpTestSuite() { GetMonoManager().RebuildClassIDMaps(); }
    };
}

// count (int), visible (bool) and label (string), after nothing else: 4 bytes; 1 byte and 3 of padding; the length,
// the UTF-8 bytes and padding.
TEST_F(ScriptFieldTest, CountVisibleLabelGoldenBytes)
{
    Script s("CountVisibleLabel");
    s.Set<int32_t>("count", 7);
    s.Set<uint8_t>("visible", 1);
    s.SetObject("label", reinterpret_cast<MonoObject*>(ScriptingStringFromCString("hey")));
    const Bytes expected = {7, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 'h', 'e', 'y', 0};
    EXPECT_EQ(expected, Write(s.Visit()));

    Script back("CountVisibleLabel");
    size_t consumed = 0;
    ASSERT_TRUE(Read(back.Visit(), expected, &consumed));
    EXPECT_EQ(expected.size(), consumed);
    EXPECT_EQ(7, back.Get<int32_t>("count"));
    EXPECT_EQ(1, back.Get<uint8_t>("visible"));
    EXPECT_EQ("hey", ScriptingStringToString(reinterpret_cast<MonoString*>(back.GetObject("label"))));

    // Any stored byte other than 0 reads as true, held as 1.
    Bytes odd = expected;
    odd[4] = 0x80;
    ASSERT_TRUE(Read(back.Visit(), odd));
    EXPECT_EQ(1, back.Get<uint8_t>("visible"));
}

TEST_F(ScriptFieldTest, CountVisibleLabelGoldenTypeTree)
{
    Script s("CountVisibleLabel");
    TypeTree tree;
    BuildTypeTree(s.Visit(), tree);
    const std::vector<std::string> expected = {
        "0 Base MonoBehaviour -1 0x8000",
        "1 count int 4 0x800",
        "1 visible UInt8 1 0x4900",
        "1 label string -1 0x8800",
        "2 Array Array -1 0x4801 array",
        "3 size int 4 0x801",
        "3 data char 1 0x801",
    };
    EXPECT_EQ(expected, Dump(tree));
}

TEST_F(ScriptFieldTest, NullStringIsWrittenEmptyAndReadBackEmpty)
{
    Script s("CountVisibleLabel");
    const Bytes bytes = Write(s.Visit());
    EXPECT_EQ(Cat({Le32(0), Le32(0), Le32(0)}), bytes);
    Script back("CountVisibleLabel");
    ASSERT_TRUE(Read(back.Visit(), bytes));
    MonoObject* label = back.GetObject("label");
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(0, mono_string_length(reinterpret_cast<MonoString*>(label)));
}

// Static, readonly and not-serialized fields never take part; non-public ones only when attributed; 64-bit,
// 16-bit, character, unsigned, delegate and object fields are skipped without a message.
TEST_F(ScriptFieldTest, FieldSelection)
{
    Script s("SelectionRules");
    TypeTree tree;
    BuildTypeTree(s.Visit(), tree);
    EXPECT_EQ((std::vector<std::string>{"shown", "familyAndAssembly", "precise"}), FieldNames(tree));

    // A base class's private field stays out even when the derived class serializes its own private fields.
    Script d("PrivateDerived");
    TypeTree derived;
    BuildTypeTree(d.Visit(), derived);
    EXPECT_EQ((std::vector<std::string>{"baseValue", "ownPrivate", "derivedValue"}), FieldNames(derived));
}

TEST_F(ScriptFieldTest, EveryKindRoundTrips)
{
    GameObject* go = MakeGameObject("Target");
    Script s("EveryKind");
    s.Call("Fill");
    MonoObject* transform = GetScriptingWrapper(go->QueryComponent<Transform>());
    ASSERT_NE(nullptr, transform);
    s.SetObject("target", transform);
    MonoClass* transformClass = mono_object_get_class(transform);
    MonoArray* targets = NewArray(transformClass, 2);
    SetScriptingArrayObjectElement(targets, 1, transform);
    s.SetObject("targets", reinterpret_cast<MonoObject*>(targets));

    const Bytes bytes = Write(s.Visit());
    const std::string before = s.Describe();
    EXPECT_NE(std::string::npos, before.find("Inner(3,,")) << "null array entries are constructed by writing";

    Script back("EveryKind");
    size_t consumed = 0;
    ASSERT_TRUE(Read(back.Visit(), bytes, &consumed));
    EXPECT_EQ(bytes.size(), consumed);
    // Everything comes back, except that a null string in a list is stored as an empty one.
    std::string expected = before;
    const size_t nullString = expected.find("[x;null;]");
    ASSERT_NE(std::string::npos, nullString);
    expected.replace(nullString, 9, "[x;;]");
    EXPECT_EQ(expected, back.Describe());

    // Writing the read instance again gives the same bytes.
    EXPECT_EQ(bytes, Write(back.Visit()));

    // A read for the loading thread finds the reference through the loaded-object map.
    Script threaded("EveryKind");
    ASSERT_TRUE(Read(threaded.Visit(), bytes, nullptr, kThreadedLoad));
    EXPECT_EQ(transform, threaded.GetObject("target"));

    // A destroyed reference reads back as null.
    DestroyObjectImmediate(go);
    Script gone("EveryKind");
    ASSERT_TRUE(Read(gone.Visit(), bytes));
    EXPECT_EQ(nullptr, gone.GetObject("target"));
    MonoArray* goneTargets = reinterpret_cast<MonoArray*>(gone.GetObject("targets"));
    ASSERT_EQ(2u, GetScriptingArrayLength(goneTargets));
    EXPECT_EQ(nullptr, GetScriptingArrayElement<MonoObject*>(goneTargets, 1)) << "a destroyed element reads as null";
}

TEST_F(ScriptFieldTest, BoolAndStringArrayGoldenBytes)
{
    Script s("Collections");
    MonoArray* flags = NewArray(mono_get_boolean_class(), 3);
    mono_array_set(flags, MonoBoolean, 0, 1);
    mono_array_set(flags, MonoBoolean, 2, 1);
    s.SetObject("flags", reinterpret_cast<MonoObject*>(flags));
    MonoArray* strings = NewArray(mono_get_string_class(), 2);
    SetScriptingArrayObjectElement(strings, 0, reinterpret_cast<MonoObject*>(ScriptingStringFromCString("abc")));
    SetScriptingArrayObjectElement(strings, 1, reinterpret_cast<MonoObject*>(ScriptingStringFromCString("de")));
    s.SetObject("strings", reinterpret_cast<MonoObject*>(strings));

    const Bytes expected = Cat({
        Le32(3), {1, 0, 1, 0},                                    // flags: 4 + 3 + one padding byte
        Le32(2), Le32(3), {'a', 'b', 'c', 0}, Le32(2), {'d', 'e', 0, 0}, // strings: each aligned
        Le32(0),                                                  // ints (null): count 0
        Le32(0),                                                  // intList (null)
        Le32(0),                                                  // floats (null)
        Le32(0),                                                  // inners (null)
        Le32(0),                                                  // innerList (null)
        Le32(0),                                                  // targets (null)
    });
    EXPECT_EQ(expected, Write(s.Visit()));

    Bytes odd = expected;
    odd[5] = 7;
    Script back("Collections");
    ASSERT_TRUE(Read(back.Visit(), odd));
    MonoArray* readFlags = reinterpret_cast<MonoArray*>(back.GetObject("flags"));
    ASSERT_EQ(3u, GetScriptingArrayLength(readFlags));
    EXPECT_EQ(1, mono_array_get(readFlags, uint8_t, 1)) << "a stored 7 reads as true, held as 1";

    TypeTree tree;
    BuildTypeTree(s.Visit(), tree);
    const std::vector<std::string> dump = Dump(tree);
    EXPECT_EQ((std::vector<std::string>{"flags", "strings", "ints", "intList", "floats", "inners", "innerList",
                                        "targets"}),
              FieldNames(tree))
        << "doubles, longs, lists of arrays and enums over 64 bits are absent";
    const std::vector<std::string> flagsNodes(dump.begin() + 1, dump.begin() + 5);
    EXPECT_EQ((std::vector<std::string>{"1 flags vector -1 0x8900", "2 Array Array -1 0x4900 array",
                                        "3 size int 4 0x900", "3 data UInt8 1 0x900"}),
              flagsNodes);
}

TEST_F(ScriptFieldTest, ListsAndArraysShareOneForm)
{
    Script s("Collections");
    MonoArray* ints = NewArray(mono_get_int32_class(), 2);
    mono_array_set(ints, int32_t, 0, 10);
    mono_array_set(ints, int32_t, 1, -20);
    s.SetObject("ints", reinterpret_cast<MonoObject*>(ints));
    // A list of capacity 8 holding two items writes only the two.
    Bytes bytes = Write(s.Visit());
    MonoObject* list = s.GetObject("intList");
    ASSERT_NE(nullptr, list) << "a null list becomes an empty list when written";
    MonoArray* items = NewArray(mono_get_int32_class(), 8);
    mono_array_set(items, int32_t, 0, 10);
    mono_array_set(items, int32_t, 1, -20);
    mono_array_set(items, int32_t, 2, 99);
    MonoClassField* itemsField = mono_class_get_field_from_name(mono_object_get_class(list), "_items");
    MonoClassField* sizeField = mono_class_get_field_from_name(mono_object_get_class(list), "_size");
    mono_field_set_value(list, itemsField, items);
    int32_t two = 2;
    mono_field_set_value(list, sizeField, &two);

    bytes = Write(s.Visit());
    const Bytes prefix = Cat({Le32(0), Le32(0), Le32(2), Le32(10), Le32(-20), Le32(2), Le32(10), Le32(-20)});
    ASSERT_GE(bytes.size(), prefix.size());
    EXPECT_EQ(prefix, Bytes(bytes.begin(), bytes.begin() + prefix.size()));

    TypeTree tree;
    BuildTypeTree(s.Visit(), tree);
    std::vector<std::string> dump = Dump(tree);
    auto arrayNodes = [&](const char* field) {
        std::vector<std::string> nodes;
        for (size_t i = 0; i < dump.size(); ++i)
            if (dump[i].find(std::string("1 ") + field + " ") == 0)
                for (size_t k = i + 1; k < i + 4; ++k)
                    nodes.push_back(dump[k]);
        return nodes;
    };
    EXPECT_EQ(arrayNodes("ints"), arrayNodes("intList"));

    // Null arrays read back as empty arrays.
    Script back("Collections");
    ASSERT_TRUE(Read(back.Visit(), bytes));
    MonoObject* flags = back.GetObject("flags");
    ASSERT_NE(nullptr, flags);
    EXPECT_EQ(0u, GetScriptingArrayLength(reinterpret_cast<MonoArray*>(flags)));
    MonoObject* readList = back.GetObject("intList");
    ASSERT_NE(nullptr, readList);
    int32_t count = 0;
    mono_field_get_value(readList, sizeField, &count);
    EXPECT_EQ(2, count);
}

// Reading two elements into a list that held five (capacity eight) makes a new item array of two; reading five into
// one that held two keeps the item array and reuses its element objects.
TEST_F(ScriptFieldTest, NestedClassListReuse)
{
    MonoClass* inner = TestScriptClass("Inner");
    auto makeInners = [&](Script& s, int held, int capacity) {
        MonoObject* list = nullptr;
        Write(s.Visit()); // makes the empty lists
        list = s.GetObject("innerList");
        MonoArray* items = NewArray(inner, capacity);
        for (int i = 0; i < held; ++i)
        {
            MonoObject* element = mono_object_new(mono_domain_get(), inner);
            SetScriptingArrayObjectElement(items, i, element);
        }
        mono_field_set_value(list, mono_class_get_field_from_name(mono_object_get_class(list), "_items"), items);
        mono_field_set_value(list, mono_class_get_field_from_name(mono_object_get_class(list), "_size"), &held);
        return items;
    };
    auto itemsOf = [](MonoObject* list) {
        MonoArray* items = nullptr;
        mono_field_get_value(list, mono_class_get_field_from_name(mono_object_get_class(list), "_items"), &items);
        return items;
    };

    Script two("Collections");
    makeInners(two, 2, 8);
    const Bytes twoBytes = Write(two.Visit());
    Script five("Collections");
    makeInners(five, 5, 8);
    const Bytes fiveBytes = Write(five.Visit());

    Script target("Collections");
    MonoArray* items = makeInners(target, 5, 8);
    ASSERT_TRUE(Read(target.Visit(), twoBytes));
    MonoArray* after = itemsOf(target.GetObject("innerList"));
    EXPECT_NE(items, after);
    EXPECT_EQ(2u, GetScriptingArrayLength(after));

    Script grow("Collections");
    items = makeInners(grow, 2, 8);
    MonoObject* first = GetScriptingArrayElement<MonoObject*>(items, 0);
    ASSERT_TRUE(Read(grow.Visit(), fiveBytes));
    after = itemsOf(grow.GetObject("innerList"));
    EXPECT_EQ(items, after);
    EXPECT_EQ(first, GetScriptingArrayElement<MonoObject*>(after, 0));
}

TEST_F(ScriptFieldTest, UnsupportedEnumIsReportedAndSkipped)
{
    Script s("Unsupported");
    s.Set<int32_t>("before", 1);
    s.Set<int32_t>("after", 2);
    ScopedLogCapture capture;
    EXPECT_EQ(Cat({Le32(1), Le32(2)}), Write(s.Visit()));
    EXPECT_NE(std::string::npos,
              capture.Text().find("Unsupported enum type 'VexilMonoTests.LongEnum' used for field 'longEnum' in class "
                                  "'VexilMonoTests.Unsupported'"))
        << capture.Text();
}

// Level 8 is transferred up to its nested-class field; that field and its later fields are absent.
TEST_F(ScriptFieldTest, NestingStopsAtTheDepthLimit)
{
    Script s("DeepChain");
    TypeTree tree;
    BuildTypeTree(s.Visit(), tree);
    const TypeTree* node = &tree;
    std::vector<std::string> names;
    for (int level = 1; level <= 8; ++level)
    {
        ASSERT_FALSE(node->m_Children.empty());
        node = level == 1 ? &node->m_Children.front() : &*std::next(node->m_Children.begin());
        names = FieldNames(*node);
    }
    EXPECT_EQ((std::vector<std::string>{"v8"}), names);
    const TypeTree* level7 = FindTypeTreeChild(tree, "level1.next.next.next.next.next.next");
    ASSERT_NE(nullptr, level7);
    EXPECT_EQ((std::vector<std::string>{"v7", "next", "after7"}), FieldNames(*level7));
    EXPECT_NE(nullptr, s.GetObject("level1")) << "null nested fields are made by the walk";
}

// Counts and lengths that the remaining bytes cannot hold fail the read without touching the field.
TEST_F(ScriptFieldTest, BadCountsAreRejected)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"huge string length", Cat({Le32(1), Le32(1), Le32(0x7FFFFFFF)})},
        {"negative string length", Cat({Le32(1), Le32(1), Le32(-1)})},
        {"string longer than the data", Cat({Le32(1), Le32(1), Le32(5), {'a', 'b'}})},
        {"truncated", Bytes{1, 0}},
    };
    for (const Case& c : cases)
    {
        Script s("CountVisibleLabel");
        MonoString* original = ScriptingStringFromCString("keep");
        s.SetObject("label", reinterpret_cast<MonoObject*>(original));
        ScopedLogCapture capture;
        EXPECT_FALSE(Read(s.Visit(), c.bytes)) << c.what;
        EXPECT_EQ("keep", ScriptingStringToString(reinterpret_cast<MonoString*>(s.GetObject("label")))) << c.what;
    }

    Script arrays("Collections");
    MonoArray* keep = NewArray(mono_get_int32_class(), 1);
    arrays.SetObject("flags", reinterpret_cast<MonoObject*>(keep));
    ScopedLogCapture capture;
    EXPECT_FALSE(Read(arrays.Visit(), Le32(-7)));
    EXPECT_EQ(reinterpret_cast<MonoObject*>(keep), arrays.GetObject("flags"));
    EXPECT_FALSE(Read(arrays.Visit(), Cat({Le32(0), Le32(0), Le32(0), Le32(0), Le32(0), Le32(0x40000000)})))
        << "nested-class count beyond the data";
}

namespace
{
    struct Renumber : GenerateIDFunctor
    {
        int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
        {
            seen.push_back(instanceID);
            flags.push_back(metaFlags);
            return instanceID == from ? to : instanceID;
        }
        int32_t from = 0, to = 0;
        std::vector<int32_t> seen;
        std::vector<uint32_t> flags;
    };
}

TEST_F(ScriptFieldTest, RemapRebindsReferences)
{
    GameObject* a = MakeGameObject("A");
    GameObject* b = MakeGameObject("B");
    Transform* ta = a->QueryComponent<Transform>();
    Transform* tb = b->QueryComponent<Transform>();
    Script s("EveryKind");
    s.SetObject("target", GetScriptingWrapper(ta));

    Renumber functor;
    functor.from = ta->GetInstanceID();
    functor.to = tb->GetInstanceID();
    RemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    TransferScriptInstance(s.Visit(), remap);
    EXPECT_EQ(GetScriptingWrapper(tb), s.GetObject("target"));
    ASSERT_FALSE(functor.flags.empty());
    EXPECT_NE(0u, functor.flags[0] & 0x800);
    // Null reference arrays become empty arrays.
    MonoObject* targets = s.GetObject("targets");
    ASSERT_NE(nullptr, targets);
    EXPECT_EQ(0u, GetScriptingArrayLength(reinterpret_cast<MonoArray*>(targets)));

    DestroyObjectImmediate(a);
    DestroyObjectImmediate(b);
}

TEST(ScriptPPtrTypeName, FitsItsBuffer)
{
    char buffer[kScriptPPtrTypeNameSize];
    MakeScriptPPtrTypeName(buffer, mono_get_object_class());
    EXPECT_STREQ("PPtr<$Object>", buffer);
    // A name too long for the buffer is cut, and the text still closes.
    MakeScriptPPtrTypeName(buffer, TestScriptClass(("LongName" + std::string(130, 'A')).c_str()));
    const std::string text(buffer);
    EXPECT_EQ(size_t(kScriptPPtrTypeNameSize - 1), text.size());
    EXPECT_EQ(0u, text.find("PPtr<$LongNameAAA"));
    EXPECT_EQ('>', text.back());
}

// A curve field goes through the native curve of its object; without one an empty curve keeps the stream's form.
TEST_F(ScriptFieldTest, AnimationCurveField)
{
    Script s("CurveHolder");
    s.Set<int32_t>("after", 5);
    const Bytes empty = Write(s.Visit());
    EXPECT_EQ(Cat({Le32(0), Le32(2), Le32(2), Le32(5)}), empty) << "no keys, clamped ends, then the next field";
    MonoObject* curveObject = s.GetObject("curve");
    ASSERT_NE(nullptr, curveObject) << "made on demand";

    AnimationCurve curve;
    curve.AddKey(AnimationCurve::Keyframe(0.0f, 1.0f));
    curve.AddKey(AnimationCurve::Keyframe(2.0f, 3.0f, 0.5f, -0.5f));
    SetScriptingHandleWrapperPtr(curveObject, &curve);
    const Bytes bytes = Write(s.Visit());
    EXPECT_EQ(4u + 2 * 16u + 8u + 4u, bytes.size());

    AnimationCurve target;
    SetScriptingHandleWrapperPtr(curveObject, &target);
    ASSERT_TRUE(Read(s.Visit(), bytes));
    ASSERT_EQ(2, target.GetKeyCount());
    EXPECT_EQ(2.0f, target.GetKey(1).time);
    EXPECT_EQ(-0.5f, target.GetKey(1).outSlope);

    TypeTree tree;
    BuildTypeTree(s.Visit(), tree);
    EXPECT_EQ("curve", tree.m_Children.front().m_Name);
    EXPECT_EQ("AnimationCurve", tree.m_Children.front().m_Type);
    SetScriptingHandleWrapperPtr(curveObject, nullptr);
}

// Eight 32-bit keys, eight colour times, eight alpha times, the two counts and padding; counts below two are
// repaired on reading.
TEST_F(ScriptFieldTest, GradientField)
{
    Script s("GradientHolder");
    const Bytes defaults = Write(s.Visit());
    ASSERT_EQ(8u * 4 + 16 + 16 + 4, defaults.size());
    EXPECT_EQ(Le32(-1), Bytes(defaults.begin(), defaults.begin() + 4)) << "white, opaque";
    EXPECT_EQ((Bytes{0xFF, 0xFF}), Bytes(defaults.begin() + 34, defaults.begin() + 36)) << "colour time 1";
    EXPECT_EQ((Bytes{2, 2, 0, 0}), Bytes(defaults.end() - 4, defaults.end()));

    MonoObject* gradientObject = s.GetObject("gradient");
    ASSERT_NE(nullptr, gradientObject);
    Gradient target;
    target.numColorKeys = 5;
    SetScriptingHandleWrapperPtr(gradientObject, &target);
    Bytes damaged = defaults;
    damaged[0] = 10;   // key 0 red
    damaged[64] = 1;   // one colour key
    damaged[65] = 200; // more alpha keys than there are
    ASSERT_TRUE(Read(s.Visit(), damaged));
    EXPECT_EQ(2, target.numColorKeys);
    EXPECT_EQ(10, target.keys[1].r);
    EXPECT_EQ(65535, target.colorTimes[1]);
    EXPECT_EQ(8, target.numAlphaKeys);

    TypeTree tree;
    BuildTypeTree(s.Visit(), tree);
    const TypeTree& field = tree.m_Children.front();
    EXPECT_EQ("GradientNEW", field.m_Type);
    ASSERT_EQ(26u, field.m_Children.size());
    EXPECT_EQ("key0:ColorRGBA", field.m_Children.front().m_Name + ":" + field.m_Children.front().m_Type);
    EXPECT_EQ("m_NumAlphaKeys:UInt8", field.m_Children.back().m_Name + ":" + field.m_Children.back().m_Type);
    EXPECT_NE(0u, field.m_Children.back().m_MetaFlag & kAlignBytesFlag);
    SetScriptingHandleWrapperPtr(gradientObject, nullptr);
}

// Stored text reads as the string made from it up to its first NUL: ASCII, other UTF-8, bytes that are not UTF-8
// (the empty string) and an embedded NUL, in a string field and in a string array.
TEST_F(ScriptFieldTest, StoredTextReadsUpToItsFirstNul)
{
    struct TextCase
    {
        std::string stored;
        std::string expected;
    };
    const TextCase cases[] = {{"", ""},
                              {"plain", "plain"},
                              {"caf\xC3\xA9", "caf\xC3\xA9"},
                              {"\xC3", ""},
                              {std::string("ab\0cd", 5), "ab"}};
    for (const TextCase& c : cases)
    {
        Bytes text = Le32(int32_t(c.stored.size()));
        text.insert(text.end(), c.stored.begin(), c.stored.end());
        while (text.size() % 4 != 0)
            text.push_back(0);

        Script label("CountVisibleLabel");
        ASSERT_TRUE(Read(label.Visit(), Cat({Le32(1), {0, 0, 0, 0}, text})));
        MonoString* read = reinterpret_cast<MonoString*>(label.GetObject("label"));
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(c.expected, ScriptingStringToString(read)) << c.stored.size() << " stored bytes";

        Script collections("Collections");
        ASSERT_TRUE(Read(collections.Visit(),
                         Cat({Le32(0), Le32(1), text, Le32(0), Le32(0), Le32(0), Le32(0), Le32(0), Le32(0)})));
        MonoArray* strings = reinterpret_cast<MonoArray*>(collections.GetObject("strings"));
        ASSERT_EQ(1u, GetScriptingArrayLength(strings));
        EXPECT_EQ(c.expected, ScriptingStringToString(GetScriptingArrayElement<MonoString*>(strings, 0)))
            << c.stored.size() << " stored bytes";
    }
}
