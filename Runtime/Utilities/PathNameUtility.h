#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Pure string functions over "/"-separated UTF-8 paths.

// a and b with exactly one "/" between them; an empty part gives the other one unchanged.
std::string JoinPath(const std::string& a, const std::string& b);
// name + "." + extension, or name when the extension is empty.
std::string AppendPathNameExtension(const std::string& name, const std::string& extension);
// The text after the last "." when that "." lies after the last "/", else empty.
std::string GetPathNameExtension(const std::string& path);
// The text before the last "." when that "." lies after the last "/", else the whole path.
std::string DeletePathNameExtension(const std::string& path);
// The text after the last "/", or the whole path when it has none.
std::string GetLastPathComponent(const std::string& path);
// The text before the last "/", or empty when it has none.
std::string DeleteLastPathComponent(const std::string& path);

// The pieces between separators; empty pieces are left out.
std::vector<std::string> SplitString(const char* text, size_t length, char separator);
inline std::vector<std::string> SplitString(const std::string& text, char separator)
{
    return SplitString(text.data(), text.size(), separator);
}
