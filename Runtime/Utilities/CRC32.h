#pragma once

#include <cstddef>
#include <cstdint>

// The standard CRC-32 (ISO-HDLC: reflected polynomial 0x04C11DB7, initial value and final complement all ones), the
// value zlib's crc32 returns. Names of the animation system (paths, states, parameters, blend-shape channels) and the
// meshes' name hashes are identified by it. The byte table is built once, on first use, under a one-time guard.

// The process-wide byte table.
const uint32_t* GetCRC32Table();

// Continues a running CRC: pass the previous result (0 to start) and the next bytes.
uint32_t UpdateCRC32(uint32_t crc, const void* data, size_t length);

uint32_t ComputeCRC32(const void* data, size_t length);
// The CRC-32 of a terminated text, without its terminator.
uint32_t ComputeCRC32(const char* text);
