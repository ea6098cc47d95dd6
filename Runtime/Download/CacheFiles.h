#pragma once

// Small file services of the download cache: the Library folder, GUID names, whole-file reads and writes.

#include <cstddef>
#include <string>

// The application's Library folder (from the platform layer); empty when there is none.
std::string GetLibraryFolderPath();
// A new GUID in its 32-digit text form; empty when no random bytes are available.
std::string NewGuidText();
// Writes a whole file, opening it with up to four retries 0.2 s apart; no message on failure.
bool WriteWholeFileWithRetries(const std::string& path, const std::string& text);
// Marks one file as excluded from backups (an extended attribute; failure is ignored).
void ExcludeFileFromBackup(const std::string& path);
