#include "Runtime/Scene/Tests/SceneTestEnvironment.h"

using namespace testobjects;

namespace
{
std::vector<int> ClassesOf(GameObject* go)
{
    std::vector<int> classes;
    for (int i = 0; i < go->GetComponentCount(); ++i)
        classes.push_back(go->GetComponentClassIDAtIndex(i));
    return classes;
}

struct RulesFixture : ::testing::Test
{
    std::vector<int> made;
    GameObject* Empty(const char* name)
    {
        GameObject* go = MakeGameObject(name, {});
        made.push_back(go->GetInstanceID());
        return go;
    }
    void TearDown() override
    {
        for (int id : made)
            if (GameObject* go = dynamic_pptr_cast<GameObject>(FindLoadedObject(id)))
                DestroyObjectImmediate(go);
    }
};
} // namespace

TEST(ComponentRules, TablesFollowDerivationAndSkipUndeclaredClasses)
{
    EXPECT_EQ(std::vector<int>{kClassTransform}, GetRequiredComponents(kClassMeshRenderer));
    EXPECT_EQ((std::vector<int>{kClassTransform, kClassMeshRenderer}), GetRequiredComponents(kClassTextMesh));
    EXPECT_EQ((std::vector<int>{kClassRigidbody}), GetRequiredComponents(kClassHingeJoint));
    EXPECT_EQ((std::vector<int>{kClassRigidbody2D}), GetConflictingComponents(kClassRigidbody));
    EXPECT_EQ((std::vector<int>{kClassRigidbody, kClassCollider, kClassJoint, kClassConstantForce}),
              GetConflictingComponents(kClassRigidbody2D));
    EXPECT_TRUE(GetConflictingComponents(kClassMeshFilter).empty()); // SpriteRenderer is not declared
    EXPECT_TRUE(AllowsMultipleInclusion(kClassSphereCollider));
    EXPECT_FALSE(AllowsMultipleInclusion(kClassCollider));
    EXPECT_FALSE(AllowsMultipleInclusion(kClassRigidbody));
}

TEST_F(RulesFixture, RequiredComponentsAreAddedFirst)
{
    GameObject* renderer = Empty("Renderer");
    ASSERT_NE(nullptr, AddComponent(*renderer, kClassMeshRenderer));
    EXPECT_EQ((std::vector<int>{kClassTransform, kClassMeshRenderer}), ClassesOf(renderer));

    GameObject* text = Empty("Text");
    AddComponent(*text, kClassTransform);
    ASSERT_NE(nullptr, AddComponent(*text, kClassTextMesh));
    EXPECT_EQ((std::vector<int>{kClassTransform, kClassMeshRenderer, kClassTextMesh}), ClassesOf(text));

    GameObject* flare = Empty("Flare");
    ASSERT_NE(nullptr, AddComponentByName(*flare, "FlareLayer"));
    EXPECT_EQ((std::vector<int>{kClassTransform, kClassCamera, kClassFlareLayer}), ClassesOf(flare));
}

TEST_F(RulesFixture, RefusalsCarryTheirTexts)
{
    ErrorCapture errors;
    GameObject* go = Empty("Thing");
    AddComponent(*go, kClassTransform);
    AddComponent(*go, kClassBoxCollider);
    std::string error;

    struct Case
    {
        int classID;
        const char* text;
    };
    const Case cases[] = {
        {kClassRigidbody2D,
         "Can't add component 'Rigidbody2D' to Thing because it conflicts with the existing 'BoxCollider' derived "
         "component!"},
        {kClassTransform,
         "Can't add component 'Transform' to Thing because such a component is already added to the game object!"},
        {kClassGameObject, "Can't add component because 'GameObject' is not derived from Component."},
        {kClassMonoBehaviour, "Can't add script behaviour because the script couldn't be found."},
    };
    for (const Case& c : cases)
    {
        error.clear();
        EXPECT_EQ(nullptr, AddComponent(*go, c.classID, nullptr, &error)) << c.classID;
        EXPECT_EQ(c.text, error) << c.classID;
    }

    GameObject* fresh = Empty("Fresh");
    EXPECT_EQ(nullptr, AddComponent(*fresh, kClassCollider, nullptr, &error));
    EXPECT_EQ("Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived "
              "from 'Collider' instead.",
              error);
    EXPECT_EQ(std::vector<int>{kClassTransform}, ClassesOf(fresh));

    EXPECT_NE(nullptr, AddComponent(*go, kClassSphereCollider));
    EXPECT_NE(nullptr, AddComponent(*go, kClassSphereCollider));
    EXPECT_NE(nullptr, AddComponent(*go, kClassRigidbody));
    EXPECT_EQ(nullptr, AddComponent(*go, kClassRigidbody, nullptr, &error));
    EXPECT_EQ("Can't add component 'Rigidbody' to Thing because such a component is already added to the game object!",
              error);

    // A required abstract class lists its concrete classes.
    GameObject* audio = Empty("Audio");
    EXPECT_EQ(nullptr, AddComponent(*audio, kClassAudioLowPassFilter, nullptr, &error));
    EXPECT_TRUE(errors.Contains("Adding component failed. Add required component of type 'AudioListener' or "
                                "'AudioSource' to the game object 'Audio' first."));

    // By name, with and without the namespace prefix.
    GameObject* named = Empty("Named");
    EXPECT_NE(nullptr, AddComponentByName(*named, "VexilEngine.BoxCollider"));
    EXPECT_NE(nullptr, AddComponentByName(*named, "BoxCollider"));
    EXPECT_EQ(nullptr, AddComponentByName(*named, "VexilEngine.Nope", &error));
    EXPECT_EQ("Can't add component because class 'Nope' doesn't exist!", error);
    EXPECT_EQ(nullptr, AddComponentByName(*named, "Material", &error));
    EXPECT_EQ("Can't add component because class 'Material' doesn't exist!", error);
    EXPECT_EQ(nullptr, AddComponentByName(*named, "GameObject", &error));
    EXPECT_EQ("Can't add component because 'GameObject' is not derived from Component.", error);
}

TEST_F(RulesFixture, DependentsBlockRemoval)
{
    ErrorCapture errors;
    GameObject* go = Empty("Hinged");
    AddComponent(*go, kClassHingeJoint);
    Component* body = go->FindComponentByClass(kClassRigidbody);
    ASSERT_NE(nullptr, body);
    std::string error;
    EXPECT_FALSE(CanRemoveComponent(*body, &error));
    EXPECT_EQ("Can't remove Rigidbody because HingeJoint depends on it", error);
    DestroyObjectImmediate(body);
    EXPECT_EQ(body, go->FindComponentByClass(kClassRigidbody));
    EXPECT_TRUE(errors.Contains("Can't remove Rigidbody because HingeJoint depends on it"));

    const int bodyID = body->GetInstanceID();
    DestroyObjectImmediate(body, true);
    EXPECT_EQ(nullptr, FindLoadedObject(bodyID));
    EXPECT_EQ(nullptr, go->FindComponentByClass(kClassRigidbody));
}

TEST_F(RulesFixture, ImmediateDestructionGuards)
{
    ErrorCapture errors;
    GameObject* go = Empty("Guarded");
    AddComponent(*go, kClassMeshFilter);
    SetImmediateDestroyDisallowed(true);
    DestroyObjectImmediate(go);
    DestroyObjectImmediate(go->FindComponentByClass(kClassMeshFilter));
    SetImmediateDestroyDisallowed(false);
    EXPECT_TRUE(errors.Contains("Destroying GameObjects immediately is not permitted during physics trigger/contact, "
                                "animation event callbacks or OnValidate. You must use Destroy instead."));
    EXPECT_TRUE(errors.Contains("Destroying components immediately is not permitted during physics trigger/contact, "
                                "animation event callbacks or OnValidate. You must use Destroy instead."));
    const int id = go->GetInstanceID();
    const int transformID = go->QueryTransform()->GetInstanceID();
    DestroyObjectImmediate(go);
    EXPECT_EQ(nullptr, FindLoadedObject(id));
    EXPECT_EQ(nullptr, FindLoadedObject(transformID));
}

namespace
{
std::vector<int> gDeletionOrder;
void RecordDeletion(void*, Object* sender, int)
{
    gDeletionOrder.push_back(sender->GetInstanceID());
}
} // namespace

TEST_F(RulesFixture, HierarchiesAreDeletedChildrenFirst)
{
    GameObject* root = MakeGameObject("Root", {"Transform", "MeshFilter"});
    GameObject* child = MakeGameObject("Child", {"Transform"});
    child->GetTransform().SetParent(&root->GetTransform(), 0);
    GameObject* outside = MakeGameObject("Outside", {"Transform"});
    root->GetTransform().SetParent(&outside->GetTransform(), 0);
    made.push_back(outside->GetInstanceID());

    std::vector<Object*> expected = {&child->GetTransform(), child, &root->GetTransform(),
                                     root->FindComponentByClass(kClassMeshFilter), root};
    for (Object* o : expected)
        o->AddEvent(&RecordDeletion, nullptr);
    std::vector<int> expectedIDs;
    for (Object* o : expected)
        expectedIDs.push_back(o->GetInstanceID());
    StandInComponent* filter = Stand(root->FindComponentByClass(kClassMeshFilter));
    gDeletionOrder.clear();
    DestroyObjectImmediate(root);
    EXPECT_EQ(expectedIDs, gDeletionOrder);
    EXPECT_EQ(0, outside->GetTransform().GetChildrenCount());
    (void)filter;
}

TEST_F(RulesFixture, AChildBeingActivatedSurvivesWithoutADanglingParent)
{
    ErrorCapture errors;
    static GameObject* doomed;
    doomed = MakeGameObject("DoomedRoot", {"Transform"});
    GameObject* busy = MakeGameObject("Busy", {"Transform", "MeshFilter"});
    busy->GetTransform().SetParent(&doomed->GetTransform(), 0);
    const int rootID = doomed->GetInstanceID();
    // While the child is being deactivated, one of its components destroys the whole hierarchy above it.
    Stand(busy->FindComponentByClass(kClassMeshFilter))->onDeactivate = [](StandInComponent&, int) {
        GameObject* root = doomed;
        doomed = nullptr;
        if (root != nullptr)
            DestroyObjectImmediate(root);
    };
    busy->Deactivate(kDefaultDeactivate);

    EXPECT_EQ(nullptr, FindLoadedObject(rootID));
    ASSERT_EQ(busy, FindLoadedObject(busy->GetInstanceID()));
    EXPECT_EQ(nullptr, busy->GetTransform().GetParent());
    EXPECT_TRUE(errors.Contains("Cannot destroy GameObject while it is being activated or deactivated."));
    busy->GetTransform().SetLocalPosition(Vector3f(1, 0, 0));
    EXPECT_EQ(1.0f, busy->GetTransform().GetPosition().x);
    DestroyObjectImmediate(busy);
}

TEST_F(RulesFixture, SearchesOverGameObjects)
{
    GameObject* camera = Empty("Camera");
    AddComponent(*camera, kClassCamera);
    camera->SetTag(5);
    EXPECT_EQ(camera, FindMainCamera());
    static_cast<Behaviour*>(camera->FindComponentByClass(kClassCamera))->SetEnabled(false);
    EXPECT_EQ(nullptr, FindMainCamera());

    GameObject* root = Empty("Root");
    AddComponent(*root, kClassMeshFilter);
    GameObject* child = Empty("Child");
    AddComponent(*child, kClassMeshRenderer);
    child->GetTransform().SetParent(&root->GetTransform(), 0);
    GameObject* hidden = Empty("Hidden");
    AddComponent(*hidden, kClassMeshRenderer);
    hidden->GetTransform().SetParent(&child->GetTransform(), 0);
    hidden->Deactivate(kDefaultDeactivate);

    EXPECT_EQ(root->FindComponentByClass(kClassMeshFilter), FindComponentInParents(*hidden, kClassMeshFilter));
    EXPECT_EQ(nullptr, FindComponentInParents(*root, kClassCamera));

    std::vector<Component*> found;
    CollectComponentsInChildren(*root, false, kClassRenderer, found);
    EXPECT_EQ((std::vector<Component*>{child->FindComponentByClass(kClassMeshRenderer)}), found);
    found.clear();
    CollectComponentsInChildren(*root, true, kClassComponent, found);
    EXPECT_EQ(6u, found.size());

    EXPECT_EQ("null", ObjectToString(nullptr));
    EXPECT_EQ("Child (VexilEngine.MeshRenderer)", ObjectToString(child->FindComponentByClass(kClassMeshRenderer)));
    EXPECT_EQ("Root (VexilEngine.GameObject)", ObjectToString(root));

    GameObject* inactive = CreateGameObjectWithHideFlags("Off", false, 1, "Transform", "MeshFilter", nullptr);
    made.push_back(inactive->GetInstanceID());
    EXPECT_FALSE(inactive->IsSelfActive());
    EXPECT_EQ(1, inactive->GetHideFlags());
    EXPECT_EQ(1, inactive->FindComponentByClass(kClassMeshFilter)->GetHideFlags());

    // Batch deletion by ID skips IDs that are not loaded.
    GameObject* loose = static_cast<GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject,
                                                                     kCreateObjectDefault));
    const int ids[] = {loose->GetInstanceID(), -777776};
    DestroyObjectsByInstanceId(ids, 2);
    EXPECT_EQ(nullptr, FindLoadedObject(ids[0]));
}
