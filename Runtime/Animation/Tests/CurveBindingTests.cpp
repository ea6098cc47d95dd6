#include <gtest/gtest.h>

#include <string>

#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Animation/Tests/AnimationTestSupport.h"
#include "Runtime/Animation/Kinetra/Memory.h"
#include "Runtime/Shaders/FastPropertyName.h"

using namespace animtest;

namespace
{
struct MaterialWrite
{
    int slot, kind, property, component;
    float value;
};
std::vector<MaterialWrite>& Writes()
{
    static std::vector<MaterialWrite> writes;
    return writes;
}
int TwoMaterials(Object*)
{
    return 2;
}
bool RecordMaterial(Object*, int slot, int kind, int property, int component, float value)
{
    Writes().push_back({slot, kind, property, component, value});
    return true;
}
const AnimationRendererBindings kFakeRenderer = {&TwoMaterials, &RecordMaterial, nullptr, nullptr};
} // namespace

TEST_F(HierarchyFixture, MaterialAttributesResolve)
{
    struct Case
    {
        const char* attribute;
        bool ok;
        int kind;
        int component;
        int slot;
        const char* property;
    } cases[] = {
        {"[1]._Color.a", true, 12, 3, 1, "_Color"},
        {"_Color.r", true, 12, 0, 0, "_Color"},
        {"_Color.red", false, 0, 0, 0, ""},
        {"_MainTex.offset.y", true, 13, 3, 0, "_MainTex"},
        {"_MainTex.scale.x", true, 13, 0, 0, "_MainTex"},
        {"_Shininess", true, 11, 0, 0, "_Shininess"},
        {"[2_Color", false, 0, 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        uintptr_t location = 0;
        uint32_t kind = 0;
        const bool ok = GetCurveBinder().ResolveTarget(kClassMaterial, *root, c.attribute, location, kind);
        EXPECT_EQ(ok, c.ok) << c.attribute;
        if (!ok)
            continue;
        BoundTarget target;
        target.kindWord = kind;
        EXPECT_EQ(target.Kind(), c.kind) << c.attribute;
        EXPECT_EQ(target.Component(), c.component) << c.attribute;
        EXPECT_EQ(int(location), c.slot) << c.attribute;
        EXPECT_EQ(target.PropertyID(), PropertyNameToId(c.property) & 0xFFFFF) << c.attribute;
    }
}

TEST_F(HierarchyFixture, MaterialWritesAreRefusedBeyondTheRenderersSlots)
{
    SetAnimationRendererBindings(&kFakeRenderer);
    Writes().clear();
    BoundTarget target;
    target.kindWord = kBindMaterialColor | (uint32_t(3) << 28);
    target.targetObject = root;
    target.location = 3;
    EXPECT_FALSE(SetBoundFloat(target, 0.5f));
    EXPECT_TRUE(Writes().empty());
    target.location = 1;
    EXPECT_TRUE(SetBoundFloat(target, 0.5f));
    ASSERT_EQ(Writes().size(), 1u);
    EXPECT_EQ(Writes()[0].component, 3);
    SetAnimationRendererBindings(nullptr);
}

TEST(CurveBinding, BoolTargetsUseAThreshold)
{
    uint8_t flag = 7;
    BoundTarget target;
    target.kindWord = kBindBool;
    target.location = reinterpret_cast<uintptr_t>(&flag);
    for (auto [value, expected] : {std::pair<float, int>{0.0005f, 0}, {-0.002f, 1}, {1.0f, 1}, {0.0f, 0}})
    {
        EXPECT_TRUE(SetBoundFloat(target, value));
        EXPECT_EQ(flag, expected) << value;
    }
}

TEST(CurveBinding, AddressHashIgnoresClassAndScript)
{
    const std::string path = "Bone0", attribute = "v";
    CurveAddress a{&path, 114, &attribute, 10, 0}, b{&path, 114, &attribute, 12, 0};
    a.ComputeHash();
    b.ComputeHash();
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_GE(a.hash, 2u);
    CurveAddressSet set;
    EXPECT_EQ(set.Add(a), 0);
    EXPECT_EQ(set.Add(b), 1);
    EXPECT_EQ(set.Add(a), 0);
}

TEST_F(HierarchyFixture, TransformPathsAndFieldsBind)
{
    const std::string empty, bone = "Bone0/Bone1", up = "../Root", position = "m_LocalPosition",
                      positionX = "m_LocalPosition.x";
    BoundTarget target;
    Transform& rootTransform = *root->QueryComponent<Transform>();
    CurveAddress self{&empty, kClassTransform, &position, 0, 0};
    ASSERT_TRUE(GetCurveBinder().BindOne(self, target, rootTransform));
    EXPECT_EQ(target.targetObject, &rootTransform);
    EXPECT_EQ(target.Kind(), kBindTransformPosition);
    CurveAddress child{&bone, kClassTransform, &positionX, 0, 0};
    ASSERT_TRUE(GetCurveBinder().BindOne(child, target, rootTransform));
    EXPECT_EQ(target.Kind(), kBindFloat);
    EXPECT_TRUE(SetBoundFloat(target, 4.0f));
    EXPECT_EQ(bone1->GetLocalPosition().x, 4.0f);
    const std::string missing = "Nobody";
    CurveAddress none{&missing, kClassTransform, &position, 0, 0};
    EXPECT_FALSE(GetCurveBinder().BindOne(none, target, rootTransform));
}

TEST(CurveEditing, SmoothingGuardsTinyIntervals)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0, 0));
    curve.AddKey(Keyframe(1, 1));
    curve.AddKey(Keyframe(1.000001f, 5));
    SmoothFloatTangent(curve, 1, 0);
    // prev slope 1, next slope 0 (interval too small): 0.5.
    EXPECT_FLOAT_EQ(curve.GetKey(1).inSlope, 0.5f);
}

TEST(CurveEditing, SplitOfAStepHoldsTheFirstValue)
{
    const float inf = std::numeric_limits<float>::infinity();
    Keyframe a(0, 2, 0, inf), b(1, 4, 0, 0);
    const Keyframe split = SplitFloatKey(a, b, 0.5f);
    EXPECT_EQ(split.value, 2.0f);
    EXPECT_EQ(split.inSlope, inf);
}

TEST(CurveEditing, ExtractRanges)
{
    AnimationCurve source = Linear(0, 0, 1, 1), out;
    EXPECT_FALSE(ExtractFloatRange(source, out, 0.5f, 0.5004f));
    ASSERT_TRUE(ExtractFloatRange(source, out, -1, 0.5f));
    ASSERT_GE(out.GetKeyCount(), 2);
    EXPECT_FLOAT_EQ(out.GetKey(0).time, 1.0f);
    EXPECT_FLOAT_EQ(out.GetKey(0).value, 0.0f);
    EXPECT_FLOAT_EQ(out.GetKey(out.GetKeyCount() - 1).time, 1.5f);
}

TEST(CurveEditing, ContinuityNegatesAgainstTheLastKey)
{
    AnimationCurveQuat curve;
    curve.AddKey(KeyframeTpl<Quaternionf>(0, Quaternionf(0, 0, 0, 1)));
    curve.AddKey(KeyframeTpl<Quaternionf>(1, Quaternionf(0, 0, 0, -1)));
    EnsureQuaternionContinuity(curve);
    EXPECT_EQ(curve.GetKey(0).value.w, -1.0f);
    EXPECT_EQ(curve.GetKey(1).value.w, -1.0f);
}

TEST(CurveEditing, MoveKeyOntoANeighbourKeepsItsTime)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0, 0));
    curve.AddKey(Keyframe(1, 1));
    curve.AddKey(Keyframe(2, 2));
    const int index = MoveKey(curve, 1, Keyframe(2.000001f, 9));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(curve.GetKey(1).time, 1.0f);
    EXPECT_EQ(curve.GetKey(1).value, 9.0f);
    EXPECT_EQ(AddKeySmooth(curve, 1, 3), -1);
    EXPECT_EQ(AddKeySmooth(curve, 1.5f, 3), 2);
}
