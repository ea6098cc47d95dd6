#include "Runtime/Misc/GarbageCollectSharedAssets.h"

#include <unordered_map>
#include <vector>

#include "Platform/Foundation/Foundation.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/PersistentManager/ObjectCopy.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const UnusedAssetScriptingHooks* s_Hooks = nullptr;

const uint32_t kClassIDMask = (1u << 29) - 1;
const uint32_t kMarkedBit = 1u << 29;
const uint32_t kPersistentBit = 1u << 30;
const int kDirectTableLimit = 64000;
const int kRootHideFlag = 4;

struct Candidate
{
    Object* object;
    uint32_t bits;
    int ClassID() const { return (int)(bits & kClassIDMask); }
    bool IsMarked() const { return (bits & kMarkedBit) != 0; }
    bool IsPersistent() const { return (bits & kPersistentBit) != 0; }
};

// Objects of these exact classes are marked but never walked.
bool IsLeafClass(int classID)
{
    switch (classID)
    {
    case kClassTexture:
    case kClassTexture2D:
    case kClassMesh:
    case kClassTagManager:
    case kClassRenderTexture:
    case kClassCubemap:
    case kClassScriptMapper:
    case kClassMonoScript:
    case kClassAssetBundle:
    case kClassResourceManager:
    case kClassNetworkManager:
    case kClassPreloadData:
    case 158: // WebCamTexture
        return true;
    default:
        return false;
    }
}

float TicksToMilliseconds(uint64_t ticks)
{
    return (float)((double)AbsoluteTimeToNanoseconds(ticks) * 1e-9 * 1000.0);
}

// The mark-and-sweep state of one run.
class GenericSlowGarbageCollector : public GenerateIDFunctor
{
public:
    explicit GenericSlowGarbageCollector(bool includeManaged)
        : m_IncludeManaged(includeManaged), m_Transfer(0x2002000, true)
    {
        m_Transfer.SetGenerateIDFunctor(this);
    }

    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        Mark(instanceID);
        return instanceID;
    }

    void Snapshot()
    {
        const InstanceIDMap& map = GetLoadedObjectMap();
        m_Candidates.reserve(map.size());
        map.ForEach([this](int, Object* object) {
            uint32_t bits = (uint32_t)object->GetCachedClassID() & kClassIDMask;
            if (object->IsPersistent())
                bits |= kPersistentBit;
            m_Candidates.push_back(Candidate{object, bits});
        });
        m_StartCount = (int)map.size();
    }

    void FindRoots()
    {
        size_t n = m_Candidates.size();
        for (size_t k = 0; k < n;)
        {
            Candidate& candidate = m_Candidates[k];
            const int classID = candidate.ClassID();
            if (!candidate.IsPersistent() && (classID == kClassGameObject || classID == kClassTransform))
            {
                // Scene game objects and transforms are never candidates.
                candidate = m_Candidates[n - 1];
                --n;
                continue;
            }
            bool root = false;
            if (!candidate.IsPersistent())
            {
                if (classID == kClassMonoBehaviour)
                    root = static_cast<Component*>(candidate.object)->GetGameObjectInstanceID() != 0;
                else if (IsDerivedFrom(classID, kClassComponent) || classID == kClassAssetBundle)
                    root = true;
            }
            else if (classID == kClassAssetBundle)
                root = true;
            if (candidate.object->GetHideFlags() & kRootHideFlag)
                root = true;
            if (root)
                MarkIndex((int)k);
            ++k;
        }
        m_Candidates.resize(n);
    }

    void CreateMapping()
    {
        int largest = 0;
        for (size_t k = 0; k < m_Candidates.size(); ++k)
        {
            if (m_Candidates[k].IsMarked())
                continue;
            const int id = m_Candidates[k].object->GetInstanceID();
            if (id <= 0)
                m_Hashed[id] = (int)k;
            else if (id > largest)
                largest = id;
        }
        const bool direct = largest < kDirectTableLimit;
        if (direct)
            m_Direct.assign((size_t)largest + 1, -1);
        for (size_t k = 0; k < m_Candidates.size(); ++k)
        {
            const int id = m_Candidates[k].object->GetInstanceID();
            if (m_Candidates[k].IsMarked() || id <= 0)
                continue;
            if (direct)
                m_Direct[(size_t)id] = (int)k;
            else
                m_Hashed[id] = (int)k;
        }
        m_UseDirect = direct;
    }

    void Mark(int instanceID)
    {
        if (instanceID == 0)
            return;
        int index = -1;
        if (instanceID > 0 && m_UseDirect)
        {
            if ((size_t)instanceID < m_Direct.size())
                index = m_Direct[(size_t)instanceID];
        }
        else
        {
            auto it = m_Hashed.find(instanceID);
            if (it != m_Hashed.end())
                index = it->second;
        }
        if (index >= 0)
            MarkIndex(index);
    }

    void MarkObject(Object* object)
    {
        if (object)
            Mark(object->GetInstanceID());
    }

    void MarkAll()
    {
        for (int slot = 0; slot < kManagerCount; ++slot)
            MarkObject(ManagerSlotPtr(slot));

        if (m_IncludeManaged)
        {
            if (s_Hooks && s_Hooks->markFromStatics)
                s_Hooks->markFromStatics(&MarkCallback, this);
            else
            {
                // Without the managed-heap scan every object with a managed wrapper counts as reachable.
                for (size_t k = 0; k < m_Candidates.size(); ++k)
                    if (m_Candidates[k].object->GetManagedWrapper() != nullptr)
                        MarkIndex((int)k);
            }
        }

        while (!m_Stack.empty())
        {
            const int index = m_Stack.back();
            m_Stack.pop_back();
            Walk(m_Candidates[(size_t)index].object, m_Candidates[(size_t)index].ClassID());
        }

        if ((int)GetLoadedObjectMap().size() != m_StartCount)
            ErrorString("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or "
                        "crashes.");
    }

    void Delete()
    {
        std::vector<int> unmarked;
        std::vector<int> behaviours;
        for (const Candidate& candidate : m_Candidates)
            if (!candidate.IsMarked())
            {
                unmarked.push_back(candidate.object->GetInstanceID());
                if (candidate.ClassID() == kClassMonoBehaviour)
                    behaviours.push_back(unmarked.back());
            }
        if (s_Hooks && s_Hooks->notifyBehaviourUnload)
            for (int id : behaviours)
                if (Object* behaviour = FindLoadedObject(id))
                    s_Hooks->notifyBehaviourUnload(behaviour);

        LockObjectCreation();
        for (int id : unmarked)
            if (Object* object = FindLoadedObject(id))
            {
                UnregisterObject(object);
                DeleteObjectMemory(object);
            }
        UnlockObjectCreation();
    }

    int StartCount() const { return m_StartCount; }

private:
    static void MarkCallback(int instanceID, void* context)
    {
        static_cast<GenericSlowGarbageCollector*>(context)->Mark(instanceID);
    }

    void MarkIndex(int index)
    {
        Candidate& candidate = m_Candidates[(size_t)index];
        if (candidate.IsMarked())
            return;
        candidate.bits |= kMarkedBit;
        if (!IsLeafClass(candidate.ClassID()))
            m_Stack.push_back(index);
    }

    void Walk(Object* object, int classID)
    {
        switch (classID)
        {
        case kClassGameObject:
        {
            GameObject* gameObject = static_cast<GameObject*>(object);
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
                MarkObject(gameObject->GetComponentPtrAtIndex(i));
            return;
        }
        case kClassTransform:
        {
            Transform* transform = static_cast<Transform*>(object);
            Mark(transform->GetGameObjectInstanceID());
            for (int i = 0; i < transform->GetChildrenCount(); ++i)
                MarkObject(transform->GetChildPtr(i));
            MarkObject(transform->GetParent());
            return;
        }
        case kClassMeshRenderer:
            if (Renderer* renderer = dynamic_pptr_cast<Renderer>(object))
            {
                Mark(renderer->GetGameObjectInstanceID());
                for (int material : renderer->GetMaterials())
                    Mark(material);
                Mark(renderer->GetLightProbeAnchor());
                return;
            }
            break;
        case kClassMonoBehaviour:
            if (m_IncludeManaged && s_Hooks && s_Hooks->markFromBehaviour)
            {
                Mark(static_cast<Component*>(object)->GetGameObjectInstanceID());
                if (s_Hooks->behaviourScript)
                    Mark(s_Hooks->behaviourScript(object));
                s_Hooks->markFromBehaviour(object, &MarkCallback, this);
                return;
            }
            break;
        default:
            break;
        }
        object->TransferRemap(m_Transfer);
    }

    bool m_IncludeManaged;
    RemapTransfer m_Transfer;
    std::vector<Candidate> m_Candidates;
    std::vector<int> m_Direct;
    std::unordered_map<int, int> m_Hashed;
    bool m_UseDirect = true;
    std::vector<int> m_Stack;
    int m_StartCount = 0;
};
} // namespace

void SetUnusedAssetScriptingHooks(const UnusedAssetScriptingHooks* hooks)
{
    s_Hooks = hooks;
}

void CollectUnusedAssets(bool includeManagedReferences)
{
    const uint64_t start = PlatformGetAbsoluteTime();
    GenericSlowGarbageCollector collector(includeManagedReferences);
    collector.Snapshot();
    collector.FindRoots();
    const uint64_t afterFind = PlatformGetAbsoluteTime();
    collector.CreateMapping();
    const uint64_t afterMapping = PlatformGetAbsoluteTime();
    collector.MarkAll();
    const uint64_t afterMark = PlatformGetAbsoluteTime();
    collector.Delete();
    const int afterDelete = (int)GetLoadedObjectMap().size();
    const uint64_t afterDeleteTime = PlatformGetAbsoluteTime();
    if (PersistentManager* pm = GetPersistentManager())
        pm->UnloadNonDirtyStreams();
    const int afterUnload = (int)GetLoadedObjectMap().size();
    const uint64_t end = PlatformGetAbsoluteTime();

    LogPrintf("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
              collector.StartCount() - afterDelete, afterUnload);
    LogPrintf("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: %f "
              "ms)\n\n",
              TicksToMilliseconds(end - start), TicksToMilliseconds(afterFind - start),
              TicksToMilliseconds(afterMapping - afterFind), TicksToMilliseconds(afterMark - afterMapping),
              TicksToMilliseconds(afterDeleteTime - afterMark));
}
