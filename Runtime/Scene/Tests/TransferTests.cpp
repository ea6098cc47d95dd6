#include "Runtime/Scene/Tests/SceneTestEnvironment.h"

#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

using namespace testobjects;

namespace
{
void WriteObject(Object& object, SerializeByteArray& out, uint32_t flags = 0)
{
    MemoryCacheWriter writer(out);
    StreamWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(writer);
    object.TransferWrite(transfer);
    ASSERT_TRUE(transfer.GetCachedWriter().CompleteWriting());
}

size_t ReadObject(Object& object, SerializeByteArray& in, uint32_t flags = 0)
{
    MemoryCacheReader reader(in);
    StreamReadTransfer transfer(flags);
    transfer.GetCachedReader().InitRead(reader, 0, in.size());
    object.TransferRead(transfer);
    return transfer.GetCachedReader().End();
}

std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children)
        names.push_back(child.m_Name);
    return names;
}
} // namespace

TEST(SceneTransfer, GameObjectsAndTransformsRoundTripWithUnresolvedLinks)
{
    GameObject* parent = MakeGameObject("Parent");
    GameObject* child = MakeGameObject("Child");
    child->GetTransform().SetParent(&parent->GetTransform(), 0);
    child->GetTransform().SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0, 0.6f, 0, 0.8f), Vector3f(2, 2, 2));
    parent->SetLayer(5);
    parent->SetTag(3);

    SerializeByteArray goBytes, transformBytes;
    WriteObject(*parent, goBytes);
    WriteObject(child->GetTransform(), transformBytes);

    GameObject* copy = static_cast<GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject,
                                                                    kCreateObjectDefault));
    EXPECT_EQ(goBytes.size(), ReadObject(*copy, goBytes));
    EXPECT_STREQ("Parent", copy->GetName());
    EXPECT_EQ(5u, copy->GetLayer());
    EXPECT_EQ(3, copy->GetTag());
    EXPECT_TRUE(copy->IsSelfActive());
    ASSERT_EQ(1, copy->GetComponentCount());
    EXPECT_EQ(kClassTransform, copy->GetComponentClassIDAtIndex(0));
    // The read reference resolves on first use to the original Transform.
    EXPECT_FALSE(copy->GetComponentContainerInternal()[0].component.IsResolved());
    EXPECT_EQ(&parent->GetTransform(), copy->GetComponentPtrAtIndex(0));

    Transform* transform = static_cast<Transform*>(CreateObjectOfClass(kClassTransform, 0, kMemBaseObject,
                                                                       kCreateObjectDefault));
    EXPECT_EQ(transformBytes.size(), ReadObject(*transform, transformBytes));
    EXPECT_EQ(Vector3f(1, 2, 3), transform->GetLocalPosition());
    EXPECT_EQ(Quaternionf(0, 0.6f, 0, 0.8f), transform->GetLocalRotation());
    EXPECT_EQ(kScaleUniform, transform->GetLocalScaleKind());
    EXPECT_EQ(&parent->GetTransform(), transform->GetParent());
    EXPECT_EQ(child, transform->GetGameObjectPtr());
    EXPECT_EQ(0, transform->GetChildrenCount());

    // Without the owner links the component list and the hierarchy are left out.
    SerializeByteArray shortBytes;
    WriteObject(child->GetTransform(), shortBytes, kSkipOwnerLink);
    EXPECT_EQ(40u, shortBytes.size());

    copy->GetComponentContainerInternal().clear();
    DeleteObjectNow(copy);
    transform->GetParentInternal() = nullptr;
    transform->SetGameObjectInternal(nullptr);
    DeleteObjectNow(transform);
    DestroyObjectImmediate(parent);
}

TEST(SceneTransfer, TypeTreesNameTheFieldsInOrder)
{
    GameObject* go = MakeGameObject("Typed", {"Transform", "Camera"});
    TypeTree goTree;
    GenerateTypeTree(*go, goTree);
    EXPECT_EQ("Base", goTree.m_Name);
    EXPECT_EQ("GameObject", goTree.m_Type);
    EXPECT_EQ((std::vector<std::string>{"m_Component", "m_Layer", "m_Name", "m_Tag", "m_IsActive"}),
              ChildNames(goTree));

    TypeTree transformTree;
    GenerateTypeTree(go->GetTransform(), transformTree);
    EXPECT_EQ("Transform", transformTree.m_Type);
    EXPECT_EQ((std::vector<std::string>{"m_GameObject", "m_LocalRotation", "m_LocalPosition", "m_LocalScale",
                                        "m_Children", "m_Father"}),
              ChildNames(transformTree));
    const TypeTree* father = FindTypeTreeChild(transformTree, "m_Father");
    ASSERT_NE(nullptr, father);
    EXPECT_EQ("PPtr<Transform>", father->m_Type);

    TypeTree skipped;
    GenerateTypeTree(go->GetTransform(), skipped, kSkipOwnerLink);
    EXPECT_EQ((std::vector<std::string>{"m_LocalRotation", "m_LocalPosition", "m_LocalScale"}), ChildNames(skipped));

    TypeTree behaviourTree;
    GenerateTypeTree(*go->FindComponentByClass(kClassCamera), behaviourTree);
    EXPECT_EQ((std::vector<std::string>{"m_GameObject", "m_Enabled"}), ChildNames(behaviourTree));
    DestroyObjectImmediate(go);
}
