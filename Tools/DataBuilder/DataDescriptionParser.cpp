// The data builder's text format read into a description: files of objects with their fields, archives and
// options (Tools/DataBuilder/README.md describes the format).

#include "Tools/DataBuilder/DataBuilder.h"

#include <cstring>
#include <sstream>

namespace
{
std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Removes a trailing comment that is not inside a string.
std::string StripComment(const std::string& line)
{
    bool inString = false;
    for (size_t i = 0; i < line.size(); ++i)
    {
        char c = line[i];
        if (inString && c == '\\')
        {
            ++i;
            continue;
        }
        if (c == '"')
            inString = !inString;
        else if (c == '#' && !inString)
            return line.substr(0, i);
    }
    return line;
}

// Bracket depth of a text outside strings (negative means unbalanced closing).
int BracketBalance(const std::string& text)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (inString && c == '\\')
        {
            ++i;
            continue;
        }
        if (c == '"')
            inString = !inString;
        else if (!inString && (c == '[' || c == '{' || c == '('))
            ++depth;
        else if (!inString && (c == ']' || c == '}' || c == ')'))
            --depth;
    }
    return depth;
}

// Splits a header line into words; quoted words keep their spaces.
bool SplitWords(const std::string& line, std::vector<std::string>& words)
{
    words.clear();
    size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        std::string word;
        if (line[i] == '"')
        {
            DataValue value;
            size_t end = i + 1;
            while (end < line.size() && line[end] != '"')
                end += line[end] == '\\' ? 2 : 1;
            if (end >= line.size())
                return false;
            std::string error;
            if (!ParseDataValue(line.substr(i, end - i + 1), value, error))
                return false;
            word = "\"" + value.text;
            i = end + 1;
        }
        else
        {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word.push_back(line[i++]);
        }
        words.push_back(word);
    }
    return true;
}

bool ToInt(const std::string& word, int64_t& out)
{
    if (word.empty() || word[0] == '"')
        return false;
    char* end = nullptr;
    out = std::strtoll(word.c_str(), &end, 0);
    return end && *end == 0;
}

std::string Unquote(const std::string& word)
{
    return !word.empty() && word[0] == '"' ? word.substr(1) : word;
}
} // namespace

bool IsContainedPathName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos)
        return false;
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == "..")
            return false;
    return true;
}

bool ParseDescription(const std::string& text, DataDescription& out, std::string& error)
{
    out = DataDescription();
    std::stringstream stream(text);
    std::string raw;
    int lineNumber = 0;
    auto fail = [&](int line, const std::string& what) {
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    };

    // What the last header line started: objects and fields belong to a file, levels to an archive.
    enum
    {
        kInNothing,
        kInFile,
        kInArchive
    } current = kInNothing;

    while (std::getline(stream, raw))
    {
        ++lineNumber;
        std::string line = Trim(StripComment(raw));
        if (line.empty())
            continue;
        std::vector<std::string> words;
        if (!SplitWords(line, words))
            return fail(lineNumber, "unterminated string");

        if (words[0] == "file")
        {
            if (words.size() < 2)
                return fail(lineNumber, "file needs a name");
            DataBuilderFile file;
            file.name = Unquote(words[1]);
            file.line = lineNumber;
            if (!IsContainedPathName(file.name))
                return fail(lineNumber, "file name '" + file.name + "' must stay inside the output folder");
            for (size_t i = 2; i < words.size(); ++i)
            {
                int64_t number = 0;
                if (words[i] == "version" && i + 1 < words.size() && ToInt(words[i + 1], number))
                {
                    if (number == 1 || number < 0 || number > 9)
                        return fail(lineNumber, "unsupported file version");
                    file.options.version = uint32_t(number);
                    ++i;
                }
                else if (words[i] == "platform" && i + 1 < words.size() && ToInt(words[i + 1], number))
                {
                    file.options.targetPlatform = int32_t(number);
                    ++i;
                }
                else if (words[i] == "engine" && i + 1 < words.size())
                    file.options.engineVersion = Unquote(words[++i]);
                else if (words[i] == "bigendian")
                    file.options.bigEndian = true;
                else if (words[i] == "longids")
                    file.options.longObjectIDs = true;
                else
                    return fail(lineNumber, "unknown file option '" + Unquote(words[i]) + "'");
            }
            out.files.push_back(file);
            current = kInFile;
            continue;
        }

        if (words[0] == "archive")
        {
            if (words.size() < 2)
                return fail(lineNumber, "archive needs a name");
            DataBuilderArchive archive;
            archive.name = Unquote(words[1]);
            archive.line = lineNumber;
            if (!IsContainedPathName(archive.name))
                return fail(lineNumber, "archive name '" + archive.name + "' must stay inside the output folder");
            for (size_t i = 2; i < words.size(); ++i)
            {
                int64_t number = 0;
                if (words[i] == "raw")
                    archive.compressed = false;
                else if (words[i] == "download" && i + 1 < words.size() && ToInt(words[i + 1], number) &&
                         number > 0 && number <= 0xFFFF)
                {
                    archive.levelsToDownload = uint32_t(number);
                    ++i;
                }
                else
                    return fail(lineNumber, "unknown archive option '" + Unquote(words[i]) + "'");
            }
            out.archives.push_back(archive);
            current = kInArchive;
            continue;
        }

        if (words[0] == "managed")
        {
            if (words.size() != 2 || words[1].empty() || words[1][0] != '"')
                return fail(lineNumber, "expected: managed \"<Managed folder>\"");
            if (!out.managedFolder.empty())
                return fail(lineNumber, "the Managed folder is given twice");
            out.managedFolder = Unquote(words[1]);
            out.managedLine = lineNumber;
            current = kInNothing;
            continue;
        }

        if (words[0] == "level")
        {
            if (current != kInArchive)
                return fail(lineNumber, "level outside an archive");
            if (words.size() < 2)
                return fail(lineNumber, "level needs at least one file");
            std::vector<std::string> level;
            for (size_t i = 1; i < words.size(); ++i)
            {
                if (words[i].empty() || words[i][0] != '"')
                    return fail(lineNumber, "level files are quoted names");
                level.push_back(Unquote(words[i]));
            }
            out.archives.back().levels.push_back(level);
            continue;
        }

        if (words[0] == "object")
        {
            if (current != kInFile)
                return fail(lineNumber, out.files.empty() ? "object before any file" : "object outside a file");
            int64_t pathID = 0;
            if (words.size() < 3 || !ToInt(words[1], pathID) || pathID == 0 || pathID != int32_t(pathID))
                return fail(lineNumber, "expected: object <path ID> \"<class>\" [reset]");
            DataBuilderObject object;
            object.pathID = int32_t(pathID);
            object.className = Unquote(words[2]);
            object.line = lineNumber;
            for (size_t i = 3; i < words.size(); ++i)
            {
                if (words[i] == "reset")
                    object.reset = true;
                else
                    return fail(lineNumber, "unknown object option '" + Unquote(words[i]) + "'");
            }
            for (const DataBuilderObject& other : out.files.back().objects)
                if (other.pathID == object.pathID)
                    return fail(lineNumber, "path ID " + std::to_string(pathID) + " is used twice in this file");
            out.files.back().objects.push_back(object);
            continue;
        }

        // A field: name: value, the value continuing over lines until its brackets close.
        size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0)
            return fail(lineNumber, "expected 'file', 'object', 'archive', 'level' or 'field: value'");
        if (current != kInFile || out.files.back().objects.empty())
            return fail(lineNumber, "field outside an object");
        std::string name = Unquote(Trim(line.substr(0, colon)));
        if (!name.empty() && name.back() == '"')
            name.pop_back();
        std::string valueText = line.substr(colon + 1);
        const int start = lineNumber;
        while (BracketBalance(valueText) > 0 && std::getline(stream, raw))
        {
            ++lineNumber;
            valueText += " " + Trim(StripComment(raw));
        }
        DataValue value;
        std::string valueError;
        if (!ParseDataValue(valueText, value, valueError))
            return fail(start, "field '" + name + "': " + valueError);
        out.files.back().objects.back().fields.emplace_back(name, value);
    }
    return true;
}
