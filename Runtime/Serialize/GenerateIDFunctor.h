#pragma once

#include <cstdint>

// Visited by the remap transfer once per object reference; returns the instance ID to store.
class GenerateIDFunctor
{
public:
    virtual int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) = 0;
    virtual ~GenerateIDFunctor() {}
};
