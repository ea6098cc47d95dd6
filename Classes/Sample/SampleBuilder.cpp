// vexil-sample-builder: the data builder with every class of the player's modules, for the sample bundle.
//
//   vexil-sample-builder <description.txt> <output folder>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/PlayerClassRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Tools/DataBuilder/DataBuilder.h"

#include <cstdio>
#include <fstream>
#include <sstream>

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

    RegisterPlayerModuleClasses();
    // The scripting module's manager joins the registry when the player starts its runtime; the builder has none.
    AddClassRegistration(kClassMonoManager, &MonoManager::RegisterClass, nullptr, nullptr, nullptr);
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
    return 0;
}
