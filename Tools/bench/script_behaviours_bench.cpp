// Script behaviour dispatch, in one run:
//   BareThunkLoop/N    the empty Update's unmanaged thunk called on N instances (the baseline);
//   UpdatePass/N       the behaviour manager's Update pass over N script behaviours with an empty Update;
//   CoroutineStep      one "yield return null" step of a coroutine through the delayed calls.
// UpdatePass reports its time per behaviour, the bare loop's ("bare_ns_per_behaviour") and their ratio
// ("ratio_to_bare_thunk").

#include "ManagedBenchSupport.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObjectUtility.h"

#include <chrono>
#include <vector>

namespace
{
    const char* const kAssembly = "VexilBehaviourBenchScripts.dll";
    double g_Time = 0.0;
    int g_Frame = 0;
    const DelayedCallClock kClock = {[] { return g_Time; }, [] { return g_Frame; }};

    bool Start()
    {
        QuietBenchLog quiet;
        MonoManager* manager = StartBenchRuntime(kAssembly, {}, InitializeObjectSystem);
        if (manager == nullptr)
            return false;
        RegisterNativeClasses();
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
        BuildMessageSupport();
        manager->RebuildClassIDMaps();
        manager->RebuildCommonClasses();
        SetDelayedCallClock(&kClock);
        SetManagerSlot(kDelayedCallManager,
                       CreateObjectOfClass(kClassDelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
        return true;
    }

    MonoScript* Script(const char* name)
    {
        MonoScript* script = CreateObjectFromCode<MonoScript>();
        script->m_ClassName = name;
        script->m_Namespace = "VexilBehaviourBench";
        script->m_AssemblyName = kAssembly;
        AddScript(script);
        script->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return script;
    }

    struct Scene
    {
        std::vector<GameObject*> objects;
        std::vector<MonoBehaviour*> behaviours;

        Scene(int count, MonoScript* script)
        {
            for (int i = 0; i < count; ++i)
            {
                GameObject* go = CreateGameObject("Bench", "Transform", nullptr);
                objects.push_back(go);
                behaviours.push_back(static_cast<MonoBehaviour*>(AddComponent(*go, kClassMonoBehaviour, script)));
            }
            GetDelayedCallManager().Update(kDelayedCallFrameStart);  // the pending starts
        }
        ~Scene()
        {
            for (GameObject* go : objects)
                DestroyObjectImmediate(go);
        }
    };

    MonoScript* EmptyScript()
    {
        static MonoScript* script = Script("Empty");
        return script;
    }

    typedef ScriptingThunk<void(ScriptingObjectPtr)>::Entry UpdateEntryPtr;

    void BareLoop(const std::vector<MonoBehaviour*>& behaviours, UpdateEntryPtr entry)
    {
        for (MonoBehaviour* behaviour : behaviours)
        {
            ScriptingExceptionPtr exception = nullptr;
            entry(behaviour->GetInstance(), &exception);
            benchmark::DoNotOptimize(exception);
        }
    }

    UpdateEntryPtr UpdateEntry()
    {
        return EmptyScript()->GetScriptCache()->methods[kSlotUpdate]->voidMessage.GetEntry();
    }

    void BareThunkLoop(benchmark::State& state)
    {
        Scene scene((int)state.range(0), EmptyScript());
        UpdateEntryPtr entry = UpdateEntry();
        for (auto _ : state)
            BareLoop(scene.behaviours, entry);
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }

    void UpdatePass(benchmark::State& state)
    {
        const int count = (int)state.range(0);
        Scene scene(count, EmptyScript());
        for (auto _ : state)
            GetBehaviourManager().Update();
        state.SetItemsProcessed(state.iterations() * count);

        // Both sides take turns, ten rounds at a time, so a change of load on the machine falls on both alike.
        const int rounds = 200, block = 10;
        UpdateEntryPtr entry = UpdateEntry();
        double bare = 0.0, pass = 0.0;
        for (int done = 0; done < rounds; done += block)
        {
            auto start = ThreadCpuClock::now();
            for (int i = 0; i < block; ++i)
                BareLoop(scene.behaviours, entry);
            auto middle = ThreadCpuClock::now();
            for (int i = 0; i < block; ++i)
                GetBehaviourManager().Update();
            auto end = ThreadCpuClock::now();
            bare += std::chrono::duration<double>(middle - start).count();
            pass += std::chrono::duration<double>(end - middle).count();
        }
        state.counters["ns_per_behaviour"] = pass * 1e9 / (double(rounds) * count);
        state.counters["bare_ns_per_behaviour"] = bare * 1e9 / (double(rounds) * count);
        state.counters["ratio_to_bare_thunk"] = pass / bare;
    }

    void CoroutineStep(benchmark::State& state)
    {
        static MonoScript* script = Script("Looping");
        Scene scene(1, script);
        for (auto _ : state)
        {
            ++g_Frame;
            GetDelayedCallManager().Update(kDelayedCallAfterUpdate);
        }
    }
}

BENCHMARK(BareThunkLoop)->Arg(1000)->Arg(10000);
BENCHMARK(UpdatePass)->Arg(1000)->Arg(10000);
BENCHMARK(CoroutineStep);

int main(int argc, char** argv)
{
    return RunBenchmarksAfter(Start, argc, argv);
}
