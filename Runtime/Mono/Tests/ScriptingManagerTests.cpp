#include "Runtime/Misc/Tests/ObjectTestEnvironment.h"
#include "Runtime/Mono/MonoHeaders.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Serialize/PersistentManager/ObjectCopy.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeBuilder.h"

#include <gtest/gtest.h>

using namespace testobjects;

namespace
{
    const TypeTree* Child(const TypeTree& tree, const char* name)
    {
        for (const TypeTree& child : tree.m_Children)
        {
            if (child.m_Name == name)
                return &child;
        }
        return nullptr;
    }
}

TEST(ScriptingManagerObject, IsTheManagerInSlotFive)
{
    EXPECT_EQ(ManagerSlotPtr(kMonoManager), static_cast<Object*>(&GetMonoManager()));
    EXPECT_EQ(&GetScriptingManager(), static_cast<ScriptingManager*>(&GetMonoManager()));
    EXPECT_EQ(GetMonoManager().GetClassID(), kClassMonoManager);
}

TEST(ScriptingManagerObject, SerializedFormKeepsScriptsAndAssemblyNames)
{
    MonoManager& manager = GetMonoManager();
    TypeTree tree;
    GenerateTypeTree(manager, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "MonoManager");
    EXPECT_EQ(tree.m_Version, 2);
    const TypeTree* scripts = Child(tree, "m_Scripts");
    ASSERT_NE(scripts, nullptr);
    EXPECT_EQ(scripts->m_Type, "set");
    ASSERT_FALSE(scripts->m_Children.empty());
    const TypeTree* data = Child(scripts->m_Children.front(), "data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_Type, "PPtr<MonoScript>");
    const TypeTree* names = Child(tree, "m_AssemblyNames");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->m_Type, "vector");

    // Written and read back: the names come back in order.
    std::vector<std::string> original = manager.m_AssemblyNames;
    SerializeByteArray bytes;
    WriteObjectToArray(&manager, bytes);
    manager.m_AssemblyNames = {"changed.dll"};
    ReadObjectFromArray(&manager, bytes);
    EXPECT_EQ(manager.m_AssemblyNames, original);
}

namespace
{
    void InvokeDelayedBody(MonoObject* behaviour, MonoString* name, float delay, float repeatRate)
    {
        Object* native = ScriptingToObject(&behaviour);
        GetScriptingManager().InvokeDelayed(native, name, delay, repeatRate);
    }

    double g_Now = 10.0;
    int g_Frame = 1;
    double Now()
    {
        return g_Now;
    }
    int Frame()
    {
        return g_Frame;
    }
    const DelayedCallClock kClock = {&Now, &Frame};

    struct InvokeTest : ::testing::Test
    {
        DelayedCallManager* calls = nullptr;
        GameObject* go = nullptr;
        Component* script = nullptr;

        void SetUp() override
        {
            GetMonoManager().RebuildClassIDMaps();
            ScriptingAddInternalCall("VexilMonoTests.BindingCalls::InvokeDelayed", (const void*)&InvokeDelayedBody);
            SetDelayedCallClock(&kClock);
            calls = static_cast<DelayedCallManager*>(
                CreateObjectOfClass(kClassDelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
            SetManagerSlot(kDelayedCallManager, calls);
            go = MakeGameObject("Invoker");
            Component* behaviour = static_cast<Component*>(
                CreateObjectOfClass(kClassMonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
            go->AddComponentInternal(behaviour);
            BindScriptingWrapper(CreateScriptingObject(TestScriptClass("PlayerScript")), behaviour);
            script = behaviour;
            SetFooCalls(0);
        }

        void TearDown() override
        {
            DestroyObjectImmediate(go);
            DeleteObjectNow(calls);
            SetDelayedCallClock(nullptr);
        }

        static MonoClassField* FooCallsField()
        {
            return mono_class_get_field_from_name(TestScriptClass("PlayerScript"), "fooCalls");
        }
        static void SetFooCalls(int value)
        {
            mono_field_static_set_value(mono_class_vtable(mono_domain_get(), TestScriptClass("PlayerScript")),
                                        FooCallsField(), &value);
        }
        static int FooCalls()
        {
            int value = 0;
            mono_field_static_get_value(mono_class_vtable(mono_domain_get(), TestScriptClass("PlayerScript")),
                                        FooCallsField(), &value);
            return value;
        }

        std::string Invoke(const char* name, float delay, float rate)
        {
            ScriptingInvocation invocation("VexilMonoTests", "BindingCalls", "InvokeDelayedCall");
            invocation.AddObject(static_cast<ScriptingObjectPtr>(script->GetManagedWrapper()));
            invocation.AddString(name);
            invocation.AddFloat(delay);
            invocation.AddFloat(rate);
            return ScriptingStringToString(reinterpret_cast<ScriptingStringPtr>(invocation.InvokeChecked()));
        }
    };
}

TEST_F(InvokeTest, ZeroDelayRunsAtTheNextPassNotImmediately)
{
    EXPECT_EQ(Invoke("Foo", 0.0f, 0.0f), "scheduled");
    EXPECT_EQ(FooCalls(), 0);
    calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ(FooCalls(), 1);
    g_Now += 5.0;
    calls->Update(kDelayedCallAfterUpdate | kDelayedCallFixedStep);
    EXPECT_EQ(FooCalls(), 1) << "a repeat rate of 0 runs once";
}

TEST_F(InvokeTest, RepeatRateMustBeAboveTheMinimum)
{
    EXPECT_EQ(Invoke("Foo", 0.0f, 0.000001f),
              "VexilEngine.VexilException:Invoke repeat rate has to be larger than 0.00001F)");
    calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ(FooCalls(), 0) << "nothing was registered";

    EXPECT_EQ(Invoke("Foo", 0.0f, 0.5f), "scheduled");
    calls->Update(kDelayedCallAfterUpdate);
    g_Now += 0.5;
    calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ(FooCalls(), 2);
}

TEST_F(InvokeTest, MissingMethodIsSkippedSilently)
{
    ScopedLogCapture capture;
    EXPECT_EQ(Invoke("NoSuchMethod", 0.0f, 0.0f), "scheduled");
    calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ(capture.Text(), "");
}
