#include "Runtime/Utilities/PathNameUtility.h"

std::string JoinPath(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    bool aEnds = a.back() == '/';
    bool bBegins = b.front() == '/';
    if (aEnds && bBegins)
        return a + b.substr(1);
    if (!aEnds && !bBegins)
        return a + "/" + b;
    return a + b;
}

std::string AppendPathNameExtension(const std::string& name, const std::string& extension)
{
    if (extension.empty())
        return name;
    return name + "." + extension;
}

namespace
{
    // Position of the extension's "." or npos when the last component has none.
    size_t ExtensionDot(const std::string& path)
    {
        size_t dot = path.rfind('.');
        if (dot == std::string::npos)
            return dot;
        size_t slash = path.rfind('/');
        if (slash != std::string::npos && slash > dot)
            return std::string::npos;
        return dot;
    }
}

std::string GetPathNameExtension(const std::string& path)
{
    size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string DeletePathNameExtension(const std::string& path)
{
    size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string GetLastPathComponent(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DeleteLastPathComponent(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<std::string> SplitString(const char* text, size_t length, char separator)
{
    std::vector<std::string> pieces;
    if (text == nullptr)
        return pieces;
    size_t start = 0;
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || text[i] == separator)
        {
            if (i > start)
                pieces.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    return pieces;
}
