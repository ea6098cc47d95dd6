#include "Tools/DataBuilder/DataBuilderMain.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/DataBuilderScripts.h"

int DataBuilderMain(int argc, char** argv, bool printWritten)
{
    std::string managed;
    std::vector<const char*> positional;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--managed") == 0 && i + 1 < argc)
            managed = argv[++i];
        else
            positional.push_back(argv[i]);
    }
    if (positional.size() != 2)
    {
        std::fprintf(stderr, "usage: %s [--managed <Managed folder>] <description.txt> <output folder>\n", argv[0]);
        return 2;
    }
    const char* descriptionPath = positional[0];
    const char* outputFolder = positional[1];
    std::ifstream in(descriptionPath, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s\n", descriptionPath);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();

    DataDescription description;
    std::string error;
    if (!ParseDescription(text.str(), description, error))
    {
        std::fprintf(stderr, "%s:%s\n", descriptionPath, error.c_str());
        return 1;
    }
    description.folder = std::filesystem::path(descriptionPath).parent_path().string();
    // The command line's folder wins over the description's, which is relative to the description file.
    if (managed.empty() && !description.managedFolder.empty())
    {
        std::filesystem::path folder(description.managedFolder);
        if (folder.is_relative())
            folder = std::filesystem::path(descriptionPath).parent_path() / folder;
        managed = folder.string();
    }
    if (!managed.empty() && !StartDataBuilderScripting(managed, error))
    {
        std::fprintf(stderr, "%s: %s\n", descriptionPath, error.c_str());
        return 1;
    }
    if (managed.empty())
        RegisterMonoManagerWithoutScripting();
    std::vector<std::string> written;
    if (!BuildData(description, outputFolder, error, &written))
    {
        std::fprintf(stderr, "%s:%s\n", descriptionPath, error.c_str());
        return 1;
    }
    if (printWritten)
        for (const std::string& file : written)
            std::printf("wrote %s\n", file.c_str());
    return 0;
}
