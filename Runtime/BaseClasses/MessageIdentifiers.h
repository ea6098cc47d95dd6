#pragma once

#include <cstdint>
#include <cstring>

class Object;

// Parameter type codes of engine messages: 0 none, a class ID for an engine object, or one of these.
enum MessageParameterType
{
    kMessageParamNone = 0,
    kMessageParamInt = 100000,
    kMessageParamBool = 100001,
    kMessageParamFloat = 100002,
    kMessageParamControllerColliderHit = 100003,
    kMessageParamCollision = 100004,
    kMessageParamVelocity = 100005,
    kMessageParamRootMotion = 100006,
    kMessageParamCollision2D = 100007
};

// Options bits of an engine message.
enum MessageOptions
{
    kSendToScripts = 1,
    kDontSendToComponents = 2,
    kDontSendToDisabled = 4
};

// The payload passed by pointer to every handler. The data word is pointer-sized so that it can carry an
// engine object or record pointer as well as an integer, a boolean or a float's bits.
struct MessageData
{
    int type;
    intptr_t data;
    void* scriptParameter;

    MessageData() : type(0), data(0), scriptParameter(nullptr) {}

    void SetInt(int value, int typeCode = kMessageParamInt)
    {
        type = typeCode;
        data = value;
    }
    void SetBool(bool value)
    {
        type = kMessageParamBool;
        data = value ? 1 : 0;
    }
    void SetFloat(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        type = kMessageParamFloat;
        data = (intptr_t)bits;
    }
    void SetPointer(const void* pointer, int typeCode)
    {
        type = typeCode;
        data = reinterpret_cast<intptr_t>(pointer);
    }
    int GetInt() const { return (int)data; }
    bool GetBool() const { return data != 0; }
    float GetFloat() const
    {
        const uint32_t bits = (uint32_t)data;
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    template<class T>
    T* GetPointer() const
    {
        return reinterpret_cast<T*>(data);
    }
};

// One static definition per message. Constructing it appends it to the global definition list; IDs are assigned
// by InitializeMessageRegistry.
class EngineMessage
{
public:
    EngineMessage(const char* name, int parameterType, int options, const char* managedParameterTypeName = nullptr);
    // A filler entry: no name, ID -1, no parameter, options 1; not added to the definition list.
    EngineMessage() : messageName(nullptr), scriptParameterName(nullptr), messageID(-1), parameterType(0), options(1) {}
    EngineMessage(const EngineMessage&) = default;
    EngineMessage& operator=(const EngineMessage&) = default;
    ~EngineMessage();

    const char* messageName;
    const char* scriptParameterName;
    int messageID;
    int parameterType;
    int options;
};

// The definitions in the order they were made.
int GetEngineMessageDefinitionCount();
EngineMessage* GetEngineMessageDefinition(int index);
// Frees the definition list (engine shutdown); the definitions themselves stay valid.
void CleanupEngineMessageDefinitions();

extern EngineMessage kOnTriggerEnter;
extern EngineMessage kOnTriggerExit;
extern EngineMessage kOnTriggerStay;
extern EngineMessage kOnCollisionEnter;
extern EngineMessage kOnCollisionExit;
extern EngineMessage kOnCollisionStay;
extern EngineMessage kOnCollisionEnter2D;
extern EngineMessage kOnCollisionExit2D;
extern EngineMessage kOnCollisionStay2D;
extern EngineMessage kOnTriggerEnter2D;
extern EngineMessage kOnTriggerExit2D;
extern EngineMessage kOnTriggerStay2D;
extern EngineMessage kOnJointBreak;
extern EngineMessage kOnTransformChanged;
extern EngineMessage kOnParticleCollision;
extern EngineMessage kOnDidModifyMeshValidity;
extern EngineMessage kOnDidModifyMeshDelete;
extern EngineMessage kOnDidModifyMeshBounds;
extern EngineMessage kOnDidModifyMesh;
extern EngineMessage kOnLayersChanged;
extern EngineMessage kOnDestroyedComponent;
extern EngineMessage kOnDidAddComponent;
extern EngineMessage kOnBecameVisible;
extern EngineMessage kOnBecameInvisible;
extern EngineMessage kOnWillRenderObject;
extern EngineMessage kOnPreCull;
extern EngineMessage kOnPostRender;
extern EngineMessage kOnPreRender;
extern EngineMessage kOnControllerColliderHit;
extern EngineMessage kOnAnimatorMove;
extern EngineMessage kOnAnimatorMoveBuiltin;
extern EngineMessage kOnAnimatorIK;
extern EngineMessage kForceRecreateCollider;
extern EngineMessage kRecreateRigidBodyDependencies2D;
extern EngineMessage kOnServerInitialized;
extern EngineMessage kOnPlayerConnected;
extern EngineMessage kOnConnectedToServer;
extern EngineMessage kOnPlayerDisconnected;
extern EngineMessage kOnDisconnectedFromServer;
extern EngineMessage kOnFailedToConnect;
extern EngineMessage kOnFailedToConnectToMasterServer;
extern EngineMessage kOnDisconnectedFromMasterServer;
extern EngineMessage kOnMasterServerEvent;
extern EngineMessage kOnLevelWasLoaded;
extern EngineMessage kOnApplicationPause;
extern EngineMessage kOnApplicationFocus;
extern EngineMessage kOnApplicationQuit;
extern EngineMessage kOnTerrainChanged;
extern EngineMessage kSetLightmapIndex;
extern EngineMessage kShiftLightmapIndex;
extern EngineMessage kOnDidModifyAnimatorController;
extern EngineMessage kOnDidModifyMotion;
extern EngineMessage kOnDidVelocityChange;
extern EngineMessage kOnDidModifyAvatar;
