#include "Runtime/BaseClasses/Tests/BaseClassesTestEnvironment.h"

#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"

#include <algorithm>

namespace
{
Object* NewGameObjectObject()
{
    return CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault);
}
} // namespace

TEST(InstanceIds, RuntimeCounterStepsByTwoAndReservesTheStartupRange)
{
    SetRuntimeInstanceIdCounter(-10);
    Object* first = NewGameObjectObject();
    Object* second = NewGameObjectObject();
    EXPECT_EQ(-12, first->GetInstanceID());
    EXPECT_EQ(-14, second->GetInstanceID());
    EXPECT_EQ(kClassGameObject, first->GetCachedClassID());

    ReserveStartupInstanceIds();
    Object* third = NewGameObjectObject();
    EXPECT_EQ(-10002, third->GetInstanceID());
    ReserveStartupInstanceIds();
    EXPECT_EQ(-10002, GetRuntimeInstanceIdCounter());

    DeleteObjectNow(first);
    DeleteObjectNow(second);
    DeleteObjectNow(third);
}

namespace
{
struct DestroySeen
{
    int idDuringEvent = 0;
    int kind = -1;
    int calls = 0;
};
void OnDestroyEvent(void* userData, Object* sender, int kind)
{
    DestroySeen& seen = *static_cast<DestroySeen*>(userData);
    seen.idDuringEvent = sender->GetInstanceID();
    seen.kind = kind;
    ++seen.calls;
}
} // namespace

TEST(InstanceIds, DeletedObjectResolvesToNullAndListenersSeeTheOldId)
{
    Object* object = NewGameObjectObject();
    const int id = object->GetInstanceID();
    EXPECT_EQ(object, ResolveObjectPPtr(id));
    EXPECT_TRUE(IsInstanceIdAlive(id));

    DestroySeen seen, removed;
    object->AddEvent(&OnDestroyEvent, &seen);
    object->AddEvent(&OnDestroyEvent, &removed);
    object->RemoveEvent(&OnDestroyEvent, &removed);
    EXPECT_TRUE(object->HasEvent(&OnDestroyEvent, &seen));
    EXPECT_FALSE(object->HasEvent(&OnDestroyEvent, &removed));

    DeleteObjectNow(object);
    EXPECT_EQ(id, seen.idDuringEvent);
    EXPECT_EQ(kEventWillDestroy, seen.kind);
    EXPECT_EQ(1, seen.calls);
    EXPECT_EQ(0, removed.calls);
    EXPECT_EQ(nullptr, ResolveObjectPPtr(id));
    EXPECT_FALSE(IsInstanceIdAlive(id));
    EXPECT_EQ(nullptr, PPtr<GameObject>::FromInstanceID(id).Get());
}

namespace
{
int gLoadRequests = 0;
Object* CountingLoad(int)
{
    ++gLoadRequests;
    return nullptr;
}
} // namespace

TEST(InstanceIds, ResolutionConsultsThePersistentManagerOnlyForPositiveIds)
{
    PersistentManagerHooks hooks = {};
    hooks.loadObject = &CountingLoad;
    SetPersistentManagerHooks(&hooks);
    gLoadRequests = 0;
    EXPECT_EQ(nullptr, ResolveObjectPPtr(0));
    EXPECT_EQ(nullptr, ObjectFromInstanceId(-4));
    EXPECT_EQ(nullptr, ResolveObjectPPtr(-4));
    EXPECT_EQ(0, gLoadRequests);
    EXPECT_EQ(nullptr, ResolveObjectPPtr(20000));
    EXPECT_EQ(1, gLoadRequests);
    SetPersistentManagerHooks(nullptr);
}

TEST(InstanceIds, CreationRefusesUnknownAndAbstractClasses)
{
    EXPECT_EQ(nullptr, CreateObjectOfClass(7, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(nullptr, CreateObjectOfClass(kClassBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(nullptr, CreateObjectOfClass(kClassObject, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(nullptr, CreateObjectOfClass(-1, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(nullptr, CreateObjectOfClass(5000, 0, kMemBaseObject, kCreateObjectDefault));

    // A given instance ID with mode 1 stays unregistered until the caller registers it.
    Object* threaded = CreateObjectOfClass(kClassGameObject, 40002, kMemBaseObject, kCreateObjectFromNonMainThread);
    ASSERT_NE(nullptr, threaded);
    EXPECT_EQ(nullptr, FindLoadedObject(40002));
    InsertLoadedObjectLocked(threaded);
    EXPECT_EQ(threaded, FindLoadedObjectLocked(40002));
    int ids[3] = {40002, 12, -99};
    RemoveLoadedInstanceIds(ids, 3);
    EXPECT_EQ(0, ids[0]);
    EXPECT_EQ(12, ids[1]);
    UnloadInstanceId(40002);
    EXPECT_EQ(nullptr, FindLoadedObject(40002));
}

TEST(InstanceIds, FindAllDerivedObjectsCountsAndSorts)
{
    std::vector<Object*> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(NewGameObjectObject());
    const int all = Object::FindAllDerivedObjects(kClassObject, nullptr, false);
    EXPECT_EQ((int)GetLoadedObjectMap().size(), all);

    std::vector<int> ids;
    const int count = Object::FindAllDerivedObjects(kClassGameObject, &ids, true);
    EXPECT_EQ(count, (int)ids.size());
    EXPECT_GE(count, 3);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(0, Object::FindAllDerivedObjects(kClassTransform, nullptr, false));
    for (Object* object : made)
        DeleteObjectNow(object);
}

TEST(InstanceIDMapTest, GrowsAtHalfAndShrinksBelowAFifthNeverUnder32)
{
    InstanceIDMap map(131072, kMemBaseObject);
    EXPECT_EQ(131072u, map.bucket_count());

    // Shrinking happens on the first insertion after an erasure.
    map.Insert(2, reinterpret_cast<Object*>(0x10));
    map.Erase(2);
    EXPECT_EQ(131072u, map.bucket_count());
    map.Insert(4, reinterpret_cast<Object*>(0x10));
    EXPECT_EQ(32u, map.bucket_count());
    map.Erase(4);

    // 16 live elements fill exactly half of 32 buckets; the 17th grows the map to 64.
    for (int i = 1; i <= 16; ++i)
        map.Insert(i * 2, reinterpret_cast<Object*>(0x10));
    EXPECT_EQ(32u, map.bucket_count());
    map.Insert(34, reinterpret_cast<Object*>(0x10));
    EXPECT_EQ(64u, map.bucket_count());
    for (int i = 1; i <= 17; ++i)
        EXPECT_TRUE(map.Contains(i * 2)) << i;

    // Down to 12 live of 64 (below a fifth): the next insertion halves to 32.
    for (int i = 1; i <= 6; ++i)
        map.Erase(i * 2);
    map.Insert(100, reinterpret_cast<Object*>(0x20));
    EXPECT_EQ(32u, map.bucket_count());
    EXPECT_EQ(12u, map.size());
    EXPECT_EQ(reinterpret_cast<Object*>(0x20), map.Find(100));

    // Never below 32, and the reserved keys are never stored.
    for (int key : {14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34})
        map.Erase(key);
    map.Insert(-1, reinterpret_cast<Object*>(0x30));
    map.Insert(-2, reinterpret_cast<Object*>(0x30));
    map.Insert(102, reinterpret_cast<Object*>(0x30));
    EXPECT_EQ(32u, map.bucket_count());
    EXPECT_EQ(nullptr, map.Find(-1));
    EXPECT_EQ(nullptr, map.Find(-2));
    EXPECT_EQ(2u, map.size());
}

TEST(InstanceIDMapTest, ManyErasuresAndInsertionsKeepEveryLiveKey)
{
    InstanceIDMap map(32, kMemBaseObject);
    for (int round = 0; round < 50; ++round)
    {
        for (int i = 0; i < 40; ++i)
            map.Insert(-(round * 1000 + i) * 2 - 4, reinterpret_cast<Object*>(0x40));
        for (int i = 0; i < 39; ++i)
            EXPECT_TRUE(map.Erase(-(round * 1000 + i) * 2 - 4));
    }
    EXPECT_EQ(50u, map.size());
    for (int round = 0; round < 50; ++round)
        EXPECT_TRUE(map.Contains(-(round * 1000 + 39) * 2 - 4));
}

namespace
{
int gRegisterCalls = 0;
void FirstRegistration()
{
}
void SecondRegistration()
{
    ++gRegisterCalls;
    // The base is declared later in ID order, so the derived class declares it first.
    DeclareClassType(234, 233, "LateDerived", 8, nullptr, true);
}
void DeclareLateBase()
{
    DeclareClassType(233, kClassComponent, "LateBase", 8, nullptr, true);
}
void SecondRegistrationWithBase()
{
    if (!IsClassDeclared(233))
        DeclareLateBase();
    SecondRegistration();
}
} // namespace

TEST(ClassRegistry, DuplicateRegistrationReportsOnceAndTheLaterWins)
{
    ErrorCapture errors;
    AddClassRegistration(232, &FirstRegistration, nullptr, nullptr, nullptr);
    AddClassRegistration(232, &SecondRegistrationWithBase, nullptr, nullptr, nullptr);
    EXPECT_EQ(1u, errors.Count("ClassID: 232 is already registered. ClassID's have to be unique"));
    gRegisterCalls = 0;
    InitializeClassTable();
    EXPECT_EQ(1, gRegisterCalls);
    EXPECT_TRUE(IsDerivedFrom(234, 233));
    EXPECT_TRUE(IsDerivedFrom(234, kClassComponent));
    EXPECT_FALSE(IsDerivedFrom(233, 234));
}

TEST(ConstantStringTest, RegisteredNamesAreSharedAndHeapNamesCounted)
{
    ConstantString empty;
    EXPECT_STREQ("", empty.Text());
    EXPECT_FALSE(empty.IsHeapString());
    ConstantString registered("TextMesh", kMemBaseObject);
    EXPECT_FALSE(registered.IsHeapString());
    EXPECT_EQ(FindRegisteredName("TextMesh"), registered.Text());

    ConstantString a("Player", kMemBaseObject);
    EXPECT_TRUE(a.IsHeapString());
    ConstantString b(a);
    EXPECT_EQ(a.Text(), b.Text());
    EXPECT_EQ(2, a.RefCount());
    b.Release();
    EXPECT_EQ(1, a.RefCount());
    EXPECT_STREQ("Player", a.Text());
    b = a;
    b.Assign("Other", kMemString);
    EXPECT_STREQ("Other", b.Text());
    EXPECT_EQ(1, a.RefCount());
}

namespace
{
int gCallbackCalls = 0;
void CountCall()
{
    ++gCallbackCalls;
}
void OtherCall()
{
    gCallbackCalls += 100;
}
int gModuleInits = 0;
void ModuleInit()
{
    ++gModuleInits;
}
void RegisterTestModules()
{
    RegisterRuntimeModule(nullptr, &ModuleInit);
}
} // namespace

TEST(GlobalCallbacksTest, ArraysHoldSixAndUnregisterClearsEverySlot)
{
    CallbackArray array;
    array.Register(&CountCall);
    array.Register(&CountCall);
    for (int i = 0; i < 4; ++i)
        array.Register(&OtherCall);
    array.Register(&CountCall); // seventh: dropped
    gCallbackCalls = 0;
    array.Invoke();
    EXPECT_EQ(402, gCallbackCalls);
    array.Unregister(&CountCall);
    gCallbackCalls = 0;
    array.Invoke();
    EXPECT_EQ(400, gCallbackCalls);

    gModuleInits = 0;
    InitializeModules(&RegisterTestModules);
    InitializeModules(&RegisterTestModules);
    EXPECT_EQ(1, GetRuntimeModuleCount());
    EXPECT_EQ(2, gModuleInits);
}
