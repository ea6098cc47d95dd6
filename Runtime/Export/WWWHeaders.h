#pragma once
// The request header map a script's WWW sends: alternating names and values; a later pair with the same name
// replaces the earlier value; a trailing name without value is ignored.

#include <string>
#include <vector>

#include "Runtime/Download/WWW.h"

WWWHeaders HeadersFromPairs(const std::vector<std::string>& pairs);
