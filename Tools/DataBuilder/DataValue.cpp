#include "Tools/DataBuilder/DataValue.h"

#include <cctype>
#include <cstdlib>

const DataValue* DataValue::Field(const std::string& name) const
{
    for (const auto& field : fields)
        if (field.first == name)
            return &field.second;
    return nullptr;
}

namespace
{
class ValueParser
{
public:
    explicit ValueParser(const std::string& text) : m_Text(text), m_Pos(0) {}

    bool ParseAll(DataValue& out, std::string& error)
    {
        if (!Parse(out, 0))
        {
            error = m_Error;
            return false;
        }
        SkipSpace();
        if (m_Pos != m_Text.size())
        {
            error = Fail("unexpected text after the value");
            return false;
        }
        return true;
    }

private:
    static const int kMaxDepth = 64;

    std::string Fail(const std::string& what)
    {
        m_Error = what + " at column " + std::to_string(m_Pos + 1);
        return m_Error;
    }
    void SkipSpace()
    {
        while (m_Pos < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[m_Pos])))
            ++m_Pos;
    }
    bool Consume(char c)
    {
        SkipSpace();
        if (m_Pos < m_Text.size() && m_Text[m_Pos] == c)
        {
            ++m_Pos;
            return true;
        }
        return false;
    }
    bool Word(std::string& out)
    {
        SkipSpace();
        size_t start = m_Pos;
        while (m_Pos < m_Text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_Text[m_Pos])) || m_Text[m_Pos] == '_'))
            ++m_Pos;
        out = m_Text.substr(start, m_Pos - start);
        return !out.empty();
    }
    bool String(std::string& out)
    {
        SkipSpace();
        if (m_Pos >= m_Text.size() || m_Text[m_Pos] != '"')
        {
            Fail("expected a string");
            return false;
        }
        ++m_Pos;
        out.clear();
        while (m_Pos < m_Text.size() && m_Text[m_Pos] != '"')
        {
            char c = m_Text[m_Pos++];
            if (c == '\\' && m_Pos < m_Text.size())
            {
                char e = m_Text[m_Pos++];
                c = e == 'n' ? '\n' : e == 't' ? '\t' : e;
            }
            out.push_back(c);
        }
        if (m_Pos >= m_Text.size())
        {
            Fail("unterminated string");
            return false;
        }
        ++m_Pos;
        return true;
    }
    bool Number(DataValue& out)
    {
        SkipSpace();
        const char* begin = m_Text.c_str() + m_Pos;
        char* end = nullptr;
        double value = std::strtod(begin, &end);
        if (end == begin)
        {
            Fail("expected a value");
            return false;
        }
        std::string token(begin, size_t(end - begin));
        m_Pos += size_t(end - begin);
        out.kind = DataValue::kNumber;
        out.number = value;
        out.isInteger = token.find_first_of(".eE") == std::string::npos ||
                        (token.size() > 1 && (token[1] == 'x' || token[1] == 'X'));
        out.integer = out.isInteger ? std::strtoll(token.c_str(), nullptr, 0) : int64_t(value);
        return true;
    }

    bool Parse(DataValue& out, int depth)
    {
        if (depth > kMaxDepth)
        {
            Fail("values nest too deeply");
            return false;
        }
        SkipSpace();
        if (m_Pos >= m_Text.size())
        {
            Fail("expected a value");
            return false;
        }
        const char c = m_Text[m_Pos];
        if (c == '"')
        {
            out.kind = DataValue::kString;
            return String(out.text);
        }
        if (c == '[')
        {
            ++m_Pos;
            out.kind = DataValue::kList;
            if (Consume(']'))
                return true;
            do
            {
                out.items.emplace_back();
                if (!Parse(out.items.back(), depth + 1))
                    return false;
            } while (Consume(','));
            if (!Consume(']'))
            {
                Fail("expected ']'");
                return false;
            }
            return true;
        }
        if (c == '{')
        {
            ++m_Pos;
            out.kind = DataValue::kRecord;
            if (Consume('}'))
                return true;
            do
            {
                std::string name;
                SkipSpace();
                if (m_Pos < m_Text.size() && m_Text[m_Pos] == '"')
                {
                    if (!String(name))
                        return false;
                }
                else if (!Word(name))
                {
                    Fail("expected a field name");
                    return false;
                }
                if (!Consume(':'))
                {
                    Fail("expected ':'");
                    return false;
                }
                out.fields.emplace_back(name, DataValue());
                if (!Parse(out.fields.back().second, depth + 1))
                    return false;
            } while (Consume(','));
            if (!Consume('}'))
            {
                Fail("expected '}'");
                return false;
            }
            return true;
        }
        if (std::isalpha(static_cast<unsigned char>(c)))
        {
            std::string word;
            Word(word);
            if (word == "true" || word == "false")
            {
                out.kind = DataValue::kBool;
                out.boolean = word == "true";
                return true;
            }
            if (word == "null")
            {
                out.kind = DataValue::kNull;
                return true;
            }
            if (word == "bytes")
            {
                // bytes("file"): the file's bytes, read when the data is built.
                out.kind = DataValue::kList;
                out.bytesFile = true;
                if (!Consume('(') || !String(out.text) || !Consume(')'))
                {
                    Fail("expected bytes(\"file\")");
                    return false;
                }
                return true;
            }
            if (word == "ref")
            {
                // ref(pathID) in the current file, or ref("file", pathID).
                out.kind = DataValue::kReference;
                if (!Consume('('))
                {
                    Fail("expected '('");
                    return false;
                }
                SkipSpace();
                if (m_Pos < m_Text.size() && m_Text[m_Pos] == '"')
                {
                    if (!String(out.text) || !Consume(','))
                    {
                        Fail("expected ref(\"file\", pathID)");
                        return false;
                    }
                }
                DataValue id;
                if (!Number(id) || !id.isInteger)
                {
                    Fail("expected a path ID");
                    return false;
                }
                out.pathID = int32_t(id.integer);
                if (!Consume(')'))
                {
                    Fail("expected ')'");
                    return false;
                }
                return true;
            }
            Fail("unknown word '" + word + "'");
            return false;
        }
        return Number(out);
    }

    const std::string& m_Text;
    size_t m_Pos;
    std::string m_Error;
};
} // namespace

bool ParseDataValue(const std::string& text, DataValue& out, std::string& error)
{
    out = DataValue();
    ValueParser parser(text);
    return parser.ParseAll(out, error);
}
