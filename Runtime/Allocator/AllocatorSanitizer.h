#pragma once

#include <cstddef>

// In the sanitizer build the allocators that carve blocks out of larger system blocks (heap pools, thread stacks,
// fixed-block pools) poison the bytes they do not hand out, so that AddressSanitizer still reports overflows into
// neighbouring blocks and uses of freed blocks. Code that walks allocator bookkeeping inside poisoned memory is
// marked VEXIL_NO_SANITIZE_ADDRESS.
#if defined(VEXIL_SANITIZE)
#include <sanitizer/asan_interface.h>
#define VEXIL_POISON_MEMORY(addr, size) ASAN_POISON_MEMORY_REGION((addr), (size))
#define VEXIL_UNPOISON_MEMORY(addr, size) ASAN_UNPOISON_MEMORY_REGION((addr), (size))
#define VEXIL_NO_SANITIZE_ADDRESS __attribute__((no_sanitize_address))
#else
#define VEXIL_POISON_MEMORY(addr, size) ((void)(addr), (void)(size))
#define VEXIL_UNPOISON_MEMORY(addr, size) ((void)(addr), (void)(size))
#define VEXIL_NO_SANITIZE_ADDRESS
#endif
