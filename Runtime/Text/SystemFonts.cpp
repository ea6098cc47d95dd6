#include "Runtime/Text/SystemFonts.h"

#include "Platform/SystemFonts/SystemFontFolder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <map>
#include <set>

namespace
{
struct TableRow
{
    const char* fileName;
    const char* family;
    const char* styleName;
    long styleFlags;
};

// The system's own font files, by file name without folder and extension.
const TableRow kFontFileTable[] = {
#include "Runtime/Text/SystemFontTable.inc"
};

typedef std::pair<std::string, unsigned> FontKey;
typedef std::pair<std::string, long> FontLocation;
std::map<FontKey, FontLocation> s_FontMap;
bool s_FontMapBuilt = false;

const char* const kCanonicalStyleNames[] = {"Regular", "Bold", "Italic", "Bold Italic"};

unsigned SystemStyleBitsFromFlags(long flags)
{
    return ((flags & FT_STYLE_FLAG_BOLD) ? 1u : 0u) | ((flags & FT_STYLE_FLAG_ITALIC) ? 2u : 0u);
}

std::string LastComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The extension after the last '.' that follows the last '/', or empty.
std::string Extension(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return path.substr(dot + 1);
}

std::string WithoutExtension(const std::string& name)
{
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name;
    return name.substr(0, dot);
}
} // namespace

namespace SystemFonts
{
void ScanFontFiles(std::vector<std::string>& paths)
{
    paths.clear();
    const std::vector<std::string> folders = {GetSystemFontFolder()};
    for (const std::string& folder : folders)
    {
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr)
            continue;
        std::set<std::string> entries;
        while (dirent* entry = readdir(dir))
        {
            if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
                continue;
            entries.insert(folder + "/" + entry->d_name);
        }
        closedir(dir);
        for (const std::string& path : entries)
        {
            std::string extension = Extension(path);
            for (char& c : extension)
                if (c >= 'A' && c <= 'Z')
                    c = char(c + 32);
            if (extension == "ttf" || extension == "ttc" || extension == "otf" || extension == "dfont")
                paths.push_back(path);
        }
    }
}

bool LookupFontFile(const std::string& fileName, FontFileInfo& info)
{
    for (const TableRow& row : kFontFileTable)
        if (fileName == row.fileName)
        {
            info.family = row.family;
            info.styleName = row.styleName;
            info.styleFlags = row.styleFlags;
            info.faceFlags = 25;
            return true;
        }
    return false;
}

bool DescribeFontFile(FT_LibraryRec_* library, const std::string& path, FontFileInfo& info, long& faceIndex)
{
    if (LookupFontFile(WithoutExtension(LastComponent(path)), info))
        return true;
    if (library == nullptr)
        return false;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), faceIndex, &face) != 0)
        return false;
    faceIndex = face->num_faces;
    const bool named = face->family_name != nullptr;
    if (named)
    {
        info.family = face->family_name;
        info.styleName = face->style_name != nullptr ? face->style_name : "";
        info.styleFlags = face->style_flags;
        info.faceFlags = face->face_flags;
    }
    FT_Done_Face(face);
    return named;
}

void BuildFontMap(FT_LibraryRec_* library)
{
    s_FontMap.clear();
    s_FontMapBuilt = true;
    std::vector<std::string> paths;
    ScanFontFiles(paths);
    for (const std::string& path : paths)
    {
        long count = 1;
        for (long j = 0; j < count; ++j)
        {
            FontFileInfo info;
            long faceIndex = j;
            if (!DescribeFontFile(library, path, info, faceIndex))
                continue;
            count = faceIndex;
            if ((info.faceFlags & FT_FACE_FLAG_SCALABLE) == 0)
                continue;
            const unsigned style = SystemStyleBitsFromFlags(info.styleFlags);
            const FontKey key(info.family, style);
            const FontLocation location(path, j);
            auto found = s_FontMap.find(key);
            if (found == s_FontMap.end())
                s_FontMap.insert(std::make_pair(key, location));
            else if (found->second != location && info.styleName == kCanonicalStyleNames[style])
                found->second = location;
        }
    }
}

bool FindFontFile(FT_LibraryRec_* library, const std::string& family, unsigned style, std::string& path,
                  long& faceIndex)
{
    if (!s_FontMapBuilt)
        BuildFontMap(library);
    auto found = s_FontMap.find(FontKey(family, style));
    if (found == s_FontMap.end())
        return false;
    path = found->second.first;
    faceIndex = found->second.second;
    return true;
}

const std::vector<std::string>& FallbackNames()
{
    static const std::vector<std::string> names = {
        "Arial",     "Arial Unicode MS",          "Microsoft Sans Serif", "Microsoft YaHei",
        "Gulim",     "MS Gothic",                 "Hiragino Kaku Gothic ProN", "Heiti TC",
        "AppleGothic", ".LastResort",             "LastResort"};
    return names;
}

void Cleanup()
{
    s_FontMap.clear();
    s_FontMapBuilt = false;
}
} // namespace SystemFonts
