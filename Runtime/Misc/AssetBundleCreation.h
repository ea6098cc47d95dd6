#pragma once

// Turning the member files of a web-stream archive into a loaded AssetBundle.

#include <string>

class AssetBundle;
class VexilWebStream;
class WWW;
struct ArchiveFileEntry;

// Registers the stream's in-memory files with the persistent manager and finds or makes the bundle object; the
// bundle made earlier from the same stream while it lives. Null (with an error reported) on failure, in which case
// nothing stays registered.
AssetBundle* CreateAssetBundleFromFiles(VexilWebStream* stream, const std::string& bundleName, bool checkCompatibility);
// Finds the bundle object stored in the first file (local ID 1 or 2), or makes one, and attaches the stream.
AssetBundle* LoadAssetBundleObject(const std::string& bundleName, const ArchiveFileEntry& firstEntry,
                                   VexilWebStream* stream, bool checkCompatibility);
// The bundle of a finished download (blocks until it is done).
AssetBundle* GetAssetBundleFromWWW(WWW& download);
