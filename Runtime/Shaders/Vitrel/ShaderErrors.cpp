#include "Runtime/Shaders/Vitrel/ShaderErrors.h"

namespace Vitrel
{
void ShaderErrors::Add(const std::string& message, int32_t line, bool warning, bool keep)
{
    Entry entry;
    entry.message = message;
    entry.line = line;
    entry.warning = warning;
    entry.keep = keep;
    m_Entries.insert(entry);
}

void ShaderErrors::ClearTransient()
{
    for (auto it = m_Entries.begin(); it != m_Entries.end();)
    {
        if (!it->keep)
            it = m_Entries.erase(it);
        else
            ++it;
    }
}

bool ShaderErrors::HasErrors() const
{
    for (const Entry& entry : m_Entries)
        if (!entry.warning)
            return true;
    return false;
}

bool ShaderErrors::HasMessage(const std::string& message) const
{
    for (const Entry& entry : m_Entries)
        if (entry.message == message)
            return true;
    return false;
}
} // namespace Vitrel
