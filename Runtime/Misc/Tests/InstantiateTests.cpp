#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/Tests/MiscTestEnvironment.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Instantiate.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// A component with a value and two references; its Awake records what its reference target holds then.
class InstantiateTestComponent : public Component
{
    VEXIL_DECLARE_OBJECT(InstantiateTestComponent, Component, 16)
public:
    InstantiateTestComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()
    void Awake(AwakeFromLoadMode mode) override
    {
        ++awakeCount;
        if (auto* other = dynamic_pptr_cast<GameObject>(m_Ref.Get()))
        {
            if (auto* c = other->QueryComponent<InstantiateTestComponent>())
                valueSeenAtAwake = c->m_Value;
        }
    }
    int32_t m_Value = 0;
    PPtr<Object> m_Ref;
    PPtr<Object> m_Outside;
    int awakeCount = 0;
    int valueSeenAtAwake = -1;
};

template <class TransferFunction> void InstantiateTestComponent::Transfer(TransferFunction& transfer)
{
    Object::Transfer(transfer);
    TRANSFER(m_Value);
    TRANSFER(m_Ref);
    TRANSFER(m_Outside);
}
// A named asset whose name is part of its stored form.
class InstantiateTestAsset : public EditorExtension
{
    VEXIL_DECLARE_OBJECT(InstantiateTestAsset, EditorExtension, 17)
public:
    InstantiateTestAsset(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override { m_Name = name; }
    std::string m_Name;
};

template <class TransferFunction> void InstantiateTestAsset::Transfer(TransferFunction& transfer)
{
    Object::Transfer(transfer);
    TRANSFER(m_Name);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
} // namespace

VEXIL_IMPLEMENT_OBJECT(InstantiateTestAsset)
IMPLEMENT_OBJECT_SERIALIZE(InstantiateTestAsset)
VEXIL_IMPLEMENT_OBJECT(InstantiateTestComponent)
IMPLEMENT_OBJECT_SERIALIZE(InstantiateTestComponent)

namespace
{
class InstantiateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static bool registered = false;
        if (!registered)
        {
            registered = true;
            // Declared directly: the class table is already built for this program.
            InstantiateTestComponent::RegisterClass();
            InstantiateTestAsset::RegisterClass();
            InitializeClassTable();
        }
        ResetMiscTestWorld();
    }
    void TearDown() override { ResetMiscTestWorld(); }

    GameObject* MakeObject(const char* name, int value)
    {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        auto* c = static_cast<InstantiateTestComponent*>(ProduceAndAddComponent(*go, 16, nullptr, nullptr));
        c->m_Value = value;
        return go;
    }
};
} // namespace

TEST_F(InstantiateTest, CopiesTheWholeHierarchyAndRemapsOnlyInternalReferences)
{
    GameObject* parent = MakeObject("Enemy", 5);
    GameObject* child = MakeObject("Child", 7);
    child->QueryComponent<Transform>()->SetParent(parent->QueryComponent<Transform>());
    QualitySettings* asset = CreateObjectFromCode<QualitySettings>();
    auto* parentComponent = parent->QueryComponent<InstantiateTestComponent>();
    auto* childComponent = child->QueryComponent<InstantiateTestComponent>();
    parentComponent->m_Ref = PPtr<Object>(child);
    parentComponent->m_Outside = PPtr<Object>(asset);
    childComponent->m_Ref = PPtr<Object>(parent);

    // Instantiating the child's component copies the child's own hierarchy only.
    Object* clone = CloneSingle(*parentComponent);
    auto* cloneComponent = dynamic_pptr_cast<InstantiateTestComponent>(clone);
    ASSERT_TRUE(cloneComponent);
    GameObject* cloneObject = cloneComponent->GetGameObjectPtr();
    ASSERT_TRUE(cloneObject);
    EXPECT_NE(cloneObject, parent);
    // The game object's own name is copied by its stored form; "(Clone)" is appended in any case.
    EXPECT_TRUE(EndsWith(cloneObject->GetName(), "(Clone)")) << cloneObject->GetName();
    EXPECT_EQ(cloneComponent->m_Value, 5);

    Transform* cloneTransform = cloneObject->QueryComponent<Transform>();
    ASSERT_TRUE(cloneTransform);
    EXPECT_EQ(cloneTransform->GetParent(), nullptr);
    ASSERT_EQ(cloneTransform->GetChildrenCount(), 1);
    Transform* childCloneTransform = cloneTransform->GetChildPtr(0);
    GameObject* childClone = childCloneTransform->GetGameObjectPtr();
    ASSERT_TRUE(childClone);
    EXPECT_NE(childClone, child);
    EXPECT_EQ(childCloneTransform->GetParent(), cloneTransform);

    // Internal references point to the copies, the outside asset stays.
    EXPECT_EQ(cloneComponent->m_Ref.GetInstanceID(), childClone->GetInstanceID());
    EXPECT_EQ(cloneComponent->m_Outside.GetInstanceID(), asset->GetInstanceID());
    auto* childCloneComponent = childClone->QueryComponent<InstantiateTestComponent>();
    ASSERT_TRUE(childCloneComponent);
    EXPECT_EQ(childCloneComponent->m_Ref.GetInstanceID(), cloneObject->GetInstanceID());
    EXPECT_EQ(childCloneComponent->m_Value, 7);

    // Every copy was filled before any woke.
    EXPECT_EQ(cloneComponent->awakeCount, 1);
    EXPECT_EQ(cloneComponent->valueSeenAtAwake, 7);
    EXPECT_EQ(childCloneComponent->valueSeenAtAwake, 5);

    // The original is untouched.
    EXPECT_EQ(parentComponent->m_Ref.GetInstanceID(), child->GetInstanceID());
    EXPECT_STREQ(parent->GetName(), "Enemy");

    Object* second = CloneSingle(*cloneObject);
    ASSERT_TRUE(second);
    EXPECT_TRUE(EndsWith(second->GetName(), "(Clone)(Clone)")) << second->GetName();
}

TEST_F(InstantiateTest, SingleAssetsAndPlacement)
{
    QualitySettings* asset = CreateObjectFromCode<QualitySettings>();
    asset->Reset();
    asset->m_QualitySettings[1].name = "Renamed";
    Object* copy = CloneSingle(*asset);
    auto* quality = dynamic_pptr_cast<QualitySettings>(copy);
    ASSERT_TRUE(quality);
    EXPECT_NE(quality, asset);
    EXPECT_EQ(quality->m_QualitySettings[1].name, "Renamed");

    auto* named = static_cast<InstantiateTestAsset*>(CreateObjectOfClass(17, 0, kMemBaseObject, kCreateObjectDefault));
    named->SetName("Enemy");
    Object* namedCopy = CloneSingle(*named);
    ASSERT_TRUE(namedCopy);
    EXPECT_STREQ(namedCopy->GetName(), "Enemy(Clone)");
    EXPECT_STREQ(CloneSingle(*namedCopy)->GetName(), "Enemy(Clone)(Clone)");

    GameObject* source = MakeObject("Placed", 1);
    Object* placed = InstantiateSingle(*source, Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1));
    auto* placedObject = dynamic_pptr_cast<GameObject>(placed);
    ASSERT_TRUE(placedObject);
    EXPECT_EQ(placedObject->QueryComponent<Transform>()->GetPosition(), Vector3f(1, 2, 3));

    TempRemapTable table;
    table.Insert(10, 20);
    table.Insert(-4, 8);
    table.Insert(10, 99);
    EXPECT_EQ(table.Find(10), 20);
    EXPECT_EQ(table.Pairs().front().first, -4);
    RemapFunctorTempRemapTable functor(table);
    EXPECT_EQ(functor.GenerateInstanceID(10, 0), 20);
    EXPECT_EQ(functor.GenerateInstanceID(11, 0), 11);
}

TEST_F(InstantiateTest, ScheduledDestroyWaitsForTheNextPass)
{
    DelayedCallManager* calls = CreateObjectFromCode<DelayedCallManager>();
    SetManagerSlot(kDelayedCallManager, calls);
    GameObject* doomed = MakeObject("Doomed", 1);
    const int id = doomed->GetInstanceID();
    ScheduleDestroy(doomed, 0);
    EXPECT_TRUE(FindLoadedObject(id)); // not at once
    calls->Update(2);
    EXPECT_EQ(FindLoadedObject(id), nullptr);
    SetManagerSlot(kDelayedCallManager, nullptr);
}
