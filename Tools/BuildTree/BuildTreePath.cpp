#include "Tools/BuildTree/BuildTreePath.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <string>

namespace vexil
{
namespace
{
const char* Keep(std::string value)
{
    static std::mutex mutex;
    static std::set<std::string>* kept = new std::set<std::string>();  // never freed: callers keep the pointers
    std::lock_guard<std::mutex> lock(mutex);
    return kept->insert(std::move(value)).first->c_str();
}

std::string Resolve(const std::string& relative)
{
    if (relative.empty())
        return VEXIL_BUILD_TREE_ROOT;
    return (std::filesystem::path(VEXIL_BUILD_TREE_ROOT) / relative).lexically_normal().string();
}
}  // namespace

const char* BuildTreePath(const char* relative)
{
    return Keep(Resolve(relative != nullptr ? relative : ""));
}

const char* BuildTreePathList(const char* relative)
{
    const std::string list = relative != nullptr ? relative : "";
    std::string out;
    size_t start = 0;
    while (true)
    {
        const size_t end = list.find(':', start);
        const std::string entry = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!entry.empty())
            out += Resolve(entry);
        if (end == std::string::npos)
            break;
        out += ':';
        start = end + 1;
    }
    return Keep(std::move(out));
}
}  // namespace vexil
