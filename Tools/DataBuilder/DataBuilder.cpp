// The build driver: the engine started for building, every object of the description made and given its fields,
// then the files and archives written. The text format's parser (DataDescriptionParser.cpp), the type-tree
// transcoder (TypeTreeTranscoder.cpp) and the archives (DataBuilderArchives.cpp) have files of their own.

#include "Tools/DataBuilder/DataBuilder.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Tools/DataBuilder/DataBuilderFonts.h"
#include "Tools/DataBuilder/DataBuilderShaders.h"
#include "Tools/DataBuilder/DataBuilderAnimation.h"
#include "Tools/DataBuilder/DataBuilderMeshes.h"
#include "Tools/DataBuilder/DataBuilderProcedural.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterialQueue.h"
#include "Tools/DataBuilder/DataBuilderTextures.h"

#include "Runtime/Audio/AudioClip.h"

#include <fstream>
#include <iterator>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Serialize/PersistentManager/ObjectCopy.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Cameras/RenderLoops/LensFlares.h"
#include "Runtime/IMGUI/Drawing/GUIText.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Tools/DataBuilder/DataBuilderArchives.h"
#include "Tools/DataBuilder/DataBuilderScripts.h"

void InitializeDataBuilderEngine()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SetMainThread();
    InitializeObjectSystem();
    RegisterNativeClasses();
    RegisterShaderClasses();
    RegisterMaterialClass();
    RegisterProceduralMaterialClasses();
    RegisterGUITextClass();
    RegisterLightEffectClasses();
    InitializeClassTable();
    InitializeManagerClassIds();
    if (GetPersistentManager() == nullptr)
        CreatePathNamePersistentManager();
}

namespace
{
struct ResolveContext
{
    const DataDescription* description;
    const DataBuilderFile* current;
};

int32_t ResolveReference(const std::string& file, int32_t pathID, void* user)
{
    ResolveContext* context = static_cast<ResolveContext*>(user);
    const std::string& name = file.empty() ? context->current->name : file;
    bool known = false;
    for (const DataBuilderFile& f : context->description->files)
        known = known || f.name == name;
    // References to files outside the description are allowed (built-in resources, other data sets).
    (void)known;
    if (pathID == 0)
        return 0;
    return GetPersistentManager()->GetInstanceIDFromPathAndPathID(name, pathID);
}

// Sets stored fields of an object through its own read transfer: its stored form, re-encoded with the fields.
bool SetObjectFields(Object* object, const std::vector<std::pair<std::string, DataValue>>& fields,
                     ResolveContext& context, std::string& error)
{
    TypeTree tree;
    GenerateTypeTree(*object, tree);
    SerializeByteArray stored(kMemTempAlloc);
    WriteObjectToArray(object, stored);
    std::vector<uint8_t> input(stored.begin(), stored.end());
    std::vector<uint8_t> output;
    if (!TranscodeStoredForm(tree, input, fields, &ResolveReference, &context, output, error))
        return false;
    SerializeByteArray updated(kMemTempAlloc);
    updated.assign(output.begin(), output.end());
    ReadObjectFromArray(object, updated);
    return true;
}


int ClassIDFromName(const std::string& name)
{
    int64_t number = 0;
    char* end = nullptr;
    number = std::strtoll(name.c_str(), &end, 10);
    if (end && *end == 0 && !name.empty())
        return int(number);
    return FindClassIdByName(name);
}
} // namespace

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

namespace
{
// Fills every bytes("file") list of the value with the file's bytes (the file must lie inside the folder).
bool ExpandByteFiles(DataValue& value, const std::string& folder, std::string& error)
{
    if (value.bytesFile)
    {
        if (!IsContainedPathName(value.text))
        {
            error = "bytes(\"" + value.text + "\") must name a file inside the description's folder";
            return false;
        }
        const std::string path = folder.empty() ? value.text : folder + "/" + value.text;
        std::ifstream in(path, std::ios::binary);
        if (!in)
        {
            error = "cannot read " + path;
            return false;
        }
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        value.items.clear();
        value.items.reserve(bytes.size());
        for (char c : bytes)
        {
            DataValue item;
            item.kind = DataValue::kNumber;
            item.isInteger = true;
            item.integer = (uint8_t)c;
            item.number = (double)(uint8_t)c;
            value.items.push_back(item);
        }
        value.bytesFile = false;
        return true;
    }
    for (DataValue& item : value.items)
        if (!ExpandByteFiles(item, folder, error))
            return false;
    for (auto& field : value.fields)
        if (!ExpandByteFiles(field.second, folder, error))
            return false;
    return true;
}
} // namespace

bool BuildData(const DataDescription& description, const std::string& outputFolder, std::string& error,
               std::vector<std::string>* writtenFiles)
{
    InitializeDataBuilderEngine();
    PersistentManager& pm = *GetPersistentManager();
    auto fail = [&](int line, const std::string& what) {
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    };

    // Make every object first, so references may point forward.
    std::vector<std::vector<Object*>> objects(description.files.size());
    for (size_t f = 0; f < description.files.size(); ++f)
    {
        const DataBuilderFile& file = description.files[f];
        if (!IsContainedPathName(file.name))
            return fail(file.line, "file name '" + file.name + "' must stay inside the output folder");
        for (const DataBuilderObject& entry : file.objects)
        {
            const int classID = ClassIDFromName(entry.className);
            const ClassRecord* record = FindClassType(classID);
            if ((record == nullptr || record->factory == nullptr) && IsScriptClassName(entry.className) &&
                !IsDataBuilderScriptingStarted())
                return fail(entry.line, "class '" + entry.className +
                                            "' needs the managed runtime: give the Managed folder of the script "
                                            "assemblies (--managed or a 'managed' line)");
            if (record == nullptr || record->factory == nullptr || record->isAbstract)
                return fail(entry.line, "class '" + entry.className + "' cannot be made by this build");
            const int32_t instanceID = pm.GetInstanceIDFromPathAndPathID(file.name, entry.pathID);
            Object* object = FindLoadedObject(instanceID);
            // An object under this address from a previous build (or a load) would carry its old field values
            // into this build: every object starts afresh from its constructor. A scripting manager is kept, since
            // making one takes the process's scripting manager role; its stored lists are cleared instead.
            if (object != nullptr && !ClearKeptScriptingManager(object, classID))
            {
                DeleteObjectLocked(object);
                object = nullptr;
            }
            std::string managerError;
            if (object == nullptr && !CanMakeScriptingManager(classID, managerError))
                return fail(entry.line, managerError);
            if (object == nullptr)
                object = CreateObjectOfClass(classID, instanceID, kMemBaseObject, kCreateObjectDefault);
            if (object == nullptr)
                return fail(entry.line, "class '" + entry.className + "' produced no object");
            if (entry.reset)
                object->Reset();
            objects[f].push_back(object);
        }
    }

    int scriptingLine = 0;
    if (!PrepareDataBuilderScripting(description, scriptingLine, error))
        return fail(scriptingLine, error);

    // Avatars read the transform hierarchy under their root: they are compiled once every object's fields are set.
    struct PendingAvatar
    {
        Object* object;
        DataValue source;
        int line;
        size_t file;
    };
    std::vector<PendingAvatar> pendingAvatars;

    // Set the fields through each class's own read transfer: scripts first, so that each behaviour is bound to its
    // script's class (and its type tree holds the class's fields) before its own fields are set.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t f = 0; f < description.files.size(); ++f)
        {
            const DataBuilderFile& file = description.files[f];
            ResolveContext context{&description, &file};
            for (size_t o = 0; o < file.objects.size(); ++o)
            {
                const DataBuilderObject& entry = file.objects[o];
                Object* object = objects[f][o];
                const bool script = IsScriptAsset(object);
                if (script != (pass == 0))
                    continue;
                std::string fieldError;
                if (IsScriptBehaviour(object))
                {
                    int32_t scriptID = 0;
                    for (const auto& field : entry.fields)
                        if (field.first == "m_Script")
                        {
                            if (field.second.kind == DataValue::kReference)
                                scriptID = ResolveReference(field.second.text, field.second.pathID, &context);
                            else if (field.second.kind != DataValue::kNull)
                                return fail(entry.line, "m_Script is a reference: ref(..) or null");
                        }
                    if (!BindBuiltBehaviour(object, scriptID, fieldError))
                        return fail(entry.line, fieldError);
                }
                std::vector<std::pair<std::string, DataValue>> fields = entry.fields;
                if (!ApplyTextureSources(object, fields, description.folder, fieldError))
                    return fail(entry.line, fieldError);
                if (!ApplyFontSource(object, fields, description.folder, fieldError))
                    return fail(entry.line, fieldError);
                if (!ApplyShaderSource(object, fields, description.folder, fieldError))
                    return fail(entry.line, fieldError);
                if (!ApplyMeshSource(object, fields, fieldError))
                    return fail(entry.line, fieldError);
                if (!ApplySubstanceSource(object, fields, fieldError))
                    return fail(entry.line, fieldError);
                MuscleClipSource muscleClip;
                if (!TakeMuscleClipSource(object, fields, muscleClip, fieldError))
                    return fail(entry.line, fieldError);
                const auto resolveValue = [&context](const DataValue& value) {
                    return ResolveReference(value.text, value.pathID, &context);
                };
                if (!ApplyControllerSource(object, fields, resolveValue, fieldError))
                    return fail(entry.line, fieldError);
                DataValue avatarSource;
                if (TakeAvatarSource(object, fields, avatarSource))
                    pendingAvatars.push_back({object, avatarSource, entry.line, f});
                for (auto& field : fields)
                    if (!ExpandByteFiles(field.second, description.folder, fieldError))
                        return fail(entry.line, fieldError);
                if (!fields.empty() && !SetObjectFields(object, fields, context, fieldError))
                    return fail(entry.line, fieldError);
                if (!ApplyMuscleClipSource(object, muscleClip, fieldError))
                    return fail(entry.line, fieldError);
                if (script && !BindBuiltScript(object, fieldError))
                    return fail(entry.line, fieldError);
            }
        }

    for (const PendingAvatar& pending : pendingAvatars)
    {
        ResolveContext context{&description, &description.files[pending.file]};
        const auto resolveValue = [&context](const DataValue& value) {
            return ResolveReference(value.text, value.pathID, &context);
        };
        std::string avatarError;
        if (!ApplyAvatarSource(pending.object, pending.source, resolveValue, avatarError))
            return fail(pending.line, avatarError);
    }

    // Every file and archive name is checked before anything is written.
    std::map<std::string, size_t> fileIndex;
    for (size_t f = 0; f < description.files.size(); ++f)
        if (!fileIndex.emplace(description.files[f].name, f).second)
            return fail(description.files[f].line, "file '" + description.files[f].name + "' is described twice");
    int line = 0;
    std::string message;
    if (!CheckArchives(description, fileIndex, line, message))
        return fail(line, message);

    std::vector<std::vector<uint8_t>> bytes(description.files.size());
    for (size_t f = 0; f < description.files.size(); ++f)
    {
        const DataBuilderFile& file = description.files[f];
        const std::string path = (std::filesystem::path(outputFolder) / file.name).string();
        // Clips that stream from the file's side file keep their bytes there ("resS"), their stored form the range.
        std::vector<uint8_t> streamed;
        for (Object* object : objects[f])
            if (AudioClip* clip = dynamic_pptr_cast<AudioClip>(object))
                clip->MoveDataToStreamedFile(streamed);
        if (!pm.WriteFileToMemory(file.name, bytes[f], objects[f], file.options) || !WriteWholeFile(path, bytes[f]))
            return fail(file.line, "could not write " + path);
        if (writtenFiles)
            writtenFiles->push_back(path);
        if (!streamed.empty())
        {
            const std::string sidePath = path + ".resS";
            if (!WriteWholeFile(sidePath, streamed))
                return fail(file.line, "could not write " + sidePath);
            if (writtenFiles)
                writtenFiles->push_back(sidePath);
        }
    }

    if (!WriteArchives(description, fileIndex, bytes, outputFolder, writtenFiles, line, message))
        return fail(line, message);
    return true;
}
