#include "Runtime/BaseClasses/BaseObject.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryPool.h"
#include "Runtime/Serialize/PPtrConversion.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Mutex.h"

namespace detail
{
InstanceIDMap* gLoadedObjectMap;
}

namespace
{
const size_t kInitialLoadedObjectBuckets = 131072;

Mutex& ObjectLock()
{
    static Mutex lock;
    return lock;
}

int gInstanceIdCounter = -10;
bool gImmediateDestroyDisallowed;
const PersistentManagerHooks* gPersistentHooks;
const ScriptingWrapperHooks* gScriptingHooks;

InstanceIDMap& LoadedObjects()
{
    if (detail::gLoadedObjectMap == nullptr)
        detail::gLoadedObjectMap =
            VEXIL_NEW(InstanceIDMap, kMemBaseObject)(kInitialLoadedObjectBuckets, kMemBaseObject);
    return *detail::gLoadedObjectMap;
}

// Event entries come from a fixed-block pool of one entry per block in 4,096-byte bubbles.
MemoryPool* gEventPool;

MemoryPool& EventPool()
{
    if (gEventPool == nullptr)
    {
        gEventPool = VEXIL_NEW(MemoryPool, kMemPoolAlloc)();
        MemoryPoolInit(gEventPool, true, "EventManager", sizeof(ObjectEventEntry), 4096, kMemPoolAlloc);
    }
    return *gEventPool;
}

ObjectEventEntry* NewEventEntry()
{
    return static_cast<ObjectEventEntry*>(MemoryPoolAllocateBlock(&EventPool()));
}

void FreeEventEntry(ObjectEventEntry* entry)
{
    MemoryPoolFree(&EventPool(), entry);
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Object

void Object::RegisterClass()
{
    DeclareClassType(kClassObject, -1, "Object", (int)sizeof(Object), nullptr, true);
}

Object::Object(MemoryLabel label, ObjectCreationMode mode)
    : m_InstanceID(0), m_Bits(0), m_EventList(nullptr), m_ManagedHandle(0), m_ManagedWrapper(nullptr)
{
    m_Bits = (uint32_t)label & kLabelMask;
    if (BaseAllocator* allocator = GetAllocatorForLabel(label))
        if (allocator->GetBlockAddress(this) != nullptr)
            m_Bits |= kAllocatorOwnedBit;
}

Object::~Object()
{
    SetManagedWrapper(nullptr);
}

void Object::SetHideFlags(int flags)
{
    m_Bits = (m_Bits & ~kHideFlagsMask) | (((uint32_t)flags & 0xFu) << kHideFlagsShift);
}

void Object::SetPersistent(bool persistent)
{
    if (persistent)
        m_Bits |= kPersistentBit;
    else
        m_Bits &= ~kPersistentBit;
}

void Object::AddEvent(ObjectEventCallback callback, void* userData)
{
    ObjectEventEntry* entry = NewEventEntry();
    entry->userData = userData;
    entry->callback = callback;
    entry->next = m_EventList;
    m_EventList = entry;
}

void Object::RemoveEvent(ObjectEventCallback callback, void* userData)
{
    ObjectEventEntry** link = &m_EventList;
    while (*link != nullptr)
    {
        ObjectEventEntry* entry = *link;
        if (entry->callback == callback && entry->userData == userData)
        {
            *link = entry->next;
            FreeEventEntry(entry);
            return;
        }
        link = &entry->next;
    }
}

bool Object::HasEvent(ObjectEventCallback callback, void* userData) const
{
    for (const ObjectEventEntry* entry = m_EventList; entry != nullptr; entry = entry->next)
        if (entry->callback == callback && entry->userData == userData)
            return true;
    return false;
}

void Object::InvokeEvent(int eventKind)
{
    ObjectEventEntry* entry = m_EventList;
    while (entry != nullptr)
    {
        // The successor is read first: a listener may remove its own entry.
        ObjectEventEntry* next = entry->next;
        entry->callback(entry->userData, this, eventKind);
        entry = next;
    }
}

void Object::SetManagedWrapper(void* wrapper)
{
    if (wrapper != nullptr)
    {
        if (m_ManagedWrapper != nullptr)
            SetManagedWrapper(nullptr);
        m_ManagedHandle = gScriptingHooks && gScriptingHooks->createPinnedHandle
                              ? gScriptingHooks->createPinnedHandle(wrapper)
                              : 0;
        m_ManagedWrapper = wrapper;
        return;
    }
    if (m_ManagedWrapper != nullptr)
    {
        if (gScriptingHooks && gScriptingHooks->setNativePointer)
            gScriptingHooks->setNativePointer(m_ManagedWrapper, nullptr);
        if (gScriptingHooks && gScriptingHooks->freeHandle && m_ManagedHandle != 0)
            gScriptingHooks->freeHandle(m_ManagedHandle);
        m_ManagedHandle = 0;
        m_ManagedWrapper = nullptr;
    }
}

int Object::FindAllDerivedObjects(int classID, std::vector<int>* out, bool sorted)
{
    int count = 0;
    const size_t first = out ? out->size() : 0;
    LoadedObjects().ForEach([&](int key, Object* object) {
        if (object != nullptr && ::IsDerivedFrom(object->GetCachedClassID(), classID))
        {
            ++count;
            if (out)
                out->push_back(key);
        }
    });
    if (out && sorted && count > 0)
        std::sort(out->begin() + first, out->end());
    return count;
}

int Object::FindAllDerivedObjectPtrs(int classID, std::vector<Object*>& out, bool sorted)
{
    int count = 0;
    const size_t first = out.size();
    LoadedObjects().ForEach([&](int, Object* object) {
        if (object != nullptr && ::IsDerivedFrom(object->GetCachedClassID(), classID))
        {
            ++count;
            out.push_back(object);
        }
    });
    if (sorted && count > 0)
        std::sort(out.begin() + first, out.end(),
                  [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return count;
}

VEXIL_IMPLEMENT_OBJECT(EditorExtension)
VEXIL_IMPLEMENT_ABSTRACT_OBJECT(NamedObject)

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    if (std::strcmp(name, m_Name.Text()) != 0)
        m_Name.Assign(name, GetMemoryLabel());
}

// ---------------------------------------------------------------------------------------------------------------
// Hooks and the object system's life

void SetPersistentManagerHooks(const PersistentManagerHooks* hooks)
{
    gPersistentHooks = hooks;
}

const PersistentManagerHooks* GetPersistentManagerHooks()
{
    return gPersistentHooks;
}

void SetScriptingWrapperHooks(const ScriptingWrapperHooks* hooks)
{
    gScriptingHooks = hooks;
}

void InitializeObjectSystem()
{
    LoadedObjects();
    EventPool();
    InitializeRegisteredNames();
}

void CleanupObjectSystem()
{
    if (detail::gLoadedObjectMap != nullptr)
    {
        VEXIL_DELETE(detail::gLoadedObjectMap, kMemBaseObject);
        detail::gLoadedObjectMap = nullptr;
    }
    CleanupClassTypes();
    if (gEventPool != nullptr)
    {
        MemoryPoolDestroy(gEventPool);
        VEXIL_DELETE(gEventPool, kMemPoolAlloc);
        gEventPool = nullptr;
    }
}

InstanceIDMap& GetLoadedObjectMap()
{
    return LoadedObjects();
}

// ---------------------------------------------------------------------------------------------------------------
// Instance IDs and registration

void LockObjectCreation()
{
    ObjectLock().Lock();
}

void UnlockObjectCreation()
{
    ObjectLock().Unlock();
}

Object* AssignRuntimeInstanceIdNoLock(Object* object)
{
    gInstanceIdCounter -= 2;
    object->SetInstanceID(gInstanceIdCounter);
    object->CacheClassID();
    InsertLoadedObject(object);
    return object;
}

Object* AssignRuntimeInstanceId(Object* object)
{
    Mutex::AutoLock lock(ObjectLock());
    return AssignRuntimeInstanceIdNoLock(object);
}

void InsertLoadedObject(Object* object)
{
    LoadedObjects().Insert(object->GetInstanceID(), object);
}

void InsertLoadedObjectLocked(Object* object)
{
    Mutex::AutoLock lock(ObjectLock());
    InsertLoadedObject(object);
}

void SetupLoadedObject(Object* object)
{
    object->CacheClassID();
    InsertLoadedObject(object);
}

void ReserveStartupInstanceIds()
{
    Mutex::AutoLock lock(ObjectLock());
    if (gInstanceIdCounter > -10000)
        gInstanceIdCounter = -10000;
}

void RemoveLoadedInstanceIds(int* ids, int count)
{
    if (ids == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        if (LoadedObjects().Contains(ids[i]))
            ids[i] = 0;
}

int GetRuntimeInstanceIdCounter()
{
    return gInstanceIdCounter;
}

void SetRuntimeInstanceIdCounter(int value)
{
    Mutex::AutoLock lock(ObjectLock());
    gInstanceIdCounter = value;
}

// ---------------------------------------------------------------------------------------------------------------
// Creation

Object* CreateObjectOfClass(int classID, int instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    const ClassRecord* record = FindClassType(classID);
    if (record == nullptr || record->factory == nullptr)
        return nullptr;
    Object* object = record->factory(label, mode);
    if (object == nullptr)
        return nullptr;

    if (instanceID != 0)
    {
        object->SetInstanceID(instanceID);
        object->CacheClassID();
        if (mode == kCreateObjectDefaultNoLock)
            InsertLoadedObject(object);
        else if (mode == kCreateObjectDefault)
            InsertLoadedObjectLocked(object);
        return object;
    }

    if (mode == kCreateObjectDefaultNoLock)
        AssignRuntimeInstanceIdNoLock(object);
    else
        AssignRuntimeInstanceId(object);
    return object;
}

// ---------------------------------------------------------------------------------------------------------------
// Lookup and resolution

Object* FindLoadedObject(int instanceID)
{
    return LoadedObjects().Find(instanceID);
}

Object* FindLoadedObjectLocked(int instanceID)
{
    Mutex::AutoLock lock(ObjectLock());
    return LoadedObjects().Find(instanceID);
}

Object* LoadObjectFromPersistentManager(int instanceID)
{
    if (instanceID <= 0 || gPersistentHooks == nullptr || gPersistentHooks->loadObject == nullptr)
        return nullptr;
    return gPersistentHooks->loadObject(instanceID);
}

Object* InstanceIdToObjectThreadSafe(int instanceID)
{
    if (IsMainThread())
        return ResolveObjectPPtr(instanceID);
    if (instanceID == 0)
        return nullptr;
    if (Object* object = FindLoadedObjectLocked(instanceID))
        return object;
    if (instanceID <= 0 || gPersistentHooks == nullptr || gPersistentHooks->loadObjectThreaded == nullptr)
        return nullptr;
    return gPersistentHooks->loadObjectThreaded(instanceID);
}

bool IsInstanceIdAlive(int instanceID)
{
    if (instanceID == 0)
        return false;
    if (LoadedObjects().Find(instanceID) != nullptr)
        return true;
    if (gPersistentHooks == nullptr || gPersistentHooks->isObjectAvailable == nullptr)
        return false;
    return gPersistentHooks->isObjectAvailable(instanceID);
}

void InstanceIdToFileRef(int instanceID, LocalObjectRef& fileRef)
{
    fileRef = InstanceIDToLocalObjectRef(instanceID);
}

void FileRefToInstanceId(const LocalObjectRef& fileRef, int& instanceID)
{
    instanceID = LocalObjectRefToInstanceID(fileRef);
}

// ---------------------------------------------------------------------------------------------------------------
// Destruction

void UnregisterObject(Object* object)
{
    if (object->m_EventList != nullptr)
    {
        object->InvokeEvent(kEventWillDestroy);
        ObjectEventEntry* entry = object->m_EventList;
        object->m_EventList = nullptr;
        while (entry != nullptr)
        {
            ObjectEventEntry* next = entry->next;
            FreeEventEntry(entry);
            entry = next;
        }
    }
    LoadedObjects().Erase(object->GetInstanceID());
    object->SetInstanceID(0);
}

void DeleteObjectMemory(Object* object)
{
    if (object == nullptr)
        return;
    const MemoryLabel label = object->GetMemoryLabel();
    object->~Object();
    VEXIL_FREE(label, object);
}

void DeleteObjectInternal(Object* object)
{
    if (object == nullptr)
        return;
    UnregisterObject(object);
    DeleteObjectMemory(object);
}

void DeleteObjectLocked(Object* object)
{
    if (object == nullptr)
        return;
    Mutex::AutoLock lock(ObjectLock());
    DeleteObjectInternal(object);
}

void DeleteObjectNow(Object* object)
{
    if (object == nullptr)
        return;
    if (object->IsPersistent() && gPersistentHooks && gPersistentHooks->makeObjectUnpersistent)
        gPersistentHooks->makeObjectUnpersistent(object->GetInstanceID(), 1);
    DeleteObjectLocked(object);
}

void UnloadInstanceId(int instanceID)
{
    if (gPersistentHooks && gPersistentHooks->makeObjectUnpersistent)
        gPersistentHooks->makeObjectUnpersistent(instanceID, 0);
    Mutex::AutoLock lock(ObjectLock());
    if (Object* object = LoadedObjects().Find(instanceID))
        DeleteObjectInternal(object);
}

void SetImmediateDestroyDisallowed(bool disallowed)
{
    gImmediateDestroyDisallowed = disallowed;
}

bool IsImmediateDestroyDisallowed()
{
    return gImmediateDestroyDisallowed;
}
