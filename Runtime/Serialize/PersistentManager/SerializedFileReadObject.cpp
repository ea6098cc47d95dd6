#include <cstdio>
#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/SerializationFlags.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/LogAssert.h"

void SerializedFile::ReadObject(int32_t pathID, int32_t instanceID, int creationMode, bool persistent, void* outValue,
                                bool* outFlag, Object*& object)
{
    const SerializedObjectEntry* entry = FindEntry(pathID);
    if (entry == nullptr || entry->isDestroyed)
        return;

    if (object == nullptr)
    {
        object = CreateObjectOfClass(entry->classID, instanceID, kMemBaseObject, ObjectCreationMode(creationMode));
        if (object == nullptr)
        {
            ErrorString("Could not produce class with ID " + std::to_string(entry->classID));
            return;
        }
    }
    object->SetPersistent(persistent);

    if (m_FileEndianess == 0)
    {
        uint32_t flags = m_Options | kSerializedFileRead | kReadWriteFromSerializedFile;
        if (creationMode == kCreateObjectFromNonMainThread)
            flags |= kThreadedLoad;
        StreamReadTransfer transfer(flags);
        CachedStreamReader& reader = transfer.GetCachedReader();
        reader.SetResourceImages(m_ResourceImages);
        const size_t start = m_BaseOffset + entry->byteStart;
        reader.InitRead(*m_ReadFile, start, entry->byteSize);
        object->TransferRead(transfer);
        const size_t bytesRead = reader.End() - start;
        if (bytesRead != entry->byteSize)
        {
            char buffer[1024];
            if (entry->classID == kClassMonoBehaviour)
                std::snprintf(buffer, sizeof(buffer),
                              "A script behaviour has a different serialization layout when loading. (Read %d bytes "
                              "but expected %d bytes)\nDid you #ifdef VEXIL_EDITOR a section of your serialized "
                              "properties in any of your scripts?",
                              int(bytesRead), int(entry->byteSize));
            else
                std::snprintf(buffer, sizeof(buffer),
                              "Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)",
                              ClassIDToName(entry->classID), int(bytesRead), int(entry->byteSize));
            ErrorStringObject(buffer, object->GetInstanceID());
        }
        // Stored values are repaired and clamped before anything (Awake included) sees them. The checks look at
        // other objects, so an object read on the loading thread is checked when it is integrated on the main
        // thread instead (see PersistentManager).
        if (creationMode != kCreateObjectFromNonMainThread)
            object->CheckConsistency();
        if (outFlag)
            *outFlag = false;
    }

    if (m_Options & kBuiltinResourceFile)
        object->SetHideFlags(object->GetHideFlags() | 0xF);
}

void SerializedFile::GetAllPathIDs(std::vector<int32_t>& out) const
{
    out.clear();
    for (const SerializedObjectEntry& entry : m_Objects)
    {
        if (entry.isDestroyed)
            continue;
        const ClassRecord* record = FindClassType(entry.classID);
        if (record != nullptr && record->factory != nullptr && !record->isAbstract)
            out.push_back(entry.pathID);
    }
}
