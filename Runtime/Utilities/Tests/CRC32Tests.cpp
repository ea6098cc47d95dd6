#include <gtest/gtest.h>

#include <string>
#include <zlib.h>

#include "Runtime/Utilities/CRC32.h"

// zlib's crc32 is the oracle: names of every shape the animation system hashes, and running updates.
TEST(CRC32, AgreesWithZlib)
{
    const char* texts[] = {"", "a", "123456789", "GravityWeight", "LeftFoot.WeightT", "Base Layer.Idle",
                           "root/hips/spine", "\xff\x80 high bytes"};
    for (const char* text : texts)
    {
        const uint32_t expected =
            uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text), uInt(std::char_traits<char>::length(text))));
        EXPECT_EQ(ComputeCRC32(text), expected) << text;
        EXPECT_EQ(ComputeCRC32(text, std::char_traits<char>::length(text)), expected) << text;
    }
    EXPECT_EQ(ComputeCRC32("123456789"), 0xCBF43926u);
    EXPECT_EQ(UpdateCRC32(ComputeCRC32("Base Layer"), ".Idle", 5), ComputeCRC32("Base Layer.Idle"));
    EXPECT_EQ(ComputeCRC32(static_cast<const char*>(nullptr)), 0u);
    EXPECT_EQ(GetCRC32Table()[1], 0x77073096u);
}
