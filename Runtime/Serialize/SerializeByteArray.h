#pragma once

#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/dynamic_array.h"

// The growable byte array that memory streams read and write.
typedef dynamic_array<uint8_t> SerializeByteArray;
