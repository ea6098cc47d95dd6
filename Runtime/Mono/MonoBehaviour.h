#pragma once
// The script behaviour: the component that attaches an instance of a managed script class to a game object and
// turns the engine's life-cycle events into calls of the script's cached methods.

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scene/Behaviour.h"

#include <string>

class AudioCustomFilter;
namespace FMOD
{
class DSP;
}

struct GUIIDList;

class RenderTexture;
class MonoBehaviour : public Behaviour
{
    VEXIL_DECLARE_OBJECT(MonoBehaviour, Behaviour, kClassMonoBehaviour)
public:
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode);
    ~MonoBehaviour() override;
    // After the behaviour part: m_Script, m_Name, then the script instance's serialized fields.
    DECLARE_OBJECT_SERIALIZE()

    void Awake(AwakeFromLoadMode mode) override;
    void ApplyDefaults() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool IsScriptInstance() const override { return true; }
    int GetMessageInterestMask() override;
    void OnDestroying() override;
    void Deactivate(DeactivateOperation operation) override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Binding to a script.
    void SetScript(MonoScript* script, ScriptingObjectPtr instance = nullptr);
    MonoScript* GetScript() const { return m_Script.Get(); }
    int GetScriptInstanceID() const { return m_Script.GetInstanceID(); }
    void BindManagedInstance(ScriptingObjectPtr given);
    void ReleaseManagedInstance();
    // The audio filter made for OnAudioFilterRead: its unit (created with the filter when the script has the method
    // and the game object is active), the bypass that follows the enabled state, and the unit without creating.
    FMOD::DSP* GetOrCreateAudioFilterDSP();
    void SetAudioFilterBypass(bool bypass);
    FMOD::DSP* GetAudioFilterDSP();
    AudioCustomFilter* GetAudioCustomFilter() const { return m_AudioCustomFilter; }
    void DestroyAudioCustomFilter();

    ScriptingObjectPtr GetInstance() const { return static_cast<ScriptingObjectPtr>(GetManagedWrapper()); }
    ScriptingClassPtr GetClass() const { return m_Cache ? m_Cache->klass : nullptr; }
    int GetScriptStatus() const { return m_Cache ? m_Cache->status : kScriptStatusNotInitialized; }
    std::string GetScriptClassName() const;
    std::string GetScriptFullClassName() const;
    MonoScriptCache* GetScriptCache() const { return m_Cache; }

    // The cached method of a standard slot or of an engine message (kStandardScriptMethodCount + message ID).
    ScriptingMethodPtr GetMethod(int slot) const
    {
        return m_Cache != nullptr && (size_t)slot < m_Cache->methods.size() ? m_Cache->methods[slot] : nullptr;
    }
    ScriptingMethodPtr FindMethodByName(const char* name) const;
    bool CallMethodByName(const char* name);
    // Calls a parameterless method on the instance; false when it raised (the exception is logged).
    bool CallMethod(ScriptingMethodPtr method);
    void CallUpdateMethod(int slot);
    void CallOnRenderObject();
    // The camera filter's call: "OnRenderImage"(source, destination) after the pending start.
    void CallOnRenderImage(RenderTexture* source, RenderTexture* destination);
    // Runs OnGUI in its own clip pass and GUI state call, between the managed GUI's begin and end; true when the
    // current GUI event was used afterwards. An exception the GUI does not expect is logged once.
    bool DoGUI(int layoutMode, int skinMode);
    // The control IDs of this behaviour's OnGUI calls, made on first request.
    GUIIDList& GetGUIIDList();
    // Runs Main and Start once, before any other dispatch.
    void EnsureStarted();
    void ResetAndAwakeNew();

    bool IsAwakeCalled() const { return m_AwakeCalled != 0; }
    bool IsStartCalled() const { return m_StartCalled != 0; }
    bool IsDestroying() const { return m_Destroying != 0; }
    bool GetUseGUILayout() const { return m_UseGUILayout != 0; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use ? 1 : 0; }

    CoroutineList& GetCoroutineList() { return m_Coroutines; }

    static void InitializeClass();
    static void CleanupClass();

private:
    void CallAwake();
    bool InstanceBound() const { return GetManagedWrapper() != nullptr; }

    // What a frame's update call reads comes first, next to the object's own fields, so that the call touches
    // two neighbouring cache lines of the behaviour.
    MonoScriptCache* m_Cache = nullptr;
    uint8_t m_AwakeCalled = 0;
    uint8_t m_StartCalled = 0;
    uint8_t m_UseGUILayout = 1;
    uint8_t m_Destroying = 0;
    ManagerListLink m_UpdateNode;
    ManagerListLink m_FixedUpdateNode;
    ManagerListLink m_LateUpdateNode;
    PPtr<MonoScript> m_Script;
    std::string m_Name;
    AudioCustomFilter* m_AudioCustomFilter = nullptr;
    CoroutineList m_Coroutines;
    ManagerListLink m_GUINode;
    ManagerListLink m_RenderObjectNode;
    GUIIDList* m_GUIIDList = nullptr;
};

// The list of behaviours with OnRenderObject (called by the render manager). Behaviours with OnGUI join the GUI
// manager's list.
ManagerList& GetRenderObjectBehaviourList();
