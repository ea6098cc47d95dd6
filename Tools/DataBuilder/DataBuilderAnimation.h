#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Tools/DataBuilder/DataValue.h"

class Object;

// Animation clips: `muscleClip: "streamed"` or `muscleClip: {dense: true, rate: 30}` compiles the clip's curves into
// its muscle clip once its fields are set. The field is taken out of the list; build tells whether to compile.
struct MuscleClipSource
{
    bool build = false;
    bool dense = false;
    float rate = 30.0f;
    // The record form's clip settings (flags, level, offsets, explicit start transforms), applied after compiling.
    DataValue settings;
};
bool TakeMuscleClipSource(Object* object, std::vector<std::pair<std::string, DataValue>>& fields,
                          MuscleClipSource& source, std::string& error);
bool ApplyMuscleClipSource(Object* object, const MuscleClipSource& source, std::string& error);

// Animator controllers: `controller: {parameters: [...], layers: [...]}` compiles the controller constant, its name
// table and its clip list (README, Animation). The field is taken out of the list; resolve turns a ref(..) into an
// instance ID.
bool ApplyControllerSource(Object* object, std::vector<std::pair<std::string, DataValue>>& fields,
                           const std::function<int32_t(const DataValue&)>& resolve, std::string& error);

// Avatars: `avatar: {root: ref(..), human: {...}, axes: {...}, rootMotion: "...", ...}` (README, Animation). The field
// is taken out of the list while the fields are set; the avatar is compiled once every object's fields are set, since
// it reads the transform hierarchy under its root.
bool TakeAvatarSource(Object* object, std::vector<std::pair<std::string, DataValue>>& fields, DataValue& source);
bool ApplyAvatarSource(Object* object, const DataValue& source,
                       const std::function<int32_t(const DataValue&)>& resolve, std::string& error);
