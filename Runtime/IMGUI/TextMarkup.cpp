#include "Runtime/IMGUI/TextMarkup.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
const char* const kKeywords[] = {"b", "i", "color", "size", "material", "quad", "x", "y", "width", "height"};
const int kKeywordCount = 10;
enum
{
    kTagBold,
    kTagItalic,
    kTagColor,
    kTagSize,
    kTagMaterial,
    kTagQuad,
    kTagX,
    kTagY,
    kTagWidth,
    kTagHeight
};

struct NamedColor
{
    const char* name;
    uint8_t rgba[4];
};

const NamedColor kNamedColors[] = {
    {"red", {0xff, 0x00, 0x00, 0xff}},       {"cyan", {0x00, 0xff, 0xff, 0xff}},
    {"blue", {0x00, 0x00, 0xff, 0xff}},      {"darkblue", {0x00, 0x00, 0xa0, 0xff}},
    {"lightblue", {0xad, 0xd8, 0xe6, 0xff}}, {"purple", {0x80, 0x00, 0x80, 0xff}},
    {"yellow", {0xff, 0xff, 0x00, 0xff}},    {"lime", {0x00, 0xff, 0x00, 0xff}},
    {"fuchsia", {0xff, 0x00, 0xff, 0xff}},   {"white", {0xff, 0xff, 0xff, 0xff}},
    {"silver", {0xc0, 0xc0, 0xc0, 0xff}},    {"grey", {0x80, 0x80, 0x80, 0xff}},
    {"black", {0x00, 0x00, 0x00, 0xff}},     {"orange", {0xff, 0xa5, 0x00, 0xff}},
    {"brown", {0xa5, 0x2a, 0x2a, 0xff}},     {"maroon", {0x80, 0x00, 0x00, 0xff}},
    {"green", {0x00, 0x80, 0x00, 0xff}},     {"olive", {0x80, 0x80, 0x00, 0xff}},
    {"navy", {0x00, 0x00, 0x80, 0xff}},      {"teal", {0x00, 0x80, 0x80, 0xff}},
    {"aqua", {0x00, 0xff, 0xff, 0xff}},      {"magenta", {0xff, 0x00, 0xff, 0xff}},
};

// A text unit with an upper-case ASCII letter in its low byte, lowered.
inline uint16_t LowerUnit(uint16_t unit)
{
    const uint16_t low = unit & 0xFF;
    return (low >= 'A' && low <= 'Z') ? uint16_t(unit + 32) : unit;
}

// Whether the keyword's letters stand at position p.
bool KeywordAt(const uint16_t* text, int length, int p, const char* keyword)
{
    for (int j = 0; keyword[j] != 0; ++j)
        if (p + j >= length || LowerUnit(text[p + j]) != uint16_t(keyword[j]))
            return false;
    return true;
}

// The keyword of the tag starting at p (-1 for none), with the position after its name and the closing flag.
int MatchTagName(const uint16_t* text, int length, int p, int& position, bool& closing)
{
    if (text[p] != '<' || p + 1 >= length)
        return -1;
    closing = text[p + 1] == '/';
    const int nameStart = closing ? p + 2 : p + 1;
    for (int k = 0; k < kKeywordCount; ++k)
    {
        if (!KeywordAt(text, length, nameStart, kKeywords[k]))
            continue;
        const int q = nameStart + int(strlen(kKeywords[k]));
        if (q >= length)
            continue;
        if ((!closing && text[q] == '=') || (text[q] == ' ' && k == kTagQuad) || text[q] == '>')
        {
            position = q;
            return k;
        }
    }
    return -1;
}

// The value after an '=' at p, up to '>' (or a space when asked), the end of the text; p ends on the character
// that stopped it. Quotes around a value of three or more characters are dropped.
std::string ReadValue(const uint16_t* text, int length, int& p, bool stopAtSpace)
{
    std::string value;
    if (p >= length || text[p] != '=')
        return value;
    ++p;
    while (p < length && text[p] != '>' && !(stopAtSpace && text[p] == ' '))
        value.push_back(char(text[p++] & 0xFF));
    if (value.size() >= 3 && value.front() == value.back() && (value.front() == '\'' || value.front() == '"'))
        value = value.substr(1, value.size() - 2);
    return value;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

bool EqualsIgnoringAsciiCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != 0; ++i)
    {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = char(y + 32);
        if (x != y)
            return false;
    }
    return i == a.size() && b[i] == 0;
}

int ParseInt(const std::string& value)
{
    return int(strtol(value.c_str(), nullptr, 10));
}

void ParseQuadAttributes(const uint16_t* text, int length, int& p, FormatChange& change)
{
    while (p < length && text[p] != '>')
    {
        int keyword = -1;
        for (int k = 0; k < kKeywordCount && keyword < 0; ++k)
        {
            const int q = p + int(strlen(kKeywords[k]));
            if (KeywordAt(text, length, p, kKeywords[k]) && q < length && text[q] == '=')
            {
                keyword = k;
                p = q;
            }
        }
        if (keyword < 0)
        {
            ++p;
            continue;
        }
        switch (keyword)
        {
        case kTagColor:
        {
            change.flags |= FormatChange::kColor;
            const std::string value = ReadValue(text, length, p, true);
            ParseMarkupColor(value.data(), int(value.size()), change.color);
            break;
        }
        case kTagSize:
            change.flags |= FormatChange::kSize;
            change.size = ParseInt(ReadValue(text, length, p, true));
            break;
        case kTagMaterial:
            change.flags |= FormatChange::kMaterial;
            change.material = ParseInt(ReadValue(text, length, p, true));
            break;
        case kTagX:
            change.imageX = float(strtod(ReadValue(text, length, p, true).c_str(), nullptr));
            break;
        case kTagY:
            change.imageY = float(strtod(ReadValue(text, length, p, true).c_str(), nullptr));
            break;
        case kTagWidth:
            change.imageWidth = float(strtod(ReadValue(text, length, p, true).c_str(), nullptr));
            break;
        case kTagHeight:
            change.imageHeight = float(strtod(ReadValue(text, length, p, true).c_str(), nullptr));
            break;
        default:
            ++p;
            break;
        }
    }
}

bool IsBalanced(const std::vector<FormatChange>& changes)
{
    std::vector<int> stack;
    for (const FormatChange& change : changes)
    {
        if ((change.flags & FormatChange::kClosing) == 0)
        {
            stack.push_back(change.flags);
            continue;
        }
        if (stack.empty() || stack.back() != (change.flags & ~FormatChange::kClosing))
            return false;
        stack.pop_back();
    }
    return stack.empty();
}
} // namespace

void ParseMarkupColor(const char* value, int length, uint8_t rgba[4])
{
    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0xFF;
    std::string v(value, size_t(length < 0 ? 0 : length));
    if (!v.empty() && v[0] == '#')
    {
        if (v.size() == 4 || v.size() == 5)
        {
            std::string wide = "#";
            for (size_t i = 1; i < v.size(); ++i)
                wide.append(2, v[i]);
            v = wide;
        }
        if (v.size() == 7 || v.size() == 9)
            for (size_t i = 1, b = 0; i + 1 < v.size(); i += 2, ++b)
                rgba[b] = uint8_t(HexDigit(v[i]) * 16 + HexDigit(v[i + 1]));
        return;
    }
    for (const NamedColor& named : kNamedColors)
        if (EqualsIgnoringAsciiCase(v, named.name))
        {
            memcpy(rgba, named.rgba, 4);
            return;
        }
}

std::vector<FormatChange> ParseRichTextMarkup(const uint16_t* text, int length)
{
    std::vector<FormatChange> changes;
    static const int kOpenFlags[] = {FormatChange::kBold, FormatChange::kItalic, FormatChange::kColor,
                                     FormatChange::kSize, FormatChange::kMaterial, FormatChange::kImage};
    int p = 0;
    while (p < length)
    {
        int position = p;
        bool closing = false;
        const int keyword = MatchTagName(text, length, p, position, closing);
        if (keyword < 0)
        {
            ++p;
            continue;
        }
        FormatChange change;
        change.start = p;
        if (keyword > kTagQuad)
            change.flags = FormatChange::kClosing;
        else
            change.flags = kOpenFlags[keyword] | (closing ? FormatChange::kClosing : 0);
        if (!closing && keyword <= kTagQuad)
        {
            switch (keyword)
            {
            case kTagColor:
            {
                const std::string value = ReadValue(text, length, position, false);
                ParseMarkupColor(value.data(), int(value.size()), change.color);
                break;
            }
            case kTagSize:
                change.size = ParseInt(ReadValue(text, length, position, false));
                break;
            case kTagMaterial:
                change.material = ParseInt(ReadValue(text, length, position, false));
                break;
            case kTagQuad:
                ParseQuadAttributes(text, length, position, change);
                break;
            default:
                break;
            }
        }
        change.length = position - change.start + 1;
        changes.push_back(change);
        if (keyword == kTagQuad && !closing)
        {
            FormatChange close = change;
            close.flags |= FormatChange::kClosing;
            close.length = 0;
            changes.push_back(close);
        }
        p = position + 1;
    }
    if (!IsBalanced(changes))
        changes.clear();
    return changes;
}
