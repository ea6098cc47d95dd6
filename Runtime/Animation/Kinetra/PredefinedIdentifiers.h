#pragma once

#include <cstdint>

// The value names the runtime knows in advance, each with its identifier (the CRC-32 of the name), in a fixed order.
namespace kinetra
{
struct PredefinedIdentifierEntry
{
    uint32_t identifier;
    const char* name;
};

enum
{
    kPredefinedIdentifierCount = 103,
    kGravityWeightIdentifier = 43
};

// The table, built once on first use.
const PredefinedIdentifierEntry* GetPredefinedIdentifierTable();
// The identifier of an entry; entry numbers are constants below kPredefinedIdentifierCount.
uint32_t GetPredefinedIdentifier(int entry);
} // namespace kinetra
