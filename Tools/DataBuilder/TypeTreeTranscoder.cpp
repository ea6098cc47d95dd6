// Re-encoding an object's stored form along its type tree, with some fields given new values.

#include "Tools/DataBuilder/DataBuilder.h"

#include <cstring>
#include <map>

#include "Runtime/Serialize/SerializationFlags.h"
#include "Runtime/Serialize/TypeTree.h"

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
