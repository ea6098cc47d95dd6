#pragma once

// The archives of a description (see DataBuilderArchives.cpp).

#include "Tools/DataBuilder/DataBuilder.h"

#include <map>
#include <string>
#include <vector>

// False with the description line and message of the first fault: an archive name outside the output folder or
// equal to a file's, no level, more levels to download than levels, a member that is no file of the description,
// not a name a web stream accepts, or listed twice. fileIndex maps file names to their index in the description.
bool CheckArchives(const DataDescription& description, const std::map<std::string, size_t>& fileIndex, int& line,
                   std::string& message);
// Writes each archive from the bytes of its member files; false with the line and message of the first failure.
bool WriteArchives(const DataDescription& description, const std::map<std::string, size_t>& fileIndex,
                   const std::vector<std::vector<uint8_t>>& bytes, const std::string& outputFolder,
                   std::vector<std::string>* writtenFiles, int& line, std::string& message);
// Writes bytes to path, making its folders first.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
