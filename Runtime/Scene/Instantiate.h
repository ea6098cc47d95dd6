#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"

class Object;

// Source instance ID to clone instance ID, sorted by the source ID.
class TempRemapTable
{
public:
    TempRemapTable() { m_Pairs.reserve(64); }
    // Ignores a source that is already present.
    void Insert(int32_t source, int32_t clone);
    // 0 when the source has no entry.
    int32_t Find(int32_t source) const;
    const std::vector<std::pair<int32_t, int32_t>>& Pairs() const { return m_Pairs; }
    size_t Size() const { return m_Pairs.size(); }

private:
    std::vector<std::pair<int32_t, int32_t>> m_Pairs;
};

// References to objects of the copied set become references to their copies; the rest stay as they are.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

private:
    const TempRemapTable& m_Table;
};

// Gives a script behaviour's copy the source's script before its fields are copied (which builds its managed
// instance); installed by the scripting module. Null until then.
typedef void (*InstantiateScriptCopyFunc)(Object& source, Object& copy);
void SetInstantiateScriptCopyFunc(InstantiateScriptCopyFunc func);

// Copies an object: a whole game-object hierarchy for game objects and components, else the object alone.
// The copy is named "<name>(Clone)" and woken with its companions. Null when nothing could be copied.
Object* CloneSingle(Object& source);
// The same, placing the copy's transform at a world position and rotation.
Object* InstantiateSingle(Object& source, const Vector3f& position, const Quaternionf& rotation);
// Produces and fills the copies without naming or waking them; returns the copy of source.
Object* CopyObjectSet(Object& source, TempRemapTable& table);
// Destroys the object in the next fixed-step or after-Update pass once delay seconds have passed.
void ScheduleDestroy(Object* object, float delay);
