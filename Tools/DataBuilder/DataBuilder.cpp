#include "Tools/DataBuilder/DataBuilder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Serialize/ObjectCopy.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Streams/ArchiveFileStream.h"
#include "Runtime/Streams/WebStreamHeader.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Tools/DataBuilder/DataBuilderScripts.h"

// ---------------------------------------------------------------------------------------------------------------
// Description parsing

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

// ---------------------------------------------------------------------------------------------------------------
// Re-encoding a stored form along its type tree

namespace
{
class Transcoder
{
public:
    Transcoder(const std::vector<uint8_t>& input, std::vector<uint8_t>& output,
               int32_t (*resolve)(const std::string&, int32_t, void*), void* user)
        : m_In(input), m_Out(output), m_Resolve(resolve), m_User(user), m_InPos(0)
    {
    }

    bool Root(const TypeTree& root, const std::vector<std::pair<std::string, DataValue>>& fields)
    {
        for (const auto& field : fields)
        {
            bool found = false;
            for (const TypeTree& child : root.m_Children)
                found = found || child.m_Name == field.first;
            if (!found)
                return Fail("class " + root.m_Type + " has no stored field '" + field.first + "'");
        }
        for (const TypeTree& child : root.m_Children)
        {
            const DataValue* value = nullptr;
            for (const auto& field : fields)
                if (field.first == child.m_Name)
                    value = &field.second;
            m_Path = child.m_Name;
            if (!Node(child, true, value, true))
                return false;
        }
        return true;
    }

    const std::string& Error() const { return m_Error; }

private:
    bool Fail(const std::string& what)
    {
        if (m_Error.empty())
            m_Error = what;
        return false;
    }

    bool Read(void* dst, size_t size)
    {
        if (m_InPos > m_In.size() || m_In.size() - m_InPos < size)
            return Fail("stored form of '" + m_Path + "' is shorter than its type tree");
        std::memcpy(dst, m_In.data() + m_InPos, size);
        m_InPos += size;
        return true;
    }
    void Write(const void* src, size_t size, bool emit)
    {
        if (emit)
            m_Out.insert(m_Out.end(), static_cast<const uint8_t*>(src), static_cast<const uint8_t*>(src) + size);
    }
    void Align(bool input, bool emit)
    {
        if (input)
            m_InPos = (m_InPos + 3) & ~size_t(3);
        if (emit)
            while (m_Out.size() % 4)
                m_Out.push_back(0);
    }

    bool Node(const TypeTree& node, bool input, const DataValue* value, bool emit)
    {
        bool ok;
        if (node.m_IsArray)
            ok = Array(node, input, value, emit);
        else if (node.m_Children.empty())
            ok = Scalar(node, input, value, emit);
        else if (node.m_Type.compare(0, 5, "PPtr<") == 0)
            ok = Reference(input, value, emit);
        else if (node.m_Children.size() == 1 && node.m_Children.front().m_IsArray)
        {
            // Containers and strings: the value goes to their array.
            ok = Node(node.m_Children.front(), input, value, emit);
        }
        else
            ok = Record(node, input, value, emit);
        if (ok && (node.m_MetaFlag & kAlignBytesFlag))
            Align(input, emit);
        return ok;
    }

    bool Record(const TypeTree& node, bool input, const DataValue* value, bool emit)
    {
        if (value && value->kind != DataValue::kRecord && value->kind != DataValue::kList)
            return Fail("field '" + m_Path + "' of type " + node.m_Type + " needs a record {…} or a list […]");
        if (value && value->kind == DataValue::kList && value->items.size() != node.m_Children.size())
            return Fail("field '" + m_Path + "' needs " + std::to_string(node.m_Children.size()) + " values");
        size_t index = 0;
        const std::string path = m_Path;
        for (const TypeTree& child : node.m_Children)
        {
            const DataValue* childValue = nullptr;
            if (value && value->kind == DataValue::kRecord)
                childValue = value->Field(child.m_Name);
            else if (value)
                childValue = &value->items[index];
            m_Path = path + "." + child.m_Name;
            if (!Node(child, input, childValue, emit))
                return false;
            ++index;
        }
        if (value && value->kind == DataValue::kRecord)
        {
            for (const auto& field : value->fields)
            {
                bool found = false;
                for (const TypeTree& child : node.m_Children)
                    found = found || child.m_Name == field.first;
                if (!found)
                    return Fail("type " + node.m_Type + " of '" + path + "' has no field '" + field.first + "'");
            }
        }
        m_Path = path;
        return true;
    }

    bool Array(const TypeTree& node, bool input, const DataValue* value, bool emit)
    {
        const TypeTree* element = nullptr;
        for (const TypeTree& child : node.m_Children)
            if (child.m_Name == "data")
                element = &child;
        if (element == nullptr)
            return Fail("array '" + m_Path + "' has no element type");

        int32_t inCount = 0;
        if (input)
        {
            if (!Read(&inCount, 4))
                return false;
            if (inCount < 0 || size_t(inCount) > m_In.size() - m_InPos)
                return Fail("stored count of '" + m_Path + "' is out of range");
        }
        if (value == nullptr)
        {
            int32_t count = input ? inCount : 0;
            Write(&count, 4, emit);
            for (int32_t i = 0; i < count; ++i)
                if (!Node(*element, input, nullptr, emit))
                    return false;
            return true;
        }

        // Skip what was stored, then write the new elements.
        for (int32_t i = 0; input && i < inCount; ++i)
            if (!Node(*element, true, nullptr, false))
                return false;
        if (value->kind == DataValue::kString && element->m_Children.empty() && element->m_ByteSize == 1)
        {
            int32_t count = int32_t(value->text.size());
            Write(&count, 4, emit);
            Write(value->text.data(), value->text.size(), emit);
            return true;
        }
        if (value->kind != DataValue::kList)
            return Fail("field '" + m_Path + "' needs a list […]" +
                        (element->m_ByteSize == 1 ? std::string(" or a string") : std::string()));
        int32_t count = int32_t(value->items.size());
        Write(&count, 4, emit);
        const std::string path = m_Path;
        for (size_t i = 0; i < value->items.size(); ++i)
        {
            m_Path = path + "[" + std::to_string(i) + "]";
            if (!Node(*element, false, &value->items[i], emit))
                return false;
        }
        m_Path = path;
        return true;
    }

    bool Reference(bool input, const DataValue* value, bool emit)
    {
        int32_t words[2] = {0, 0};
        if (input && !Read(words, 8))
            return false;
        if (value)
        {
            if (value->kind == DataValue::kNull)
                words[0] = 0;
            else if (value->kind == DataValue::kReference)
            {
                words[0] = m_Resolve(value->text, value->pathID, m_User);
                if (words[0] == 0)
                    return Fail("reference of '" + m_Path + "' does not name a file of the description");
            }
            else
                return Fail("field '" + m_Path + "' needs ref(...) or null");
            words[1] = 0;
        }
        Write(words, 8, emit);
        return true;
    }

    bool Scalar(const TypeTree& node, bool input, const DataValue* value, bool emit)
    {
        const int32_t size = node.m_ByteSize;
        if (size <= 0 || size > 8)
            return Fail("field '" + m_Path + "' has type " + node.m_Type + " of unknown size");
        uint8_t bytes[8] = {};
        if (input && !Read(bytes, size_t(size)))
            return false;
        if (value)
        {
            const std::string& type = node.m_Type;
            double number = 0;
            int64_t integer = 0;
            if (value->kind == DataValue::kBool)
                number = integer = value->boolean ? 1 : 0;
            else if (value->kind == DataValue::kNumber)
            {
                number = value->number;
                integer = value->integer;
            }
            else if (value->kind == DataValue::kString && value->text.size() == 1 && size == 1)
                number = integer = uint8_t(value->text[0]);
            else
                return Fail("field '" + m_Path + "' of type " + type + " needs a number");
            std::memset(bytes, 0, sizeof(bytes));
            if (type == "float")
            {
                float f = float(number);
                std::memcpy(bytes, &f, 4);
            }
            else if (type == "double")
                std::memcpy(bytes, &number, 8);
            else if (type == "bool")
                bytes[0] = integer != 0;
            else
                std::memcpy(bytes, &integer, size_t(size)); // little-endian: the low bytes
        }
        Write(bytes, size_t(size), emit);
        return true;
    }

    const std::vector<uint8_t>& m_In;
    std::vector<uint8_t>& m_Out;
    int32_t (*m_Resolve)(const std::string&, int32_t, void*);
    void* m_User;
    size_t m_InPos;
    std::string m_Path;
    std::string m_Error;
};
} // namespace

bool TranscodeStoredForm(const TypeTree& tree, const std::vector<uint8_t>& input,
                         const std::vector<std::pair<std::string, DataValue>>& fields,
                         int32_t (*resolveReference)(const std::string& file, int32_t pathID, void* user), void* user,
                         std::vector<uint8_t>& output, std::string& error)
{
    output.clear();
    Transcoder transcoder(input, output, resolveReference, user);
    if (!transcoder.Root(tree, fields))
    {
        error = transcoder.Error();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Building

void InitializeDataBuilderEngine()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SetMainThread();
    InitializeObjectSystem();
    RegisterNativeClasses();
    InitializeClassTable();
    InitializeManagerClassIds();
    if (GetPersistentManager() == nullptr)
        CreatePathNamePersistentManager();
}

namespace
{
struct ResolveContext
{
    const DataDescription* description;
    const DataBuilderFile* current;
};

int32_t ResolveReference(const std::string& file, int32_t pathID, void* user)
{
    ResolveContext* context = static_cast<ResolveContext*>(user);
    const std::string& name = file.empty() ? context->current->name : file;
    bool known = false;
    for (const DataBuilderFile& f : context->description->files)
        known = known || f.name == name;
    // References to files outside the description are allowed (built-in resources, other data sets).
    (void)known;
    if (pathID == 0)
        return 0;
    return GetPersistentManager()->GetInstanceIDFromPathAndPathID(name, pathID);
}

// Sets stored fields of an object through its own read transfer: its stored form, re-encoded with the fields.
bool SetObjectFields(Object* object, const std::vector<std::pair<std::string, DataValue>>& fields,
                     ResolveContext& context, std::string& error)
{
    TypeTree tree;
    GenerateTypeTree(*object, tree);
    SerializeByteArray stored(kMemTempAlloc);
    WriteObjectToArray(object, stored);
    std::vector<uint8_t> input(stored.begin(), stored.end());
    std::vector<uint8_t> output;
    if (!TranscodeStoredForm(tree, input, fields, &ResolveReference, &context, output, error))
        return false;
    SerializeByteArray updated(kMemTempAlloc);
    updated.assign(output.begin(), output.end());
    ReadObjectFromArray(object, updated);
    return true;
}

// Writes bytes to path, making its folders first.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

int ClassIDFromName(const std::string& name)
{
    int64_t number = 0;
    char* end = nullptr;
    number = std::strtoll(name.c_str(), &end, 10);
    if (end && *end == 0 && !name.empty())
        return int(number);
    return FindClassIdByName(name);
}
} // namespace

bool BuildData(const DataDescription& description, const std::string& outputFolder, std::string& error,
               std::vector<std::string>* writtenFiles)
{
    InitializeDataBuilderEngine();
    PersistentManager& pm = *GetPersistentManager();
    auto fail = [&](int line, const std::string& what) {
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    };

    // Make every object first, so references may point forward.
    std::vector<std::vector<Object*>> objects(description.files.size());
    for (size_t f = 0; f < description.files.size(); ++f)
    {
        const DataBuilderFile& file = description.files[f];
        if (!IsContainedPathName(file.name))
            return fail(file.line, "file name '" + file.name + "' must stay inside the output folder");
        for (const DataBuilderObject& entry : file.objects)
        {
            const int classID = ClassIDFromName(entry.className);
            const ClassRecord* record = FindClassType(classID);
            if ((record == nullptr || record->factory == nullptr) && IsScriptClassName(entry.className) &&
                !IsDataBuilderScriptingStarted())
                return fail(entry.line, "class '" + entry.className +
                                            "' needs the managed runtime: give the Managed folder of the script "
                                            "assemblies (--managed or a 'managed' line)");
            if (record == nullptr || record->factory == nullptr || record->isAbstract)
                return fail(entry.line, "class '" + entry.className + "' cannot be made by this build");
            const int32_t instanceID = pm.GetInstanceIDFromPathAndPathID(file.name, entry.pathID);
            Object* object = FindLoadedObject(instanceID);
            // An object under this address from a previous build (or a load) would carry its old field values
            // into this build: every object starts afresh from its constructor. A scripting manager is kept, since
            // making one takes the process's scripting manager role; its stored lists are cleared instead.
            if (object != nullptr && !ClearKeptScriptingManager(object, classID))
            {
                DeleteObjectLocked(object);
                object = nullptr;
            }
            std::string managerError;
            if (object == nullptr && !CanMakeScriptingManager(classID, managerError))
                return fail(entry.line, managerError);
            if (object == nullptr)
                object = CreateObjectOfClass(classID, instanceID, kMemBaseObject, kCreateObjectDefault);
            if (object == nullptr)
                return fail(entry.line, "class '" + entry.className + "' produced no object");
            if (entry.reset)
                object->Reset();
            objects[f].push_back(object);
        }
    }

    int scriptingLine = 0;
    if (!PrepareDataBuilderScripting(description, scriptingLine, error))
        return fail(scriptingLine, error);

    // Set the fields through each class's own read transfer: scripts first, so that each behaviour is bound to its
    // script's class (and its type tree holds the class's fields) before its own fields are set.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t f = 0; f < description.files.size(); ++f)
        {
            const DataBuilderFile& file = description.files[f];
            ResolveContext context{&description, &file};
            for (size_t o = 0; o < file.objects.size(); ++o)
            {
                const DataBuilderObject& entry = file.objects[o];
                Object* object = objects[f][o];
                const bool script = IsScriptAsset(object);
                if (script != (pass == 0))
                    continue;
                std::string fieldError;
                if (IsScriptBehaviour(object))
                {
                    int32_t scriptID = 0;
                    for (const auto& field : entry.fields)
                        if (field.first == "m_Script")
                        {
                            if (field.second.kind == DataValue::kReference)
                                scriptID = ResolveReference(field.second.text, field.second.pathID, &context);
                            else if (field.second.kind != DataValue::kNull)
                                return fail(entry.line, "m_Script is a reference: ref(..) or null");
                        }
                    if (!BindBuiltBehaviour(object, scriptID, fieldError))
                        return fail(entry.line, fieldError);
                }
                if (!entry.fields.empty() && !SetObjectFields(object, entry.fields, context, fieldError))
                    return fail(entry.line, fieldError);
                if (script && !BindBuiltScript(object, fieldError))
                    return fail(entry.line, fieldError);
            }
        }

    // Every file and archive name is checked before anything is written.
    std::map<std::string, size_t> fileIndex;
    for (size_t f = 0; f < description.files.size(); ++f)
        if (!fileIndex.emplace(description.files[f].name, f).second)
            return fail(description.files[f].line, "file '" + description.files[f].name + "' is described twice");
    for (const DataBuilderArchive& archive : description.archives)
    {
        if (!IsContainedPathName(archive.name))
            return fail(archive.line, "archive name '" + archive.name + "' must stay inside the output folder");
        if (fileIndex.count(archive.name))
            return fail(archive.line, "archive '" + archive.name + "' has the name of a file of the description");
        if (archive.levels.empty())
            return fail(archive.line, "archive '" + archive.name + "' has no level");
        if (archive.levelsToDownload > archive.levels.size())
            return fail(archive.line, "archive '" + archive.name + "' downloads more levels than it has");
        std::set<std::string> members;
        for (const std::vector<std::string>& level : archive.levels)
            for (const std::string& member : level)
            {
                if (!fileIndex.count(member))
                    return fail(archive.line, "archive member '" + member + "' is not a file of the description");
                if (!IsValidArchiveFileName(member))
                    return fail(archive.line, "archive member '" + member + "' is not a name a web stream accepts");
                if (!members.insert(member).second)
                    return fail(archive.line, "archive member '" + member + "' is listed twice");
            }
    }

    std::vector<std::vector<uint8_t>> bytes(description.files.size());
    for (size_t f = 0; f < description.files.size(); ++f)
    {
        const DataBuilderFile& file = description.files[f];
        const std::string path = (std::filesystem::path(outputFolder) / file.name).string();
        if (!pm.WriteFileToMemory(file.name, bytes[f], objects[f], file.options) || !WriteWholeFile(path, bytes[f]))
            return fail(file.line, "could not write " + path);
        if (writtenFiles)
            writtenFiles->push_back(path);
    }

    for (const DataBuilderArchive& archive : description.archives)
    {
        std::vector<WebStreamArchiveFile> members;
        uint64_t total = 0;
        for (size_t level = 0; level < archive.levels.size(); ++level)
            for (const std::string& member : archive.levels[level])
            {
                members.push_back({member, bytes[fileIndex[member]], int(level)});
                total += members.back().data.size() + member.size() + 9;
            }
        if (total > 0xFFFFFFF0u)
            return fail(archive.line, "archive '" + archive.name + "' would exceed 4 GB");
        WebStreamArchiveOptions options;
        options.compressed = archive.compressed;
        options.levelsToDownload = archive.levelsToDownload;
        const std::vector<uint8_t> data = BuildWebStreamArchive(members, options);
        const std::string path = (std::filesystem::path(outputFolder) / archive.name).string();
        if (data.empty())
            return fail(archive.line, "could not compress archive '" + archive.name + "'");
        if (!WriteWholeFile(path, data))
            return fail(archive.line, "could not write " + path);
        if (writtenFiles)
            writtenFiles->push_back(path);
    }
    return true;
}
