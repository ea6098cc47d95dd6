// vexil-databuilder: makes serialized files from a text description.
//
//   vexil-databuilder [--managed <Managed folder>] <description.txt> <output folder>
//
// See README.md beside this file for the description format.

#include "Tools/DataBuilder/DataBuilderMain.h"

int main(int argc, char** argv)
{
    return DataBuilderMain(argc, argv, true);
}
