#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace Vitrel
{
// The messages of one shader parse and conversion, ordered by line, then by message text; an entry with the same
// line and message as an existing one is not added again.
class ShaderErrors
{
public:
    struct Entry
    {
        std::string message;
        std::string messageDetails;
        int32_t line = 0;
        bool warning = false;
        bool keep = false;

        bool operator<(const Entry& other) const
        {
            if (line != other.line)
                return line < other.line;
            return message < other.message;
        }
    };

    void Add(const std::string& message, int32_t line, bool warning, bool keep = false);
    // Removes every entry added without the keep flag.
    void ClearTransient();
    bool HasErrors() const;
    bool HasMessage(const std::string& message) const;
    const std::set<Entry>& Entries() const { return m_Entries; }
    bool Empty() const { return m_Entries.empty(); }
    void Clear() { m_Entries.clear(); }

private:
    std::set<Entry> m_Entries;
};
} // namespace Vitrel
