#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "Runtime/Animation/Kinetra/PredefinedIdentifiers.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Utilities/CRC32.h"

namespace kinetratest
{
using namespace kinetra;

namespace
{
void ExpectNear4(const float4& actual, const float4& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// One value of each blendable kind: float, int, position, quaternion, scale; every flag set.
struct OneOfEach
{
    memory::ChainedAllocator allocator;
    ValueArrayConstant* constant;
    ValueArrayMask* mask;
    OneOfEach()
    {
        const uint32_t types[] = {kFloatType, kIntType, kPositionType, kQuaternionType, kScaleType};
        constant = CreateValueArrayConstantFromTypes(types, 5, allocator);
        mask = CreateValueArrayMask(constant, allocator);
        SetValueArrayMask(*mask, true);
    }
    ValueArray* Make(float f, int32_t i, float4 p, float4 q, float4 s)
    {
        ValueArray* values = CreateValueArray(constant, allocator);
        values->m_FloatValues[0] = f;
        values->m_IntValues[0] = i;
        values->m_PositionValues[0] = p;
        values->m_QuaternionValues[0] = q;
        values->m_ScaleValues[0] = s;
        return values;
    }
};
} // namespace

TEST(ValueArray, ConstantNumbersEachStorageKindAndArraysStartAtTheirDefaults)
{
    memory::ChainedAllocator allocator;
    const uint32_t types[] = {1, 4, 1, 9, 6, 7, 8, 3, 10};
    ValueArrayConstant* constant = CreateValueArrayConstantFromTypes(types, 9, allocator);
    const uint32_t expected[] = {0, 0, 1, 1, 0, 0, 0, 0, 0};
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(constant->m_ValueArray[i].m_Index, expected[i]) << i;
    constant->m_ValueArray[7].m_ID = 77;
    EXPECT_EQ(FindValueIndex(constant, 77), 7);
    EXPECT_EQ(FindValueIndex(constant, 78), -1);
    EXPECT_EQ(FindValueIndex(nullptr, 77), -1);

    ValueArray* values = CreateValueArray(constant, allocator);
    EXPECT_EQ(values->m_BoolCount, 2u);
    EXPECT_EQ(values->m_IntCount, 1u);
    EXPECT_EQ(values->m_FloatCount, 2u);
    EXPECT_EQ(values->m_PositionCount, 1u);
    EXPECT_EQ(values->m_QuaternionCount, 1u);
    EXPECT_EQ(values->m_ScaleCount, 1u);
    EXPECT_EQ(values->m_QuaternionValues[0], float4(0, 0, 0, 1));
    EXPECT_EQ(values->m_ScaleValues[0], float4(1, 1, 1, 1));
    EXPECT_EQ(values->m_PositionValues[0], float4(0, 0, 0, 0));

    ValueArrayConstant* copy = CopyValueArrayConstant(*constant, 3, allocator);
    EXPECT_EQ(copy->m_Count, 3u);
    EXPECT_EQ(copy->m_ValueArray[2].m_Type, 1u);

    // Bools and triggers are never masked.
    const uint32_t onlyBools[] = {4, 9};
    ValueArrayMask* mask = CreateValueArrayMask(CreateValueArrayConstantFromTypes(onlyBools, 2, allocator), allocator);
    InvertValueArrayMask(*mask);
    EXPECT_EQ(mask->m_BoolCount + mask->m_IntCount + mask->m_FloatCount + mask->m_PositionCount +
                  mask->m_QuaternionCount + mask->m_ScaleCount,
              0u);
}

TEST(ValueArray, MaskOperationsAndCopies)
{
    memory::ChainedAllocator allocator;
    ValueArrayConstant* three = CreateValueArrayConstant(kFloatType, 3, allocator);
    ValueArrayConstant* two = CreateValueArrayConstant(kFloatType, 2, allocator);
    ValueArrayMask* a = CreateValueArrayMask(three, allocator);
    ValueArrayMask* b = CreateValueArrayMask(three, allocator);
    a->m_FloatValues[0] = true;
    b->m_FloatValues[1] = true;
    OrValueArrayMask(*a, *b);
    EXPECT_TRUE(a->m_FloatValues[0] && a->m_FloatValues[1] && !a->m_FloatValues[2]);
    AndValueArrayMask(*a, *b);
    EXPECT_TRUE(!a->m_FloatValues[0] && a->m_FloatValues[1]);
    InvertValueArrayMask(*a);
    EXPECT_TRUE(a->m_FloatValues[0] && !a->m_FloatValues[1] && a->m_FloatValues[2]);
    CopyValueArrayMask(*a, *b);
    EXPECT_TRUE(!a->m_FloatValues[0] && a->m_FloatValues[1] && !a->m_FloatValues[2]);

    // Arrays of different sizes share their common prefix.
    ValueArray* big = CreateValueArray(three, allocator);
    ValueArray* small = CreateValueArray(two, allocator);
    big->m_FloatValues[0] = 1;
    big->m_FloatValues[1] = 2;
    big->m_FloatValues[2] = 3;
    CopyValueArray(*big, *small);
    EXPECT_EQ(small->m_FloatValues[1], 2.0f);
    small->m_FloatValues[0] = 9;
    CopyValueArray(*small, *big);
    EXPECT_EQ(big->m_FloatValues[0], 9.0f);
    EXPECT_EQ(big->m_FloatValues[2], 3.0f);

    // Masked copy.
    ValueArray* target = CreateValueArray(three, allocator);
    CopyValueArrayMasked(*big, *target, *b);
    EXPECT_EQ(target->m_FloatValues[0], 0.0f);
    EXPECT_EQ(target->m_FloatValues[1], 2.0f);

    // Copies by map: -1 leaves a value alone, a type mismatch is skipped.
    const uint32_t sourceTypes[] = {kFloatType, kIntType, kFloatType};
    const uint32_t destinationTypes[] = {kFloatType, kFloatType, kFloatType};
    ValueArrayConstant* sourceConstant = CreateValueArrayConstantFromTypes(sourceTypes, 3, allocator);
    ValueArrayConstant* destinationConstant = CreateValueArrayConstantFromTypes(destinationTypes, 3, allocator);
    ValueArray* source = CreateValueArray(sourceConstant, allocator);
    ValueArray* destination = CreateValueArray(destinationConstant, allocator);
    source->m_FloatValues[0] = 10;
    source->m_FloatValues[1] = 20;
    source->m_IntValues[0] = 5;
    destination->m_FloatValues[1] = -1;
    destination->m_FloatValues[2] = -2;
    const int32_t byDestination[] = {2, 1, -1};
    CopyValuesByDestination(*sourceConstant, *source, *destinationConstant, *destination, byDestination);
    EXPECT_EQ(destination->m_FloatValues[0], 20.0f);
    EXPECT_EQ(destination->m_FloatValues[1], -1.0f);
    EXPECT_EQ(destination->m_FloatValues[2], -2.0f);
    const int32_t bySource[] = {2, -1, 0};
    CopyValuesBySource(*sourceConstant, *source, *destinationConstant, *destination, bySource);
    EXPECT_EQ(destination->m_FloatValues[2], 10.0f);
    EXPECT_EQ(destination->m_FloatValues[0], 20.0f);
}

TEST(ValueArrayBlend, WeightedBlendOfSources)
{
    OneOfEach set;
    const float4 q(0, 0.6f, 0, 0.8f);
    ValueArray* defaults = set.Make(4, 0, float4(4, 0, 0, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
    ValueArray* a = set.Make(1, 1, float4(1, 0, 0, 0), q, float4(2, 2, 2, 1));
    ValueArray* b = set.Make(2, 2, float4(2, 0, 0, 0), float4(-q.x, -q.y, -q.z, -q.w), float4(2, 2, 2, 1));
    ValueArray* out = set.Make(0, 0, float4(), float4(), float4());

    // 0.25 / 0.25 fill the missing half with the defaults.
    const ValueArray* sources[] = {a, b};
    const float quarter[] = {0.25f, 0.25f};
    BlendValueArrays(defaults, *out, sources, quarter, 2, *set.mask);
    EXPECT_FLOAT_EQ(out->m_FloatValues[0], 0.25f * 1 + 0.25f * 2 + 0.5f * 4);
    EXPECT_FLOAT_EQ(out->m_PositionValues[0].x, 0.25f + 0.5f + 2.0f);

    // q and -q at one half each: the second is flipped before it is added; the heavier int wins, the first of equals.
    const float half[] = {0.5f, 0.5f};
    BlendValueArrays(nullptr, *out, sources, half, 2, *set.mask);
    ExpectNear4(out->m_QuaternionValues[0], q);
    EXPECT_EQ(out->m_IntValues[0], 1);
    const float heavierSecond[] = {0.4f, 0.6f};
    BlendValueArrays(nullptr, *out, sources, heavierSecond, 2, *set.mask);
    EXPECT_EQ(out->m_IntValues[0], 2);

    // One scale source at weight 0.5: the rest of the weight is the identity scale.
    const float one[] = {0.5f};
    BlendValueArrays(nullptr, *out, sources, one, 1, *set.mask);
    ExpectNear4(out->m_ScaleValues[0], float4(std::sqrt(2.0f), std::sqrt(2.0f), std::sqrt(2.0f), 1));

    // An accumulator that sums to zero has no direction: the identity.
    ValueArray* e = set.Make(0, 0, float4(), float4(0, 0, 0, 0), float4(1, 1, 1, 1));
    const ValueArray* zero[] = {e};
    const float full[] = {1.0f};
    BlendValueArrays(nullptr, *out, zero, full, 1, *set.mask);
    EXPECT_EQ(out->m_QuaternionValues[0], float4(0, 0, 0, 1));

    // Unmasked values stay.
    out->m_FloatValues[0] = 42;
    set.mask->m_FloatValues[0] = false;
    BlendValueArrays(defaults, *out, sources, half, 2, *set.mask);
    EXPECT_EQ(out->m_FloatValues[0], 42.0f);
}

TEST(ValueArrayBlend, LayersOverTheOutput)
{
    OneOfEach set;
    ValueArray* defaults = set.Make(10, 1, float4(10, 0, 0, 0), float4(0, 0, 0, 1), float4(2, 2, 2, 1));
    ValueArray* layer = set.Make(20, 2, float4(20, 0, 0, 0), float4(0, 0.6f, 0, 0.8f), float4(-8, 8, 8, 1));
    ValueArray* out = set.Make(0, 0, float4(), float4(), float4());
    ValueArrayMask* open = CreateValueArrayMask(set.constant, set.allocator);

    struct Case
    {
        float weight;
        bool additive;
        float expectedFloat;
        int32_t expectedInt;
        float expectedScaleX;
    };
    const Case cases[] = {
        {1.0f, false, 20, 2, -8},                          // override at full weight copies the layer
        {0.5f, false, 15, 1, 4.0f},                        // int stays at exactly 0.5; scale takes the base's sign
        {0.51f, false, 10 * 0.49f + 20 * 0.51f, 2, -1.0f}, // above 0.5: the layer's int and sign
        {0.5f, true, 20, 1, -2 * std::sqrt(8.0f)},         // additive
    };
    for (const Case& c : cases)
    {
        SetValueArrayMask(*open, true);
        BlendValuesIntoOutput(*defaults, *layer, *set.mask, c.weight, c.additive, *out, *open);
        EXPECT_NEAR(out->m_FloatValues[0], c.expectedFloat, 1e-4f) << c.weight;
        EXPECT_EQ(out->m_IntValues[0], c.expectedInt) << c.weight;
        if (c.expectedScaleX != -1.0f)
            EXPECT_NEAR(out->m_ScaleValues[0].x, c.expectedScaleX, 1e-4f) << c.weight;
        else
            EXPECT_LT(out->m_ScaleValues[0].x, 0.0f);
        EXPECT_FALSE(open->m_FloatValues[0]);
    }
    SetValueArrayMask(*open, true);
    BlendValuesIntoOutput(*defaults, *layer, *set.mask, 1.0f, false, *out, *open);
    EXPECT_EQ(out->m_QuaternionValues[0], layer->m_QuaternionValues[0]);

    // A value already written this frame blends against the output, not the defaults.
    out->m_FloatValues[0] = 100;
    BlendValuesIntoOutput(*defaults, *layer, *set.mask, 0.5f, false, *out, *open);
    EXPECT_FLOAT_EQ(out->m_FloatValues[0], 60.0f);
}

TEST(ValueArrayBlend, DifferencesFromAReference)
{
    OneOfEach set;
    ValueArray* reference = set.Make(1, 5, float4(1, 1, 1, 0), float4(0, 0.6f, 0, 0.8f), float4(0, 2, 2, 1));
    ValueArray* values = set.Make(3, 7, float4(2, 3, 4, 0), float4(0, 0.6f, 0, 0.8f), float4(0.5f, 4, 2, 1));
    SubtractValueArray(*reference, *values, *set.mask);
    EXPECT_EQ(values->m_FloatValues[0], 2.0f);
    EXPECT_EQ(values->m_IntValues[0], 7);
    ExpectNear4(values->m_PositionValues[0], float4(1, 2, 3, 0));
    ExpectNear4(values->m_QuaternionValues[0], float4(0, 0, 0, 1));
    EXPECT_EQ(values->m_ScaleValues[0].x, 0.5f * FLT_MAX);
    EXPECT_FLOAT_EQ(values->m_ScaleValues[0].y, 2.0f);

    ValueArray* a = set.Make(5, 0, float4(5, 0, 0, 0), float4(0, 0.6f, 0, 0.8f), float4(4, 4, 4, 1));
    ValueArray* b = set.Make(1, 0, float4(1, 0, 0, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
    ValueArray* out = set.Make(1, 0, float4(1, 1, 1, 0), float4(0, 0, 0.6f, 0.8f), float4(2, 2, 2, 1));
    AddWeightedValueDifference(*a, *b, *out, 0.0f, *set.mask);
    EXPECT_EQ(out->m_FloatValues[0], 1.0f);
    ExpectNear4(out->m_PositionValues[0], float4(1, 1, 1, 0));
    ExpectNear4(out->m_QuaternionValues[0], float4(0, 0, 0.6f, 0.8f));
    AddWeightedValueDifference(*a, *b, *out, 0.5f, *set.mask);
    EXPECT_FLOAT_EQ(out->m_FloatValues[0], 3.0f);
    EXPECT_FLOAT_EQ(out->m_ScaleValues[0].x, 4.0f);
}

TEST(PredefinedIdentifiers, AreTheCRC32OfTheirNames)
{
    EXPECT_EQ(GetPredefinedIdentifier(kGravityWeightIdentifier), ComputeCRC32("GravityWeight"));
    EXPECT_STREQ(GetPredefinedIdentifierTable()[67].name, "LeftFoot.WeightT");
    EXPECT_EQ(GetPredefinedIdentifier(67), ComputeCRC32("LeftFoot.WeightT"));
    EXPECT_STREQ(GetPredefinedIdentifierTable()[102].name, "DynamicCurve");
    EXPECT_EQ(GetPredefinedIdentifierTable(), GetPredefinedIdentifierTable());
}
} // namespace kinetratest
