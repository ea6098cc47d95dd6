#include <gtest/gtest.h>

#include "Runtime/Serialize/SerializeTransfer.h"

namespace
{
struct Sample
{
    int32_t number = 0;
    bool a = false, b = false;
    std::string name;
    std::vector<float> values;
    template <class TF> void Transfer(TF& transfer)
    {
        TRANSFER(number);
        TRANSFER(a);
        TRANSFER(b);
        transfer.Align();
        TRANSFER(name);
        TRANSFER(values);
    }
};

struct Bools
{
    bool x = false, y = false;
    template <class TF> void Transfer(TF& transfer)
    {
        TRANSFER(x);
        TRANSFER(y);
        transfer.Align();
    }
};
struct NotIndexed
{
    int32_t x = 0, y = 0;
    template <class TF> void Transfer(TF& transfer)
    {
        TRANSFER_WITH_FLAGS(x, kDontIndexField);
        TRANSFER(y);
    }
};
struct Typeless
{
    template <class TF> void Transfer(TF& transfer)
    {
        uint32_t size = 0;
        transfer.TransferTypeless(&size, "image data");
        transfer.TransferTypelessData(size, nullptr);
    }
};

TypeTree Build(Sample& sample, const void* base, size_t size, uint32_t flags = 0)
{
    TypeTree tree;
    TypeTreeBuilder builder(tree, flags, base, size);
    builder.BeginField("Base", "Sample", base, 0);
    builder.SetVersion(3);
    sample.Transfer(builder);
    builder.EndField();
    return tree;
}
} // namespace

TEST(TypeTree, ShapeSizesAndFlags)
{
    Sample sample;
    TypeTree tree = Build(sample, &sample, sizeof(sample));
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "Sample");
    EXPECT_EQ(tree.m_Version, 3);
    EXPECT_EQ(tree.m_ByteSize, -1); // an array below makes every ancestor variable
    EXPECT_TRUE(tree.m_MetaFlag & kAnyChildUsesAlignBytesFlag);

    const TypeTree* a = FindTypeTreeChild(tree, "a");
    const TypeTree* b = FindTypeTreeChild(tree, "b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->m_ByteSize, 1);
    EXPECT_FALSE(a->m_MetaFlag & kAlignBytesFlag);
    EXPECT_TRUE(b->m_MetaFlag & kAlignBytesFlag);
    EXPECT_EQ(FindTypeTreeChild(tree, "number")->m_ByteOffset, int32_t(offsetof(Sample, number)));
    EXPECT_EQ(FindTypeTreeChild(tree, "number")->m_Index, 1);

    const TypeTree* array = FindTypeTreeChild(tree, "name.Array");
    ASSERT_TRUE(array);
    EXPECT_EQ(array->m_IsArray, 1);
    EXPECT_EQ(array->m_MetaFlag, uint32_t(kHideInEditorMask | kAlignBytesFlag));
    EXPECT_EQ(FindTypeTreeChild(tree, "name.Array.data")->m_Type, "char");
    EXPECT_EQ(FindTypeTreeChild(tree, "name.Array.size")->m_Type, "int");
    EXPECT_EQ(FindTypeTreeChild(tree, "name")->m_ByteSize, -1);
    EXPECT_TRUE(FindTypeTreeChild(tree, "name")->m_MetaFlag & kAnyChildUsesAlignBytesFlag);
    EXPECT_EQ(FindTypeTreeChild(tree, "values")->m_Type, "vector");
    EXPECT_EQ(FindTypeTreeChild(tree, "values.Array.data")->m_Type, "float");
    EXPECT_EQ(FindTypeTreeChild(tree, "values.nothing"), nullptr);
}

TEST(TypeTree, TwoBoolsThenAlignGiveSizeTwo)
{
    Bools bools;
    TypeTree tree;
    TypeTreeBuilder builder(tree, 0);
    builder.BeginField("Base", "Outer", nullptr, 0);
    builder.BeginField("inner", "Bools", nullptr, 0);
    bools.Transfer(builder);
    builder.EndField();
    builder.EndField();
    const TypeTree* inner = FindTypeTreeChild(tree, "inner");
    EXPECT_EQ(inner->m_ByteSize, 2);
    EXPECT_EQ(tree.m_ByteSize, 2);
    EXPECT_TRUE(FindTypeTreeChild(tree, "inner.y")->m_MetaFlag & kAlignBytesFlag);
    EXPECT_TRUE(inner->m_MetaFlag & kAnyChildUsesAlignBytesFlag);
    EXPECT_TRUE(tree.m_MetaFlag & kAnyChildUsesAlignBytesFlag);
    // Without an object base every node keeps byteOffset -1.
    EXPECT_EQ(FindTypeTreeChild(tree, "inner.x")->m_ByteOffset, -1);
}

TEST(TypeTree, AddressOutsideTheObjectKeepsOffsetMinusOne)
{
    Sample sample;
    Sample other;
    TypeTree tree;
    TypeTreeBuilder builder(tree, 0, &sample, sizeof(sample));
    builder.BeginField("Base", "Sample", &sample, 0);
    builder.BeginField("elsewhere", "int", &other.number, 0);
    builder.EndField();
    builder.EndField();
    EXPECT_EQ(FindTypeTreeChild(tree, "elsewhere")->m_ByteOffset, -1);
}

TEST(TypeTree, NotIndexedFieldsWithHandleFlag)
{
    NotIndexed f;
    TypeTree tree;
    TypeTreeBuilder builder(tree, kHandleNoIndexFields);
    builder.BeginField("Base", "F", nullptr, 0);
    f.Transfer(builder);
    builder.EndField();
    EXPECT_EQ(FindTypeTreeChild(tree, "x")->m_Index, -1);
    EXPECT_EQ(FindTypeTreeChild(tree, "y")->m_Index, 1);
}

TEST(TypeTree, EqualityCopyAndLookup)
{
    Sample s1, s2;
    TypeTree a = Build(s1, &s1, sizeof(s1));
    TypeTree b = Build(s2, nullptr, 0, kHandleNoIndexFields);
    EXPECT_TRUE(IsEqual(a, b));

    // isArray and index are not compared; the align bit is.
    const_cast<TypeTree*>(FindTypeTreeChild(b, "number"))->m_Index = 77;
    const_cast<TypeTree*>(FindTypeTreeChild(b, "values.Array"))->m_IsArray = 0;
    EXPECT_TRUE(IsEqual(a, b));
    const_cast<TypeTree*>(FindTypeTreeChild(b, "b"))->m_MetaFlag &= ~kAlignBytesFlag;
    EXPECT_FALSE(IsEqual(a, b));

    TypeTree copy;
    copy.AddChild().m_Name = "surplus1";
    copy.AddChild().m_Name = "surplus2";
    copy.AddChild();
    copy.AddChild();
    copy.AddChild();
    copy.AddChild();
    copy = a;
    EXPECT_TRUE(IsEqual(copy, a));
    for (const TypeTree& child : copy.m_Children)
        EXPECT_EQ(child.m_Father, &copy);
    EXPECT_EQ(FindTypeTreeChild(copy, "name.Array")->m_Father, FindTypeTreeChild(copy, "name"));

    EXPECT_EQ(FindTypeTreeChild(a, "name"), &*std::next(a.m_Children.begin(), 3));
    EXPECT_EQ(FindTypeTreeChild(a, "nam"), nullptr);
}

TEST(TypeTree, TypelessDataNode)
{
    Typeless t;
    TypeTree tree;
    TypeTreeBuilder builder(tree, 0);
    builder.BeginField("Base", "T", nullptr, 0);
    t.Transfer(builder);
    builder.EndField();
    const TypeTree* node = FindTypeTreeChild(tree, "image data");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->m_Type, "TypelessData");
    EXPECT_EQ(node->m_IsArray, 1);
    EXPECT_EQ(node->m_ByteSize, -1);
    EXPECT_EQ(FindTypeTreeChild(tree, "image data.data")->m_Type, "UInt8");
    EXPECT_TRUE(node->m_MetaFlag & kAlignBytesFlag);
}

TEST(TypeTree, ConversionRegistries)
{
    ClearConversionRegistries();
    RegisterDefaultTypeNameConversions();
    EXPECT_TRUE(IsAllowedTypeNameConversion("vector_map", "map"));
    EXPECT_TRUE(IsAllowedTypeNameConversion("PPtr<FileTexture>", "PPtr<Texture>"));
    EXPECT_FALSE(IsAllowedTypeNameConversion("map", "vector_map"));
    RegisterFieldNameConversion("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    auto names = GetFieldNameConversions("PlayerSettings", "defaultScreenWidthWeb");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names.front(), "defaultWebScreenWidth");
    ClearConversionRegistries();
    EXPECT_FALSE(IsAllowedTypeNameConversion("vector_map", "map"));
}
