#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Serialize/SerializedFile.h"
#include "Tools/DataBuilder/DataValue.h"

class Object;
class TypeTree;

// One object of a description: its path ID, class, and the stored fields it sets.
struct DataBuilderObject
{
    int32_t pathID = 0;
    std::string className;
    bool reset = false;
    std::vector<std::pair<std::string, DataValue>> fields;
    int line = 0;
};

// One serialized file of a description.
struct DataBuilderFile
{
    std::string name; // path name, relative to the output folder
    SerializedFileWriteOptions options;
    std::vector<DataBuilderObject> objects;
    int line = 0;
};

// A web-stream archive of files of the description: each level lists the files that end with it, in order.
struct DataBuilderArchive
{
    std::string name; // path name, relative to the output folder
    bool compressed = true;
    uint32_t levelsToDownload = 0; // 0: every level
    std::vector<std::vector<std::string>> levels;
    int line = 0;
};

struct DataDescription
{
    std::vector<DataBuilderFile> files;
    std::vector<DataBuilderArchive> archives;
    // The "managed" line: the data folder's Managed folder with the script assemblies, as written (a relative path
    // is relative to the description file; the program resolves it).
    std::string managedFolder;
    int managedLine = 0;
    // The description's own folder: bytes("file") names files inside it.
    std::string folder;
};

// Parses the text description (see Tools/DataBuilder/README.md). On failure the error names the line.
bool ParseDescription(const std::string& text, DataDescription& out, std::string& error);

// Starts the object system, registers the classes the builder can make, and makes a persistent manager.
void InitializeDataBuilderEngine();

// Creates the described objects, sets their fields through their own transfers, and writes every file and then
// every archive into outputFolder (names must stay inside it). The objects stay loaded; the written file names
// are returned.
bool BuildData(const DataDescription& description, const std::string& outputFolder, std::string& error,
               std::vector<std::string>* writtenFiles = nullptr);

// Re-encodes an object's stored form (as written without the file flag) following its type tree, replacing the
// given top-level fields. References are resolved with resolveReference(file, pathID) (file "" = current).
bool TranscodeStoredForm(const TypeTree& tree, const std::vector<uint8_t>& input,
                         const std::vector<std::pair<std::string, DataValue>>& fields,
                         int32_t (*resolveReference)(const std::string& file, int32_t pathID, void* user), void* user,
                         std::vector<uint8_t>& output, std::string& error);

// True when a relative path name has no absolute start and no ".." part.
bool IsContainedPathName(const std::string& name);
