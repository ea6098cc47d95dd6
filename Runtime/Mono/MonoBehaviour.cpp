#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/GUIScripting.h"

#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Mono/ScriptingClassQueries.h"

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Mono/ScriptFieldSerialization.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <type_traits>

VEXIL_IMPLEMENT_OBJECT(MonoBehaviour)
const int MonoBehaviour::kClassID;

namespace
{
    ManagerList* g_RenderObjectList = nullptr;

    // The pending start as a delayed call (no user data, so no clean-up).
    void DelayedStartCall(Object* object, void*)
    {
        if (MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(object))
            behaviour->EnsureStarted();
    }

    __attribute__((noinline)) bool WorkOutGameObjectActive(GameObject& go)
    {
        return IsGameObjectActive(go);
    }

    inline bool GameObjectActive(const Component& component)
    {
        GameObject* go = component.GetGameObjectPtr();
        if (go == nullptr)
            return false;
        // The cached answer without a call: this runs once per behaviour and frame.
        const uint8_t cached = go->GetActiveCached();
        return cached != 255 ? cached != 0 : WorkOutGameObjectActive(*go);
    }

    void HandleNotifyMessage(Object* receiver, int messageID, MessageData& data);
    bool CanHandleNotifyMessage(Object* receiver, int messageID, MessageData& data);
}

ManagerList& GetRenderObjectBehaviourList()
{
    if (g_RenderObjectList == nullptr)
        g_RenderObjectList = VEXIL_NEW(ManagerList, kMemManager)();
    return *g_RenderObjectList;
}

namespace
{
void MakeMasterEventCurrent()
{
    if (!ScriptingManagerExists())
        return;
    if (ScriptingMethodPtr method = GetScriptingManager().GetCommonClasses().makeMasterEventCurrent)
    {
        ScriptingInvocation invocation(method);
        invocation.Invoke();
    }
}

bool RunBehaviourOnGUI(Behaviour* behaviour, int layoutMode, int skinMode)
{
    MonoBehaviour* mono = dynamic_cast<MonoBehaviour*>(behaviour);
    return mono != nullptr && mono->DoGUI(layoutMode, skinMode);
}

GUIIDList* BehaviourGUIIDList(Behaviour* behaviour)
{
    MonoBehaviour* mono = dynamic_cast<MonoBehaviour*>(behaviour);
    return mono != nullptr ? &mono->GetGUIIDList() : nullptr;
}

bool BehaviourUsesGUILayout(Behaviour* behaviour)
{
    MonoBehaviour* mono = dynamic_cast<MonoBehaviour*>(behaviour);
    return mono == nullptr || mono->GetUseGUILayout();
}

const GUIManagerHooks kBehaviourGUIHooks = {&MakeMasterEventCurrent, &RunBehaviourOnGUI, &BehaviourGUIIDList,
                                            &BehaviourUsesGUILayout, nullptr};
} // namespace

namespace
{
// The render manager's "OnRenderObject" walk: each script moves to a private list before its call, so that a
// script may remove itself or others; the walked ones go back afterwards.
void InvokeRenderObjectBehaviours()
{
    if (g_RenderObjectList == nullptr || g_RenderObjectList->Empty())
        return;
    ManagerList done;
    while (ManagerListLink* node = g_RenderObjectList->Front())
    {
        done.PushBack(*node);
        if (MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(node->GetOwner()))
            behaviour->CallOnRenderObject();
    }
    g_RenderObjectList->SpliceBack(done);
}
} // namespace

void MonoBehaviour::InitializeClass()
{
    RenderManager::SetOnRenderObjectHook(&InvokeRenderObjectBehaviours);
    SetGUIManagerHooks(&kBehaviourGUIHooks);
    InstallGUIScriptingHooks();
    // Older data stores a skin's custom styles under their script name.
    RegisterFieldNameConversion("GUISkin", "customStyles", "m_CustomStyles");
    SetClassDefaultMessageHandler(kClassMonoBehaviour, &HandleNotifyMessage, &CanHandleNotifyMessage);
}

void MonoBehaviour::CleanupClass()
{
    RenderManager::SetOnRenderObjectHook(nullptr);
    SetGUIManagerHooks(nullptr);
    VEXIL_DELETE(g_RenderObjectList, kMemManager);
    g_RenderObjectList = nullptr;
}

MonoBehaviour::MonoBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this), m_GUINode(this),
      m_RenderObjectNode(this)
{
}

MonoBehaviour::~MonoBehaviour()
{
    LockObjectCreation();
    ReleaseManagedInstance();
    StopAllCoroutines(*this);
    UnlockObjectCreation();
    DestroyAudioCustomFilter();
    m_UpdateNode.Unlink();
    m_FixedUpdateNode.Unlink();
    m_LateUpdateNode.Unlink();
    m_GUINode.Unlink();
    m_RenderObjectNode.Unlink();
    VEXIL_DELETE(m_GUIIDList, kMemManager);
    m_GUIIDList = nullptr;
    // Records still held elsewhere (a waiting coroutine, an operation) outlive the behaviour without it.
    while (Coroutine* coroutine = m_Coroutines.first)
    {
        m_Coroutines.Remove(*coroutine);
        coroutine->behaviour = nullptr;
    }
}

template<class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Script);
    TRANSFER(m_Name);
    if constexpr (std::is_same<TransferFunction, StreamReadTransfer>::value)
    {
        // The instance receives the stored fields, so it is made before they are read.
        if (!InstanceBound() && !m_Script.IsNull())
            BindManagedInstance(nullptr);
    }
    if (InstanceBound() && m_Cache != nullptr && m_Cache->klass != nullptr && ScriptingManagerExists())
        TransferScriptInstance(
            MakeRootScriptFieldVisit(GetInstance(), m_Cache->klass, GetScriptingManager().GetCommonClasses()),
            transfer);
}
IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)
INSTANTIATE_TEMPLATE_TRANSFER(MonoBehaviour)

const char* MonoBehaviour::GetName() const
{
    if (GetGameObjectPtr() != nullptr)
        return Super::GetName();
    return m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (GetGameObjectPtr() != nullptr)
        Super::SetName(name);
    else
        m_Name = name ? name : "";
}

std::string MonoBehaviour::GetScriptClassName() const
{
    MonoScript* script = m_Script.Get();
    return script ? script->GetScriptClassName() : std::string();
}

std::string MonoBehaviour::GetScriptFullClassName() const
{
    MonoScript* script = m_Script.Get();
    return script ? script->GetScriptFullClassName() : std::string();
}

// ---- Binding ----

void MonoBehaviour::SetScript(MonoScript* script, ScriptingObjectPtr instance)
{
    const int id = script ? script->GetInstanceID() : 0;
    if (id != m_Script.GetInstanceID() || (instance != nullptr && instance != GetInstance()))
    {
        m_Script = PPtr<MonoScript>::FromInstanceID(id);
        const bool wasAdded = IsAddedToManager();
        if (wasAdded)
            RemoveFromManager();
        BindManagedInstance(instance);
        if (wasAdded)
            AddToManager();
        return;
    }
    if (IsPlayMode() && id == 0)
        WarningStringObject("The referenced script on this Behaviour is missing!", GetInstanceID());
}

void MonoBehaviour::ReleaseManagedInstance()
{
    if (ScriptingObjectPtr instance = GetInstance())
    {
        SetScriptingObjectInstanceId(instance, 0);
        SetManagedWrapper(nullptr);
    }
    MonoScriptCache* cache = m_Cache;
    m_Cache = nullptr;
    ReleaseScriptCache(cache);
}

void MonoBehaviour::BindManagedInstance(ScriptingObjectPtr given)
{
    ReleaseManagedInstance();
    MonoScript* script = m_Script.Get();
    int status = kScriptStatusMissingScript;
    if (script != nullptr)
    {
        m_Cache = script->GetScriptCache();
        RetainScriptCache(m_Cache);
        status = m_Cache ? m_Cache->status : kScriptStatusNotInitialized;
    }
    if (!IsValidScriptClassStatus(status))
    {
        if (IsPlayMode())
        {
            std::string name = script ? script->GetName() : std::string();
            if (name.empty() && script != nullptr)
                name = script->GetScriptClassName();
            ErrorStringObject(GetScriptClassStatusMessage(status, name.c_str()), GetInstanceID());
        }
        return;
    }
    if (given != nullptr)
    {
        BindScriptingWrapper(given, this);
        return;
    }
    ScriptingObjectPtr instance = CreateScriptingObject(m_Cache->klass);
    if (instance == nullptr)
    {
        if (IsPlayMode())
            ErrorStringObject(FormatToString("The script behaviour '%s' could not be instantiated!",
                                             GetScriptClassName().c_str()),
                              GetInstanceID());
        return;
    }
    BindScriptingWrapper(instance, this);
    ScriptingExceptionPtr exception = nullptr;
    InvokeDefaultConstructor(instance, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, GetInstanceID(), std::string());
}

// ---- Calls ----

ScriptingMethodPtr MonoBehaviour::FindMethodByName(const char* name) const
{
    if (m_Cache == nullptr || !InstanceBound() || name == nullptr)
        return nullptr;
    return m_Cache->FindMethod(name);
}

bool MonoBehaviour::CallMethodByName(const char* name)
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || !ScriptingManagerExists())
        return false;
    ScriptingMethodPtr method = GetScriptingManager().GetScriptingMethodRegistry().GetMethod(
        GetScriptingObjectClass(instance), name, kMethodLookupInstanceOnly | kMethodLookupNoParameters);
    if (method == nullptr)
        return false;
    CallMethod(method);
    return true;
}

bool MonoBehaviour::CallMethod(ScriptingMethodPtr method)
{
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = GetInstance();
    invocation.logContext = GetInstanceID();
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    return exception == nullptr;
}

void MonoBehaviour::EnsureStarted()
{
    if (m_StartCalled)
        return;
    m_StartCalled = 1;
    if (ScriptingMethodPtr main = GetMethod(kSlotMain))
        CallMethodOrStartCoroutine(*this, main, nullptr);
    if (!InstanceBound())
        return;
    if (ScriptingMethodPtr start = GetMethod(kSlotStart))
        CallMethodOrStartCoroutine(*this, start, nullptr);
}

void MonoBehaviour::CallUpdateMethod(int slot)
{
    if (!InstanceBound())
        return;
    const int id = GetInstanceID();
    if (!m_StartCalled)
    {
        EnsureStarted();
        // The script may have destroyed its own object in Start.
        if (FindLoadedObject(id) != this || !InstanceBound())
            return;
    }
    ScriptingMethodPtr method = GetMethod(slot);
    if (method == nullptr || !GameObjectActive(*this))
        return;
    ScriptingExceptionPtr exception = nullptr;
    if (method->voidMessage.IsBound())
    {
        // The per-frame hot path: one direct call.
        method->voidMessage.Call(GetInstance(), &exception);
        if (exception != nullptr)
            LogScriptingException(exception, id, std::string());
        return;
    }
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = GetInstance();
    invocation.logContext = id;
    invocation.Invoke(&exception);
}

void MonoBehaviour::Update()
{
    CallUpdateMethod(kSlotUpdate);
}

void MonoBehaviour::FixedUpdate()
{
    CallUpdateMethod(kSlotFixedUpdate);
}

void MonoBehaviour::LateUpdate()
{
    CallUpdateMethod(kSlotLateUpdate);
}

namespace
{
void InvokeOnRenderImage(Object* component, RenderTexture* source, RenderTexture* destination)
{
    if (MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(component))
        behaviour->CallOnRenderImage(source, destination);
}

// The camera on the behaviour's game object, and the filter the behaviour is on it.
Camera* ImageFilterCamera(MonoBehaviour& behaviour)
{
    GameObject* go = behaviour.GetGameObjectPtr();
    return go ? static_cast<Camera*>(go->FindComponentByClass(kClassCamera)) : nullptr;
}

ImageFilter MakeImageFilter(MonoBehaviour& behaviour, ScriptingMethodPtr method)
{
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    ImageFilter filter;
    filter.component = &behaviour;
    filter.callback = &InvokeOnRenderImage;
    filter.opaque = common.imageEffectOpaque && ScriptingMethodHasAttribute(method, common.imageEffectOpaque);
    filter.transformsToLDR =
        common.imageEffectTransformsToLDR && ScriptingMethodHasAttribute(method, common.imageEffectTransformsToLDR);
    return filter;
}
} // namespace

void MonoBehaviour::CallOnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!InstanceBound())
        return;
    const int id = GetInstanceID();
    EnsureStarted();
    if (FindLoadedObject(id) != this || !InstanceBound())
        return;
    ScriptingMethodPtr method = GetMethod(kSlotOnRenderImage);
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = GetInstance();
    invocation.logContext = id;
    invocation.AddObject(source ? GetScriptingWrapper(source) : nullptr);
    invocation.AddObject(destination ? GetScriptingWrapper(destination) : nullptr);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

void MonoBehaviour::CallOnRenderObject()
{
    if (!InstanceBound())
        return;
    const int id = GetInstanceID();
    EnsureStarted();
    if (FindLoadedObject(id) != this || !InstanceBound())
        return;
    if (ScriptingMethodPtr method = GetMethod(kSlotOnRenderObject))
        if (GameObjectActive(*this))
            CallMethod(method);
}

GUIIDList& MonoBehaviour::GetGUIIDList()
{
    if (m_GUIIDList == nullptr)
        m_GUIIDList = VEXIL_NEW(GUIIDList, kMemManager)();
    return *m_GUIIDList;
}

bool MonoBehaviour::DoGUI(int layoutMode, int skinMode)
{
    ScriptingMethodPtr onGUI = GetMethod(kSlotOnGUI);
    if (!InstanceBound() || onGUI == nullptr || !ScriptingManagerExists())
        return false;
    const int id = GetInstanceID();
    EnsureStarted();
    if (FindLoadedObject(id) != this || !InstanceBound())
        return false;
    GUIState& state = GetGUIState();
    state.clip.BeginPass(state.GetEvent());
    state.BeginOnGUI(&GetGUIIDList());
    ScriptingManager& manager = GetScriptingManager();
    const CommonScriptingClasses& common = manager.GetCommonClasses();
    if (common.beginGUI != nullptr)
    {
        ScriptingInvocation begin(common.beginGUI);
        begin.AddInt(skinMode);
        begin.AddInt(id);
        begin.AddInt(layoutMode);
        begin.Invoke();
    }
    ScriptingInvocationNoArgs invocation(onGUI);
    invocation.object = GetInstance();
    invocation.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    if (exception != nullptr)
    {
        ScriptingMethodPtr fromException =
            manager.GetScriptingMethodRegistry().GetMethod("VexilEngine", "GUIUtility", "EndGUIFromException");
        bool handled = false;
        if (fromException != nullptr)
        {
            ScriptingInvocation end(fromException);
            end.AddObject(reinterpret_cast<ScriptingObjectPtr>(exception));
            ScriptingObjectPtr result = end.Invoke();
            handled = result != nullptr && ScriptingBoolValue(result);
        }
        GUIState& after = GetGUIState();
        after.clip.Clear();
        after.EndOnGUI();
        // True means the exception was the GUI's own way to leave a layout.
        if (!handled)
        {
            LogScriptingException(exception, id, std::string());
            return false;
        }
        return after.GetEvent().type == kGUIUsed;
    }
    if (common.endGUI != nullptr)
    {
        ScriptingInvocation end(common.endGUI);
        end.AddInt(layoutMode);
        end.Invoke();
    }
    GUIState& after = GetGUIState();
    after.EndOnGUI();
    after.clip.EndPass(after.GetEvent());
    return after.GetEvent().type == kGUIUsed;
}

void MonoBehaviour::CallAwake()
{
    m_AwakeCalled = 1;
    if (ScriptingMethodPtr awake = GetMethod(kSlotAwake))
        if (!CallMethod(awake))
            SetEnabled(false);
}

// ---- Life cycle ----

void MonoBehaviour::Awake(AwakeFromLoadMode mode)
{
    if (GameObject* go = GetGameObjectPtr())
        go->UpdateMessageInterest();
    // A behaviour read from data gets its instance now when its script was not there while it was read.
    if (!InstanceBound() && !m_Script.IsNull() && m_Cache == nullptr)
        BindManagedInstance(nullptr);
    if (InstanceBound() && !(GetEnabled() && GameObjectActive(*this)) && !m_AwakeCalled)
    {
        const int id = GetInstanceID();
        const bool active = GameObjectActive(*this);
        const int status = GetScriptStatus();
        const bool scriptable = status == kScriptStatusScriptableObject || status == kScriptStatusValid;
        if (active || scriptable)
        {
            CallAwake();
            if (FindLoadedObject(id) != this || !InstanceBound())
                return;
        }
        if (scriptable)
        {
            if (ScriptingMethodPtr onEnable = GetMethod(kSlotOnEnable))
                CallMethod(onEnable);
            if (FindLoadedObject(id) != this || !InstanceBound())
                return;
        }
    }
    Behaviour::Awake(mode);
}

void MonoBehaviour::ApplyDefaults()
{
    if (InstanceBound() && !IsPlayMode())
        CallMethodByName("Reset");
}

void MonoBehaviour::ResetAndAwakeNew()
{
    Reset();
    ApplyDefaults();
    Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

FMOD::DSP* MonoBehaviour::GetOrCreateAudioFilterDSP()
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return nullptr;
    if (m_AudioCustomFilter == nullptr)
    {
        if (GetMethod(kSlotOnAudioFilterRead) == nullptr || !GameObjectActive(*this))
            return nullptr;
        m_AudioCustomFilter = audio->CreateAudioCustomFilter(this);
    }
    return audio->GetOrCreateDSPFromCustomFilter(m_AudioCustomFilter);
}

void MonoBehaviour::SetAudioFilterBypass(bool bypass)
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return;
    if (FMOD::DSP* dsp = GetAudioFilterDSP())
        audio->SetDSPBypass(dsp, bypass);
}

FMOD::DSP* MonoBehaviour::GetAudioFilterDSP()
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr || m_AudioCustomFilter == nullptr)
        return nullptr;
    return audio->GetDSPFromCustomFilter(m_AudioCustomFilter);
}

void MonoBehaviour::DestroyAudioCustomFilter()
{
    AudioCustomFilter* filter = m_AudioCustomFilter;
    m_AudioCustomFilter = nullptr;
    DeleteAudioCustomFilter(filter);
}

void MonoBehaviour::AddToManager()
{
    SetAudioFilterBypass(false);
    if (!InstanceBound())
        return;
    // A behaviour bound to its script after it joined its game object: the audio source and listener there take
    // its filter now, as they take a component just added.
    if (m_AudioCustomFilter == nullptr && GetMethod(kSlotOnAudioFilterRead) != nullptr && GetIAudio() != nullptr &&
        GameObjectActive(*this))
    {
        MessageData data;
        data.SetPointer(this, kClassComponent);
        GetGameObject().SendMessageToComponents(kOnDidAddComponent, data);
    }
    const int id = GetInstanceID();
    if (GetMethod(kSlotStart) || GetMethod(kSlotMain))
        ScheduleDelayedCall(&DelayedStartCall, PPtr<Object>(this), 0.0f, nullptr, 0.0f, nullptr,
                            kDelayedCallFixedStep | kDelayedCallAfterUpdate | kDelayedCallFrameStart);
    const int order = GetScriptExecutionOrder(this);
    if (GetMethod(kSlotUpdate))
        GetBehaviourManager().Join(m_UpdateNode, order);
    if (GetMethod(kSlotFixedUpdate))
        GetFixedBehaviourManager().Join(m_FixedUpdateNode, order);
    if (GetMethod(kSlotLateUpdate))
        GetLateBehaviourManager().Join(m_LateUpdateNode, order);
    if (GetMethod(kSlotOnRenderObject))
        GetRenderObjectBehaviourList().PushBack(m_RenderObjectNode);
    if (GetMethod(kSlotOnGUI))
        if (GUIManager* gui = GetGUIManager())
            gui->AddGUIBehaviour(m_GUINode);
    if (!m_AwakeCalled)
    {
        CallAwake();
        if (FindLoadedObject(id) != this || !InstanceBound() || !GetEnabled())
            return;
    }
    if (ScriptingMethodPtr onEnable = GetMethod(kSlotOnEnable))
    {
        if (GameObjectActive(*this))
        {
            CallMethod(onEnable);
            if (FindLoadedObject(id) != this || !InstanceBound() || !GetEnabled())
                return;
        }
    }
    if (ScriptingMethodPtr onRenderImage = GetMethod(kSlotOnRenderImage))
        if (Camera* camera = ImageFilterCamera(*this))
            camera->AddImageFilter(MakeImageFilter(*this, onRenderImage));
}

void MonoBehaviour::RemoveFromManager()
{
    SetAudioFilterBypass(true);
    m_UpdateNode.Unlink();
    m_FixedUpdateNode.Unlink();
    m_LateUpdateNode.Unlink();
    m_GUINode.Unlink();
    m_RenderObjectNode.Unlink();
    if (!InstanceBound())
        return;
    if (ScriptingMethodPtr onRenderImage = GetMethod(kSlotOnRenderImage))
        if (Camera* camera = ImageFilterCamera(*this))
            camera->RemoveImageFilter(MakeImageFilter(*this, onRenderImage));
    if (m_AwakeCalled)
    {
        if (ScriptingMethodPtr onDisable = GetMethod(kSlotOnDisable))
            CallMethod(onDisable);
        if (InstanceBound())
            if (ScriptingMethodPtr internal = GetMethod(kSlotOnDisableInternal))
                CallMethod(internal);
    }
    if (InstanceBound() && (GetMethod(kSlotStart) || GetMethod(kSlotMain)))
        CancelDelayedCalls(PPtr<Object>(this), &DelayedStartCall);
}

void MonoBehaviour::OnDestroying()
{
    if (m_Destroying)
    {
        ErrorString("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour");
        return;
    }
    m_Destroying = 1;
    // A behaviour that ran a GUI pass leaves layout trees behind in the managed layout cache.
    if (m_GUIIDList != nullptr && ScriptingManagerExists())
        if (ScriptingMethodPtr drop = GetScriptingManager().GetScriptingMethodRegistry().GetMethod(
                "VexilEngine", "GUILayoutUtility", "DropLayout"))
        {
            ScriptingInvocation call(drop);
            call.AddInt(GetInstanceID());
            call.Invoke();
        }
    if (!InstanceBound() || !m_AwakeCalled)
        return;
    const int status = GetScriptStatus();
    if (status == kScriptStatusScriptableObject || status == kScriptStatusValid)
    {
        if (ScriptingMethodPtr onDisable = GetMethod(kSlotOnDisable))
            CallMethod(onDisable);
        if (InstanceBound())
            if (ScriptingMethodPtr internal = GetMethod(kSlotOnDisableInternal))
                CallMethod(internal);
    }
    if (InstanceBound())
        if (ScriptingMethodPtr onDestroy = GetMethod(kSlotOnDestroy))
            CallMethod(onDestroy);
}

void MonoBehaviour::Deactivate(DeactivateOperation operation)
{
    if ((int)operation != 1)
        StopAllCoroutines(*this);
    Behaviour::Deactivate(operation);
}

int MonoBehaviour::GetMessageInterestMask()
{
    if (!InstanceBound() || m_Cache == nullptr)
        return 0;
    auto implemented = [&](const EngineMessage& message) {
        return message.messageID >= 0 && GetMethod(kStandardScriptMethodCount + message.messageID) != nullptr;
    };
    int mask = 0;
    if (implemented(kOnCollisionStay))
        mask |= Vexil::kInterestCollisionStay;
    if (implemented(kOnCollisionEnter) || implemented(kOnCollisionExit))
        mask |= Vexil::kInterestCollisionEnterExit;
    if (implemented(kOnWillRenderObject))
        mask |= Vexil::kInterestWillRenderObject;
    if (implemented(kOnAnimatorMove))
        mask |= Vexil::kInterestAnimatorMove;
    if (implemented(kOnAnimatorIK))
        mask |= Vexil::kInterestAnimatorIK;
    if (implemented(kOnCollisionEnter2D) || implemented(kOnCollisionExit2D) || implemented(kOnCollisionStay2D))
        mask |= Vexil::kInterestCollision2D;
    return mask;
}

namespace
{
    void HandleNotifyMessage(Object* receiver, int messageID, MessageData& data)
    {
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(receiver);
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            return;
        ScriptingMethodPtr method = behaviour->GetMethod(kStandardScriptMethodCount + messageID);
        if (method == nullptr)
            return;
        const EngineMessage message = GetMessageHandlerRegistry().MessageIDToMessage(messageID);
        if (!behaviour->GetEnabled() && (message.options & kDontSendToDisabled))
            return;
        ScriptingInvocation invocation(method);
        invocation.object = behaviour->GetInstance();
        invocation.logContext = behaviour->GetInstanceID();
        switch (data.type)
        {
            case kMessageParamNone:
                break;
            case kMessageParamInt:
                invocation.AddInt(data.GetInt());
                break;
            case kMessageParamBool:
                invocation.AddBoolean(data.GetInt() != 0);
                break;
            case kMessageParamFloat:
                invocation.AddFloat(data.GetFloat());
                break;
            case kMessageParamControllerColliderHit:
            {
                ScriptingObjectPtr object = static_cast<ScriptingObjectPtr>(data.scriptParameter);
                ScriptingClassPtr expected =
                    GetScriptingMethodFirstParamClass(method, GetScriptingManager().GetScriptingTypeRegistry());
                if (expected != nullptr && object != nullptr &&
                    !ScriptingClassIsSubclassOf(GetScriptingObjectClass(object), expected))
                {
                    ErrorString(FormatToString("%s couldn't be called because the expected parameter %s doesn't "
                                               "match %s.",
                                               GetScriptingMethodName(method), GetScriptingClassName(expected),
                                               GetScriptingClassName(GetScriptingObjectClass(object))));
                    return;
                }
                invocation.AddObject(object);
                break;
            }
            case kMessageParamCollision:
            {
                // Each receiving script gets its own view of the record, made only when its method takes it.
                ScriptingObjectPtr collision = static_cast<ScriptingObjectPtr>(data.scriptParameter);
                IPhysics* physics = GetIPhysics();
                if (collision == nullptr && physics != nullptr && data.data != 0 &&
                    GetScriptingMethodParamCount(method) > 0)
                    collision = static_cast<ScriptingObjectPtr>(
                        physics->ConvertContactToScript(data.GetPointer<Collision>()));
                invocation.AddObject(collision);
                break;
            }
            case kMessageParamCollision2D:
            {
                // As for 3D: each receiving script gets its own side's view, made only when its method takes it.
                ScriptingObjectPtr collision = static_cast<ScriptingObjectPtr>(data.scriptParameter);
                IPhysics2D* physics2D = GetIPhysics2D();
                if (collision == nullptr && physics2D != nullptr && data.data != 0 &&
                    GetScriptingMethodParamCount(method) > 0)
                    collision = static_cast<ScriptingObjectPtr>(
                        physics2D->ConvertCollision2DToScript(data.GetPointer<Collision2D>()));
                invocation.AddObject(collision);
                break;
            }
            default:
                invocation.AddObject(GetScriptingWrapper(data.GetPointer<Object>()));
                break;
        }
        invocation.AdjustArgumentCountToMethod();
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = invocation.Invoke(&exception);
        if (exception == nullptr && result != nullptr)
            StartCoroutineFromResult(*behaviour, method, result);
    }

    bool CanHandleNotifyMessage(Object* receiver, int messageID, MessageData&)
    {
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(receiver);
        return behaviour != nullptr && behaviour->GetInstance() != nullptr &&
               behaviour->GetMethod(kStandardScriptMethodCount + messageID) != nullptr;
    }
}
