#pragma once
// The system's fonts: the font files of the system font folder, a table that knows the family and style of the
// system's own font files by file name (so they need not be opened), the map from (family, style bits) to a file
// and face index, built once on first use, and the fallback names tried after a font's own names.

#include <string>
#include <utility>
#include <vector>

struct FT_LibraryRec_;

namespace SystemFonts
{
struct FontFileInfo
{
    std::string family;
    std::string styleName;
    long styleFlags = 0; // FreeType's: 1 italic, 2 bold
    long faceFlags = 0;  // FreeType's: bit 0 scalable
};

// The full paths of the font files (".ttf", ".ttc", ".otf", ".dfont", any case) of the font folders, in path order.
void ScanFontFiles(std::vector<std::string>& paths);
bool LookupFontFile(const std::string& fileName, FontFileInfo& info);
// The table's answer for a known file name (faceIndex unchanged); else the file opened with FreeType at faceIndex,
// which then becomes the file's face count.
bool DescribeFontFile(FT_LibraryRec_* library, const std::string& path, FontFileInfo& info, long& faceIndex);
void BuildFontMap(FT_LibraryRec_* library);
// The file and face index of (family, style bits); false when the system has no such face.
bool FindFontFile(FT_LibraryRec_* library, const std::string& family, unsigned style, std::string& path,
                  long& faceIndex);
const std::vector<std::string>& FallbackNames();
// Frees the map (the next lookup scans again).
void Cleanup();
} // namespace SystemFonts
