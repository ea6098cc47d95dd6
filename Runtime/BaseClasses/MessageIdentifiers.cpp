#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<EngineMessage*>* gDefinitions;
}

EngineMessage::EngineMessage(const char* name, int parameterType_, int options_, const char* managedParameterTypeName)
    : messageName(name), scriptParameterName(managedParameterTypeName), messageID(-1), parameterType(parameterType_),
      options(options_)
{
    if (gDefinitions == nullptr)
        gDefinitions = VEXIL_NEW(std::vector<EngineMessage*>, kMemBaseObject)();
    gDefinitions->push_back(this);
}

EngineMessage::~EngineMessage()
{
    if (gDefinitions == nullptr)
        return;
    auto it = std::find(gDefinitions->begin(), gDefinitions->end(), this);
    if (it != gDefinitions->end())
        gDefinitions->erase(it);
}

int GetEngineMessageDefinitionCount()
{
    return gDefinitions ? (int)gDefinitions->size() : 0;
}

EngineMessage* GetEngineMessageDefinition(int index)
{
    if (gDefinitions == nullptr || index < 0 || index >= (int)gDefinitions->size())
        return nullptr;
    return (*gDefinitions)[index];
}

void CleanupEngineMessageDefinitions()
{
    VEXIL_DELETE(gDefinitions, kMemBaseObject);
    gDefinitions = nullptr;
}

// The definitions, in definition order.
EngineMessage kOnTriggerEnter("OnTriggerEnter", 56, kSendToScripts);
EngineMessage kOnTriggerExit("OnTriggerExit", 56, kSendToScripts);
EngineMessage kOnTriggerStay("OnTriggerStay", 56, kSendToScripts);
EngineMessage kOnCollisionEnter("OnCollisionEnter", kMessageParamCollision, kSendToScripts);
EngineMessage kOnCollisionExit("OnCollisionExit", kMessageParamCollision, kSendToScripts);
EngineMessage kOnCollisionStay("OnCollisionStay", kMessageParamCollision, kSendToScripts);
EngineMessage kOnCollisionEnter2D("OnCollisionEnter2D", kMessageParamCollision2D, kSendToScripts);
EngineMessage kOnCollisionExit2D("OnCollisionExit2D", kMessageParamCollision2D, kSendToScripts);
EngineMessage kOnCollisionStay2D("OnCollisionStay2D", kMessageParamCollision2D, kSendToScripts);
EngineMessage kOnTriggerEnter2D("OnTriggerEnter2D", 53, kSendToScripts);
EngineMessage kOnTriggerExit2D("OnTriggerExit2D", 53, kSendToScripts);
EngineMessage kOnTriggerStay2D("OnTriggerStay2D", 53, kSendToScripts);
EngineMessage kOnJointBreak("OnJointBreak", kMessageParamFloat, kSendToScripts);
EngineMessage kOnTransformChanged("OnTransformChanged", kMessageParamInt, 0);
EngineMessage kOnParticleCollision("OnParticleCollision", 1, kSendToScripts);
EngineMessage kOnDidModifyMeshValidity("OnDidModifyMeshValidity", 0, 0);
EngineMessage kOnDidModifyMeshDelete("OnDidModifyMeshDelete", 43, 0);
EngineMessage kOnDidModifyMeshBounds("OnDidModifyMeshBounds", 0, 0);
EngineMessage kOnDidModifyMesh("OnDidModifyMesh", 0, 0);
EngineMessage kOnLayersChanged("OnLayersChanged", 0, 0);
EngineMessage kOnDestroyedComponent("OnDestroyedComponent", 0, kDontSendToComponents);
EngineMessage kOnDidAddComponent("OnDidAddComponent", 2, 0);
EngineMessage kOnBecameVisible("OnBecameVisible", 0, kSendToScripts);
EngineMessage kOnBecameInvisible("OnBecameInvisible", 0, kSendToScripts);
EngineMessage kOnWillRenderObject("OnWillRenderObject", 0, kSendToScripts | kDontSendToDisabled);
EngineMessage kOnPreCull("OnPreCull", 0, kSendToScripts | kDontSendToDisabled);
EngineMessage kOnPostRender("OnPostRender", 0, kSendToScripts | kDontSendToDisabled);
EngineMessage kOnPreRender("OnPreRender", 0, kSendToScripts | kDontSendToDisabled);
EngineMessage kOnControllerColliderHit("OnControllerColliderHit", kMessageParamControllerColliderHit, kSendToScripts);
EngineMessage kOnAnimatorMove("OnAnimatorMove", 0, kSendToScripts | kDontSendToDisabled);
EngineMessage kOnAnimatorMoveBuiltin("OnAnimatorMoveBuiltin", kMessageParamRootMotion, 0);
EngineMessage kOnAnimatorIK("OnAnimatorIK", kMessageParamInt, kSendToScripts | kDontSendToDisabled);
EngineMessage kForceRecreateCollider("ForceRecreateCollider", 0, 0);
EngineMessage kRecreateRigidBodyDependencies2D("RecreateRigidBodyDependencies2D", 50, 0);
EngineMessage kOnServerInitialized("OnServerInitialized", kMessageParamInt, kSendToScripts, "NetworkPlayer");
EngineMessage kOnPlayerConnected("OnPlayerConnected", kMessageParamInt, kSendToScripts, "NetworkPlayer");
EngineMessage kOnConnectedToServer("OnConnectedToServer", 0, kSendToScripts);
EngineMessage kOnPlayerDisconnected("OnPlayerDisconnected", kMessageParamInt, kSendToScripts, "NetworkPlayer");
EngineMessage kOnDisconnectedFromServer("OnDisconnectedFromServer", kMessageParamInt, kSendToScripts,
                                        "NetworkDisconnection");
EngineMessage kOnFailedToConnect("OnFailedToConnect", kMessageParamInt, kSendToScripts, "NetworkConnectionError");
EngineMessage kOnFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", kMessageParamInt, kSendToScripts,
                                               "NetworkConnectionError");
EngineMessage kOnDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", kMessageParamInt, kSendToScripts,
                                              "NetworkDisconnection");
EngineMessage kOnMasterServerEvent("OnMasterServerEvent", kMessageParamInt, kSendToScripts, "MasterServerEvent");
EngineMessage kOnLevelWasLoaded("OnLevelWasLoaded", kMessageParamInt, kSendToScripts);
EngineMessage kOnApplicationPause("OnApplicationPause", kMessageParamBool, kSendToScripts);
EngineMessage kOnApplicationFocus("OnApplicationFocus", kMessageParamBool, kSendToScripts);
EngineMessage kOnApplicationQuit("OnApplicationQuit", 0, kSendToScripts);
EngineMessage kOnTerrainChanged("OnTerrainChanged", kMessageParamInt, kSendToScripts, "TerrainChangedFlags");
EngineMessage kSetLightmapIndex("SetLightmapIndex", kMessageParamInt, kSendToScripts);
EngineMessage kShiftLightmapIndex("ShiftLightmapIndex", kMessageParamInt, kSendToScripts);
EngineMessage kOnDidModifyAnimatorController("OnDidModifyAnimatorController", 0, 0);
EngineMessage kOnDidModifyMotion("OnDidModifyMotion", 0, 0);
EngineMessage kOnDidVelocityChange("OnDidVelocityChange", kMessageParamVelocity, kDontSendToDisabled);
EngineMessage kOnDidModifyAvatar("OnDidModifyAvatar", 0, 0);
