#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Serialize/SerializeFwd.h"
#include "Runtime/Serialize/SerializeMacros.h"

class Object;

// Event kinds sent to an object's listeners.
enum ObjectEventKind
{
    kEventRendererBecameVisible = 0,
    kEventRendererBecameInvisible = 1,
    kEventWillDestroy = 2,
    kEventAnimatorClearBindings = 3
};

typedef void (*ObjectEventCallback)(void* userData, Object* sender, int eventKind);

struct ObjectEventEntry
{
    void* userData;
    ObjectEventEntry* next;
    ObjectEventCallback callback;
};

// Declares the class-registry glue of a concrete engine class.
#define VEXIL_DECLARE_OBJECT(ClassName, BaseName, ID)                                                             \
public:                                                                                                            \
    typedef BaseName Super;                                                                                        \
    static const int kClassID = ID;                                                                                \
    static const char* GetClassStringStatic() { return #ClassName; }                                              \
    int GetClassID() const override { return ID; }                                                                 \
    static void RegisterClass();                                                                                   \
    static Object* Produce(MemoryLabel label, ObjectCreationMode mode);

#define VEXIL_IMPLEMENT_OBJECT_NAMED(ClassName, NameText)                                                          \
    void ClassName::RegisterClass()                                                                                \
    {                                                                                                              \
        if (!IsClassDeclared(Super::kClassID))                                                                     \
            Super::RegisterClass();                                                                                \
        DeclareClassType(kClassID, Super::kClassID, NameText, (int)sizeof(ClassName), &ClassName::Produce, false); \
    }                                                                                                              \
    Object* ClassName::Produce(MemoryLabel label, ObjectCreationMode mode)                                         \
    {                                                                                                              \
        void* memory = VEXIL_MALLOC_ALIGNED(label, sizeof(ClassName), alignof(ClassName));                         \
        if (memory == nullptr)                                                                                     \
            return nullptr;                                                                                        \
        return new (memory) ClassName(label, mode);                                                                \
    }

#define VEXIL_IMPLEMENT_OBJECT(ClassName) VEXIL_IMPLEMENT_OBJECT_NAMED(ClassName, #ClassName)

// Abstract classes are declared with a factory that produces nothing.
#define VEXIL_IMPLEMENT_ABSTRACT_OBJECT_NAMED(ClassName, NameText)                                                 \
    void ClassName::RegisterClass()                                                                                \
    {                                                                                                              \
        if (!IsClassDeclared(Super::kClassID))                                                                     \
            Super::RegisterClass();                                                                                \
        DeclareClassType(kClassID, Super::kClassID, NameText, (int)sizeof(ClassName), &ClassName::Produce, true);  \
    }                                                                                                              \
    Object* ClassName::Produce(MemoryLabel, ObjectCreationMode)                                                    \
    {                                                                                                              \
        return nullptr;                                                                                            \
    }

#define VEXIL_IMPLEMENT_ABSTRACT_OBJECT(ClassName) VEXIL_IMPLEMENT_ABSTRACT_OBJECT_NAMED(ClassName, #ClassName)

// The root of every engine object. Objects are made only through the class registry's factories
// (CreateObjectOfClass), registered with an instance ID, awakened, and destroyed through DeleteObjectNow and
// its relatives; the constructor never registers.
class Object
{
public:
    static const int kClassID = kClassObject;
    static const char* GetClassStringStatic() { return "Object"; }
    static void RegisterClass();

    Object(MemoryLabel label, ObjectCreationMode mode);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual bool CleanupExternalResources() { return false; }
    virtual void Awake(AwakeFromLoadMode mode) {}
    virtual void ThreadAwake() {}
    virtual void CheckConsistency() {}
    virtual void Reset() {}
    virtual void ApplyDefaults() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char* name) {}
    virtual bool IgnoreInDependencyScan() const { return false; }
    virtual void SetHideFlags(int flags);
    virtual int GetMemoryFootprint() const { return 0; }
    virtual int GetClassID() const { return kClassObject; }
    virtual bool IsScriptInstance() const { return false; }
    // The four transfer operations; the Object part writes, reads, remaps and declares nothing.
    virtual void TransferWrite(StreamWriteTransfer& transfer) {}
    virtual void TransferRead(StreamReadTransfer& transfer) {}
    virtual void TransferRemap(RemapTransfer& transfer) {}
    virtual void TransferTypeTree(TypeTreeBuilder& transfer) {}

    // The Object part of every serialized class is empty.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
    }

    int GetInstanceID() const { return m_InstanceID; }
    // Used by the persistent manager for the objects it gives IDs, before SetupLoadedObject.
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }

    MemoryLabel GetMemoryLabel() const { return (MemoryLabel)(m_Bits & kLabelMask); }
    bool IsAllocatorOwned() const { return (m_Bits & kAllocatorOwnedBit) != 0; }
    int GetHideFlags() const { return (int)((m_Bits >> kHideFlagsShift) & 0xFu); }
    bool IsPersistent() const { return (m_Bits & kPersistentBit) != 0; }
    void SetPersistent(bool persistent);
    // The class ID cached at registration; every fast class test reads it.
    int GetCachedClassID() const { return (int)(m_Bits >> kClassIDShift); }
    void CacheClassID() { m_Bits = (m_Bits & ~kClassIDMask) | ((uint32_t)GetClassID() << kClassIDShift); }
    uint32_t GetFlagWord() const { return m_Bits; }
    const char* GetClassName() const { return ClassIDToName(GetCachedClassID()); }
    bool IsDerivedFrom(int baseClassID) const { return ::IsDerivedFrom(GetCachedClassID(), baseClassID); }

    // Event list: new entries go to the front; InvokeEvent calls them in list order.
    void AddEvent(ObjectEventCallback callback, void* userData);
    void RemoveEvent(ObjectEventCallback callback, void* userData);
    bool HasEvent(ObjectEventCallback callback, void* userData) const;
    void InvokeEvent(int eventKind);
    bool HasEvents() const { return m_EventList != nullptr; }

    // With a wrapper: takes a pinned handle on it. With null: clears the wrapper's native pointer, frees the
    // handle and clears both fields.
    void SetManagedWrapper(void* wrapper);
    void* GetManagedWrapper() const { return m_ManagedWrapper; }
    uint32_t GetManagedHandle() const { return m_ManagedHandle; }

    // The number of loaded objects whose cached class derives from classID; IDs are written when out is given.
    static int FindAllDerivedObjects(int classID, std::vector<int>* out, bool sorted);
    static int FindAllDerivedObjectPtrs(int classID, std::vector<Object*>& out, bool sorted);

protected:
    friend void UnregisterObject(Object* object);

    static const uint32_t kLabelMask = 0x1FFFu;
    static const uint32_t kAllocatorOwnedBit = 1u << 13;
    static const int kHideFlagsShift = 15;
    static const uint32_t kHideFlagsMask = 0xFu << 15;
    static const uint32_t kPersistentBit = 1u << 19;
    static const int kClassIDShift = 20;
    static const uint32_t kClassIDMask = 0xFFFu << 20;

private:
    int m_InstanceID;
    uint32_t m_Bits;
    ObjectEventEntry* m_EventList;
    uint32_t m_ManagedHandle;
    void* m_ManagedWrapper;
};

// Hooks the persistent manager installs; until then objects that are not loaded cannot be loaded.
struct PersistentManagerHooks
{
    Object* (*loadObject)(int instanceID);
    Object* (*loadObjectThreaded)(int instanceID);
    bool (*isObjectAvailable)(int instanceID);
    // mode 1: the object is being deleted; mode 0: it is being unloaded.
    void (*makeObjectUnpersistent)(int instanceID, int mode);
};
void SetPersistentManagerHooks(const PersistentManagerHooks* hooks);
const PersistentManagerHooks* GetPersistentManagerHooks();

// Hooks the scripting bridge installs for managed wrappers.
struct ScriptingWrapperHooks
{
    uint32_t (*createPinnedHandle)(void* managedObject);
    void (*freeHandle)(uint32_t handle);
    void (*setNativePointer)(void* managedObject, void* nativeObject);
};
void SetScriptingWrapperHooks(const ScriptingWrapperHooks* hooks);

// Start-up initializer and cleanup of the object system: the loaded-object map, the class tables and the
// event pool.
void InitializeObjectSystem();
void CleanupObjectSystem();
InstanceIDMap& GetLoadedObjectMap();

void LockObjectCreation();
void UnlockObjectCreation();

Object* AssignRuntimeInstanceId(Object* object);
Object* AssignRuntimeInstanceIdNoLock(Object* object);
void InsertLoadedObject(Object* object);
void InsertLoadedObjectLocked(Object* object);
void SetupLoadedObject(Object* object);
void ReserveStartupInstanceIds();
void RemoveLoadedInstanceIds(int* ids, int count);
// The run-time instance-ID counter (start-up code and tests).
int GetRuntimeInstanceIdCounter();
void SetRuntimeInstanceIdCounter(int value);

Object* CreateObjectOfClass(int classID, int instanceID, MemoryLabel label, ObjectCreationMode mode);
template<class T>
T* CreateObjectFromCode(MemoryLabel label = kMemBaseObject)
{
    return static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, label, kCreateObjectDefault));
}

Object* FindLoadedObject(int instanceID);
Object* FindLoadedObjectLocked(int instanceID);
// Asks the persistent manager for an object that is not loaded; IDs of 0 or less give null.
Object* LoadObjectFromPersistentManager(int instanceID);

namespace detail
{
// The loaded-object map (null before the object system starts). Read it through the functions below.
extern InstanceIDMap* gLoadedObjectMap;
} // namespace detail

inline Object* ObjectFromInstanceId(int instanceID)
{
    if (instanceID <= 0)
        return nullptr;
    return LoadObjectFromPersistentManager(instanceID);
}

// The hottest lookup of the engine: the loaded objects first, then the persistent manager. Main thread only.
inline Object* ResolveObjectPPtr(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (detail::gLoadedObjectMap != nullptr)
        if (Object* object = detail::gLoadedObjectMap->Find(instanceID))
            return object;
    return ObjectFromInstanceId(instanceID);
}
Object* InstanceIdToObjectThreadSafe(int instanceID);
bool IsInstanceIdAlive(int instanceID);
// Conversions between instance IDs and in-file references, through the persistent manager's active file.
struct LocalObjectRef;
void InstanceIdToFileRef(int instanceID, LocalObjectRef& fileRef);
void FileRefToInstanceId(const LocalObjectRef& fileRef, int& instanceID);

void UnregisterObject(Object* object);
void DeleteObjectInternal(Object* object);
void DeleteObjectLocked(Object* object);
void DeleteObjectNow(Object* object);
void UnloadInstanceId(int instanceID);
void DeleteObjectMemory(Object* object);

void SetImmediateDestroyDisallowed(bool disallowed);
bool IsImmediateDestroyDisallowed();

// A cast that trusts the cached class ID; null when the object is not of the class.
template<class T>
T* dynamic_pptr_cast(Object* object)
{
    if (object != nullptr && IsDerivedFrom(object->GetCachedClassID(), T::kClassID))
        return static_cast<T*>(object);
    return nullptr;
}

// A persistent reference by instance ID, resolved (and loaded when needed) on every dereference.
template<class T>
class PPtr
{
public:
    PPtr() : m_InstanceID(0) {}
    PPtr(const T* object) : m_InstanceID(object ? object->GetInstanceID() : 0) {}
    static PPtr FromInstanceID(int instanceID)
    {
        PPtr p;
        p.m_InstanceID = instanceID;
        return p;
    }

    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    T* Get() const { return dynamic_pptr_cast<T>(ResolveObjectPPtr(m_InstanceID)); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }
    bool operator<(const PPtr& other) const { return m_InstanceID < other.m_InstanceID; }

private:
    int m_InstanceID;
};

// A word that holds a pointer, or an instance ID with its low bit set that is resolved on first use and
// replaced by the pointer. A reference that resolves to nothing yields null.
template<class T>
class TaggedObjectRef
{
public:
    TaggedObjectRef() : m_Word(0) {}
    TaggedObjectRef(T* object) : m_Word(reinterpret_cast<uintptr_t>(object)) {}

    static TaggedObjectRef FromInstanceID(int instanceID)
    {
        TaggedObjectRef ref;
        ref.SetInstanceID(instanceID);
        return ref;
    }

    void SetInstanceID(int instanceID)
    {
        m_Word = instanceID == 0 ? 0 : (static_cast<uintptr_t>(static_cast<intptr_t>(instanceID)) | 1u);
    }
    void Set(T* object) { m_Word = reinterpret_cast<uintptr_t>(object); }
    TaggedObjectRef& operator=(T* object)
    {
        Set(object);
        return *this;
    }

    bool IsResolved() const { return (m_Word & 1u) == 0; }
    bool IsNull() const { return m_Word == 0; }
    // The instance ID without resolving.
    int GetInstanceID() const
    {
        if (m_Word & 1u)
            return static_cast<int>(static_cast<intptr_t>(m_Word & ~uintptr_t(1)));
        T* object = reinterpret_cast<T*>(m_Word);
        return object ? object->GetInstanceID() : 0;
    }

    T* Get() const
    {
        if (m_Word & 1u)
        {
            const int instanceID = static_cast<int>(static_cast<intptr_t>(m_Word & ~uintptr_t(1)));
            T* object = dynamic_pptr_cast<T>(ResolveObjectPPtr(instanceID));
            m_Word = reinterpret_cast<uintptr_t>(object);
        }
        return reinterpret_cast<T*>(m_Word);
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }

private:
    mutable uintptr_t m_Word;
};

// Between Object and most concrete classes.
class EditorExtension : public Object
{
    VEXIL_DECLARE_OBJECT(EditorExtension, Object, kClassEditorExtension)
public:
    EditorExtension(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()
    virtual bool ExcludedFromActivation() const { return false; }
};
