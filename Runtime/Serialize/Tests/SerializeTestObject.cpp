#include "Runtime/Serialize/Tests/SerializeTestObject.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Threads/CurrentThread.h"

VEXIL_IMPLEMENT_OBJECT(SerializeTestObject)
const int SerializeTestObject::kClassID;
bool SerializeTestObject::s_ResolveStrongOnAwake = false;
IMPLEMENT_OBJECT_SERIALIZE(SerializeTestObject)
VEXIL_IMPLEMENT_OBJECT(SerializeOtherObject)
const int SerializeOtherObject::kClassID;
IMPLEMENT_OBJECT_SERIALIZE(SerializeOtherObject)

void EnsureSerializeTestEnvironment()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SetMainThread();
    InitializeObjectSystem();
    AddClassRegistration(SerializeTestObject::kClassID, &SerializeTestObject::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(SerializeOtherObject::kClassID, &SerializeOtherObject::RegisterClass, nullptr, nullptr, nullptr);
    InitializeClassTable();
}

std::string ResetPersistentManagerForTest()
{
    EnsureSerializeTestEnvironment();
    std::vector<Object*> objects;
    Object::FindAllDerivedObjectPtrs(kClassObject, objects, false);
    for (Object* object : objects)
        DeleteObjectLocked(object);
    ReleasePersistentManager();
    CreatePathNamePersistentManager();
    static int counter = 0;
    static std::string previous;
    if (!previous.empty())
    {
        std::string remove = "rm -rf '" + previous + "'";
        if (std::system(remove.c_str()) != 0)
            ADD_FAILURE() << "cannot remove " << previous;
    }
    std::string folder = std::string(::testing::TempDir()) + "/vexil_serialize_" + std::to_string(::getpid()) + "_" +
                         std::to_string(counter++);
    std::string command = "mkdir -p '" + folder + "'";
    if (std::system(command.c_str()) != 0)
        ADD_FAILURE() << "cannot make " << folder;
    previous = folder;
    GetPersistentManager()->SetDataFolder(folder);
    return folder;
}
