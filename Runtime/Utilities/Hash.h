#pragma once

#include <cstddef>
#include <cstdint>

// Austin Appleby's published MurmurHash2 family (public domain).

// The 64-bit variant for 64-bit platforms: multiplier 0xC6A4A7935BD1E995, shift 47.
uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed);

// The incremental 32-bit variant: multiplier 0x5BD1E995, shift 24, the tail and the length mixed in as blocks.
uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed);
