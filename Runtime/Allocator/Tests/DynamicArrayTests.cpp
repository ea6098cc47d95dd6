#include "Runtime/Allocator/dynamic_array.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/UTF8.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
    TEST(DynamicArray, GrowsByDoublingFromOneAndKeepsItsLabel)
    {
        dynamic_array<int> values(kMemSerialization);
        std::vector<size_t> capacities;
        for (int i = 0; i < 9; ++i)
        {
            values.push_back(i);
            capacities.push_back(values.capacity());
        }
        EXPECT_EQ((std::vector<size_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}), capacities);
        EXPECT_EQ(kMemSerialization, values.get_memory_label());
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(i, values[i]);
    }

    TEST(DynamicArray, PushBackOfOwnElementSurvivesGrowth)
    {
        dynamic_array<std::string> values;
        values.push_back(std::string(40, 'x'));
        for (int i = 0; i < 6; ++i)
            values.push_back(values[0]);
        ASSERT_EQ(7u, values.size());
        for (const std::string& s : values)
            EXPECT_EQ(std::string(40, 'x'), s);
    }

    TEST(DynamicArray, InsertEraseAndAssignKeepNonTrivialElementsIntact)
    {
        dynamic_array<std::string> values{"a", "b", "c"};
        values.insert(values.begin() + 1, std::string("x"));
        values.insert(values.end(), values.begin(), values.begin() + 2); // aliasing source
        values.erase(values.begin());
        EXPECT_EQ((dynamic_array<std::string>{"x", "b", "c", "a", "x"}), values);
        values.erase_swap_back(values.begin());
        EXPECT_EQ((dynamic_array<std::string>{"x", "b", "c", "a"}), values);
        values.assign(values.begin() + 1, values.end()); // aliasing assign
        EXPECT_EQ((dynamic_array<std::string>{"b", "c", "a"}), values);
        values.resize_initialized(5, "z");
        EXPECT_EQ("z", values[4]);
        values.resize(1);
        EXPECT_EQ(1u, values.size());
    }

    TEST(DynamicArray, ExternalStorageIsNotOwnedUntilChanged)
    {
        int external[4] = {1, 2, 3, 4};
        dynamic_array<int> values;
        values.assign_external(external, external + 4);
        EXPECT_FALSE(values.owns_data());
        EXPECT_EQ(external, values.data());
        EXPECT_EQ(4u, values.capacity());

        dynamic_array<int> copy(values);
        EXPECT_TRUE(copy.owns_data());

        values.push_back(5); // copies into storage of its own
        EXPECT_TRUE(values.owns_data());
        EXPECT_NE(external, values.data());
        values[0] = 100;
        EXPECT_EQ(1, external[0]);
        EXPECT_EQ((dynamic_array<int>{100, 2, 3, 4, 5}), values);

        dynamic_array<int> other;
        other.assign_external(external, external + 4);
        other.clear();
        EXPECT_EQ(0u, other.capacity());
        EXPECT_EQ(1, external[0]);
    }

    TEST(DynamicArray, MoveLeavesSourceEmptyAndDestroysEveryElement)
    {
        auto counter = std::make_shared<int>(0);
        {
            dynamic_array<std::shared_ptr<int>> values;
            for (int i = 0; i < 5; ++i)
                values.push_back(counter);
            dynamic_array<std::shared_ptr<int>> moved(std::move(values));
            EXPECT_TRUE(values.empty());
            EXPECT_EQ(6, counter.use_count());
            moved.pop_back();
            EXPECT_EQ(5, counter.use_count());
        }
        EXPECT_EQ(1, counter.use_count());
    }

    TEST(DynamicArray, AlignedElementsAreAligned)
    {
        struct alignas(64) Wide
        {
            float v[16];
        };
        dynamic_array<Wide> values;
        for (int i = 0; i < 3; ++i)
        {
            values.push_back(Wide());
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(values.data()) % 64);
        }
    }

    TEST(StlAllocator, WorksInStandardContainers)
    {
        std::map<int, std::string, std::less<int>, stl_allocator<std::pair<const int, std::string>, kMemSTL>> map;
        for (int i = 0; i < 100; ++i)
            map[i] = std::to_string(i);
        EXPECT_EQ("42", map[42]);
        std::vector<double, stl_allocator<double, kMemTypeTree>> v(1000, 1.5);
        EXPECT_EQ(1.5, v[999]);
        EXPECT_EQ(kMemTypeTree, (stl_allocator<double, kMemTypeTree>::get_label()));
    }

    TEST(UTF8, StringToUTF16ArraySizesToTheUnits)
    {
        dynamic_array<uint16_t> units;
        EXPECT_TRUE(StringToUTF16Array("h\xC3\xA9\xF0\x9F\x98\x80", units));
        ASSERT_EQ(4u, units.size());
        EXPECT_EQ(0xE9, units[1]);
        EXPECT_EQ(0xDE00, units[3]);
        EXPECT_FALSE(StringToUTF16Array("x\xED\xA0\x80", units));
        EXPECT_EQ(0u, units.size());
    }
}
