#pragma once

#include <string>

// The application's folders, over the platform's process folders.

// The application bundle's contents folder joined with "Data".
std::string GetDataPath();
// The data path joined with "Raw".
std::string GetStreamingAssetsPath();
// The platform's documents / caches folder, created when missing; empty when the platform gives no folder or it
// cannot be created.
std::string GetPersistentDataPath();
std::string GetTemporaryCachePath();

// Creates the directory and every missing parent. True when the path is a directory afterwards; false when a file
// is in the way, creation fails, or a relative path's first component does not exist.
bool CreateDirectoryRecursive(const std::string& path);
