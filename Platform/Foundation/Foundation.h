#pragma once

// The few operating-system services the engine core takes from the platform: the monotonic tick clock, the
// process folders, whole writes to open files, the system log, SHA-1 digests and UUIDs. On Linux they are backed by
// CLOCK_MONOTONIC, folders under $VEXIL_HOME, write(2), syslog, libcrypto and libuuid.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

// ---- Clock ----------------------------------------------------------------------------------------------------

// Ticks of the system's monotonic clock. Convert a tick difference to nanoseconds with the timebase:
// ticks * numerator / denominator.
uint64_t PlatformGetAbsoluteTime();
void PlatformGetTimebaseInfo(uint32_t* numerator, uint32_t* denominator);

// Seconds since the first call (which returns 0).
double TimeSinceStartup();

// Number of processors of the machine, at least 1.
int GetProcessorCount();

// ---- Process folders ------------------------------------------------------------------------------------------

// The application bundle (the folder that holds Data/). Defaults to the folder of the running executable;
// computed once and kept until it is set.
std::string GetApplicationContentsPath();
void SetApplicationContentsPath(const std::string& path);

// The sandbox root: $VEXIL_HOME, else $XDG_DATA_HOME/vexil, else ~/.local/share/vexil. Empty when none can be
// found. Setting it (start-up option, tests) replaces the value from the environment.
std::string GetHomeFolder();
void SetHomeFolder(const std::string& path);

// Folders inside the sandbox root: Library, Documents, Library/Caches and tmp. Each is created when missing;
// the answer is empty when there is no sandbox root or the folder cannot be created.
std::string GetLibraryFolder();
std::string GetDocumentsFolder();
std::string GetCachesFolder();
std::string GetTemporaryFolder();

// ---- Files ----------------------------------------------------------------------------------------------------

// Writes all `length` bytes to the open descriptor, going on after interrupted and short writes. False when a write
// fails or writes nothing.
bool PlatformWriteAll(int fd, const void* data, size_t length);

// Marks the file so that backups skip it (the "do not back up" attribute: an extended attribute in the "user."
// namespace on Linux); false when the file system refuses.
bool PlatformExcludeFromBackup(const std::string& path);

// ---- System log -----------------------------------------------------------------------------------------------

// Writes one printf-style text to the system log.
void PlatformSystemLogV(const char* format, va_list args);
void PlatformSystemLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- Digests and identifiers ----------------------------------------------------------------------------------

enum { kSha1DigestLength = 20, kUUIDLength = 16 };

// The SHA-1 digest of the bytes. False (digest zeroed) when the digest library fails.
bool PlatformSha1(const void* data, size_t length, uint8_t digest[kSha1DigestLength]);

// A new random UUID, as its 16 bytes in text order.
void PlatformCreateUUID(uint8_t bytes[kUUIDLength]);
