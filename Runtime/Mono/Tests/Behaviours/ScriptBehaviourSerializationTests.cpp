// The stored form of a whole script behaviour: the behaviour's own fields, the script reference and the name, then
// the fields of its managed instance.

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoHeaders.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
    const char* const kNamespace = "VexilBehaviourTests";
    const char* const kAssembly = "VexilBehaviourTestScripts.dll";

    MonoScript* ScriptFor(const char* className)
    {
        if (MonoScript* existing = FindScriptByFullName(className, kNamespace, kAssembly))
            return existing;
        MonoScript* script = CreateObjectFromCode<MonoScript>();
        script->SetName(className);
        script->m_ClassName = className;
        script->m_Namespace = kNamespace;
        script->m_AssemblyName = kAssembly;
        AddScript(script);
        script->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return script;
    }

    void Dump(const TypeTree& node, int depth, std::vector<std::string>& out)
    {
        char line[256];
        snprintf(line, sizeof(line), "%d %s %s %d 0x%x%s", depth, node.m_Name.c_str(), node.m_Type.c_str(),
                 node.m_ByteSize, node.m_MetaFlag, node.m_IsArray ? " array" : "");
        out.push_back(line);
        for (const TypeTree& child : node.m_Children)
            Dump(child, depth + 1, out);
    }

    struct SerializedBehaviourTest : ::testing::Test
    {
        GameObject* go = nullptr;
        MonoBehaviour* behaviour = nullptr;

        void SetUp() override
        {
            go = CreateGameObject("Holder", "Transform", nullptr);
            std::string error;
            behaviour = static_cast<MonoBehaviour*>(
                AddComponent(*go, kClassMonoBehaviour, ScriptFor("CountVisibleLabel"), &error));
            ASSERT_NE(nullptr, behaviour) << error;
            ASSERT_NE(nullptr, behaviour->GetInstance());
        }
        void TearDown() override
        {
            if (go != nullptr)
                DestroyObjectImmediate(go);
        }

        MonoClassField* Field(const char* name)
        {
            return mono_class_get_field_from_name(behaviour->GetClass(), name);
        }
    };
}

// Inside "Base": the behaviour's fields, m_Script and m_Name, then count (int), visible (UInt8, aligned), label
// (string) and the reference field as a script reference type; node by node with byte size and meta flags.
TEST_F(SerializedBehaviourTest, GoldenTypeTreeNodeByNode)
{
    TypeTree tree;
    GenerateTypeTree(*behaviour, tree);
    std::vector<std::string> dump;
    Dump(tree, 0, dump);
    const std::vector<std::string> expected = {
        "0 Base MonoBehaviour -1 0x8000",
        "1 m_GameObject PPtr<GameObject> 8 0x10041",
        "2 m_FileID int 4 0x10041",
        "2 m_PathID int 4 0x10041",
        "1 m_Enabled UInt8 1 0x4101",
        "1 m_Script PPtr<MonoScript> 8 0x0",
        "2 m_FileID int 4 0x1",
        "2 m_PathID int 4 0x1",
        "1 m_Name string -1",  // its own meta flags belong to the behaviour part and are not pinned here
        "2 Array Array -1 0x4001 array",
        "3 size int 4 0x1",
        "3 data char 1 0x1",
        "1 count int 4 0x800",
        "1 visible UInt8 1 0x4900",
        "1 label string -1 0x8800",
        "2 Array Array -1 0x4801 array",
        "3 size int 4 0x801",
        "3 data char 1 0x801",
        "1 target PPtr<$Transform> 8 0x800",
        "2 m_FileID int 4 0x801",
        "2 m_PathID int 4 0x801",
    };
    ASSERT_EQ(expected.size(), dump.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], dump[i].substr(0, expected[i].size())) << "node " << i;
}

TEST_F(SerializedBehaviourTest, RoundTripThroughTheBehaviourTransfer)
{
    MonoObject* instance = behaviour->GetInstance();
    int32_t count = 42;
    uint8_t visible = 1;
    mono_field_set_value(instance, Field("count"), &count);
    mono_field_set_value(instance, Field("visible"), &visible);
    mono_field_set_value(instance, Field("label"), ScriptingStringFromCString("h\xC3\xA9llo"));
    mono_field_set_value(instance, Field("target"), GetScriptingWrapper(&go->GetTransform()));

    SerializeByteArray bytes;
    {
        MemoryCacheWriter writer(bytes);
        StreamWriteTransfer write(0);
        write.GetCachedWriter().InitWrite(writer);
        behaviour->TransferWrite(write);
        ASSERT_TRUE(write.GetCachedWriter().CompleteWriting());
    }
    // The instance's fields close the stream: 4 bytes of count, the flag with padding, the label, the reference.
    const size_t tail = 4 + 4 + 4 + 8 + 8;
    ASSERT_GE(bytes.size(), tail);
    const uint8_t expected[] = {42, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0, 'h', 0xC3, 0xA9, 'l', 'l', 'o', 0, 0};
    EXPECT_EQ(0, memcmp(expected, bytes.data() + bytes.size() - tail, sizeof(expected)));

    // Reading into a second behaviour of the same script gives the same managed values.
    GameObject* other = CreateGameObject("Other", "Transform", nullptr);
    std::string error;
    MonoBehaviour* copy = static_cast<MonoBehaviour*>(
        AddComponent(*other, kClassMonoBehaviour, ScriptFor("CountVisibleLabel"), &error));
    ASSERT_NE(nullptr, copy) << error;
    {
        MemoryCacheReader reader(bytes);
        StreamReadTransfer read(0);
        read.GetCachedReader().InitRead(reader, 0, bytes.size());
        copy->TransferRead(read);
        EXPECT_FALSE(read.HasFailed());
        read.GetCachedReader().End();
    }
    MonoObject* readBack = copy->GetInstance();
    ASSERT_NE(nullptr, readBack);
    int32_t readCount = 0;
    uint8_t readVisible = 0;
    MonoObject* label = nullptr;
    MonoObject* target = nullptr;
    mono_field_get_value(readBack, Field("count"), &readCount);
    mono_field_get_value(readBack, Field("visible"), &readVisible);
    mono_field_get_value(readBack, Field("label"), &label);
    mono_field_get_value(readBack, Field("target"), &target);
    EXPECT_EQ(42, readCount);
    EXPECT_EQ(1, readVisible);
    EXPECT_EQ("h\xC3\xA9llo", ScriptingStringToString(reinterpret_cast<MonoString*>(label)));
    EXPECT_EQ(GetScriptingWrapper(&go->GetTransform()), target);
    DestroyObjectImmediate(other);
}

// Written into a serialized file with its script, game object and transform, then loaded back as the player
// loads a level: the new instance holds the same managed values and its reference points at the loaded transform.
TEST(SerializedBehaviourFile, RoundTripThroughASerializedFile)
{
    CreatePathNamePersistentManager();
    PersistentManager& pm = *GetPersistentManager();
    char pattern[] = "/tmp/vexil-script-fields-XXXXXX";
    const char* folder = mkdtemp(pattern);
    ASSERT_NE(nullptr, folder);
    pm.SetDataFolder(folder);
    const std::string path = "scriptfields.assets";
    auto make = [&](int classID, int32_t pathID) {
        return CreateObjectOfClass(classID, pm.GetInstanceIDFromPathAndPathID(path, pathID), kMemBaseObject,
                                   kCreateObjectDefault);
    };

    MonoScript* script = static_cast<MonoScript*>(make(kClassMonoScript, 1));
    script->SetName("CountVisibleLabel");
    script->m_ClassName = "CountVisibleLabel";
    script->m_Namespace = kNamespace;
    script->m_AssemblyName = kAssembly;
    script->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    GameObject* go = static_cast<GameObject*>(make(kClassGameObject, 2));
    go->SetName("Saved");
    Transform* transform = static_cast<Transform*>(make(kClassTransform, 3));
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(make(kClassMonoBehaviour, 4));
    go->AddComponentInternal(transform);
    go->AddComponentInternal(behaviour);
    behaviour->SetScript(script);
    MonoObject* instance = behaviour->GetInstance();
    ASSERT_NE(nullptr, instance);
    MonoClass* klass = behaviour->GetClass();
    int32_t count = -9;
    mono_field_set_value(instance, mono_class_get_field_from_name(klass, "count"), &count);
    mono_field_set_value(instance, mono_class_get_field_from_name(klass, "label"), ScriptingStringFromCString("saved"));
    mono_field_set_value(instance, mono_class_get_field_from_name(klass, "target"), GetScriptingWrapper(transform));

    ASSERT_TRUE(pm.WriteFile(path, std::string(folder) + "/" + path, {script, go, transform, behaviour}));
    const int behaviourID = behaviour->GetInstanceID();
    const int transformID = transform->GetInstanceID();
    const int scriptID = script->GetInstanceID();
    DestroyObjectImmediate(go);
    UnloadInstanceId(scriptID);
    ASSERT_EQ(nullptr, FindLoadedObject(behaviourID));

    MonoBehaviour* loaded = dynamic_pptr_cast<MonoBehaviour>(ResolveObjectPPtr(behaviourID));
    ASSERT_NE(nullptr, loaded);
    MonoObject* readBack = loaded->GetInstance();
    ASSERT_NE(nullptr, readBack);
    int32_t readCount = 0;
    MonoObject* label = nullptr;
    MonoObject* target = nullptr;
    mono_field_get_value(readBack, mono_class_get_field_from_name(klass, "count"), &readCount);
    mono_field_get_value(readBack, mono_class_get_field_from_name(klass, "label"), &label);
    mono_field_get_value(readBack, mono_class_get_field_from_name(klass, "target"), &target);
    EXPECT_EQ(-9, readCount);
    EXPECT_EQ("saved", ScriptingStringToString(reinterpret_cast<MonoString*>(label)));
    ASSERT_NE(nullptr, target);
    EXPECT_EQ(transformID, GetScriptingObjectInstanceId(target));

    if (Object* loadedGo = FindLoadedObject(pm.GetInstanceIDFromPathAndPathID(path, 2)))
        DestroyObjectImmediate(loadedGo);
    UnloadInstanceId(scriptID);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

namespace
{
    MonoObject* CallMethod(MonoObject* instance, const char* name)
    {
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(
            mono_class_get_method_from_name(mono_object_get_class(instance), name, 0), instance, nullptr, &exception);
        EXPECT_EQ(nullptr, exception) << name;
        return result;
    }
}

// Every supported field kind (numbers, strings, enums, vectors, rotations, rectangles, matrices, bounds, colours,
// layer masks, references, nested serializable classes, arrays and lists of them) comes back from a serialized file
// with equal values in managed code.
TEST(SerializedBehaviourFile, EveryFieldKindRoundTrips)
{
    CreatePathNamePersistentManager();
    PersistentManager& pm = *GetPersistentManager();
    char pattern[] = "/tmp/vexil-script-fields-XXXXXX";
    const char* folder = mkdtemp(pattern);
    ASSERT_NE(nullptr, folder);
    pm.SetDataFolder(folder);
    const std::string path = "everykind.assets";
    auto make = [&](int classID, int32_t pathID) {
        return CreateObjectOfClass(classID, pm.GetInstanceIDFromPathAndPathID(path, pathID), kMemBaseObject,
                                   kCreateObjectDefault);
    };

    MonoScript* script = static_cast<MonoScript*>(make(kClassMonoScript, 1));
    script->SetName("EveryKind");
    script->m_ClassName = "EveryKind";
    script->m_Namespace = kNamespace;
    script->m_AssemblyName = kAssembly;
    script->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    GameObject* go = static_cast<GameObject*>(make(kClassGameObject, 2));
    Transform* transform = static_cast<Transform*>(make(kClassTransform, 3));
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(make(kClassMonoBehaviour, 4));
    go->AddComponentInternal(transform);
    go->AddComponentInternal(behaviour);
    behaviour->SetScript(script);
    MonoObject* instance = behaviour->GetInstance();
    ASSERT_NE(nullptr, instance);
    MonoClass* klass = behaviour->GetClass();
    CallMethod(instance, "Fill");
    MonoObject* wrapper = GetScriptingWrapper(transform);
    mono_field_set_value(instance, mono_class_get_field_from_name(klass, "target"), wrapper);
    MonoArray* targets = mono_array_new(mono_domain_get(), mono_object_get_class(wrapper), 2);
    SetScriptingArrayObjectElement(targets, 1, wrapper);
    mono_field_set_value(instance, mono_class_get_field_from_name(klass, "targets"), targets);

    ASSERT_TRUE(pm.WriteFile(path, std::string(folder) + "/" + path, {script, go, transform, behaviour}));
    // Writing made the null entries of the nested-class array; a null string in a list is stored as an empty one.
    std::string expected = ScriptingStringToString(reinterpret_cast<MonoString*>(CallMethod(instance, "Describe")));
    const size_t nullString = expected.find("[x;null;]");
    ASSERT_NE(std::string::npos, nullString);
    expected.replace(nullString, 9, "[x;;]");

    const int behaviourID = behaviour->GetInstanceID();
    const int scriptID = script->GetInstanceID();
    DestroyObjectImmediate(go);
    UnloadInstanceId(scriptID);

    MonoBehaviour* loaded = dynamic_pptr_cast<MonoBehaviour>(ResolveObjectPPtr(behaviourID));
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(nullptr, loaded->GetInstance());
    EXPECT_EQ(expected, ScriptingStringToString(reinterpret_cast<MonoString*>(CallMethod(loaded->GetInstance(), "Describe"))));

    if (Object* loadedGo = FindLoadedObject(pm.GetInstanceIDFromPathAndPathID(path, 2)))
        DestroyObjectImmediate(loadedGo);
    UnloadInstanceId(scriptID);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
