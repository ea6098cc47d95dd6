#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

// Open modes of FileOpen and OpenFileStdio.
enum FilePermission
{
    kReadPermission = 0,      // "rb"
    kWritePermission = 1,     // "wb": truncates
    kReadWritePermission = 2, // "r+b"
    kAppendPermission = 3,    // "ab": position starts at the end
};

// Flags of FileOpen.
enum FileOpenFlags
{
    kFileFlagSilent = 1, // no report when the file cannot be opened
    kFileFlagRetry = 2,  // after a failed attempt wait 0.2 s and try again, five attempts in all
};

// A file with position tracking. Destroying a File does not close it: owners call FileClose. A File belongs to one
// thread at a time.
class File
{
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Bytes from the start of the file; -1 after a failed seek, read or write; 0 when closed.
    int64_t GetPosition() const { return m_Position; }
    // The path given to FileOpen; empty when closed.
    const std::string& GetPath() const { return m_Path; }
    bool IsOpen() const { return m_File != nullptr; }

private:
    friend bool FileOpen(File&, const std::string&, int, int);
    friend size_t FileRead(File&, void*, size_t);
    friend size_t FileReadAt(File&, int64_t, void*, size_t);
    friend bool FileWrite(File&, const void*, size_t);
    friend bool FileWriteAt(File&, int64_t, const void*, size_t);
    friend bool FileClose(File&);

    int64_t m_Position = 0;
    std::string m_Path;
    FILE* m_File = nullptr;
    // The stream's last transfer direction: C streams need a seek between reading and writing.
    int m_LastTransfer = 0;
};

// Opens (closing first if open) the absolute form of path. False on failure, with the report
// "Failed to open file at path: <path>" unless kFileFlagSilent is set.
bool FileOpen(File& file, const std::string& path, int mode, int flags = 0);
// Reads up to length bytes at the position; a short read at the end of the file is a success. 0 on a stream error.
size_t FileRead(File& file, void* buffer, size_t length);
// As FileRead, after seeking to offset when it differs from the position.
size_t FileReadAt(File& file, int64_t offset, void* buffer, size_t length);
// True when every byte was written.
bool FileWrite(File& file, const void* data, size_t length);
bool FileWriteAt(File& file, int64_t offset, const void* data, size_t length);
// Closes the stream. False (with the report "Closing file <path>") when closing or the final flush failed, for
// example on a full disk; the File is closed either way.
bool FileClose(File& file);

// Whole-file helpers. Relative paths are resolved against the current directory.
FILE* OpenFileStdio(const std::string& path, int mode);
// True when the file has at least length bytes and the first length bytes were read.
bool ReadFileToBuffer(const std::string& path, void* buffer, size_t length);
// True when the whole file was read into text; text is emptied on failure.
bool ReadTextFile(const std::string& path, std::string& text);
// Reads a whole regular file of at most maxSize bytes. False when the file is missing (then *missing is set, when
// given), is no regular file, is larger or cannot be read; bytes is then empty.
bool ReadWholeFile(const std::string& path, std::string& bytes, size_t maxSize, bool* missing = nullptr);
// Truncates or creates the file and writes the bytes; true only when they were written and the file closed cleanly.
bool WriteBytesToFile(const void* data, size_t length, const std::string& path);
// Size in bytes; 0 when the file cannot be opened or is no regular file.
uint64_t GetFileLength(const std::string& path);

// Files and directories.
bool IsFile(const std::string& path);
bool IsDirectory(const std::string& path);
// False when a file of that name exists, true when the directory exists or was created (mode 0755).
bool CreateDirectory(const std::string& path);
// Unlinks a file or link; empties a directory recursively and removes it. Stops at the first failure.
bool DeleteFileOrDirectory(const std::string& path);
// Adds JoinPath(path, name) of every entry except ".", ".." and ignored names. False when it cannot be opened.
bool EnumerateDirectory(const std::string& path, std::set<std::string>& paths);
// A file is in use when it cannot be opened or another holder has an advisory lock on it; a directory when any
// entry below it is.
bool IsFileOrDirectoryInUse(const std::string& path);
// Empty, hidden (leading "."), "cvs" in any case, editor backups ("~") and ".tmp" files in any case.
bool IsIgnoredFileName(const std::string& name);

// The process-wide directory relative paths are resolved against; empty at start.
void SetCurrentDirectory(const std::string& path);
std::string GetCurrentDirectory();
void ClearCurrentDirectory();
bool IsAbsoluteFilePath(const std::string& path);
// An absolute path unchanged; any other joined to the current directory.
std::string PathToAbsolutePath(const std::string& path);
