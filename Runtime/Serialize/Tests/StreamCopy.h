#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"

// Writes one object's fields and reads them into another (the stored form without a serialized file). False when
// either side fails.
inline bool CopyThroughStream(Object& from, Object& to)
{
    SerializeByteArray bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        from.TransferWrite(writer);
        if (!writer.GetCachedWriter().CompleteWriting())
            return false;
    }
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader;
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    to.TransferRead(reader);
    return !reader.HasFailed();
}
