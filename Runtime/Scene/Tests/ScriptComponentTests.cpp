#include "Runtime/Scene/Tests/SceneTestEnvironment.h"

#include <map>

using namespace testobjects;

namespace
{
// A scripting bridge made of plain tables: scripts are engine objects, classes and required types are records.
struct FakeClass
{
    std::string name;
    std::vector<void*> required;
    FakeClass* base = nullptr;
};
struct FakeType
{
    int engineClass = -1;
    FakeClass* klass = nullptr;
};
struct FakeScript
{
    FakeClass* klass = nullptr;
    int status = 0;
    bool editor = false;
};

std::map<Object*, FakeScript>& Scripts()
{
    static std::map<Object*, FakeScript> scripts;
    return scripts;
}
std::map<Component*, FakeClass*>& Attached()
{
    static std::map<Component*, FakeClass*> attached;
    return attached;
}

const ComponentScriptHooks kScriptHooks = {
    [](Object* script) { return Scripts()[script].status; },
    [](Object* script) { return Scripts()[script].editor; },
    [](Object* script) -> const char* { return Scripts()[script].klass->name.c_str(); },
    [](Object* script) -> void* { return Scripts()[script].klass; },
    [](Component* component) -> void* { return Attached()[component]; },
    [](void* klass) -> const char* { return klass ? static_cast<FakeClass*>(klass)->name.c_str() : ""; },
    [](void* klass, void* base) {
        for (FakeClass* walk = static_cast<FakeClass*>(klass); walk; walk = walk->base)
            if (walk == base || (base && static_cast<FakeType*>(base)->klass == walk))
                return true;
        return false;
    },
    [](void* klass, std::vector<void*>& out) { out = static_cast<FakeClass*>(klass)->required; },
    [](void* type) { return static_cast<FakeType*>(type)->engineClass; },
    [](void* type) -> Object* {
        for (auto& entry : Scripts())
            if (entry.second.klass == static_cast<FakeType*>(type)->klass)
                return entry.first;
        return nullptr;
    },
    [](const char* name) -> Object* {
        for (auto& entry : Scripts())
            if (entry.second.klass->name == name)
                return entry.first;
        return nullptr;
    },
    [](Component* behaviour, Object* script) { Attached()[behaviour] = Scripts()[script].klass; },
    [](Component*) { return false; },
};

Object* MakeScript(FakeClass* klass, int status = 0, bool editor = false)
{
    Object* script = CreateObjectOfClass(kClassEditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    Scripts()[script] = FakeScript{klass, status, editor};
    return script;
}

struct ScriptFixture : ::testing::Test
{
    std::vector<Object*> scripts;
    GameObject* go = nullptr;
    void SetUp() override
    {
        if (!IsClassDeclared(kClassMonoBehaviour) || ClassIDToName(kClassMonoBehaviour) != std::string("MonoBehaviour"))
            GTEST_SKIP();
        SetComponentScriptHooks(&kScriptHooks);
        go = MakeGameObject("Scripted", {});
    }
    void TearDown() override
    {
        SetComponentScriptHooks(nullptr);
        if (go)
            DestroyObjectImmediate(go);
        for (Object* script : scripts)
            DeleteObjectNow(script);
        Scripts().clear();
        Attached().clear();
    }
};

std::vector<std::string> Describe(GameObject* go)
{
    std::vector<std::string> out;
    for (int i = 0; i < go->GetComponentCount(); ++i)
    {
        Component* c = go->GetComponentPtrAtIndex(i);
        out.push_back(go->GetComponentClassIDAtIndex(i) == kClassMonoBehaviour ? Attached()[c]->name
                                                                                : c->GetClassName());
    }
    return out;
}
} // namespace

TEST_F(ScriptFixture, UnusableScriptsAreRefusedWithTheirReason)
{
    FakeClass klass{"Mover"};
    struct Case
    {
        int status;
        bool editor;
        const char* text;
    };
    const Case cases[] = {
        {-3, true,
         "Can't add script behaviour Mover. The scripts file name does not match the name of the class defined in the "
         "script!"},
        {-5, true,
         "Can't add script behaviour Mover because it is an editor script. To attach a script it needs to be outside "
         "the 'Editor' folder."},
        {-5, false, "Can't add script behaviour Mover. The script can't be an interface!"},
        {-4, false, "Can't add script behaviour Mover. The script class can't be abstract!"},
        {-1, false,
         "Script Mover has not finished compilation yet. Please wait until compilation of the script has finished and "
         "try again."},
        {-6, false, "Can't add script behaviour Mover. Generic MonoBehaviours are not supported!"},
        {-2, false, "Can't add script behaviour Mover. The script needs to derive from MonoBehaviour!"},
    };
    for (const Case& c : cases)
    {
        scripts.push_back(MakeScript(&klass, c.status, c.editor));
        std::string error;
        EXPECT_EQ(nullptr, AddComponent(*go, kClassMonoBehaviour, scripts.back(), &error));
        EXPECT_EQ(c.text, error) << c.status;
    }
    EXPECT_EQ(0, go->GetComponentCount());
}

TEST_F(ScriptFixture, RequiredTypesAreAddedBeforeTheScriptAndBlockRemoval)
{
    FakeClass helper{"Helper"};
    FakeType rendererType{kClassMeshRenderer, nullptr};
    FakeType helperType{-1, &helper};
    FakeType missingType{-1, nullptr};
    FakeClass mover{"Mover", {&rendererType, &helperType, &missingType}};
    scripts.push_back(MakeScript(&helper));
    scripts.push_back(MakeScript(&mover));

    ASSERT_NE(nullptr, AddComponentByName(*go, "Mover"));
    EXPECT_EQ((std::vector<std::string>{"Transform", "MeshRenderer", "Helper", "Mover"}), Describe(go));

    std::string error;
    EXPECT_FALSE(CanRemoveComponent(*go->FindComponentByClass(kClassMeshRenderer), &error));
    EXPECT_EQ("Can't remove MeshRenderer because Mover (Script) depends on it", error);
    EXPECT_FALSE(CanRemoveComponent(*go->GetComponentPtrAtIndex(2), &error));
    EXPECT_EQ("Can't remove Helper (Script) because Mover (Script) depends on it", error);
    EXPECT_TRUE(CanRemoveComponent(*go->GetComponentPtrAtIndex(3), &error));
    EXPECT_EQ("Scripted (Mover)", ObjectToString(go->GetComponentPtrAtIndex(3)));
    EXPECT_EQ(go->GetComponentPtrAtIndex(3), FindComponentOfScriptOrClass(*go, kClassMonoBehaviour, scripts[1]));
}
