#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"

namespace
{
AnimationCurve Line(float t0, float v0, float t1, float v1)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(t0, v0));
    curve.AddKey(Keyframe(t1, v1));
    return curve;
}
} // namespace

TEST(AnimationCurve, HermiteAndSteppedSegments)
{
    AnimationCurve curve = Line(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f); // from the cache

    AnimationCurve stepped;
    stepped.AddKey(Keyframe(0, 0, 0, kInfinity));
    stepped.AddKey(Keyframe(1, 1));
    for (float t : {0.0f, 0.3f, 0.99f})
        EXPECT_EQ(stepped.Evaluate(t), 0.0f) << t;
    EXPECT_EQ(stepped.EvaluateClamp(0.5f), 0.0f);
}

TEST(AnimationCurve, WrapModesOnBothSides)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0, 0, 0, 1));
    curve.AddKey(Keyframe(1, 3, 2, -1));
    curve.AddKey(Keyframe(2, 1));
    AnimationCurve reference = curve;

    curve.SetPostInfinity(kWrapModeLoop);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), reference.Evaluate(0));
    EXPECT_FLOAT_EQ(curve.Evaluate(3), reference.Evaluate(1));
    EXPECT_FLOAT_EQ(curve.Evaluate(3.5f), reference.Evaluate(1.5f));
    EXPECT_FLOAT_EQ(curve.Evaluate(3.6f), reference.Evaluate(1.6f));

    curve.SetPostInfinity(kWrapModePingPong);
    EXPECT_FLOAT_EQ(curve.Evaluate(3), reference.Evaluate(1));
    EXPECT_FLOAT_EQ(curve.Evaluate(4), reference.Evaluate(0));
    EXPECT_FLOAT_EQ(curve.Evaluate(2.5f), reference.Evaluate(1.5f));

    curve.SetPreInfinity(kWrapModeClampForever);
    EXPECT_FLOAT_EQ(curve.Evaluate(-5), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-4000), 0.0f);
    curve.SetPreInfinity(kWrapModeLoop);
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), reference.Evaluate(1));
}

TEST(AnimationCurve, WrapModeCodes)
{
    struct Case
    {
        int set;
        int internal;
        int get;
    } cases[] = {{2, 1, 2}, {4, 0, 4}, {1, 2, 8}, {8, 2, 8}, {0, 2, 8}};
    for (const Case& c : cases)
    {
        AnimationCurve curve;
        curve.SetPostInfinity(c.set);
        EXPECT_EQ(curve.GetPostInfinityInternal(), c.internal);
        EXPECT_EQ(curve.GetPostInfinity(), c.get);
    }
}

TEST(AnimationCurve, KeysRangeAndSegments)
{
    AnimationCurve curve;
    EXPECT_EQ(curve.GetRange().first, kInfinity);
    EXPECT_EQ(curve.GetRange().second, -kInfinity);
    EXPECT_EQ(curve.Evaluate(1), 0.0f);
    EXPECT_EQ(curve.AddKey(Keyframe(2, 20)), 0);
    EXPECT_EQ(curve.Evaluate(7), 20.0f);
    EXPECT_EQ(curve.AddKey(Keyframe(1, 10)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(3, 30)), 2);
    EXPECT_EQ(curve.AddKey(Keyframe(2, 99)), -1);
    ASSERT_EQ(curve.GetKeyCount(), 3);
    EXPECT_EQ(curve.GetKey(1).value, 20.0f);
    EXPECT_EQ(curve.GetRange(), std::make_pair(1.0f, 3.0f));

    EXPECT_EQ(curve.FindSegmentIndex(1), -1);
    EXPECT_EQ(curve.FindSegmentIndex(3), -1);
    EXPECT_EQ(curve.FindSegmentIndex(1.5f), 0);
    EXPECT_EQ(curve.FindSegmentIndex(2), 0); // an inner key's time belongs to the segment ending there
    EXPECT_EQ(curve.FindSegmentIndex(2.5f), 1);
    curve.RemoveKeys(0, 2);
    EXPECT_EQ(curve.GetKeyCount(), 1);
}

TEST(AnimationCurve, TinySegmentsDoNotDivideByZero)
{
    AnimationCurve curve = Line(0, 1, 0.00001f, 2);
    float v = curve.Evaluate(0.000005f);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_GE(v, 1.0f);
    EXPECT_LE(v, 2.0f);
}

TEST(AnimationCurve, VectorAndQuaternionCurvesClamp)
{
    AnimationCurveVec3 vec;
    vec.AddKey(KeyframeTpl<Vector3f>(0, Vector3f(0, 0, 0), Vector3f(), Vector3f(0, kInfinity, 0)));
    vec.AddKey(KeyframeTpl<Vector3f>(1, Vector3f(2, 2, 2)));
    Vector3f mid = vec.EvaluateClamp(0.5f);
    EXPECT_FLOAT_EQ(mid.x, 1.0f);
    EXPECT_FLOAT_EQ(mid.y, 0.0f); // only the stepped component holds
    EXPECT_FLOAT_EQ(vec.EvaluateClamp(5).x, 2.0f);
    EXPECT_FLOAT_EQ(vec.EvaluateClamp(-5).x, 0.0f);

    AnimationCurveQuat quat;
    EXPECT_EQ(quat.EvaluateClamp(0), Quaternionf(0, 0, 0, 0));
    quat.AddKey(KeyframeTpl<Quaternionf>(0, Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, 0), Quaternionf(kInfinity, 0, 0, 0)));
    quat.AddKey(KeyframeTpl<Quaternionf>(1, Quaternionf(1, 0, 0, 0), Quaternionf(0, 0, 0, 0), Quaternionf(0, 0, 0, 0)));
    EXPECT_EQ(quat.EvaluateClamp(0.5f), Quaternionf(0, 0, 0, 1)); // the whole segment holds
}

TEST(AnimationCurve, StoredFormRoundTrip)
{
    AnimationCurve curve = Line(0, 1, 2, 3);
    curve.SetPreInfinity(kWrapModePingPong);
    SerializeByteArray bytes;
    {
        MemoryCacheWriter writer(bytes);
        StreamWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(writer);
        curve.Transfer(transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }
    EXPECT_EQ(bytes.size(), 4u + 2 * 16 + 4 + 4);
    AnimationCurve copy;
    {
        MemoryCacheReader reader(bytes);
        StreamReadTransfer transfer;
        transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
        copy.Transfer(transfer);
    }
    EXPECT_EQ(copy.GetKeyCount(), 2);
    EXPECT_EQ(copy.GetPreInfinity(), kWrapModePingPong);
    EXPECT_FLOAT_EQ(copy.Evaluate(1), curve.Evaluate(1));

    TypeTree tree;
    TypeTreeBuilder builder(tree, 0);
    builder.BeginField("Base", "AnimationCurve", nullptr, 0);
    curve.Transfer(builder);
    builder.EndField();
    EXPECT_EQ(tree.m_Version, 2);
    EXPECT_EQ(FindTypeTreeChild(tree, "m_Curve.Array.data")->m_Type, "Keyframe");
    EXPECT_EQ(FindTypeTreeChild(tree, "m_Curve.Array.data")->m_ByteSize, 16);
    EXPECT_EQ(FindTypeTreeChild(tree, "m_PostInfinity")->m_MetaFlag, 1u);
}
