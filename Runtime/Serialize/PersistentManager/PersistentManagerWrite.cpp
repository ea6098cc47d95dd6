#include <cstdio>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

bool PersistentManager::WriteFileToMemory(const std::string& pathName, std::vector<uint8_t>& out,
                                          const std::vector<Object*>& objects, const SerializedFileWriteOptions& options)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = InsertPathName(pathName, true);
    if (index == -1)
        return false;
    // A file being written starts with only its own reference; references to other files are added as met.
    if (m_Streams[index].stream == nullptr)
    {
        m_GlobalToLocal[index].clear();
        m_LocalToGlobal[index].clear();
        InsertIntoIndexMap(m_GlobalToLocal[index], index, 0);
        InsertIntoIndexMap(m_LocalToGlobal[index], 0, index);
    }

    std::vector<SerializedFileWriteObject> rows;
    PushActiveFile(index);
    bool ok = true;
    for (Object* object : objects)
    {
        GlobalObjectRef ref = m_Remapper.InstanceIDToGlobalRef(object->GetInstanceID());
        if (ref.serializedFileIndex != index || ref.pathID == 0)
        {
            ErrorString("Object " + std::to_string(object->GetInstanceID()) + " does not belong to " + pathName);
            ok = false;
            continue;
        }
        SerializeByteArray data(kMemSerialization);
        MemoryCacheWriter writer(data);
        StreamWriteTransfer transfer(kReadWriteFromSerializedFile);
        transfer.GetCachedWriter().InitWrite(writer);
        object->TransferWrite(transfer);
        transfer.GetCachedWriter().CompleteWriting();

        SerializedFileWriteObject row;
        row.pathID = ref.pathID;
        row.classID = object->GetClassID();
        row.data.assign(data.begin(), data.end());
        rows.push_back(std::move(row));
    }
    PopActiveFile();

    std::vector<ExternalReference> externals;
    for (const auto& entry : m_LocalToGlobal[index])
    {
        if (entry.first >= 1)
        {
            // File IDs are dense from 1; keep the list positional.
            if (size_t(entry.first) != externals.size() + 1)
                externals.resize(size_t(entry.first) - 1);
            externals.push_back(PathIndexToExternalReference(entry.second));
        }
    }
    return WriteSerializedFile(out, rows, externals, options) && ok;
}

bool PersistentManager::WriteFile(const std::string& pathName, const std::string& filePath,
                                  const std::vector<Object*>& objects, const SerializedFileWriteOptions& options)
{
    std::vector<uint8_t> bytes;
    if (!WriteFileToMemory(pathName, bytes, objects, options))
        return false;
    FILE* file = std::fopen(filePath.c_str(), "wb");
    if (file == nullptr)
    {
        ErrorString("Could not open file " + filePath + " for write");
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    return ok;
}
