// vexil-databuilder: makes serialized files from a text description.
//
//   vexil-databuilder <description.txt> <output folder>
//
// See README.md beside this file for the description format.

#include <cstdio>
#include <fstream>
#include <sstream>

#include "Tools/DataBuilder/DataBuilder.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <description.txt> <output folder>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();

    DataDescription description;
    std::string error;
    if (!ParseDescription(text.str(), description, error))
    {
        std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
        return 1;
    }
    std::vector<std::string> written;
    if (!BuildData(description, argv[2], error, &written))
    {
        std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
        return 1;
    }
    for (const std::string& file : written)
        std::printf("wrote %s\n", file.c_str());
    return 0;
}
