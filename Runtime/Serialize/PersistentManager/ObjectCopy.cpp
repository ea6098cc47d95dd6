#include "Runtime/Serialize/PersistentManager/ObjectCopy.h"

#include "Platform/Foundation/Foundation.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

void WriteObjectToArray(Object* object, SerializeByteArray& data, uint32_t flags)
{
    data.clear();
    MemoryCacheWriter writer(data);
    StreamWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(writer);
    object->TransferWrite(transfer);
    const size_t position = transfer.GetCachedWriter().GetPosition();
    if (!transfer.GetCachedWriter().CompleteWriting() || position != data.size())
        ErrorString("Error while writing serialized data.");
}

void ReadObjectFromArray(Object* object, SerializeByteArray& data, uint32_t flags)
{
    MemoryCacheReader reader(data);
    StreamReadTransfer transfer(flags);
    transfer.GetCachedReader().InitRead(reader, 0, data.size());
    object->TransferRead(transfer);
    const size_t end = transfer.GetCachedReader().End();
    if (end > data.size())
        ErrorString("Error while reading serialized data.");
}

void CopySerialized(Object& source, Object& destination)
{
    if (source.GetClassID() != destination.GetClassID())
    {
        ErrorString("Source and Destination Types do not match");
        return;
    }
    if (source.IsScriptInstance())
    {
        TypeTree a, b;
        GenerateTypeTree(source, a, kSkipOwnerLink);
        GenerateTypeTree(destination, b, kSkipOwnerLink);
        if (!TypeTree::IsEqual(a, b))
        {
            ErrorString("Source and Destination Types do not match");
            return;
        }
    }
    SerializeByteArray data(kMemTempAlloc);
    WriteObjectToArray(&source, data, kSkipOwnerLink);
    ReadObjectFromArray(&destination, data, kSkipOwnerLink);
    destination.Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

int32_t IDCollectorFunctor::GenerateInstanceID(int32_t instanceID, uint32_t metaFlags)
{
    if ((metaFlags & kStrongPPtrMask) == 0)
        return instanceID;
    Object* object = ResolveObjectPPtr(instanceID);
    if (object == nullptr)
        return instanceID;
    if (!m_IDs.insert(instanceID).second)
        return instanceID;
    RemapTransfer remap(0, false);
    remap.SetGenerateIDFunctor(this);
    object->TransferRemap(remap);
    return instanceID;
}

void CollectStrongReferences(Object* object, std::set<int32_t>& ids)
{
    if (object == nullptr)
        return;
    IDCollectorFunctor collector(ids);
    collector.GenerateInstanceID(object->GetInstanceID(), kStrongPPtrMask);
}

uint64_t AbsoluteTimeToNanoseconds(uint64_t ticks)
{
    static uint32_t numerator = 0, denominator = 0;
    if (denominator == 0)
        PlatformGetTimebaseInfo(&numerator, &denominator);
    return ticks * uint64_t(numerator) / uint64_t(denominator ? denominator : 1);
}

void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags)
{
    tree.Clear();
    const ClassRecord* record = FindClassType(object.GetClassID());
    TypeTreeBuilder builder(tree, flags, &object, record ? size_t(record->size) : 0);
    object.TransferTypeTree(builder);
}
