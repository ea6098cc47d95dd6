#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct ClassRegistration
{
    ClassHookFunction registerFunc = nullptr;
    ClassHookFunction initFunc = nullptr;
    ClassHookFunction graphicsInitFunc = nullptr;
    ClassHookFunction cleanupFunc = nullptr;
};

struct CStringLess
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        return std::strcmp(a.c_str(), b.c_str()) < 0;
    }
};

const int kMatrixBits = kClassCount * kClassCount;

ClassRecord* gClassRecords[kClassCount];
typedef std::map<std::string, int, CStringLess> ClassIDByName;
ClassIDByName* gNameToClassID;
std::vector<ClassRegistration>* gRegistrations;

uint32_t gValidBits[(kClassCount + 31) / 32];
uint32_t gDerivedMatrix[(kMatrixBits + 31) / 32];
int gHighestComponentClassID = -1;

inline bool InRange(int classID)
{
    return classID >= 0 && classID < kClassCount;
}

inline bool TestBit(const uint32_t* bits, int index)
{
    return (bits[index >> 5] >> (index & 31)) & 1u;
}

inline void SetBit(uint32_t* bits, int index)
{
    bits[index >> 5] |= 1u << (index & 31);
}
} // namespace

void AddClassRegistration(int classID, ClassHookFunction registerFunc, ClassHookFunction initFunc,
                          ClassHookFunction graphicsInitFunc, ClassHookFunction cleanupFunc)
{
    if (classID < 0)
        return;
    if (gRegistrations == nullptr)
        gRegistrations = VEXIL_NEW(std::vector<ClassRegistration>, kMemBaseObject)();
    if ((int)gRegistrations->size() < classID + 1)
        gRegistrations->resize(classID + 1);

    ClassRegistration& entry = (*gRegistrations)[classID];
    if (entry.registerFunc || entry.initFunc || entry.graphicsInitFunc || entry.cleanupFunc)
    {
        char buffer[128];
        std::snprintf(buffer, sizeof(buffer), "ClassID: %d is already registered. ClassID's have to be unique",
                      classID);
        ErrorString(buffer);
    }
    entry.registerFunc = registerFunc;
    entry.initFunc = initFunc;
    entry.graphicsInitFunc = graphicsInitFunc;
    entry.cleanupFunc = cleanupFunc;
}

void DeclareClassType(int classID, int baseClassID, const char* name, int size, ObjectFactory factory,
                      bool isAbstract)
{
    if (!InRange(classID))
    {
        char buffer[128];
        std::snprintf(buffer, sizeof(buffer), "Class ID %d is outside the class table and is not declared", classID);
        ErrorString(buffer);
        return;
    }
    if (gClassRecords[classID] != nullptr)
        return;

    ClassRecord* record = VEXIL_NEW(ClassRecord, kMemBaseObject)();
    record->base = InRange(baseClassID) ? gClassRecords[baseClassID] : nullptr;
    record->factory = factory;
    record->classID = classID;
    record->name = name ? name : "";
    record->size = size;
    record->isAbstract = isAbstract;
    gClassRecords[classID] = record;

    if (gNameToClassID == nullptr)
        gNameToClassID = VEXIL_NEW(ClassIDByName, kMemBaseObject)();
    (*gNameToClassID)[record->name] = classID;
}

bool IsClassDeclared(int classID)
{
    return InRange(classID) && gClassRecords[classID] != nullptr;
}

void InitializeClassTable()
{
    // A register function may add registrations, so the array is read again on every step.
    for (size_t i = 0; gRegistrations != nullptr && i < gRegistrations->size(); ++i)
    {
        ClassHookFunction func = (*gRegistrations)[i].registerFunc;
        if (func)
            func();
    }

    std::memset(gValidBits, 0, sizeof(gValidBits));
    std::memset(gDerivedMatrix, 0, sizeof(gDerivedMatrix));
    gHighestComponentClassID = -1;
    for (int i = 0; i < kClassCount; ++i)
    {
        const ClassRecord* record = gClassRecords[i];
        if (record == nullptr)
            continue;
        SetBit(gValidBits, i);
        for (const ClassRecord* walk = record; walk != nullptr; walk = walk->base)
        {
            SetBit(gDerivedMatrix, walk->classID + kClassCount * i);
            if (walk->classID == kClassComponent)
                gHighestComponentClassID = i;
        }
    }
}

namespace
{
void RunHooks(ClassHookFunction ClassRegistration::*member)
{
    for (size_t i = 0; gRegistrations != nullptr && i < gRegistrations->size(); ++i)
    {
        ClassHookFunction func = (*gRegistrations)[i].*member;
        if (func)
            func();
    }
}
} // namespace

void RunClassStaticInits()
{
    RunHooks(&ClassRegistration::initFunc);
}

void RunClassGraphicsInits()
{
    RunHooks(&ClassRegistration::graphicsInitFunc);
}

void CleanupClassRegistrations()
{
    RunHooks(&ClassRegistration::cleanupFunc);
    VEXIL_DELETE(gRegistrations, kMemBaseObject);
    gRegistrations = nullptr;
}

void CleanupClassTypes()
{
    for (int i = 0; i < kClassCount; ++i)
    {
        VEXIL_DELETE(gClassRecords[i], kMemBaseObject);
        gClassRecords[i] = nullptr;
    }
    VEXIL_DELETE(gNameToClassID, kMemBaseObject);
    gNameToClassID = nullptr;
    std::memset(gValidBits, 0, sizeof(gValidBits));
    std::memset(gDerivedMatrix, 0, sizeof(gDerivedMatrix));
    gHighestComponentClassID = -1;
}

const ClassRecord* FindClassType(int classID)
{
    return InRange(classID) ? gClassRecords[classID] : nullptr;
}

const char* ClassIDToName(int classID)
{
    const ClassRecord* record = FindClassType(classID);
    return record ? record->name.c_str() : "";
}

int FindClassIdByName(const char* name)
{
    if (name == nullptr || gNameToClassID == nullptr)
        return -1;
    auto it = gNameToClassID->find(name);
    return it == gNameToClassID->end() ? -1 : it->second;
}

int FindClassIdByName(const std::string& name)
{
    return FindClassIdByName(name.c_str());
}

int GetBaseClassId(int classID)
{
    const ClassRecord* record = FindClassType(classID);
    if (record == nullptr || record->base == nullptr)
        return 0;
    return record->base->classID;
}

bool IsAbstractClass(int classID)
{
    const ClassRecord* record = FindClassType(classID);
    return record != nullptr && record->isAbstract;
}

bool IsDerivedFrom(int derivedClassID, int baseClassID)
{
    if (!InRange(derivedClassID) || !InRange(baseClassID))
        return false;
    return TestBit(gDerivedMatrix, baseClassID + kClassCount * derivedClassID);
}

bool IsDerivedFromClassID(const Object* object, int baseClassID)
{
    return object != nullptr && IsDerivedFrom(object->GetCachedClassID(), baseClassID);
}

void FindAllDerivedClasses(int baseClassID, std::vector<int>& out, bool onlyConcrete)
{
    for (int i = 0; i < kClassCount; ++i)
    {
        if (!TestBit(gValidBits, i) || !IsDerivedFrom(i, baseClassID))
            continue;
        if (onlyConcrete && gClassRecords[i]->isAbstract)
            continue;
        out.push_back(i);
    }
}

int GetHighestComponentClassId()
{
    return gHighestComponentClassID;
}
