#include "Runtime/Scene/Tests/SceneTestEnvironment.h"

#include <pthread.h>

#include <cmath>

using namespace testobjects;

namespace
{
// The OnTransformChanged masks one game object's MeshRenderer received.
std::vector<int> MasksOf(GameObject* go)
{
    std::vector<int> masks;
    Component* renderer = go->FindComponentByClass(kClassMeshRenderer);
    for (const ReceivedMessage& m : Received())
        if (m.receiver == renderer && m.messageID == kOnTransformChanged.messageID)
            masks.push_back(m.data);
    return masks;
}

void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

void ExpectSameRotation(const Quaternionf& a, const Quaternionf& b)
{
    EXPECT_NEAR(1.0f, std::fabs(Dot(a, b)), 1e-4f);
}

struct TransformFixture : ::testing::Test
{
    std::vector<int> made;
    GameObject* last = nullptr;
    GameObject* Make(const char* name, std::vector<const char*> components = {"Transform"})
    {
        last = MakeGameObject(name, components);
        made.push_back(last->GetInstanceID());
        return last;
    }
    void TearDown() override
    {
        // Roots first; their descendants go with them.
        for (int id : made)
        {
            GameObject* go = dynamic_pptr_cast<GameObject>(FindLoadedObject(id));
            if (go != nullptr && go->GetTransform().GetParent() == nullptr)
                DestroyObjectImmediate(go);
        }
    }
};
} // namespace

TEST_F(TransformFixture, KeepingTheWorldPoseAcrossSetParent)
{
    GameObject* parent = Make("Parent");
    GameObject* child = Make("Child", {"Transform", "MeshRenderer"});
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    p.SetLocalTRS(Vector3f(1, 2, 3), EulerToQuaternion(Vector3f(0.3f, 0.5f, 0.7f)), Vector3f(2, 2, 2));
    c.SetLocalTRS(Vector3f(-4, 5, 0.5f), EulerToQuaternion(Vector3f(1.0f, -0.2f, 0.1f)), Vector3f(1.5f, 1.5f, 1.5f));
    const Vector3f position = c.GetPosition();
    const Quaternionf rotation = c.GetRotation();
    const Vector3f scale = c.GetLossyScale();

    Received().clear();
    ASSERT_TRUE(c.SetParent(&p, Transform::kWorldPositionStays));
    EXPECT_EQ(&p, c.GetParent());
    EXPECT_EQ(&c, p.GetChildPtr(0));
    ExpectNear(position, c.GetPosition());
    ExpectSameRotation(rotation, c.GetRotation());
    ExpectNear(scale, c.GetLossyScale());
    EXPECT_EQ((std::vector<int>{2, 1, 11, 32}), MasksOf(child));
}

TEST_F(TransformFixture, ReparentingWithoutTheOptionKeepsLocalValuesAndSends43)
{
    GameObject* parent = Make("Parent");
    GameObject* child = Make("Child", {"Transform", "MeshRenderer"});
    GameObject* grandchild = Make("Grandchild", {"Transform", "MeshRenderer"});
    ASSERT_TRUE(grandchild->GetTransform().SetParent(&child->GetTransform(), 0));
    parent->GetTransform().SetLocalPosition(Vector3f(10, 0, 0));
    child->GetTransform().SetLocalPosition(Vector3f(1, 0, 0));

    Received().clear();
    ASSERT_TRUE(child->GetTransform().SetParent(&parent->GetTransform(), 0));
    ExpectNear(Vector3f(1, 0, 0), child->GetTransform().GetLocalPosition());
    ExpectNear(Vector3f(11, 0, 0), child->GetTransform().GetPosition());
    EXPECT_EQ((std::vector<int>{43}), MasksOf(child));
    EXPECT_EQ((std::vector<int>{43}), MasksOf(grandchild));
    EXPECT_EQ(2, grandchild->GetTransform().GetDepth());
    EXPECT_EQ(&parent->GetTransform(), &grandchild->GetTransform().GetRoot());
    EXPECT_TRUE(grandchild->GetTransform().IsChildOf(parent->GetTransform()));

    // Parenting to itself or to a descendant is refused and changes nothing.
    Transform& c = child->GetTransform();
    EXPECT_FALSE(c.SetParent(&c));
    EXPECT_FALSE(c.SetParent(&grandchild->GetTransform()));
    EXPECT_FALSE(parent->GetTransform().SetParent(&grandchild->GetTransform()));
    EXPECT_EQ(&parent->GetTransform(), c.GetParent());
    EXPECT_EQ(nullptr, parent->GetTransform().GetParent());
    EXPECT_EQ(1, c.GetChildrenCount());
}

TEST_F(TransformFixture, ATransformNobodyListensToStillInvalidatesCaches)
{
    GameObject* parent = Make("Quiet");
    GameObject* child = Make("QuietChild");
    child->GetTransform().SetParent(&parent->GetTransform(), 0);
    Matrix4x4f m;
    child->GetTransform().GetLocalToWorldMatrix(m);
    EXPECT_TRUE(child->GetTransform().IsCacheValid());
    EXPECT_FALSE(parent->GetTransform().GetSendsTransformChanged());
    Received().clear();
    parent->GetTransform().SetLocalPosition(Vector3f(0, 1, 0));
    EXPECT_TRUE(Received().empty());
    EXPECT_FALSE(child->GetTransform().IsCacheValid());
    EXPECT_TRUE(child->GetTransform().GetHasChanged());
}

TEST_F(TransformFixture, ChangesReachEveryLevelOfADeepHierarchy)
{
    // A chain of 60 with a fork near its end: deeper than the walk goes without the heap.
    std::vector<GameObject*> chain;
    for (int i = 0; i < 60; ++i)
    {
        chain.push_back(Make("Link", {"Transform", "MeshRenderer"}));
        if (i > 0)
            ASSERT_TRUE(chain[size_t(i)]->GetTransform().SetParent(&chain[size_t(i - 1)]->GetTransform(), 0));
        chain[size_t(i)]->GetTransform().SetLocalPosition(Vector3f(0, 1, 0));
    }
    GameObject* fork = Make("Fork", {"Transform", "MeshRenderer"});
    ASSERT_TRUE(fork->GetTransform().SetParent(&chain[50]->GetTransform(), 0));
    Received().clear();
    chain[0]->GetTransform().SetLocalPosition(Vector3f(5, 1, 0));
    for (size_t i = 0; i < chain.size(); ++i)
        EXPECT_EQ(MasksOf(chain[i]).size(), 1u) << "link " << i;
    EXPECT_EQ(MasksOf(fork).size(), 1u);
    ExpectNear(Vector3f(5, 60, 0), chain.back()->GetTransform().GetPosition());
    ExpectNear(Vector3f(5, 51, 0), fork->GetTransform().GetPosition());
}

TEST_F(TransformFixture, SettersSendTheirMasks)
{
    GameObject* go = Make("Setters", {"Transform", "MeshRenderer"});
    Transform& t = go->GetTransform();
    Received().clear();
    t.SetLocalScale(Vector3f(1, 2, 3));
    t.SetLocalPosition(Vector3f(1, 2, 3));
    t.SetLocalRotation(Quaternionf(0, 0, 0, 2));
    t.RotateAroundLocal(Vector3f(0, 0, 0), 1.0f);
    t.SetPositionSilently(Vector3f(4, 5, 6));
    t.SetRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ((std::vector<int>{11, 1, 2, 2}), MasksOf(go));
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), t.GetLocalRotation());
    ExpectNear(Vector3f(4, 5, 6), t.GetLocalPosition());
}

TEST_F(TransformFixture, FindFollowsExactSegments)
{
    GameObject* root = Make("Cube");
    GameObject* a = Make("a");
    GameObject* ab = Make("ab");
    GameObject* deep = Make("deep");
    a->GetTransform().SetParent(&root->GetTransform(), 0);
    ab->GetTransform().SetParent(&root->GetTransform(), 0);
    deep->GetTransform().SetParent(&ab->GetTransform(), 0);
    Make("Cube2");
    Transform& r = root->GetTransform();

    struct Case
    {
        const char* path;
        Transform* expected;
    };
    const Case cases[] = {
        {"", &r},
        {"a", &a->GetTransform()},
        {"ab", &ab->GetTransform()},
        {"ab/deep", &deep->GetTransform()},
        {"a/deep", nullptr},
        {"abc", nullptr},
        {"..", nullptr},
        {"../Cube", nullptr},
        {"/Cube", &r},
        {"/Cube/ab/deep", &deep->GetTransform()},
        {"/Cub", nullptr},
        {"/", nullptr},
        {"/deep", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, r.Find(c.path)) << c.path;
    EXPECT_EQ(&r, deep->GetTransform().Find("../.."));
    EXPECT_EQ(&a->GetTransform(), deep->GetTransform().Find("../../a"));
    EXPECT_EQ(&deep->GetTransform(), Transform::FindActiveTransformWithPath("ab/deep"));
    EXPECT_EQ(nullptr, Transform::FindActiveTransformWithPath("/ab/deep"));
    EXPECT_EQ(&last->GetTransform(), Transform::FindActiveTransformWithPath("Cube2"));
}

TEST_F(TransformFixture, ConsistencyRepairsRotationsChildListsAndCycles)
{
    ErrorCapture errors;
    GameObject* parent = Make("P");
    GameObject* child = Make("C");
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    c.SetParent(&p, 0);
    p.GetChildrenInternal().push_back(TaggedObjectRef<Transform>(&c));
    p.GetChildrenInternal().push_back(TaggedObjectRef<Transform>::FromInstanceID(-999996));

    Transform& loose = Make("Loose")->GetTransform();
    // A rotation with a component that is not a number, loaded straight into the fields.
    Quaternionf& rotation = const_cast<Quaternionf&>(loose.GetLocalRotation());
    rotation = Quaternionf(std::nanf(""), 0, 0, 2);
    loose.CheckConsistency();
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), loose.GetLocalRotation());
    rotation = Quaternionf(0, 0, 0, 0);
    loose.CheckConsistency();
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), loose.GetLocalRotation());

    p.CheckConsistency();
    EXPECT_EQ(1, p.GetChildrenCount());
    EXPECT_EQ(1u, errors.Count("CheckConsistency: Transform child is linked multiple times to parent"));
    EXPECT_EQ(1u, errors.Count("CheckConsistency: Transform child can't be loaded"));

    // A parent chain loaded as a cycle is cut at the transform being checked.
    p.GetParentInternal() = &c;
    c.GetChildrenInternal().push_back(TaggedObjectRef<Transform>(&p));
    p.CheckConsistency();
    EXPECT_TRUE(errors.Contains("cycle"));
    EXPECT_EQ(nullptr, p.GetParent());
    EXPECT_EQ(0, c.GetChildrenCount());
    EXPECT_EQ(&p, c.GetParent());
}

// Transforms without game objects, linked straight through the loading accessors; deleted with their links cut.
struct LooseTransforms
{
    std::vector<Transform*> all;
    Transform& Make()
    {
        all.push_back(CreateObjectFromCode<Transform>());
        all.back()->Reset();
        return *all.back();
    }
    ~LooseTransforms()
    {
        for (Transform* t : all)
        {
            t->GetChildrenInternal().clear();
            t->GetParentInternal() = nullptr;
            if (GameObject* go = t->GetGameObjectPtr())
                go->GetComponentContainerInternal().clear();
            t->SetGameObjectInternal(nullptr);
        }
        for (Transform* t : all)
            DeleteObjectNow(t);
    }
};

// A loaded transform whose game object does not list it, whose children list holds itself, a real child twice and
// whose parent does not exist: the consistency check adds it to the game object, which wakes it, and waking walks
// the children. The walk used to recurse into the transform itself without end.
TEST_F(TransformFixture, ConsistencyRepairsTheLinksBeforeTheTransformIsWoken)
{
    ErrorCapture errors;
    GameObject* go = MakeGameObject("Loaded", {});
    LooseTransforms loose;
    Transform& t = *CreateObjectFromCode<Transform>();
    t.Reset();
    Transform& child = loose.Make();
    t.SetGameObjectInternal(go);
    t.GetParentInternal().SetInstanceID(-999994);
    t.GetChildrenInternal().push_back(TaggedObjectRef<Transform>(&t));
    t.GetChildrenInternal().push_back(TaggedObjectRef<Transform>(&child));
    t.GetChildrenInternal().push_back(TaggedObjectRef<Transform>(&child));
    child.GetParentInternal() = &t;

    t.CheckConsistency();
    EXPECT_EQ(&t, go->QueryTransform());
    EXPECT_EQ(nullptr, t.GetParent());
    EXPECT_EQ(1, t.GetChildrenCount());
    EXPECT_EQ(&child, t.GetChildrenCount() > 0 ? t.GetChildPtr(0) : nullptr);
    EXPECT_TRUE(errors.Contains("GameObject does not reference component Transform"));

    t.GetChildrenInternal().clear();
    child.GetParentInternal() = nullptr;
    DestroyObjectImmediate(go);
}

// Links no consistency check has seen yet (a transform listing itself, two transforms that are each other's parent
// and child) do not make the hierarchy walks endless.
TEST_F(TransformFixture, HierarchyWalksEndOnUncheckedLinks)
{
    LooseTransforms loose;
    Transform& self = loose.Make();
    self.GetChildrenInternal().push_back(TaggedObjectRef<Transform>(&self));
    self.GetParentInternal() = &self;
    Transform& a = loose.Make();
    Transform& b = loose.Make();
    a.GetParentInternal() = &b;
    b.GetParentInternal() = &a;
    a.GetChildrenInternal().push_back(TaggedObjectRef<Transform>(&b));
    b.GetChildrenInternal().push_back(TaggedObjectRef<Transform>(&a));
    for (Transform* start : {&self, &a, &b})
    {
        b.SetHasChanged(false);
        a.SetHasChanged(false);
        start->InvalidateCache();
        start->NotifyTransformChange(Transform::kPositionChanged);
        MessageData data;
        start->BroadcastMessageToHierarchy(kOnTransformChanged, data);
    }
    EXPECT_TRUE(a.GetHasChanged());
    EXPECT_TRUE(b.GetHasChanged());
}

namespace
{
void* RunDownwardWalks(void* argument)
{
    Transform& root = *static_cast<Transform*>(argument);
    root.InvalidateCache();
    root.NotifyTransformChange(Transform::kRotationChanged);
    MessageData data;
    root.BroadcastMessageToHierarchy(kOnTransformChanged, data);
    return nullptr;
}
} // namespace

// A chain far deeper than a small thread stack could hold one frame per level is walked to its leaf.
TEST_F(TransformFixture, DeepHierarchiesAreWalkedWithoutRecursion)
{
    LooseTransforms loose;
    const int depth = 20000;
    Transform* parent = &loose.Make();
    for (int i = 1; i < depth; ++i)
    {
        Transform& t = loose.Make();
        t.GetParentInternal() = parent;
        parent->GetChildrenInternal().push_back(TaggedObjectRef<Transform>(&t));
        parent = &t;
    }
    Transform& leaf = *parent;
    leaf.SetHasChanged(false);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(0, pthread_create(&thread, &attributes, &RunDownwardWalks, loose.all.front()));
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_TRUE(leaf.GetHasChanged());
}

namespace
{
struct DeepGameObjects
{
    GameObject* root;
    GameObject* leaf;
    Vector3f localOfWorldPoint;
    Matrix4x4f worldToLocal;
    Matrix3x3f worldRotationAndScale;
    size_t transformsFound = 0;
    bool leafActiveAfterDeactivate = true;
    bool leafActiveAfterActivate = false;
};

void* RunGameObjectWalks(void* argument)
{
    DeepGameObjects& deep = *static_cast<DeepGameObjects*>(argument);
    Transform& leaf = deep.leaf->GetTransform();
    deep.localOfWorldPoint = leaf.InverseTransformPoint(Vector3f(1, 2, 3));
    deep.worldToLocal = leaf.GetWorldToLocalMatrix();
    deep.worldRotationAndScale = leaf.GetWorldRotationAndScale();
    deep.root->SetActive(false);
    deep.leafActiveAfterDeactivate = deep.leaf->IsActive();
    deep.root->SetActive(true);
    deep.leafActiveAfterActivate = deep.leaf->IsActive();
    std::vector<Component*> found;
    CollectComponentsInChildren(*deep.root, true, kClassTransform, found);
    deep.transformsFound = found.size();
    DestroyObjectImmediate(deep.root);
    return nullptr;
}
} // namespace

// A hierarchy made through SetParent, far deeper than a small thread stack could hold one frame per level:
// the space queries, activation, the search below and destruction all reach the leaf.
TEST_F(TransformFixture, DeepGameObjectHierarchiesNeedNoRecursion)
{
    const int depth = 4000;
    DeepGameObjects deep;
    deep.root = MakeGameObject("Deep");
    deep.root->GetTransform().SetLocalPosition(Vector3f(0, 0, 1));
    GameObject* parent = deep.root;
    for (int i = 1; i < depth; ++i)
    {
        GameObject* go = MakeGameObject("Deep");
        go->GetTransform().SetLocalPosition(Vector3f(0, 0, 1));
        ASSERT_TRUE(go->GetTransform().SetParent(&parent->GetTransform(), 0));
        parent = go;
    }
    deep.leaf = parent;
    const int leafID = deep.leaf->GetInstanceID();

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 128 * 1024);
    pthread_t thread;
    ASSERT_EQ(0, pthread_create(&thread, &attributes, &RunGameObjectWalks, &deep));
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);

    ExpectNear(Vector3f(1, 2, 3 - depth), deep.localOfWorldPoint, 1e-2f);
    EXPECT_NEAR(-(float)depth, deep.worldToLocal.Get(2, 3), 1e-2f);
    EXPECT_NEAR(1.0f, deep.worldRotationAndScale.Get(2, 2), 1e-5f);
    EXPECT_FALSE(deep.leafActiveAfterDeactivate);
    EXPECT_TRUE(deep.leafActiveAfterActivate);
    EXPECT_EQ((size_t)depth, deep.transformsFound);
    EXPECT_EQ(nullptr, FindLoadedObject(leafID));
}

TEST_F(TransformFixture, SpaceConversionsWithScale)
{
    GameObject* parent = Make("Scaled");
    GameObject* child = Make("Inner");
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    p.SetLocalScale(Vector3f(2, 2, 2));
    c.SetParent(&p, 0);
    c.SetLocalPosition(Vector3f(1, 0, 0));
    ExpectNear(Vector3f(2, 0, 0), c.GetPosition());
    ExpectNear(Vector3f(0, 0, 0), c.InverseTransformPoint(Vector3f(2, 0, 0)));
    ExpectNear(Vector3f(1, 0, 0), p.InverseTransformPoint(Vector3f(2, 0, 0)));

    // A zero scale axis maps back to 0 instead of dividing by zero.
    p.SetLocalScale(Vector3f(1, 0, 1));
    const Vector3f back = p.InverseTransformPoint(Vector3f(3, 7, 5));
    EXPECT_EQ(0.0f, back.y);
    EXPECT_NEAR(3.0f, back.x, 1e-5f);

    // A root's world matrix is its TRS matrix.
    Transform& root = Make("Root")->GetTransform();
    root.SetLocalTRS(Vector3f(1, 2, 3), EulerToQuaternion(Vector3f(0.1f, 0.2f, 0.3f)), Vector3f(1, 2, 3));
    Matrix4x4f trs;
    trs.SetTRS(Vector3f(1, 2, 3), root.GetLocalRotation(), Vector3f(1, 2, 3));
    EXPECT_TRUE(CompareApproximately(trs, root.GetLocalToWorldMatrix(), 1e-5f));
    ExpectNear(Vector3f(1, 2, 3), root.GetPosition());
}

TEST_F(TransformFixture, DeepChainsCacheThirtyOneAncestors)
{
    std::vector<Transform*> chain;
    for (int i = 0; i < 40; ++i)
    {
        Transform& t = Make("Link")->GetTransform();
        t.SetLocalTRS(Vector3f(0.5f, (float)(i % 3), 0.25f), EulerToQuaternion(Vector3f(0.05f * i, 0.1f, 0.0f)),
                      Vector3f(1.01f, 1.0f, 0.99f));
        if (!chain.empty())
            t.SetParent(chain.back(), 0);
        chain.push_back(&t);
    }
    Transform& leaf = *chain.back();
    Matrix4x4f world;
    leaf.GetLocalToWorldMatrix(world);
    Matrix4x4f inverse;
    ASSERT_TRUE(leaf.GetWorldToLocalMatrix().Invert(inverse));
    EXPECT_TRUE(CompareApproximately(world, inverse, 1e-3f));
    // The leaf (index 39), its 30 nearest ancestors (38..9) and the 31st (8) are cached; 0..7 are not.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(i >= 8, chain[i]->IsCacheValid()) << i;

    // Mirroring: one negative parent sets the bit, two cancel.
    Transform& m1 = Make("Mirror1")->GetTransform();
    Transform& m2 = Make("Mirror2")->GetTransform();
    Transform& inner = Make("MirrorChild")->GetTransform();
    m1.SetLocalScale(Vector3f(-1, 1, 1));
    inner.SetParent(&m1, 0);
    Matrix4x4f unused;
    EXPECT_TRUE(inner.GetLocalToWorldMatrix(unused) & kScaleMirrored);
    m2.SetLocalScale(Vector3f(-1, 1, 1));
    m1.SetParent(&m2, 0);
    EXPECT_FALSE(inner.GetLocalToWorldMatrix(unused) & kScaleMirrored);
}

TEST_F(TransformFixture, DestroyingATransformIsRefused)
{
    ErrorCapture errors;
    GameObject* go = Make("Holder");
    Transform* t = go->QueryTransform();
    DestroyObjectImmediate(t);
    EXPECT_EQ(t, go->QueryTransform());
    EXPECT_TRUE(errors.Contains("Can't destroy Transform component of 'Holder'. If you want to destroy the game "
                                "object, please call 'Destroy' on the game object instead. Destroying the transform "
                                "component is not allowed."));
}

TEST_F(TransformFixture, WorldMatrixSplitSeparatesNonUniformScale)
{
    GameObject* parent = Make("Stretched");
    GameObject* child = Make("Inside");
    parent->GetTransform().SetLocalTRS(Vector3f(1, 0, 0), EulerToQuaternion(Vector3f(0, 0.5f, 0)), Vector3f(1, 2, 3));
    child->GetTransform().SetParent(&parent->GetTransform(), 0);
    child->GetTransform().SetLocalPosition(Vector3f(0, 1, 0));

    Matrix4x4f matrix, scale;
    float uniform = 0;
    const TransformScaleKindBits kind = child->GetTransform().GetWorldMatrixSplit(matrix, scale, uniform);
    EXPECT_EQ(kScaleNonUniform, kind);
    EXPECT_EQ(1.0f, uniform);
    // TR part times scale part is the full world matrix.
    const Matrix4x4f& world = child->GetTransform().GetLocalToWorldMatrix();
    EXPECT_TRUE(CompareApproximately(world, matrix * scale, 1e-4f));
    ExpectNear(child->GetTransform().GetPosition(), matrix.GetPosition());

    Matrix4x4f worldScale;
    EXPECT_EQ(kScaleNonUniform, child->GetTransform().GetWorldScaleMatrix(worldScale));
    EXPECT_TRUE(CompareApproximately(scale, worldScale, 1e-4f));

    // A uniform chain keeps the full matrix and reports the product of the x scales.
    parent->GetTransform().SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_EQ(kScaleUniform, child->GetTransform().GetWorldMatrixSplit(matrix, scale, uniform));
    EXPECT_EQ(2.0f, uniform);
    EXPECT_TRUE(CompareApproximately(Matrix4x4f::Identity(), scale, 1e-6f));
}
