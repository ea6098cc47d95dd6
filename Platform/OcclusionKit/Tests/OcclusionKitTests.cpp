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

TEST(OcclusionKit, ShadowCastersReachTheCellsTheCameraSees)
{
    // Room 0 sees only itself here: objects above it or in it cast into it; room 1's objects and boxes do not.
    std::vector<OcclusionData::Object> objects = {{0, Box(1, 0, 1, 2, 1, 2)},      // in room 0, seen
                                                  {1, Box(4, 30, 4, 5, 31, 5)},    // above room 0
                                                  {2, Box(14, 0, 4, 15, 1, 5)},    // in room 1
                                                  {3, Box(4, -30, 4, 5, -29, 5)}}; // below room 0
    std::vector<OcclusionData::Cell> cells(2);
    cells[0].box = Box(0, -10, -10, 10, 10, 10);
    cells[0].objects = {0};
    cells[1].box = Box(10, -10, -10, 20, 10, 10);
    cells[1].objects = {2};
    const std::vector<uint8_t> bytes = OcclusionData::Write(objects, {}, cells);
    OcclusionLoadError error;
    std::unique_ptr<OcclusionData> data(OcclusionData::Load(bytes.data(), bytes.size(), error));
    ASSERT_NE(nullptr, data);
    OcclusionQuery query(*data);
    std::vector<int> visible, statics, dynamics;
    const float inRoom0[3] = {3, 0, 3};
    ASSERT_EQ(kOcclusionOK, query.QueryStatic(kNoPlanes, 0, inRoom0, visible));
    const OcclusionVisibility seen = query.GetVisibility();
    EXPECT_EQ(0, seen.homeCell);
    EXPECT_EQ((std::vector<int>{0}), seen.objects);

    // Boxes: 0 above room 0, 1 above room 1, 2 beside everything but seen by the camera, 3 just above room 0's
    // corner and shining past it on a slant.
    const float boxes[] = {6, 20, 6, 7, 21, 7, 16, 20, 6, 17, 21, 7, 50, 0, 0, 51, 1, 1, -3, 12, 0, -2, 13, 1};
    const int seenBoxes[] = {2};
    const float fromAbove[3] = {0, 1, 0};
    ASSERT_EQ(kOcclusionOK,
              query.QueryShadowCasters(seen, fromAbove, kNoPlanes, 0, boxes, 4, seenBoxes, 1, statics, dynamics));
    EXPECT_EQ((std::vector<int>{0, 1}), statics);
    EXPECT_EQ((std::vector<int>{0, 2}), dynamics);

    // From below the object under room 0 casts instead of the one above it; a slanted light brings box 3 in.
    const float fromBelow[3] = {0, -1, 0};
    ASSERT_EQ(kOcclusionOK,
              query.QueryShadowCasters(seen, fromBelow, kNoPlanes, 0, boxes, 4, seenBoxes, 1, statics, dynamics));
    EXPECT_EQ((std::vector<int>{0, 3}), statics);
    EXPECT_EQ((std::vector<int>{2}), dynamics);
    const float slanted[3] = {-0.7071068f, 0.7071068f, 0};
    ASSERT_EQ(kOcclusionOK,
              query.QueryShadowCasters(seen, slanted, kNoPlanes, 0, boxes, 4, seenBoxes, 1, statics, dynamics));
    EXPECT_EQ((std::vector<int>{2, 3}), dynamics) << "box 0's slanted shadow lands in room 1";

    // The caster planes still bound everything: keeping x <= 3 leaves object 0 and box 3.
    const float plane[4] = {-1, 0, 0, 3};
    ASSERT_EQ(kOcclusionOK,
              query.QueryShadowCasters(seen, slanted, plane, 1, boxes, 4, seenBoxes, 1, statics, dynamics));
    EXPECT_EQ((std::vector<int>{0}), statics);
    EXPECT_EQ((std::vector<int>{3}), dynamics);

    // Without a cell there is no answer.
    const float outside[3] = {100, 0, 0};
    EXPECT_EQ(kOcclusionOutsideCells, query.QueryStatic(kNoPlanes, 0, outside, visible));
    EXPECT_EQ(kOcclusionOutsideCells, query.QueryShadowCasters(query.GetVisibility(), fromAbove, kNoPlanes, 0, boxes,
                                                               4, seenBoxes, 1, statics, dynamics));
    EXPECT_TRUE(statics.empty() && dynamics.empty());
}
