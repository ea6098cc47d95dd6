#include <gtest/gtest.h>

#include <memory>

#include "Platform/OcclusionKit/OcclusionKit.h"

namespace
{
OcclusionBox Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return OcclusionBox{{x0, y0, z0}, {x1, y1, z1}};
}

// Two rooms side by side along x: room 0 (x 0..10) sees objects 0 and 1 and room 1; room 1 (x 10..20) sees only
// object 2.
std::vector<uint8_t> TwoRooms(uint32_t version = kOcclusionDataVersion)
{
    std::vector<OcclusionData::Object> objects = {{7, Box(1, 0, 1, 2, 1, 2)}, {8, Box(5, 0, 5, 6, 1, 6)},
                                                  {9, Box(15, 0, 5, 16, 1, 6)}};
    std::vector<OcclusionData::Cell> cells(2);
    cells[0].box = Box(0, -10, -10, 10, 10, 10);
    cells[0].objects = {0, 1};
    cells[0].cells = {1};
    cells[1].box = Box(10, -10, -10, 20, 10, 10);
    cells[1].objects = {2};
    return OcclusionData::Write(objects, {42}, cells, version);
}

const float kNoPlanes[4] = {0, 0, 0, 0};
} // namespace

TEST(OcclusionKit, LoadsWhatItWrites)
{
    const std::vector<uint8_t> bytes = TwoRooms();
    OcclusionLoadError error;
    OcclusionData* data = OcclusionData::Load(bytes.data(), bytes.size(), error);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(kOcclusionLoadOK, error);
    EXPECT_EQ(3, data->GetObjectCount());
    EXPECT_EQ(8, data->GetObjectUserIndex(1));
    EXPECT_EQ(1, data->GetGateCount());
    EXPECT_EQ(42, data->GetGateUserIndex(0));
    EXPECT_EQ(bytes, data->GetBytes());
    delete data;
}

TEST(OcclusionKit, RefusesCorruptAndOldData)
{
    const std::vector<uint8_t> good = TwoRooms();
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        OcclusionLoadError error;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, kOcclusionLoadCorrupt});
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.end() - 3), kOcclusionLoadCorrupt});
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    cases.push_back({"trailing byte", trailing, kOcclusionLoadCorrupt});
    std::vector<uint8_t> huge = good;
    huge[4] = huge[5] = huge[6] = huge[7] = 0xFF; // object count 4 billion
    cases.push_back({"count beyond the bytes", huge, kOcclusionLoadCorrupt});
    std::vector<uint8_t> badIndex = good;
    badIndex[badIndex.size() - 4] = 9; // room 1 lists object 9 of 3
    cases.push_back({"object index out of range", badIndex, kOcclusionLoadCorrupt});
    cases.push_back({"unknown version", TwoRooms(77), kOcclusionLoadCorrupt});
    cases.push_back({"deprecated version", TwoRooms(kOcclusionDeprecatedVersion), kOcclusionLoadDeprecated});
    for (const Case& c : cases)
    {
        OcclusionLoadError error = kOcclusionLoadOK;
        EXPECT_EQ(nullptr, OcclusionData::Load(c.bytes.data(), c.bytes.size(), error)) << c.what;
        EXPECT_EQ(c.error, error) << c.what;
    }
}

TEST(OcclusionKit, QueryAnswersFromTheCameraCell)
{
    const std::vector<uint8_t> bytes = TwoRooms();
    OcclusionLoadError error;
    std::unique_ptr<OcclusionData> data(OcclusionData::Load(bytes.data(), bytes.size(), error));
    OcclusionQuery query(*data);
    EXPECT_FALSE(query.IsGateOpen(0));
    std::vector<int> visible;

    const float inRoom0[3] = {3, 0, 3};
    ASSERT_EQ(kOcclusionOK, query.QueryStatic(kNoPlanes, 0, inRoom0, visible));
    EXPECT_EQ((std::vector<int>{0, 1}), visible);
    // Dynamic boxes pass in any cell the camera's cell sees.
    const float lo[3] = {14, 0, 0}, hi[3] = {15, 1, 1};
    EXPECT_TRUE(query.TestBox(lo, hi));
    const float farLo[3] = {30, 0, 0}, farHi[3] = {31, 1, 1};
    EXPECT_FALSE(query.TestBox(farLo, farHi));

    // A plane keeping x <= 3 drops object 1.
    const float plane[4] = {-1, 0, 0, 3};
    ASSERT_EQ(kOcclusionOK, query.QueryStatic(plane, 1, inRoom0, visible));
    EXPECT_EQ((std::vector<int>{0}), visible);

    const float inRoom1[3] = {15, 0, 3};
    ASSERT_EQ(kOcclusionOK, query.QueryStatic(kNoPlanes, 0, inRoom1, visible));
    EXPECT_EQ((std::vector<int>{2}), visible);
    EXPECT_FALSE(query.TestBox(inRoom0, inRoom0)) << "room 1 does not see room 0";

    const float outside[3] = {100, 0, 0};
    EXPECT_EQ(kOcclusionOutsideCells, query.QueryStatic(kNoPlanes, 0, outside, visible));
}
