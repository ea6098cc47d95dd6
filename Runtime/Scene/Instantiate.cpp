#include "Runtime/Scene/Instantiate.h"

#include <algorithm>
#include <string>

#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"

namespace
{
InstantiateScriptCopyFunc g_ScriptCopy = nullptr;
}

void SetInstantiateScriptCopyFunc(InstantiateScriptCopyFunc func)
{
    g_ScriptCopy = func;
}

void TempRemapTable::Insert(int32_t source, int32_t clone)
{
    auto it = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source,
                               [](const std::pair<int32_t, int32_t>& p, int32_t id) { return p.first < id; });
    if (it != m_Pairs.end() && it->first == source)
        return;
    m_Pairs.insert(it, std::make_pair(source, clone));
}

int32_t TempRemapTable::Find(int32_t source) const
{
    auto it = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source,
                               [](const std::pair<int32_t, int32_t>& p, int32_t id) { return p.first < id; });
    return it != m_Pairs.end() && it->first == source ? it->second : 0;
}

int32_t RemapFunctorTempRemapTable::GenerateInstanceID(int32_t instanceID, uint32_t)
{
    int32_t clone = m_Table.Find(instanceID);
    return clone != 0 ? clone : instanceID;
}

namespace
{
Object* ProduceCopy(Object& source, TempRemapTable& table)
{
    Object* copy = CreateObjectOfClass(source.GetClassID(), 0, kMemBaseObject, kCreateObjectDefault);
    if (copy == nullptr)
        return nullptr;
    if (source.IsScriptInstance() && g_ScriptCopy != nullptr)
        g_ScriptCopy(source, *copy);
    table.Insert(source.GetInstanceID(), copy->GetInstanceID());
    return copy;
}

// Copies a game object with its components and, through its transform, its children. Returns the copy's
// transform (null when there is none).
Transform* CopyHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& table)
{
    GameObject* copy = static_cast<GameObject*>(ProduceCopy(gameObject, table));
    if (copy == nullptr)
        return nullptr;
    GameObject::Container& components = copy->GetComponentContainerInternal();
    components.clear();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr)
            continue;
        Component* componentCopy = static_cast<Component*>(ProduceCopy(*component, table));
        if (componentCopy == nullptr)
            continue;
        GameObject::ComponentPair pair;
        pair.classID = gameObject.GetComponentClassIDAtIndex(i);
        pair.component = componentCopy;
        components.push_back(pair);
        componentCopy->SetGameObjectInternal(copy);
    }
    if (transform == nullptr)
        return nullptr;
    Transform* transformCopy = copy->QueryComponent<Transform>();
    if (transformCopy == nullptr)
        return nullptr;
    Transform::TransformList& children = transformCopy->GetChildrenInternal();
    children.clear();
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        Transform* child = transform->GetChildPtr(i);
        if (child == nullptr || child->GetGameObjectPtr() == nullptr)
            continue;
        Transform* childCopy = CopyHierarchy(*child->GetGameObjectPtr(), child, table);
        if (childCopy == nullptr)
            continue;
        childCopy->GetParentInternal() = transformCopy;
        children.push_back(TaggedObjectRef<Transform>(childCopy));
    }
    return transformCopy;
}

void CollectCopies(Object& source, TempRemapTable& table)
{
    GameObject* gameObject = dynamic_pptr_cast<GameObject>(&source);
    if (gameObject == nullptr)
    {
        if (Component* component = dynamic_pptr_cast<Component>(&source))
            gameObject = component->GetGameObjectPtr();
    }
    if (gameObject != nullptr)
        CopyHierarchy(*gameObject, gameObject->QueryComponent<Transform>(), table);
    else
        ProduceCopy(source, table);
}

void AppendCloneToName(Object& clone)
{
    std::string name = clone.GetName();
    name += "(Clone)";
    clone.SetName(name.c_str());
}

void AwakeClones(const TempRemapTable& table)
{
    AwakeQueue queue(kMemTempAlloc);
    queue.Reserve(table.Size());
    for (const auto& pair : table.Pairs())
    {
        Object* clone = ResolveObjectPPtr(pair.second);
        if (clone == nullptr)
            continue;
        clone->SetHideFlags(0);
        queue.Add(*clone);
    }
    queue.AwakeAllInActivationOrder(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

Transform* TransformOfClone(Object* clone)
{
    if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(clone))
        return gameObject->QueryComponent<Transform>();
    if (Component* component = dynamic_pptr_cast<Component>(clone))
        return component->GetGameObjectPtr() ? component->GetGameObjectPtr()->QueryComponent<Transform>() : nullptr;
    return nullptr;
}
} // namespace

Object* CopyObjectSet(Object& source, TempRemapTable& table)
{
    CollectCopies(source, table);

    BlockMemoryCacheWriter writer;
    RemapFunctorTempRemapTable functor(table);
    RemapTransfer remap(kSkipOwnerLink, true);
    remap.SetGenerateIDFunctor(&functor);

    for (const auto& pair : table.Pairs())
    {
        Object* original = ResolveObjectPPtr(pair.first);
        Object* clone = ResolveObjectPPtr(pair.second);
        if (original == nullptr || clone == nullptr)
            continue;

        StreamWriteTransfer write(kSkipOwnerLink);
        write.GetCachedWriter().InitWrite(writer);
        original->TransferWrite(write);
        const size_t size = write.GetCachedWriter().GetPosition();
        write.GetCachedWriter().CompleteWriting();

        MemoryCacherReadBlocks blocks(writer.GetCacheBlocks(), size, BlockMemoryCacheWriter::kCacheSize);
        StreamReadTransfer read(kSkipOwnerLink);
        read.GetCachedReader().InitRead(blocks, 0, size);
        clone->TransferRead(read);
        read.GetCachedReader().End();

        clone->TransferRemap(remap);
    }
    return ResolveObjectPPtr(table.Find(source.GetInstanceID()));
}

Object* CloneSingle(Object& source)
{
    TempRemapTable table;
    Object* clone = CopyObjectSet(source, table);
    if (clone != nullptr)
        AppendCloneToName(*clone);
    AwakeClones(table);
    return clone;
}

Object* InstantiateSingle(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table;
    Object* clone = CopyObjectSet(source, table);
    if (clone != nullptr)
    {
        Transform* transform = TransformOfClone(clone);
        AppendCloneToName(*clone);
        if (transform != nullptr)
        {
            transform->SetPosition(position);
            transform->SetRotation(rotation);
        }
    }
    AwakeClones(table);
    return clone;
}

namespace
{
void DestroyDelayed(Object* object, void*)
{
    if (object != nullptr)
        DestroyObjectImmediate(object);
}
} // namespace

void ScheduleDestroy(Object* object, float delay)
{
    if (object == nullptr)
        return;
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    if (manager == nullptr)
        return;
    manager->Schedule(&DestroyDelayed, object->GetInstanceID(), delay, nullptr, 0.0f, nullptr, 3);
}
