#pragma once

#include <cstdint>
#include <set>

#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/SerializeByteArray.h"

class Object;

// Writes one object's stored form into a byte array (emptied first).
void WriteObjectToArray(Object* object, SerializeByteArray& data, uint32_t flags = 0);
// Reads one object's stored form from the whole array.
void ReadObjectFromArray(Object* object, SerializeByteArray& data, uint32_t flags = 0);
// Copies the serialized state of source into destination of the same class (the owner link stays), then Awake.
void CopySerialized(Object& source, Object& destination);

// Collects every object reachable through strong references (meta flag 0x40).
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<int32_t>& ids) : m_IDs(ids) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

private:
    std::set<int32_t>& m_IDs;
};
void CollectStrongReferences(Object* object, std::set<int32_t>& ids);

// Ticks of the system's absolute clock to nanoseconds (timebase read once).
uint64_t AbsoluteTimeToNanoseconds(uint64_t ticks);
