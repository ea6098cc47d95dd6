#pragma once

#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/SerializeMacros.h"

// The assets a level's shared-assets file must load first (path ID 1 of the file).
class PreloadData : public NamedObject
{
    VEXIL_DECLARE_OBJECT(PreloadData, NamedObject, kClassPreloadData)
public:
    DECLARE_OBJECT_SERIALIZE()

    PreloadData(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    bool IgnoreInDependencyScan() const override { return true; }

    std::vector<PPtr<Object>> m_Assets;
};
