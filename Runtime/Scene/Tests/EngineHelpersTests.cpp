#include "Runtime/Scene/Tests/SceneTestEnvironment.h"

#include <cstring>
#include <map>
#include <string>

#include "Runtime/Scene/EngineHelpers.h"

using namespace testobjects;

namespace
{
std::vector<std::pair<std::string, float>> gPrimitiveCalls;
int FindMesh(const char* name)
{
    gPrimitiveCalls.push_back({std::string("mesh ") + name, 0});
    return 77;
}
void SetMesh(Component* filter, int mesh)
{
    gPrimitiveCalls.push_back({std::string("set ") + filter->GetClassName(), (float)mesh});
}
void SetHeight(Component*, float height)
{
    gPrimitiveCalls.push_back({"height", height});
}
int DefaultMaterial()
{
    return 55;
}
void SetMaterial(Component* renderer, int material, int index)
{
    gPrimitiveCalls.push_back({std::string("material ") + renderer->GetClassName(), (float)(material + index)});
}
const PrimitiveHooks kHooks = {&FindMesh, &SetMesh, &SetHeight, &DefaultMaterial, &SetMaterial};
} // namespace

TEST(Primitives, KindsOutsideTheTableGiveNullAndCapsulesSkipTheMissingCollider)
{
    const int before = Object::FindAllDerivedObjects(kClassGameObject, nullptr, false);
    EXPECT_EQ(nullptr, CreatePrimitive(6));
    EXPECT_EQ(nullptr, CreatePrimitive(-1));
    EXPECT_EQ(before, Object::FindAllDerivedObjects(kClassGameObject, nullptr, false));

    SetPrimitiveHooks(&kHooks);
    ErrorCapture errors;
    gPrimitiveCalls.clear();
    GameObject* capsule = CreatePrimitive(kPrimitiveCapsule);
    ASSERT_NE(nullptr, capsule);
    EXPECT_STREQ("Capsule", capsule->GetName());
    // This build has no CapsuleCollider: the add is reported and the height step is skipped.
    EXPECT_TRUE(errors.Contains("Can't add component because class 'CapsuleCollider' doesn't exist!"));
    EXPECT_EQ(nullptr, capsule->FindComponentDerivedFrom(kClassCollider));
    const std::vector<std::pair<std::string, float>> expected = {
        {"mesh New-Capsule.fbx", 0}, {"set MeshFilter", 77}, {"material MeshRenderer", 55}};
    EXPECT_EQ(expected, gPrimitiveCalls);

    GameObject* sphere = CreatePrimitive(kPrimitiveSphere);
    EXPECT_EQ((std::vector<int>{kClassTransform, kClassMeshFilter, kClassSphereCollider, kClassMeshRenderer}),
              [&] {
                  std::vector<int> ids;
                  for (int i = 0; i < sphere->GetComponentCount(); ++i)
                      ids.push_back(sphere->GetComponentClassIDAtIndex(i));
                  return ids;
              }());
    GameObject* cube = CreatePrimitive(kPrimitiveCube);
    Component* box = cube->FindComponentByClass(kClassBoxCollider);
    ASSERT_NE(nullptr, box);
    // The collider was reset and awoken again after the mesh was set: its last awake is mode 0.
    EXPECT_EQ(kDefaultAwakeFromLoad, Stand(box)->awakeModes.back());
    SetPrimitiveHooks(nullptr);
    for (GameObject* go : {capsule, sphere, cube})
        DestroyObjectImmediate(go);
}

namespace
{
std::map<std::string, int> gProperties;
int PropertyId(const char* name)
{
    auto it = gProperties.find(name);
    if (it != gProperties.end())
        return it->second;
    const int id = (int)gProperties.size() + 1;
    gProperties[name] = id;
    return id;
}
std::vector<uint16_t> Units(const std::u16string& text)
{
    return std::vector<uint16_t>(text.begin(), text.end());
}
} // namespace

TEST(PropertyIds, ScriptStringsMatchNativeNames)
{
    SetPropertyNameToIdFunc(&PropertyId);
    EXPECT_EQ(-1, PropertyIdFromUtf16(nullptr, 0));
    const std::string longName(300, 'p');
    const std::vector<uint16_t> longUnits(300, (uint16_t)'p');
    EXPECT_EQ(PropertyId(longName.c_str()), PropertyIdFromUtf16(longUnits.data(), 300));
    const std::vector<uint16_t> accented = Units(u"_Col\u00e9r");
    EXPECT_EQ(PropertyId("_Col\xc3\xa9r"), PropertyIdFromUtf16(accented.data(), (int)accented.size()));
    const std::vector<uint16_t> plain = Units(u"_MainTex");
    EXPECT_EQ(PropertyId("_MainTex"), PropertyIdFromUtf16(plain.data(), (int)plain.size()));
    SetPropertyNameToIdFunc(nullptr);
}

TEST(InputEvents, CopiesOwnTheirCommandName)
{
    InputEvent a;
    EXPECT_EQ(11, a.type);
    EXPECT_EQ(nullptr, a.commandString);
    a.SetCommandString("Copy");
    a.button = 2;
    InputEvent b(a);
    EXPECT_NE(a.commandString, b.commandString);
    EXPECT_STREQ("Copy", b.commandString);
    InputEvent c;
    c = a;
    a.Cleanup();
    EXPECT_STREQ("Copy", b.commandString);
    EXPECT_STREQ("Copy", c.commandString);
    EXPECT_EQ(2, c.button);
    c = InputEvent();
    EXPECT_EQ(nullptr, c.commandString);
}

TEST(WeldVerticesTest, SharedPositionsMergeAndIndicesFollow)
{
    dynamic_array<Vector3f> vertices;
    vertices.push_back(Vector3f(0, 0, 0));
    vertices.push_back(Vector3f(1, 0, 0));
    vertices.push_back(Vector3f(0, 0, 0));
    vertices.push_back(Vector3f(0, 1, 0));
    dynamic_array<uint16_t> triangles;
    for (uint16_t i : {0, 1, 2, 2, 3, 1})
        triangles.push_back(i);
    dynamic_array<int> remap;
    ASSERT_TRUE(WeldVertices(vertices, triangles, remap));
    EXPECT_EQ(3u, vertices.size());
    EXPECT_EQ((std::vector<int>{0, 1, 0, 2}), std::vector<int>(remap.begin(), remap.end()));
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 0, 0, 2, 1}), std::vector<uint16_t>(triangles.begin(), triangles.end()));

    dynamic_array<Vector3f> distinct;
    distinct.push_back(Vector3f(0, 0, 0));
    distinct.push_back(Vector3f(0, 0, 1));
    EXPECT_FALSE(WeldVertices(distinct, triangles, remap));
    EXPECT_EQ(2u, distinct.size());
}

namespace
{
std::vector<Object*> gUsageReceivers;
ObjectUsageLink* gSelfRemoving;
} // namespace

TEST(ObjectUsage, ListsStayConsistentOnBothSides)
{
    ObjectUsageList list(nullptr);
    ObjectUsageLink only(nullptr);
    only.SetList(&list);
    EXPECT_EQ(1, list.Count());
    only.Clear();
    EXPECT_EQ(0, list.Count());
    EXPECT_EQ(nullptr, only.list);

    ObjectUsageLink a(nullptr), b(nullptr), c(nullptr);
    a.SetList(&list);
    b.SetList(&list);
    c.SetList(&list);
    b.Clear();
    // The last entry moved into the middle and its link learned the new index.
    EXPECT_EQ(1, c.index);
    EXPECT_EQ(&c, list.GetEntry(1).target);

    ObjectUsageList other(nullptr);
    list.AddMutual(other);
    EXPECT_EQ(2, other.GetEntry(0).index);
    EXPECT_EQ(0, list.GetEntry(2).index);
    other.Clear();
    EXPECT_EQ(2, list.Count());
    list.Clear();
    EXPECT_EQ(nullptr, a.list);
    EXPECT_EQ(-1, c.index);
}

TEST(ObjectUsage, AReceiverRemovingItsEntryDoesNotEndTheWalk)
{
    std::vector<GameObject*> owners;
    for (int i = 0; i < 3; ++i)
        owners.push_back(MakeGameObject("User", {"Transform", "MeshRenderer"}));
    ObjectUsageList list(nullptr);
    std::vector<ObjectUsageLink*> links;
    for (GameObject* go : owners)
    {
        links.push_back(new ObjectUsageLink(go->FindComponentByClass(kClassMeshRenderer)));
        links.back()->SetList(&list);
    }
    // The middle receiver removes its own entry while the walk runs.
    gSelfRemoving = links[1];
    gUsageReceivers.clear();
    QuitHandler() = [](Object* receiver) {
        gUsageReceivers.push_back(receiver);
        if (gSelfRemoving && gSelfRemoving->owner == receiver)
        {
            gSelfRemoving->Clear();
            gSelfRemoving = nullptr;
        }
    };
    MessageData data;
    list.SendMessage(kOnApplicationQuit, data);
    QuitHandler() = nullptr;
    EXPECT_EQ((std::vector<Object*>{links[2]->owner, links[1]->owner, links[0]->owner}), gUsageReceivers);
    for (ObjectUsageLink* link : links)
        delete link;
    for (GameObject* go : owners)
        DestroyObjectImmediate(go);
}
