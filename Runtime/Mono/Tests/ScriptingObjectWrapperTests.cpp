#include "Runtime/Misc/Tests/ObjectTestEnvironment.h"
#include "Runtime/Mono/MonoHeaders.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"

#include <gtest/gtest.h>

using namespace testobjects;

namespace
{
    struct WrapperTest : ::testing::Test
    {
        static void SetUpTestSuite()
        {
            // The object system's classes are declared by its own test environment; the class maps follow them.
            GetMonoManager().RebuildClassIDMaps();
        }

        GameObject* go = nullptr;
        void SetUp() override { go = MakeGameObject("Wrapped"); }
        void TearDown() override
        {
            if (go != nullptr)
                DestroyObjectImmediate(go);
        }

        ScriptingObjectPtr TypeOf(const char* ns, const char* name)
        {
            return GetScriptingTypeObject(GetMonoManager().FindClass(ns, name));
        }
    };

    // A script behaviour (class 114) whose managed wrapper is its script instance; null class: no instance.
    Component* AddScript(GameObject& gameObject, const char* scriptClass)
    {
        Component* script = static_cast<Component*>(
            CreateObjectOfClass(kClassMonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject.AddComponentInternal(script);
        if (scriptClass != nullptr)
            BindScriptingWrapper(CreateScriptingObject(TestScriptClass(scriptClass)), script);
        return script;
    }

    std::vector<int> InstanceIDs(ScriptingArrayPtr array)
    {
        std::vector<int> ids;
        for (size_t i = 0; i < GetScriptingArrayLength(array); ++i)
            ids.push_back(GetScriptingObjectInstanceId(GetScriptingArrayElement<ScriptingObjectPtr>(array, i)));
        return ids;
    }
}

TEST_F(WrapperTest, OneWrapperPerObjectMadeFromTheClassIDTable)
{
    ScriptingObjectPtr first = GetScriptingWrapper(go);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetScriptingWrapper(go), first);
    EXPECT_EQ(mono_object_get_class(first), GetMonoManager().FindClass("VexilEngine", "GameObject"));
    EXPECT_EQ(GetScriptingObjectInstanceId(first), go->GetInstanceID());
    EXPECT_EQ(GetScriptingObjectCachedPtr(first), go);
    EXPECT_EQ(GetScriptingWrapperForInstanceID(go->GetInstanceID()), first);
    EXPECT_EQ(GetScriptingWrapperForInstanceID(0), nullptr);

    // Another managed object bound later loses to the existing wrapper.
    ScriptingObjectPtr late = CreateScriptingObjectForClassID(kClassGameObject);
    EXPECT_EQ(BindScriptingWrapper(late, go), first);
    EXPECT_EQ(GetScriptingObjectCachedPtr(late), nullptr);
}

TEST_F(WrapperTest, ClassWithoutManagedCounterpartUsesItsNearestEngineBase)
{
    ScriptingManager& manager = GetScriptingManager();
    ScriptingClassPtr component = GetMonoManager().FindClass("VexilEngine", "Component");
    // A renderer kind maps to its own managed class or, without one, to the nearest base that has one.
    ScriptingClassPtr renderer = GetMonoManager().FindClass("VexilEngine", "Renderer");
    ASSERT_NE(renderer, nullptr);
    ScriptingClassPtr meshRenderer = manager.ClassIDToScriptingClass(kClassMeshRenderer);
    ASSERT_NE(meshRenderer, nullptr);
    EXPECT_TRUE(meshRenderer == renderer || mono_class_is_subclass_of(meshRenderer, renderer, false));
    EXPECT_EQ(manager.ScriptingClassToClassID(component), kClassComponent);
    EXPECT_EQ(manager.ScriptingClassToClassID(GetMonoManager().FindClass("VexilEngine", "Transform")), kClassTransform);
    EXPECT_EQ(manager.ScriptingClassToClassID(TestScriptClass("Calls")), -1);

    EXPECT_EQ(GetEngineClassIDForScriptingClass(GetMonoManager().FindClass("VexilEngine", "Camera")), kClassCamera);
    EXPECT_EQ(GetEngineClassIDForScriptingClass(TestScriptClass("Calls")), -1);
}

TEST_F(WrapperTest, DestroyedObjectComparesEqualToNull)
{
    GameObject* other = MakeGameObject("Other");
    ScriptingObjectPtr wrapper = GetScriptingWrapper(go);
    ScriptingObjectPtr otherWrapper = GetScriptingWrapper(other);
    int oldID = go->GetInstanceID();

    EXPECT_FALSE(CompareScriptingObjects(wrapper, nullptr));
    EXPECT_FALSE(CompareScriptingObjects(wrapper, otherWrapper));
    EXPECT_TRUE(CompareScriptingObjects(wrapper, wrapper));
    EXPECT_TRUE(CompareScriptingObjects(nullptr, nullptr));

    DestroyObjectImmediate(go);
    go = nullptr;
    EXPECT_EQ(GetScriptingObjectCachedPtr(wrapper), nullptr);
    EXPECT_EQ(GetScriptingObjectInstanceId(wrapper), oldID);
    EXPECT_FALSE(IsScriptingObjectAlive(wrapper));
    EXPECT_TRUE(CompareScriptingObjects(wrapper, nullptr));
    EXPECT_TRUE(CompareScriptingObjects(wrapper, wrapper));
    EXPECT_FALSE(CompareScriptingObjects(wrapper, otherWrapper));
    EXPECT_FALSE(CompareScriptingObjects(otherWrapper, wrapper));
    DestroyObjectImmediate(other);
}

TEST_F(WrapperTest, UnboundWrapperIsAliveThroughItsInstanceID)
{
    ScriptingObjectPtr unbound = CreateScriptingObjectForClassID(kClassGameObject);
    SetScriptingObjectInstanceId(unbound, go->GetInstanceID());
    EXPECT_TRUE(IsScriptingObjectAlive(unbound));
    SetScriptingObjectInstanceId(unbound, 123456789);
    EXPECT_FALSE(IsScriptingObjectAlive(unbound));
}

TEST_F(WrapperTest, TrackedRecordKeepsOneWrapper)
{
    TrackedRecord record;
    ScriptingClassPtr klass = GetMonoManager().FindClass("VexilEngine", "AnimationEvent");
    ScriptingObjectPtr wrapper = GetTrackedRecordWrapper(&record, klass);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(GetTrackedRecordWrapper(&record, klass), wrapper);
    EXPECT_EQ(GetScriptingHandleWrapperPtr(wrapper), &record);
    EXPECT_EQ(GetTrackedRecordWrapper(nullptr, klass), nullptr);
    // A managed object that is not an engine object is never bound.
    ScopedLogCapture capture;
    EXPECT_EQ(BindScriptingWrapper(CreateScriptingObject(TestScriptClass("Calls")), go), nullptr);
    EXPECT_EQ(go->GetManagedWrapper(), nullptr);
    ScriptingGCHandleFree(record.managedHandle);
}

TEST_F(WrapperTest, ScriptBehaviourWithoutInstanceHasNoWrapper)
{
    Component* script = AddScript(*go, nullptr);
    EXPECT_EQ(GetScriptingWrapper(script), nullptr);
}

TEST_F(WrapperTest, GetComponentByTypeFindsEngineAndScriptComponents)
{
    Component* collider = AddComponent(*go, kClassBoxCollider);
    Component* script = AddScript(*go, "FastPlayerScript");
    go->SetActive(false);

    ScriptingObjectPtr transform = GetComponent(*go, TypeOf("VexilEngine", "Transform"));
    EXPECT_EQ(GetScriptingObjectCachedPtr(transform), go->QueryTransform()) << "found on an inactive object";
    EXPECT_EQ(GetComponent(*go, TypeOf("VexilEngine", "Camera")), nullptr);
    EXPECT_EQ(GetComponent(*go, GetScriptingTypeObject(TestScriptClass("PlayerScript"))), script->GetManagedWrapper());
    EXPECT_EQ(GetComponent(*go, GetScriptingTypeObject(TestScriptClass("EnemyScript"))), nullptr);
    EXPECT_EQ(FindComponentOfClassID(*go, false, kClassTransform), nullptr);
    EXPECT_EQ(FindComponentOfClassID(*go, true, kClassCollider), collider);

    EXPECT_EQ(GetComponent(*go, nullptr), nullptr);
    // The pending ArgumentException belongs to an internal call; none is running here.
    mono_runtime_set_pending_exception(nullptr, true);
}

TEST_F(WrapperTest, GetComponentsCollectsInListOrder)
{
    Component* box = AddComponent(*go, kClassBoxCollider);
    Component* sphere = AddComponent(*go, kClassSphereCollider);
    GameObject* child = MakeGameObject("Child");
    child->GetTransform().SetParent(&go->GetTransform(), 0);
    Component* childBox = AddComponent(*child, kClassBoxCollider);

    ScriptingArrayPtr own = GetComponents(*go, TypeOf("VexilEngine", "Component"), false, false, false);
    EXPECT_EQ(GetScriptingArrayLength(own), 3u);

    // Collider has no managed class of its own here, so the search goes through Component; by engine class ID the
    // derived classes come in list order.
    ScriptingArrayPtr recursive = GetComponents(*go, TypeOf("VexilEngine", "Transform"), true, true, false);
    EXPECT_EQ(InstanceIDs(recursive),
              (std::vector<int>{go->QueryTransform()->GetInstanceID(), child->QueryTransform()->GetInstanceID()}));
    EXPECT_EQ(mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(recursive))),
              GetMonoManager().FindClass("VexilEngine", "Transform"));

    child->SetActive(false);
    ScriptingArrayPtr activeOnly = GetComponents(*go, TypeOf("VexilEngine", "Component"), false, true, false);
    EXPECT_EQ(GetScriptingArrayLength(activeOnly), 3u);
    ScriptingArrayPtr all = GetComponents(*go, TypeOf("VexilEngine", "Component"), false, true, true);
    EXPECT_EQ(InstanceIDs(all), (std::vector<int>{go->QueryTransform()->GetInstanceID(), box->GetInstanceID(),
                                                  sphere->GetInstanceID(), child->QueryTransform()->GetInstanceID(),
                                                  childBox->GetInstanceID()}));

    go->SetActive(false);
    EXPECT_EQ(GetScriptingArrayLength(GetComponents(*go, TypeOf("VexilEngine", "Component"), false, false, false)), 0u);

    // An unresolvable type gives an empty array of Component, typed or not.
    ScriptingArrayPtr none = GetComponents(*go, nullptr, true, false, true);
    EXPECT_EQ(GetScriptingArrayLength(none), 0u);
}

TEST_F(WrapperTest, GetComponentByName)
{
    Component* script = AddScript(*go, "FastPlayerScript");
    EXPECT_EQ(GetScriptingObjectCachedPtr(GetComponentByName(*go, "Transform")), go->QueryTransform());
    EXPECT_EQ(GetComponentByName(*go, "BoxCollider"), nullptr);
    EXPECT_EQ(GetComponentByName(*go, "VexilMonoTests.PlayerScript"), script->GetManagedWrapper()) << "a subclass matches";
    EXPECT_EQ(GetComponentByName(*go, "VexilMonoTests.EnemyScript"), nullptr);
    EXPECT_EQ(GetComponentByName(*go, "NoSuchThing"), nullptr);
}

namespace
{
    bool Object_CompareBaseObjectsInternal(MonoObject* lhs, MonoObject* rhs)
    {
        return CompareScriptingObjects(lhs, rhs);
    }

    std::string CallSemantics(const char* method, ScriptingObjectPtr a, ScriptingObjectPtr b, int id)
    {
        ScriptingInvocation invocation("VexilMonoTests", "ObjectSemantics", method);
        invocation.AddObject(a);
        if (b != nullptr)
            invocation.AddObject(b);
        else
            invocation.AddInt(id);
        return ScriptingStringToString(reinterpret_cast<ScriptingStringPtr>(invocation.InvokeChecked()));
    }
}

TEST_F(WrapperTest, ManagedEqualityTreatsADestroyedObjectAsNull)
{
    // The comparison's internal call, with the wrapper comparison as its body.
    ScriptingAddInternalCall("VexilEngine.Object::CompareBaseObjectsInternal",
                             (const void*)&Object_CompareBaseObjectsInternal);
    int id = go->GetInstanceID();
    ScriptingObjectPtr wrapper = GetScriptingWrapper(go);
    EXPECT_EQ(CallSemantics("Describe", wrapper, nullptr, id), "TFTFFT");

    // A second managed object bound to the same native object by instance ID only.
    ScriptingObjectPtr twin = CreateScriptingObjectForClassID(kClassGameObject);
    SetScriptingObjectInstanceId(twin, id);
    EXPECT_EQ(CallSemantics("Compare", wrapper, twin, 0), "TTT");

    DestroyObjectImmediate(go);
    go = nullptr;
    EXPECT_EQ(CallSemantics("Describe", wrapper, nullptr, id), "FTFTTT");
}
