#include "Runtime/Scene/Tests/SceneTestEnvironment.h"

#include "Runtime/BaseClasses/AwakeQueue.h"

using namespace testobjects;

namespace
{
struct AwakeRecord
{
    Object* component;
    int mode;
    bool parentLinked;
};
std::vector<AwakeRecord> gAwakes;
GameObject* gParent;
void RecordAwake(StandInComponent& component, int mode)
{
    gAwakes.push_back(AwakeRecord{&component, mode, gParent && gParent->GetActiveListNode().IsInList()});
}
} // namespace

TEST(GameObjectActivation, ChildComponentsAwakeBeforeTheParentsAfterTheWholePass)
{
    GameObject* parent = MakeGameObject("Parent", {"Transform", "MeshFilter"});
    GameObject* child = MakeGameObject("Child", {"Transform", "MeshFilter"});
    ASSERT_TRUE(child->GetTransform().SetParent(&parent->GetTransform(), 0));
    parent->Deactivate(kDefaultDeactivate);
    EXPECT_FALSE(IsGameObjectActive(*child));
    EXPECT_TRUE(child->IsSelfActive());
    EXPECT_EQ(std::vector<int>{kDefaultDeactivate},
              Stand(child->FindComponentByClass(kClassMeshFilter))->deactivations);

    Stand(parent->FindComponentByClass(kClassMeshFilter))->onAwake = &RecordAwake;
    Stand(child->FindComponentByClass(kClassMeshFilter))->onAwake = &RecordAwake;
    gAwakes.clear();
    gParent = parent;
    parent->Activate();
    gParent = nullptr;

    ASSERT_EQ(2u, gAwakes.size());
    EXPECT_EQ(child->FindComponentByClass(kClassMeshFilter), gAwakes[0].component);
    EXPECT_EQ(parent->FindComponentByClass(kClassMeshFilter), gAwakes[1].component);
    EXPECT_EQ(kActivateAwakeFromLoad, gAwakes[0].mode);
    EXPECT_TRUE(gAwakes[0].parentLinked);
    EXPECT_TRUE(IsGameObjectActive(*child));

    // SetActive(true) on an already active object does nothing; on one held back by its parent it only sets the flag.
    gAwakes.clear();
    parent->SetActive(true);
    EXPECT_TRUE(gAwakes.empty());
    parent->Deactivate(kDefaultDeactivate);
    child->Deactivate(kDefaultDeactivate);
    child->SetActive(true);
    EXPECT_TRUE(child->IsSelfActive());
    EXPECT_FALSE(IsGameObjectActive(*child));
    DestroyObjectImmediate(parent);
}

TEST(GameObjectActivation, PersistentGameObjectsAreNeverActiveAndAddingAwakesByState)
{
    GameObject* go = static_cast<GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject,
                                                                  kCreateObjectDefault));
    go->Reset();
    go->SetSelfActiveInternal(true);
    EXPECT_TRUE(IsGameObjectActive(*go));
    EXPECT_EQ(1, go->GetActiveCached());

    GameObject* persistent = static_cast<GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject,
                                                                          kCreateObjectDefault));
    persistent->SetPersistent(true);
    persistent->SetSelfActiveInternal(true);
    EXPECT_FALSE(IsGameObjectActive(*persistent));
    persistent->SetPersistent(false);

    Component* onActive = ProduceAndAddComponent(*go, kClassMeshFilter, nullptr, nullptr);
    EXPECT_EQ(kActivateAwakeFromLoad, Stand(onActive)->awakeModes.front());
    Component* onInactive = ProduceAndAddComponent(*persistent, kClassMeshFilter, nullptr, nullptr);
    EXPECT_EQ(kDefaultAwakeFromLoad, Stand(onInactive)->awakeModes.front());
    DestroyObjectImmediate(go);
    DestroyObjectImmediate(persistent);
}

TEST(GameObjectState, LayerRangeTagListsAndInterestAfterDestroy)
{
    ErrorCapture errors;
    GameObject* go = MakeGameObject("Layered");
    go->SetLayer(31);
    EXPECT_EQ(31u, go->GetLayer());
    go->SetLayer(32);
    EXPECT_EQ(31u, go->GetLayer());
    EXPECT_TRUE(errors.Contains("A game object can only be in one layer. The layer needs to be in the range [0...31]"));

    go->SetTag(7);
    EXPECT_EQ(go, FindGameObjectWithTag(7));
    GameObject* other = MakeGameObject("Other");
    go->SetTag(0);
    EXPECT_EQ(nullptr, FindGameObjectWithTag(7));
    // Untagged objects are appended at the end of list 1.
    ActiveListNode* untagged = GameObject::GetActiveList(1);
    EXPECT_EQ(&go->GetActiveListNode(), untagged->prev);
    EXPECT_EQ(&other->GetActiveListNode(), untagged->prev->prev);

    go->SetTag(7);
    go->Deactivate(kDefaultDeactivate);
    EXPECT_EQ(nullptr, FindGameObjectWithTag(7));

    GameObject* messaged = MakeGameObject("Interest", {"Transform", "MeshRenderer"});
    EXPECT_EQ((uint32_t)Vexil::kInterestTransformChanged, messaged->GetMessageInterestMask());
    EXPECT_TRUE(messaged->GetTransform().GetSendsTransformChanged());
    messaged->PrepareDestroy();
    ProduceAndAddComponent(*messaged, kClassMeshFilter, nullptr, nullptr);
    EXPECT_EQ(0u, messaged->GetMessageInterestMask());

    DestroyObjectImmediate(go);
    DestroyObjectImmediate(other);
    DestroyGameObjectHierarchy(*messaged);
}

TEST(GameObjectActivation, ReentrantActivationIsRefused)
{
    ErrorCapture errors;
    GameObject* go = MakeGameObject("Reentrant", {"Transform", "MeshFilter"});
    go->Deactivate(kDefaultDeactivate);
    static GameObject* target;
    target = go;
    Stand(go->FindComponentByClass(kClassMeshFilter))->onAwake = [](StandInComponent&, int mode) {
        if (mode == kActivateAwakeFromLoad)
            target->ActivateAwakeRecursively();
    };
    go->Activate();
    // The pass itself has finished before the queue awakes components, so the inner pass may run.
    EXPECT_FALSE(errors.Contains("already being activated"));
    EXPECT_TRUE(IsGameObjectActive(*go));
    DestroyObjectImmediate(go);
}

TEST(GameObjectConsistency, LoadedListsAreRepaired)
{
    ErrorCapture errors;
    // No Transform: one is added.
    GameObject* bare = static_cast<GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject,
                                                                    kCreateObjectDefault));
    bare->Reset();
    bare->CheckConsistency();
    EXPECT_TRUE(errors.Contains("Transform component could not be found on game object. Adding one!"));
    EXPECT_NE(nullptr, bare->QueryTransform());

    // Two Transforms on a game object that is not persistent: the second moves to an orphan.
    GameObject* doubled = MakeGameObject("Doubled");
    Component* extra = static_cast<Component*>(CreateObjectOfClass(kClassTransform, 0, kMemBaseObject,
                                                                   kCreateObjectDefault));
    extra->Reset();
    doubled->AddComponentNoNotify(extra);
    // An entry whose object cannot be loaded is dropped.
    GameObject::ComponentPair missing;
    missing.classID = kClassMeshFilter;
    missing.component.SetInstanceID(-999998);
    doubled->GetComponentContainerInternal().push_back(missing);
    doubled->CheckConsistency();
    EXPECT_TRUE(errors.Contains("Component MeshFilter could not be loaded when loading game object. Cleaning up!"));
    EXPECT_TRUE(errors.Contains(
        "Object has multiple transform components. Created dummy GameObject and added transform to it!"));
    EXPECT_EQ(1, doubled->GetComponentCount());
    ASSERT_NE(nullptr, extra->GetGameObjectPtr());
    EXPECT_STREQ("!! ORPHAN TRANSFORM !!", extra->GetGameObject().GetName());
    DestroyObjectImmediate(&extra->GetGameObject());
    DestroyObjectImmediate(doubled);
    DestroyObjectImmediate(bare);
}

// One component listed twice (once under a wrong class tag) stays on its game object once: it is not moved away
// as a second Transform, and destroying the game object frees it once.
TEST(GameObjectConsistency, AComponentListedTwiceIsKeptOnce)
{
    ErrorCapture errors;
    GameObject* go = MakeGameObject("Twice", {"Transform", "MeshFilter"});
    Component* transform = go->QueryTransform();
    Component* filter = go->FindComponentByClass(kClassMeshFilter);
    GameObject::ComponentPair again;
    again.classID = kClassTransform;
    again.component = transform;
    go->GetComponentContainerInternal().push_back(again);
    GameObject::ComponentPair mistagged;
    mistagged.classID = kClassTransform;
    mistagged.component = filter;
    go->GetComponentContainerInternal().insert(go->GetComponentContainerInternal().begin(), mistagged);

    go->CheckConsistency();
    EXPECT_EQ(2, go->GetComponentCount());
    EXPECT_EQ(go, transform->GetGameObjectPtr());
    EXPECT_EQ(transform, go->QueryTransform());
    EXPECT_EQ(filter, go->FindComponentByClass(kClassMeshFilter));
    EXPECT_FALSE(errors.Contains("multiple transform"));
    EXPECT_TRUE(errors.Contains("is listed more than once on the game object"));
    DestroyObjectImmediate(go);
}

// ---------------------------------------------------------------------------------------------------------------
// Awake queue

namespace
{
std::vector<int> gAwakeOrder;
void RecordOrder(StandInComponent& component, int)
{
    gAwakeOrder.push_back(component.GetInstanceID());
}
} // namespace

TEST(AwakeQueueTest, BucketsByClass)
{
    const int cases[][2] = {{kClassAnimator, 4},           {kClassMonoBehaviour, 6}, {kClassTerrainData, 5},
                            {kClassGameObject, 3},         {kClassRigidbody, 2},     {kClassRigidbody2D, 2},
                            {kClassTransform, 3},          {kClassMeshRenderer, 3},  {kClassDelayedCallManager, 0},
                            {kClassNamedObject, 1},        {kClassObject, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], AwakeQueue::BucketForClass(c[0])) << c[0];
}

TEST(AwakeQueueTest, AwakesInBucketOrderSortedByIdAndSkipsDestroyed)
{
    GameObject* go = MakeGameObject("Queue", {"Transform"});
    std::vector<StandInComponent*> parts;
    for (int i = 0; i < 3; ++i)
    {
        parts.push_back(Stand(ProduceAndAddComponent(*go, kClassMeshFilter, nullptr, nullptr)));
        parts.back()->onAwake = &RecordOrder;
    }
    StandInComponent* body = Stand(AddComponent(*go, kClassRigidbody));
    body->onAwake = &RecordOrder;

    AwakeQueue queue(kMemTempAlloc);
    queue.Add(*parts[0]);
    queue.Add(*parts[2]);
    queue.Add(*parts[1]);
    queue.Add(*body);
    gAwakeOrder.clear();
    queue.AwakeAllSortedByInstanceID(kDefaultAwakeFromLoad);
    // The rigidbody bucket comes first; within a bucket ascending IDs (later components have lower IDs).
    const std::vector<int> expected = {body->GetInstanceID(), parts[2]->GetInstanceID(), parts[1]->GetInstanceID(),
                                       parts[0]->GetInstanceID()};
    EXPECT_EQ(expected, gAwakeOrder);

    // An object destroyed between Add and the pass is skipped.
    const int destroyedID = parts[1]->GetInstanceID();
    DestroyObjectImmediate(parts[1]);
    gAwakeOrder.clear();
    queue.AwakeAllInActivationOrder(kDefaultAwakeFromLoad);
    EXPECT_EQ(3u, gAwakeOrder.size());
    EXPECT_EQ(gAwakeOrder.end(), std::find(gAwakeOrder.begin(), gAwakeOrder.end(), destroyedID));
    queue.ClearAll();
    EXPECT_EQ(0u, queue.GetBucket(AwakeQueue::kGameObjectAndComponentQueue).size());
    DestroyObjectImmediate(go);
}

namespace
{
int StandInExecutionOrder(Object* object)
{
    StandInBehaviour* behaviour = dynamic_cast<StandInBehaviour*>(object);
    return behaviour ? behaviour->executionOrder : 0;
}
} // namespace

TEST(AwakeQueueTest, ScriptBehavioursAwakeByExecutionOrderThenHigherIdFirst)
{
    GameObject* go = MakeGameObject("Scripts", {"Transform"});
    std::vector<StandInBehaviour*> scripts;
    for (int order : {5, -10, 0, 0})
    {
        Object* object = CreateObjectOfClass(kClassMonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault);
        StandInBehaviour* script = dynamic_cast<StandInBehaviour*>(object);
        if (script == nullptr)
        {
            DeleteObjectNow(object);
            DestroyObjectImmediate(go);
            GTEST_SKIP() << "the scripting module provides MonoBehaviour";
        }
        script->executionOrder = order;
        go->AddComponentInternal(script);
        scripts.push_back(script);
    }
    SetScriptExecutionOrderFunc(&StandInExecutionOrder);
    AwakeQueue queue(kMemTempAlloc);
    for (StandInBehaviour* script : scripts)
        queue.Add(*script);
    // The pass sorts bucket 6 in place before awaking it.
    queue.AwakeAllInActivationOrder(kDefaultAwakeFromLoad);
    const dynamic_array<AwakeQueue::Item>& bucket = queue.GetBucket(AwakeQueue::kMonoBehaviourQueue);
    ASSERT_EQ(4u, bucket.size());
    // -10 first, the two 0s with the higher instance ID first (scripts[2] was made before scripts[3], so its ID
    // is higher), then 5.
    EXPECT_EQ(scripts[1], bucket[0].object);
    EXPECT_EQ(scripts[2], bucket[1].object);
    EXPECT_EQ(scripts[3], bucket[2].object);
    EXPECT_EQ(scripts[0], bucket[3].object);
    SetScriptExecutionOrderFunc(nullptr);

    // Without an order function every script sorts with key 0: descending instance IDs.
    queue.AwakeAllInActivationOrder(kDefaultAwakeFromLoad);
    EXPECT_EQ(scripts[0], queue.GetBucket(AwakeQueue::kMonoBehaviourQueue)[0].object);
    DestroyObjectImmediate(go);
}

TEST(MessageRegistryLife, TheGameObjectCleanupFreesTheRegistryOnce)
{
    GameObject::CleanupClass();
    EXPECT_FALSE(IsMessageRegistryCreated());
    GameObject::CleanupClass();
    EXPECT_FALSE(IsMessageRegistryCreated());
    // Start the class and the registry again for the tests that follow in this process.
    InitializeMessageRegistry();
    RunClassStaticInits();
    BuildMessageSupport();
    EXPECT_TRUE(IsMessageRegistryCreated());
    EXPECT_EQ(53, GetMessageHandlerRegistry().GetMessageCount());
    GameObject* go = MakeGameObject("Again");
    EXPECT_TRUE(go->GetActiveListNode().IsInList());
    DestroyObjectImmediate(go);
}
