// Web-stream archives of the built files: their names and members checked before anything is written, then each
// archive written from the files' bytes.

#include "Tools/DataBuilder/DataBuilderArchives.h"

#include <filesystem>
#include <set>

#include "Runtime/Streams/ArchiveFileStream.h"
#include "Runtime/Streams/WebStreamHeader.h"

namespace
{
struct Failure
{
    int& line;
    std::string& message;
    bool operator()(int at, const std::string& what) const
    {
        line = at;
        message = what;
        return false;
    }
};
} // namespace

bool CheckArchives(const DataDescription& description, const std::map<std::string, size_t>& fileIndex, int& line,
                   std::string& message)
{
    Failure Fail{line, message};
    for (const DataBuilderArchive& archive : description.archives)
    {
        if (!IsContainedPathName(archive.name))
            return Fail(archive.line, "archive name '" + archive.name + "' must stay inside the output folder");
        if (fileIndex.count(archive.name))
            return Fail(archive.line, "archive '" + archive.name + "' has the name of a file of the description");
        if (archive.levels.empty())
            return Fail(archive.line, "archive '" + archive.name + "' has no level");
        if (archive.levelsToDownload > archive.levels.size())
            return Fail(archive.line, "archive '" + archive.name + "' downloads more levels than it has");
        std::set<std::string> members;
        for (const std::vector<std::string>& level : archive.levels)
            for (const std::string& member : level)
            {
                if (!fileIndex.count(member))
                    return Fail(archive.line, "archive member '" + member + "' is not a file of the description");
                if (!IsValidArchiveFileName(member))
                    return Fail(archive.line, "archive member '" + member + "' is not a name a web stream accepts");
                if (!members.insert(member).second)
                    return Fail(archive.line, "archive member '" + member + "' is listed twice");
            }
    }

    return true;
}

bool WriteArchives(const DataDescription& description, const std::map<std::string, size_t>& fileIndex,
                   const std::vector<std::vector<uint8_t>>& bytes, const std::string& outputFolder,
                   std::vector<std::string>* writtenFiles, int& line, std::string& message)
{
    Failure Fail{line, message};
    for (const DataBuilderArchive& archive : description.archives)
    {
        std::vector<WebStreamArchiveFile> members;
        uint64_t total = 0;
        for (size_t level = 0; level < archive.levels.size(); ++level)
            for (const std::string& member : archive.levels[level])
            {
                members.push_back({member, bytes[fileIndex.at(member)], int(level)});
                total += members.back().data.size() + member.size() + 9;
            }
        if (total > 0xFFFFFFF0u)
            return Fail(archive.line, "archive '" + archive.name + "' would exceed 4 GB");
        WebStreamArchiveOptions options;
        options.compressed = archive.compressed;
        options.levelsToDownload = archive.levelsToDownload;
        const std::vector<uint8_t> data = BuildWebStreamArchive(members, options);
        const std::string path = (std::filesystem::path(outputFolder) / archive.name).string();
        if (data.empty())
            return Fail(archive.line, "could not compress archive '" + archive.name + "'");
        if (!WriteWholeFile(path, data))
            return Fail(archive.line, "could not write " + path);
        if (writtenFiles)
            writtenFiles->push_back(path);
    }
    return true;
}
