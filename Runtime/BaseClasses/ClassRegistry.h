#pragma once

#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ObjectDefines.h"

// One record per declared class.
struct ClassRecord
{
    const ClassRecord* base;
    ObjectFactory factory;
    int classID;
    std::string name;
    int size;
    bool isAbstract;
};

typedef void (*ClassHookFunction)();

// Stores the four functions of a class ID; a second registration of an ID reports an error and wins.
void AddClassRegistration(int classID, ClassHookFunction registerFunc, ClassHookFunction initFunc,
                          ClassHookFunction graphicsInitFunc, ClassHookFunction cleanupFunc);
// Records a class; an ID that is already declared (or lies outside 0..234) is ignored.
void DeclareClassType(int classID, int baseClassID, const char* name, int size, ObjectFactory factory,
                      bool isAbstract);
bool IsClassDeclared(int classID);

// Runs every register function in ascending class ID and builds the valid bitset and the derived-class matrix.
void InitializeClassTable();
void RunClassStaticInits();
void RunClassGraphicsInits();
// Runs every cleanup function and frees the registration array.
void CleanupClassRegistrations();
// Forgets every declared class and clears the bitsets (the object system's cleanup).
void CleanupClassTypes();

const ClassRecord* FindClassType(int classID);
// The empty text for an undeclared ID.
const char* ClassIDToName(int classID);
int FindClassIdByName(const char* name);
int FindClassIdByName(const std::string& name);
int GetBaseClassId(int classID);
bool IsAbstractClass(int classID);

// One bit of the derived-class matrix; IDs outside 0..234 are never derived.
bool IsDerivedFrom(int derivedClassID, int baseClassID);
bool IsDerivedFromClassID(const Object* object, int baseClassID);
// Every declared class ID, ascending, that is the base or derives from it.
void FindAllDerivedClasses(int baseClassID, std::vector<int>& out, bool onlyConcrete);
// Highest declared class ID that derives from Component (-1 before the table is built).
int GetHighestComponentClassId();
