#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

class ProceduralTexture;
struct SubstanceContext;

// A finished output image: pixels (label "Substance", owned by the work item), size and levels (0: the full chain).
struct GeneratedImage
{
    uint8_t* pixels = nullptr;
    size_t size = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t mipCount = 0;
};

// One material's input changes and, once generated, its images by texture.
struct MaterialWorkItem
{
    ProceduralMaterial* material = nullptr;
    std::map<std::string, InputValue> inputValues;
    std::map<ProceduralTexture*, GeneratedImage> images;

    ~MaterialWorkItem();
};

// Connects procedural materials to the worker thread that links them and generates their textures. The main thread
// feeds it; once per frame its main-thread step uploads finished images and advances animated materials.
class ProceduralMaterialQueue : public IProceduralMaterialQueue
{
public:
    ProceduralMaterialQueue();
    ~ProceduralMaterialQueue() override;

    void UpdateMainThread(int flag) override;
    void IncrementLoadCounter() override { m_LoadCounter.fetch_add(1); }
    bool AreLoadMaterialsDone() override;
    void WaitUntilLoadMaterialsDone(LoadProgress* progress) override;

    int GetLoadCounter() const { return m_LoadCounter.load(); }
    void PostInputChange(ProceduralMaterial* material, const std::string& name, const InputValue& value);
    void RequestRebuild(ProceduralMaterial* material);
    void EnqueueMaterial(ProceduralMaterial* material);
    void AddAnimatedMaterial(ProceduralMaterial* material);
    void ForgetMaterial(ProceduralMaterial* material);
    void ForgetTextureMaterial(ProceduralTexture* texture);
    bool IsIdle();
    // Blocks until the worker has linked and generated everything asked of it so far (the results wait for the next
    // main-thread step); returns at once when the worker is stopped. Frames stepped on a virtual clock call it to
    // show each frame's requests on the next frame, however slow the worker is.
    void WaitForWorker();
    void SetPriorityMode(int mode);
    int GetPriorityMode() const { return m_PriorityMode.load(); }
    SubstanceContext* GetRuntimeContext() const { return m_RuntimeContext; }

    // Sets a priority mode for its lifetime and restores the previous one.
    class PriorityModeScope
    {
    public:
        PriorityModeScope(ProceduralMaterialQueue& queue, int mode) : m_Queue(queue), m_Previous(queue.GetPriorityMode())
        {
            queue.SetPriorityMode(mode);
        }
        ~PriorityModeScope() { m_Queue.SetPriorityMode(m_Previous); }

    private:
        ProceduralMaterialQueue& m_Queue;
        int m_Previous;
    };

    // Appends a finished item to the result list (the worker's hand-over; the queue owns the item from then on).
    void PostResult(MaterialWorkItem* item);
    // The item the worker is processing (the worker's bookkeeping, and tests that stand in for it).
    void SetCurrentItem(MaterialWorkItem* item);
    // Counts for tests and diagnostics.
    size_t GetGenerationQueueLength();
    size_t GetPendingCount();
    size_t GetRebuildCount();
    size_t GetResultCount();
    // Stops the worker (tests drive the lists by hand); StartWorker starts it again.
    void StopWorker();
    void StartWorker();

private:
    static int32_t WorkerEntry(void* self);
    void WorkerLoop();
    bool ProcessGenerationQueue();
    bool ProcessRebuildRequest();
    void Generate(MaterialWorkItem& item);
    static MaterialWorkItem* TakeItemOf(std::list<MaterialWorkItem*>& list, ProceduralMaterial* material);
    static MaterialWorkItem* FindItemOf(std::list<MaterialWorkItem*>& list, ProceduralMaterial* material);

    std::vector<ProceduralMaterial*> m_GenerationQueue;
    std::list<MaterialWorkItem*> m_Pending;
    std::list<MaterialWorkItem*> m_Rebuild;
    std::list<MaterialWorkItem*> m_Results;
    MaterialWorkItem* m_CurrentItem = nullptr;
    ProceduralMaterial* m_HeldMaterial = nullptr;
    std::vector<ProceduralMaterial*> m_Animated;

    Mutex m_QueueLock;
    Mutex m_PendingLock;
    Mutex m_RebuildLock;
    Mutex m_ResultLock;
    Mutex m_CurrentLock;
    Mutex m_HeldLock;
    Mutex m_AnimatedLock;
    Mutex m_GenerationLock;

    std::atomic<int> m_LoadCounter{0};
    std::atomic<int> m_PriorityMode{0};
    std::atomic<bool> m_Waiting{false};
    SubstanceContext* m_RuntimeContext = nullptr;
    Thread m_Worker;
    Semaphore m_WakeUp;
    std::atomic<bool> m_Quit{false};
};

// The single queue, or none.
ProceduralMaterialQueue* GetProceduralMaterialQueue();
// Registers the procedural classes (package, material, texture) and makes the queue once.
void RegisterProceduralMaterialClasses();
// Stops the worker and destroys the queue (after every procedural object is gone).
void DestroyProceduralMaterialQueue();
