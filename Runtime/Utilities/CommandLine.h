#pragma once

#include <string>
#include <vector>

// The process's command line as handed to pre-initialisation, kept unchanged, and the two mode switches derived
// from it. Written on the main thread during start-up only. The array is referred to, not copied: it must stay
// alive while the command line is in use (main's argv does).
void SetCommandLine(int argc, const char* const* argv);

// True when some argument equals "-" followed by the name, ignoring ASCII case.
bool HasArgument(const char* name);

// The arguments that follow the first argument equal (ignoring case) to "-" + name, up to the next argument that
// begins with "-".
std::vector<std::string> GetArgumentValues(const char* name);

// The first of GetArgumentValues(name), or an empty text.
std::string GetFirstArgumentValue(const char* name);

// "-batchmode" and "-automated" on the command line.
bool IsBatchmode();
bool IsAutomated();

// True unless batch mode or automated mode is on.
bool IsInteractive();
