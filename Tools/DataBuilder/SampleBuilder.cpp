// vexil-sample-builder: the data builder with every class of the player's modules, for the sample bundle.
//
//   vexil-sample-builder [--managed <Managed folder>] <description.txt> <output folder>

#include "Runtime/Misc/PlayerClassRegistration.h"
#include "Tools/DataBuilder/DataBuilderMain.h"

int main(int argc, char** argv)
{
    RegisterPlayerModuleClasses();
    return DataBuilderMain(argc, argv, false);
}
