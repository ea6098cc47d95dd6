#include "Runtime/Scene/Tests/SceneTestEnvironment.h"

using namespace testobjects;

TEST(EngineMessages, IdsFollowNameOrderAndOptionTwoHasNone)
{
    static const char* const kExpected[] = {
        "ForceRecreateCollider", "OnAnimatorIK", "OnAnimatorMove", "OnAnimatorMoveBuiltin", "OnApplicationFocus",
        "OnApplicationPause", "OnApplicationQuit", "OnBecameInvisible", "OnBecameVisible", "OnCollisionEnter",
        "OnCollisionEnter2D", "OnCollisionExit", "OnCollisionExit2D", "OnCollisionStay", "OnCollisionStay2D",
        "OnConnectedToServer", "OnControllerColliderHit", "OnDidAddComponent", "OnDidModifyAnimatorController",
        "OnDidModifyAvatar", "OnDidModifyMesh", "OnDidModifyMeshBounds", "OnDidModifyMeshDelete",
        "OnDidModifyMeshValidity", "OnDidModifyMotion", "OnDidVelocityChange", "OnDisconnectedFromMasterServer",
        "OnDisconnectedFromServer", "OnFailedToConnect", "OnFailedToConnectToMasterServer", "OnJointBreak",
        "OnLayersChanged", "OnLevelWasLoaded", "OnMasterServerEvent", "OnParticleCollision", "OnPlayerConnected",
        "OnPlayerDisconnected", "OnPostRender", "OnPreCull", "OnPreRender", "OnServerInitialized", "OnTerrainChanged",
        "OnTransformChanged", "OnTriggerEnter", "OnTriggerEnter2D", "OnTriggerExit", "OnTriggerExit2D",
        "OnTriggerStay", "OnTriggerStay2D", "OnWillRenderObject", "RecreateRigidBodyDependencies2D",
        "SetLightmapIndex", "ShiftLightmapIndex"};
    const MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    ASSERT_EQ(53, registry.GetMessageCount());
    for (int id = 0; id < 53; ++id)
        EXPECT_STREQ(kExpected[id], registry.MessageIDToName(id)) << id;
    EXPECT_EQ(0, kForceRecreateCollider.messageID);
    EXPECT_EQ(52, kShiftLightmapIndex.messageID);
    EXPECT_EQ(42, kOnTransformChanged.messageID);
    EXPECT_EQ(-1, kOnDestroyedComponent.messageID);
    EXPECT_EQ(kMessageParamInt, registry.MessageIDToParameter(kOnTransformChanged.messageID));
    EXPECT_STREQ("", registry.MessageIDToName(53));
}

TEST(EngineMessages, ConflictingDefinitionIsReportedAndTheFirstWins)
{
    ErrorCapture errors;
    {
        EngineMessage duplicate("OnLayersChanged", 2, 0);
        EngineMessage otherOptions("OnLayersChanged", 0, 1);
        InitializeMessageRegistry();
        EXPECT_TRUE(errors.Contains("There are conflicting definitions of the message: OnLayersChanged. The parameter "
                                    "of one message has to be the same across all definitions of that message."));
        EXPECT_TRUE(errors.Contains("There are conflicting options of the message: OnLayersChanged"));
        EXPECT_EQ(0, GetMessageHandlerRegistry().MessageIDToParameter(kOnLayersChanged.messageID));
        EXPECT_EQ(kOnLayersChanged.messageID, duplicate.messageID);
    }
    InitializeMessageRegistry();
    EXPECT_EQ(53, GetMessageHandlerRegistry().GetMessageCount());
}

TEST(EngineMessages, HandlersAreInheritedAndMismatchedParametersClearTheBit)
{
    const MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    // MeshRenderer registers nothing itself and inherits Renderer's handlers.
    EXPECT_TRUE(registry.HasMessageCallback(kClassMeshRenderer, kOnTransformChanged.messageID));
    EXPECT_TRUE(registry.HasMessageCallback(kClassMeshRenderer, kOnLayersChanged.messageID));
    EXPECT_FALSE(registry.HasMessageCallback(kClassTransform, kOnLayersChanged.messageID));
    // FlareLayer declared parameter type 1 for OnDidAddComponent (type 2).
    EXPECT_FALSE(registry.HasMessageCallback(kClassFlareLayer, kOnDidAddComponent.messageID));
    EXPECT_FALSE(registry.HasMessageCallback(kClassMeshRenderer, -1));
}

TEST(EngineMessages, SendingReachesOnlyHandlingComponentsInListOrder)
{
    GameObject* go = MakeGameObject("Messages", {"Transform", "MeshRenderer", "MeshFilter"});
    ASSERT_EQ(3, go->GetComponentCount());
    Received().clear();
    go->SetLayer(3);
    ASSERT_EQ(1u, Received().size());
    EXPECT_EQ(go->GetComponentPtrAtIndex(1), Received()[0].receiver);
    EXPECT_EQ(kOnLayersChanged.messageID, Received()[0].messageID);

    GameObject* empty = MakeGameObject("Nothing", {"Transform", "MeshFilter"});
    Received().clear();
    empty->SetLayer(4);
    EXPECT_TRUE(Received().empty());
    EXPECT_TRUE(go->WillHandleMessage(kOnTransformChanged));
    EXPECT_FALSE(empty->WillHandleMessage(kOnTransformChanged));
    DestroyObjectImmediate(go);
    DestroyObjectImmediate(empty);
}

namespace
{
std::vector<int> gEveryoneOrder;
GameObject* gToDestroy;
void DestroyOnFirstQuit(Object* receiver)
{
    gEveryoneOrder.push_back(static_cast<Component*>(receiver)->GetGameObject().GetInstanceID());
    if (gToDestroy != nullptr)
    {
        GameObject* victim = gToDestroy;
        gToDestroy = nullptr;
        DestroyObjectImmediate(victim);
    }
}
} // namespace

TEST(EngineMessages, SendToEveryoneGoesInInstanceIdOrderAndSkipsDestroyed)
{
    GameObject* a = MakeGameObject("A", {"Transform", "MeshRenderer"});
    GameObject* b = MakeGameObject("B", {"Transform", "MeshRenderer"});
    GameObject* c = MakeGameObject("C", {"Transform", "MeshRenderer"});
    GameObject* inactive = MakeGameObject("Off", {"Transform", "MeshRenderer"});
    inactive->Deactivate(kDefaultDeactivate);
    const int bID = b->GetInstanceID();

    // Run-time IDs fall, so C has the lowest ID and is visited first; it destroys B before B's turn.
    gToDestroy = b;
    gEveryoneOrder.clear();
    QuitHandler() = &DestroyOnFirstQuit;
    SendMessageToEveryone(kOnApplicationQuit, MessageData());
    QuitHandler() = nullptr;

    ASSERT_EQ(2u, gEveryoneOrder.size());
    EXPECT_EQ(c->GetInstanceID(), gEveryoneOrder[0]);
    EXPECT_EQ(a->GetInstanceID(), gEveryoneOrder[1]);
    EXPECT_EQ(nullptr, FindLoadedObject(bID));
    DestroyObjectImmediate(a);
    DestroyObjectImmediate(c);
    DestroyObjectImmediate(inactive);
}
