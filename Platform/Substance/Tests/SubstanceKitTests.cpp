#include <gtest/gtest.h>

#include <cstring>

#include "Platform/Substance/SubstanceKit.h"

namespace
{
SubstancePackage TwoGraphPackage()
{
    SubstancePackage package;
    SubstancePackageGraph wood;
    wood.prototype = "wood";
    SubstancePackageInput time;
    time.identifier = 11;
    time.name = "$time";
    time.type = 0;
    wood.inputs.push_back(time);
    SubstancePackageInput size;
    size.identifier = 12;
    size.name = "$outputsize";
    size.type = 8;
    size.defaultValue[0] = 3;
    size.defaultValue[1] = 2;
    wood.inputs.push_back(size);
    wood.outputs.push_back({101, 0});
    wood.outputs.push_back({102, 0});
    package.graphs.push_back(wood);
    SubstancePackageGraph stone;
    stone.prototype = "stone";
    stone.outputs.push_back({201, 0});
    package.graphs.push_back(stone);
    return package;
}

std::vector<std::pair<uint32_t, std::pair<uint32_t, uint32_t>>> s_Collisions;
void RecordCollision(uint32_t kind, uint32_t oldUID, uint32_t newUID)
{
    s_Collisions.push_back({kind, {oldUID, newUID}});
}
} // namespace

TEST(SubstanceKit, PackageRoundTripAndTruncationsAreRefused)
{
    const std::vector<uint8_t> bytes = WriteSubstancePackage(TwoGraphPackage());
    SubstancePackage read;
    ASSERT_TRUE(ReadSubstancePackage(bytes.data(), bytes.size(), read));
    ASSERT_EQ(2u, read.graphs.size());
    EXPECT_EQ("stone", read.graphs[1].prototype);
    EXPECT_EQ("$outputsize", read.graphs[0].inputs[1].name);
    EXPECT_EQ(3.0f, read.graphs[0].inputs[1].defaultValue[0]);
    EXPECT_EQ(102u, read.graphs[0].outputs[1].uid);
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        std::string error;
        EXPECT_FALSE(ReadSubstancePackage(bytes.data(), cut, read, &error)) << cut;
        EXPECT_FALSE(error.empty());
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(ReadSubstancePackage(longer.data(), longer.size(), read));
}

TEST(SubstanceKit, LinkRenderAndRenumberCollidingPushes)
{
    SubstanceKitReset();
    s_Collisions.clear();
    const std::vector<uint8_t> bytes = WriteSubstancePackage(TwoGraphPackage());
    SubstanceLinkerContext* context = nullptr;
    ASSERT_EQ(0, substanceLinkerContextInit(&context, 0x10001, 19));
    ASSERT_EQ(0, substanceLinkerContextSetCallback(context, kSubstanceLinkerCallbackUIDCollision,
                                                   reinterpret_cast<void*>(&RecordCollision)));
    SubstanceLinkerHandle* linker = nullptr;
    ASSERT_EQ(0, substanceLinkerHandleInit(&linker, context));
    ASSERT_EQ(0, substanceLinkerHandlePushAssemblyMemory(linker, bytes.data(), bytes.size()));
    EXPECT_TRUE(s_Collisions.empty());
    ASSERT_EQ(0, substanceLinkerHandlePushAssemblyMemory(linker, bytes.data(), bytes.size()));
    // The second copy's three outputs and two inputs are renumbered.
    ASSERT_EQ(5u, s_Collisions.size());
    EXPECT_EQ(0u, s_Collisions[0].first);
    EXPECT_EQ(101u, s_Collisions[0].second.first);
    EXPECT_EQ(1u, s_Collisions[2].first);
    EXPECT_EQ(11u, s_Collisions[2].second.first);

    // A copy of output 101 with red and green swapped.
    SubstanceChannelTable table;
    table.channels[0] = {101, 1, 0, 0};
    table.channels[1] = {101, 0, 0, 0};
    table.channels[2] = {101, 2, 0, 0};
    table.channels[3] = {101, 3, 0, 0};
    uint32_t copyUID = 0;
    ASSERT_EQ(0, substanceLinkerHandleCreateOutputCopy(linker, &copyUID, 0, 0, 2, &table));
    EXPECT_NE(0u, copyUID);
    ASSERT_EQ(0, substanceLinkerHandleSelectOutputs(linker, 2, 0));
    ASSERT_EQ(0, substanceLinkerHandleSelectOutputs(linker, 1, copyUID));
    EXPECT_NE(0, substanceLinkerHandleSelectOutputs(linker, 1, 999));
    const void* data = nullptr;
    size_t size = 0;
    ASSERT_EQ(0, substanceLinkerHandleLink(linker, &data, &size));

    SubstanceContext* runtime = nullptr;
    ASSERT_EQ(0, substanceContextInit(&runtime));
    SubstanceHandle* handle = nullptr;
    ASSERT_EQ(0, substanceHandleInit(&handle, runtime, data, size, nullptr));
    substanceLinkerHandleRelease(linker);
    substanceLinkerContextRelease(context);

    EXPECT_EQ(1u, substanceHandleGetOutputCount(handle));
    SubstanceInputDesc desc;
    ASSERT_EQ(0, substanceHandleGetInputDesc(handle, 0, &desc));
    EXPECT_EQ(11u, desc.identifier);
    EXPECT_NE(0, substanceHandleGetInputDesc(handle, 4, &desc));

    SubstanceTexture first;
    ASSERT_EQ(0, substanceHandleRenderOutput(handle, copyUID, &first));
    EXPECT_EQ(8, first.width);
    EXPECT_EQ(4, first.height);
    ASSERT_EQ(8u * 4u * 4u, first.size);
    uint8_t source[4];
    // Values in link order: $time, $outputsize (2 components), the second copy's $time and $outputsize.
    SubstanceSourcePixel(101, {0, 3, 2, 0, 3, 2}, source);
    EXPECT_EQ(source[1], first.data[0]);
    EXPECT_EQ(source[0], first.data[1]);
    EXPECT_EQ(source[3], first.data[31 * 4 + 3]);

    const float later[4] = {0.5f, 0, 0, 0};
    ASSERT_EQ(0, substanceHandleSetInputValue(handle, 0, later));
    SubstanceTexture second;
    ASSERT_EQ(0, substanceHandleRenderOutput(handle, copyUID, &second));
    EXPECT_NE(0, std::memcmp(first.data, second.data, 4));
    substanceTextureRelease(&first);
    substanceTextureRelease(&second);
    substanceHandleRelease(handle);
    substanceContextRelease(runtime);
    EXPECT_EQ(0, SubstanceKitLiveHandles());
}

TEST(SubstanceKit, PlannedFailuresHitTheCountedCall)
{
    SubstanceKitReset();
    SubstanceKitFailCall(kSubstanceCallLinkerContextInit, 1);
    SubstanceLinkerContext* context = nullptr;
    EXPECT_EQ(0, substanceLinkerContextInit(&context, 0x10001, 19));
    substanceLinkerContextRelease(context);
    EXPECT_NE(0, substanceLinkerContextInit(&context, 0x10001, 19));
    EXPECT_EQ(0, substanceLinkerContextInit(&context, 0x10001, 19));
    substanceLinkerContextRelease(context);
    EXPECT_EQ(3, SubstanceKitCallCount(kSubstanceCallLinkerContextInit));
    SubstanceKitReset();
}
