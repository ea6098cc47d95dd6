#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Tools/DataBuilder/DataValue.h"

class Object;

// Fills a 2D texture or cube map from the texture fields of its description and removes them from the list (the
// stored fields that remain are set as usual):
//   image: "file"             a PNG or JPEG file (decoded by the engine's loader) of a Texture2D
//   faces: ["f0", ... "f5"]    six square PNG or JPEG files of a Cubemap, in the device's face order
//   blocks: "file"            raw level data of a compressed format (with width and height)
//   format: N                 the stored format (default: the decoded one; required with blocks)
//   width: N, height: N       the size of raw block data
//   mipmaps: true|false       mip levels (rebuilt from the picture; with blocks the file holds them)
// Files must lie inside the description's folder. False with an error for bad values or files.
bool ApplyTextureSources(Object* object, std::vector<std::pair<std::string, DataValue>>& fields,
                         const std::string& folder, std::string& error);
