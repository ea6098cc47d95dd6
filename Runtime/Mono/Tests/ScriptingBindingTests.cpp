#include "Runtime/Misc/Tests/ObjectTestEnvironment.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"

#include <gtest/gtest.h>

using namespace testobjects;

namespace
{
    // Bodies of the test scripts' internal calls, in the binding-file form.
    int Binding_CUSTOM_GameObjectLayer(MonoObject* self)
    {
        GameObject* go = ScriptingToGameObjectOrRaise(&self);
        if (go == nullptr)
            return 0;
        return (int)go->GetLayer();
    }

    MonoObject* Binding_CUSTOM_TransformOf(MonoObject* any)
    {
        Transform* transform = ScriptingToNative<Transform>(&any);
        return GetScriptingWrapper(transform);
    }

    int Binding_CUSTOM_NeedsType(MonoObject* type)
    {
        if (!ScriptingRequireArgument(type))
            return 0;
        return 1;
    }

    int Binding_CUSTOM_HandleValue(MonoObject* handle)
    {
        int* value = ScriptingHandleWrapperToNativeOrRaise<int>(handle, "Animation Event is out of scope");
        return value ? *value : 0;
    }

    struct BindingTest : ::testing::Test
    {
        static void SetUpTestSuite()
        {
            GetMonoManager().RebuildClassIDMaps();
            ScriptingAddInternalCall("VexilMonoTests.BindingCalls::GameObjectLayer",
                                     (const void*)&Binding_CUSTOM_GameObjectLayer);
            ScriptingAddInternalCall("VexilMonoTests.BindingCalls::TransformOf", (const void*)&Binding_CUSTOM_TransformOf);
            ScriptingAddInternalCall("VexilMonoTests.BindingCalls::NeedsType", (const void*)&Binding_CUSTOM_NeedsType);
            ScriptingAddInternalCall("VexilMonoTests.BindingCalls::HandleValue", (const void*)&Binding_CUSTOM_HandleValue);
        }

        std::string Call(const char* method, ScriptingObjectPtr argument)
        {
            ScriptingInvocation invocation("VexilMonoTests", "BindingCalls", method);
            invocation.AddObject(argument);
            return ScriptingStringToString(reinterpret_cast<ScriptingStringPtr>(invocation.InvokeChecked()));
        }
    };
}

TEST_F(BindingTest, DestroyedObjectRaisesNullReference)
{
    GameObject* go = MakeGameObject("Bound");
    go->SetLayer(5);
    ScriptingObjectPtr wrapper = GetScriptingWrapper(go);
    EXPECT_EQ(Call("Layer", wrapper), "5");
    DestroyObjectImmediate(go);
    EXPECT_EQ(Call("Layer", wrapper), "System.NullReferenceException:");
    EXPECT_EQ(Call("Layer", nullptr), "System.NullReferenceException:");
}

TEST_F(BindingTest, UncachedReferenceMustPassTheClassTest)
{
    GameObject* go = MakeGameObject("Bound");
    Transform* transform = go->QueryTransform();
    // A wrapper without a cached pointer is resolved by instance ID; a game object is not a Transform.
    ScriptingObjectPtr byID = CreateScriptingObjectForClassID(kClassTransform);
    SetScriptingObjectInstanceId(byID, transform->GetInstanceID());
    EXPECT_EQ(Call("TransformOfCall", byID), "found");
    ScriptingObjectPtr wrongClass = CreateScriptingObjectForClassID(kClassGameObject);
    SetScriptingObjectInstanceId(wrongClass, go->GetInstanceID());
    EXPECT_EQ(Call("TransformOfCall", wrongClass), "null");
    DestroyObjectImmediate(go);
}

TEST_F(BindingTest, NullTypeAndDeadHandleRaiseWithTheirMessages)
{
    EXPECT_EQ(Call("NeedsTypeCall", nullptr), "System.NullReferenceException:(null)");
    EXPECT_EQ(Call("NeedsTypeCall", GetScriptingTypeObject(TestScriptClass("Calls"))), "1");

    ScriptingObjectPtr handle = CreateScriptingObject(GetMonoManager().FindClass("VexilEngine", "AnimationEvent"));
    EXPECT_EQ(Call("HandleValueCall", handle), "System.NullReferenceException:Animation Event is out of scope");
    int value = 17;
    SetScriptingHandleWrapperPtr(handle, &value);
    EXPECT_EQ(Call("HandleValueCall", handle), "17");
}
