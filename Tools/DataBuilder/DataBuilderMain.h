#pragma once
// The builder programs' command line:
//
//   <program> [--managed <Managed folder>] <description.txt> <output folder>
//
// Classes a program links beyond the builder's own are registered before this runs. Returns the exit status.
int DataBuilderMain(int argc, char** argv, bool printWritten);
