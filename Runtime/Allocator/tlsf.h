#pragma once

#include <cstddef>

// Two-Level Segregated Fit: constant-time allocation inside one memory block. The control structure and the first
// pool share the block given to tlsf_create_with_pool. Blocks are 8-byte aligned; a request of 0 bytes or of
// tlsf_block_size_max() bytes or more fails.
typedef void* tlsf_t;
typedef void* pool_t;

// Null when the block is too small or too large (a message is printed).
tlsf_t tlsf_create_with_pool(void* mem, size_t bytes);
void tlsf_destroy(tlsf_t tlsf);
pool_t tlsf_get_pool(tlsf_t tlsf);

void* tlsf_malloc(tlsf_t tlsf, size_t bytes);
void tlsf_free(tlsf_t tlsf, void* ptr);
// Grows into a free neighbour or shrinks in place; otherwise allocates, copies and frees within the pool. Null (with
// the block unchanged) when the pool cannot serve the new size.
void* tlsf_realloc(tlsf_t tlsf, void* ptr, size_t bytes);
// Resizes only in place; false (block unchanged) when that is impossible.
bool tlsf_resize_in_place(tlsf_t tlsf, void* ptr, size_t bytes);

// The usable size of an allocated block.
size_t tlsf_block_size(void* ptr);

size_t tlsf_size();          // size of the control structure
size_t tlsf_pool_overhead(); // bytes of a pool that no block can use
size_t tlsf_alloc_overhead();
size_t tlsf_block_size_min();
size_t tlsf_block_size_max();

typedef void (*tlsf_walker)(void* ptr, size_t size, int used, void* user);
// Calls the walker for every block of the pool; a null walker prints each block.
void tlsf_walk_pool(pool_t pool, tlsf_walker walker, void* user);
// Number of inconsistencies found in the control structure and the free lists (0 when sound).
int tlsf_check(tlsf_t tlsf);
int tlsf_check_pool(pool_t pool);
