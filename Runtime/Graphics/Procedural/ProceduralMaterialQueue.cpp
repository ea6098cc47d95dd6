#include "Runtime/Graphics/Procedural/ProceduralMaterialQueue.h"

#include <algorithm>
#include <cstring>

#include "Platform/Substance/SubstanceKit.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"
#include "Runtime/Graphics/Procedural/SubstanceLinking.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Shaders/Asset/MaterialCloneHook.h"
#include "Runtime/Threads/CurrentThread.h"

namespace
{
ProceduralMaterialQueue* s_Queue = nullptr;
const int kMaxUploadsPerStep = 40;

Material* CloneDerivedMaterial(Material& source)
{
    ProceduralMaterial* procedural = dynamic_pptr_cast<ProceduralMaterial>(&source);
    return procedural ? CloneProceduralMaterial(*procedural) : nullptr;
}

bool ShareLinkedData(const ProceduralMaterial* a, const ProceduralMaterial* b)
{
    return a == b || a->GetLinkedData() == b->GetLinkedData();
}
} // namespace

MaterialWorkItem::~MaterialWorkItem()
{
    for (auto& entry : images)
        if (entry.second.pixels)
            VEXIL_FREE(kMemSubstance, entry.second.pixels);
}

ProceduralMaterialQueue* GetProceduralMaterialQueue()
{
    return s_Queue;
}

void RegisterProceduralMaterialClasses()
{
    static bool added = false;
    if (!added)
    {
        AddClassRegistration(kClassSubstanceArchive, &SubstanceArchive::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassProceduralMaterial, &ProceduralMaterial::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassProceduralTexture, &ProceduralTexture::RegisterClass, nullptr, nullptr, nullptr);
    }
    added = true;
    SetDerivedMaterialCloneHook(&CloneDerivedMaterial);
    if (s_Queue == nullptr)
    {
        s_Queue = VEXIL_NEW(ProceduralMaterialQueue, kMemSubstance)();
        SetIProceduralMaterialQueue(s_Queue);
    }
}

void DestroyProceduralMaterialQueue()
{
    if (s_Queue == nullptr)
        return;
    SetIProceduralMaterialQueue(nullptr);
    ProceduralMaterialQueue* queue = s_Queue;
    s_Queue = nullptr;
    VEXIL_DELETE(queue, kMemSubstance);
}

ProceduralMaterialQueue::ProceduralMaterialQueue()
{
    substanceContextInit(&m_RuntimeContext);
    StartWorker();
}

ProceduralMaterialQueue::~ProceduralMaterialQueue()
{
    StopWorker();
    for (MaterialWorkItem* item : m_Pending)
        delete item;
    for (MaterialWorkItem* item : m_Rebuild)
        delete item;
    for (MaterialWorkItem* item : m_Results)
        delete item;
    if (m_RuntimeContext)
        substanceContextRelease(m_RuntimeContext);
}

void ProceduralMaterialQueue::StartWorker()
{
    if (m_Worker.IsRunning())
        return;
    m_Quit = false;
    m_Worker.SetName("Procedural materials");
    m_Worker.Run(&ProceduralMaterialQueue::WorkerEntry, this);
}

void ProceduralMaterialQueue::StopWorker()
{
    if (!m_Worker.IsRunning())
        return;
    m_Quit = true;
    m_WakeUp.Signal();
    m_Worker.WaitForExit(true);
}

int32_t ProceduralMaterialQueue::WorkerEntry(void* self)
{
    static_cast<ProceduralMaterialQueue*>(self)->WorkerLoop();
    return 0;
}

void ProceduralMaterialQueue::WorkerLoop()
{
    while (!m_Quit.load())
    {
        m_WakeUp.WaitForSignal();
        while (!m_Quit.load())
        {
            const bool linked = ProcessGenerationQueue();
            const bool rebuilt = ProcessRebuildRequest();
            if (!linked && !rebuilt)
                break;
        }
    }
}

bool ProceduralMaterialQueue::ProcessGenerationQueue()
{
    // The generation lock keeps ForgetMaterial out while the taken materials are linked and generated.
    Mutex::AutoLock generation(m_GenerationLock);
    // The materials stay in the generation queue until their results are posted, so a level load waiting for
    // them never sees them nowhere.
    std::vector<ProceduralMaterial*> taken;
    {
        Mutex::AutoLock lock(m_QueueLock);
        taken = m_GenerationQueue;
    }
    if (taken.empty())
        return false;
    {
        Mutex::AutoLock values(ProceduralMaterial::InputValueLock());
        std::vector<ProceduralMaterial*> toLink;
        for (ProceduralMaterial* material : taken)
            if (!material->IsBroken() && !material->IsLinked())
                toLink.push_back(material);
        PackSubstances(toLink);
    }
    for (ProceduralMaterial* material : taken)
    {
        if (material->IsBroken() || !material->IsLinked())
            continue;
        // A material of loading behaviour 0 is generated only when it was asked for.
        if (material->GetLoadingBehavior() == 0 && !material->HasFlag(ProceduralMaterial::kFlagQueuedOnDemand))
            continue;
        material->SetFlag(ProceduralMaterial::kFlagQueuedOnDemand, false);
        {
            Mutex::AutoLock held(m_HeldLock);
            m_HeldMaterial = material;
        }
        MaterialWorkItem* item = new MaterialWorkItem();
        item->material = material;
        Generate(*item);
        {
            Mutex::AutoLock held(m_HeldLock);
            m_HeldMaterial = nullptr;
        }
        PostResult(item);
    }
    Mutex::AutoLock lock(m_QueueLock);
    for (ProceduralMaterial* material : taken)
        m_GenerationQueue.erase(std::remove(m_GenerationQueue.begin(), m_GenerationQueue.end(), material),
                                m_GenerationQueue.end());
    return true;
}

bool ProceduralMaterialQueue::ProcessRebuildRequest()
{
    MaterialWorkItem* item = nullptr;
    {
        Mutex::AutoLock lock(m_RebuildLock);
        if (m_Rebuild.empty())
            return false;
        item = m_Rebuild.front();
        m_Rebuild.pop_front();
        SetCurrentItem(item);
    }
    {
        Mutex::AutoLock values(ProceduralMaterial::InputValueLock());
        for (const auto& change : item->inputValues)
            item->material->ApplyInputValue(change.first, change.second);
    }
    Generate(*item);
    // The result is posted before the current item is cleared, so a forgetting material finds it in one place.
    PostResult(item);
    SetCurrentItem(nullptr);
    return true;
}

void ProceduralMaterialQueue::Generate(MaterialWorkItem& item)
{
    Mutex::AutoLock values(ProceduralMaterial::InputValueLock());
    ProceduralMaterial* material = item.material;
    SubstanceHandle* handle = material->GetRuntimeHandle();
    if (handle == nullptr || material->IsBroken())
        return;
    for (SubstanceInput& input : material->GetInputs())
    {
        if (input.internalIndex == 0xFFFFFFFFu || SubstanceInputComponents(input.internalType) == 0)
            continue;
        substanceHandleSetInputValue(handle, input.internalIndex, input.value.scalar);
        input.flags &= ~(uint32_t)(SubstanceInput::kValueChanged | SubstanceInput::kSendToGraph);
    }
    for (ProceduralTexture* texture : material->GetResolvedTextures())
    {
        if (texture == nullptr)
            continue;
        SubstanceTexture output;
        if (substanceHandleRenderOutput(handle, texture->GetRuntimeOutputUID(), &output) != 0)
            continue;
        if (output.width <= 0 || output.width > 0xFFFF || output.height <= 0 || output.height > 0xFFFF)
        {
            substanceTextureRelease(&output);
            continue;
        }
        GeneratedImage image;
        image.pixels = static_cast<uint8_t*>(VEXIL_MALLOC_ALIGNED(kMemSubstance, output.size ? output.size : 1, 32));
        if (image.pixels)
        {
            std::memcpy(image.pixels, output.data, output.size);
            image.size = output.size;
            image.width = (uint16_t)output.width;
            image.height = (uint16_t)output.height;
            image.mipCount = (uint8_t)output.mipCount;
            GeneratedImage& slot = item.images[texture];
            if (slot.pixels)
                VEXIL_FREE(kMemSubstance, slot.pixels);
            slot = image;
        }
        substanceTextureRelease(&output);
    }
}

void ProceduralMaterialQueue::PostResult(MaterialWorkItem* item)
{
    Mutex::AutoLock lock(m_ResultLock);
    m_Results.push_back(item);
}

void ProceduralMaterialQueue::SetCurrentItem(MaterialWorkItem* item)
{
    Mutex::AutoLock lock(m_CurrentLock);
    m_CurrentItem = item;
}

MaterialWorkItem* ProceduralMaterialQueue::FindItemOf(std::list<MaterialWorkItem*>& list, ProceduralMaterial* material)
{
    for (MaterialWorkItem* item : list)
        if (item->material == material)
            return item;
    return nullptr;
}

MaterialWorkItem* ProceduralMaterialQueue::TakeItemOf(std::list<MaterialWorkItem*>& list, ProceduralMaterial* material)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->material == material)
        {
            MaterialWorkItem* item = *it;
            list.erase(it);
            return item;
        }
    return nullptr;
}

void ProceduralMaterialQueue::UpdateMainThread(int flag)
{
    if (!IsIdle())
        m_WakeUp.Signal();
    {
        Mutex::AutoLock lock(m_PendingLock);
        for (MaterialWorkItem* item : m_Pending)
            delete item;
        m_Pending.clear();
    }
    if (!m_Waiting.load() && flag == 0)
    {
        Mutex::AutoLock lock(m_AnimatedLock);
        TimeManager* time = GetTimeManagerPtr();
        const float now = time ? (float)time->GetTime() : 0.0f;
        // A material may leave the list while it animates (it is never destroyed by its own animation).
        const std::vector<ProceduralMaterial*> animated = m_Animated;
        for (ProceduralMaterial* material : animated)
            material->AnimateTime(now);
    }
    for (int i = 0; i < kMaxUploadsPerStep; ++i)
    {
        MaterialWorkItem* item = nullptr;
        {
            Mutex::AutoLock lock(m_ResultLock);
            if (m_Results.empty())
                break;
            item = m_Results.front();
            m_Results.pop_front();
        }
        for (auto& entry : item->images)
            entry.first->UploadGeneratedImage(entry.second);
        delete item;
    }
    if (flag == 1)
    {
        Mutex::AutoLock lock(m_RebuildLock);
        for (MaterialWorkItem* item : m_Rebuild)
            delete item;
        m_Rebuild.clear();
    }
}

void ProceduralMaterialQueue::PostInputChange(ProceduralMaterial* material, const std::string& name,
                                              const InputValue& value)
{
    if (material->IsBroken())
        return;
    if (!material->IsLinked())
    {
        material->ApplyInputValue(name, value);
        return;
    }
    {
        Mutex::AutoLock lock(m_RebuildLock);
        if (MaterialWorkItem* item = FindItemOf(m_Rebuild, material))
        {
            item->inputValues[name] = value;
            return;
        }
    }
    {
        Mutex::AutoLock lock(m_PendingLock);
        if (MaterialWorkItem* item = FindItemOf(m_Pending, material))
        {
            item->inputValues[name] = value;
            return;
        }
    }
    {
        Mutex::AutoLock lock(m_QueueLock);
        if (std::find(m_GenerationQueue.begin(), m_GenerationQueue.end(), material) != m_GenerationQueue.end())
        {
            material->ApplyInputValue(name, value);
            return;
        }
    }
    MaterialWorkItem* item = new MaterialWorkItem();
    item->material = material;
    item->inputValues[name] = value;
    Mutex::AutoLock lock(m_PendingLock);
    m_Pending.push_back(item);
}

void ProceduralMaterialQueue::RequestRebuild(ProceduralMaterial* material)
{
    if (material->IsBroken())
        return;
    if (!material->IsLinked())
    {
        if (IsPlayMode() && material->GetLoadingBehavior() == 0)
            material->SetFlag(ProceduralMaterial::kFlagQueuedOnDemand, true);
        EnqueueMaterial(material);
        return;
    }
    {
        Mutex::AutoLock lock(m_RebuildLock);
        if (FindItemOf(m_Rebuild, material))
            return;
    }
    {
        Mutex::AutoLock pending(m_PendingLock);
        Mutex::AutoLock rebuild(m_RebuildLock);
        if (MaterialWorkItem* item = TakeItemOf(m_Pending, material))
        {
            m_Rebuild.push_back(item);
            m_WakeUp.Signal();
            return;
        }
    }
    MaterialWorkItem* item = new MaterialWorkItem();
    item->material = material;
    {
        Mutex::AutoLock lock(m_RebuildLock);
        m_Rebuild.push_back(item);
    }
    m_WakeUp.Signal();
}

void ProceduralMaterialQueue::EnqueueMaterial(ProceduralMaterial* material)
{
    if (material->IsBroken() || material->IsLinked())
        return;
    MaterialWorkItem* item = nullptr;
    {
        Mutex::AutoLock lock(m_PendingLock);
        item = TakeItemOf(m_Pending, material);
    }
    if (item)
    {
        for (const auto& change : item->inputValues)
            material->ApplyInputValue(change.first, change.second);
        delete item;
    }
    {
        Mutex::AutoLock lock(m_QueueLock);
        if (std::find(m_GenerationQueue.begin(), m_GenerationQueue.end(), material) == m_GenerationQueue.end())
            m_GenerationQueue.push_back(material);
    }
    m_WakeUp.Signal();
}

void ProceduralMaterialQueue::AddAnimatedMaterial(ProceduralMaterial* material)
{
    if (!material->HasFlag(ProceduralMaterial::kFlagAnimated))
        return;
    Mutex::AutoLock lock(m_AnimatedLock);
    if (std::find(m_Animated.begin(), m_Animated.end(), material) == m_Animated.end())
        m_Animated.push_back(material);
}

void ProceduralMaterialQueue::ForgetMaterial(ProceduralMaterial* material)
{
    if (material->HasFlag(ProceduralMaterial::kFlagAnimated))
    {
        Mutex::AutoLock lock(m_AnimatedLock);
        m_Animated.erase(std::remove(m_Animated.begin(), m_Animated.end(), material), m_Animated.end());
    }
    {
        Mutex::AutoLock animated(m_AnimatedLock);
        Mutex::AutoLock generation(m_GenerationLock);
        Mutex::AutoLock queue(m_QueueLock);
        m_GenerationQueue.erase(std::remove(m_GenerationQueue.begin(), m_GenerationQueue.end(), material),
                                m_GenerationQueue.end());
    }
    {
        Mutex::AutoLock lock(m_PendingLock);
        while (MaterialWorkItem* item = TakeItemOf(m_Pending, material))
            delete item;
    }
    {
        Mutex::AutoLock lock(m_RebuildLock);
        while (MaterialWorkItem* item = TakeItemOf(m_Rebuild, material))
            delete item;
    }
    for (;;)
    {
        {
            Mutex::AutoLock lock(m_CurrentLock);
            if (m_CurrentItem == nullptr || !ShareLinkedData(m_CurrentItem->material, material))
                break;
        }
        ThreadSleep(0.001);
    }
    {
        Mutex::AutoLock lock(m_ResultLock);
        while (MaterialWorkItem* item = TakeItemOf(m_Results, material))
            delete item;
        // Images of other materials' items meant for this material's textures stay with their items.
    }
    Mutex::AutoLock lock(m_HeldLock);
    if (m_HeldMaterial == material)
        m_HeldMaterial = nullptr;
}

void ProceduralMaterialQueue::ForgetTextureMaterial(ProceduralTexture* texture)
{
    ProceduralMaterial* material = texture->GetSubstanceMaterial();
    if (material)
        ForgetMaterial(material);
    // No result may upload into the texture once it is gone.
    Mutex::AutoLock lock(m_ResultLock);
    for (MaterialWorkItem* item : m_Results)
    {
        auto it = item->images.find(texture);
        if (it != item->images.end())
        {
            if (it->second.pixels)
                VEXIL_FREE(kMemSubstance, it->second.pixels);
            item->images.erase(it);
        }
    }
}

void ProceduralMaterialQueue::WaitForWorker()
{
    // An item taken from the rebuild list becomes the current item under the rebuild lock, and generation materials
    // stay queued until their results are posted: between the three nothing is in flight unseen.
    auto busy = [this]() {
        {
            Mutex::AutoLock lock(m_QueueLock);
            if (!m_GenerationQueue.empty())
                return true;
        }
        {
            Mutex::AutoLock lock(m_RebuildLock);
            if (!m_Rebuild.empty())
                return true;
        }
        Mutex::AutoLock lock(m_CurrentLock);
        return m_CurrentItem != nullptr;
    };
    if (!m_Worker.IsRunning() || !busy())
        return;
    m_WakeUp.Signal();
    while (m_Worker.IsRunning() && busy())
        ThreadSleep(0.0005);
}

bool ProceduralMaterialQueue::IsIdle()
{
    {
        Mutex::AutoLock lock(m_QueueLock);
        if (!m_GenerationQueue.empty())
            return false;
    }
    {
        Mutex::AutoLock lock(m_PendingLock);
        if (!m_Pending.empty())
            return false;
    }
    {
        Mutex::AutoLock lock(m_RebuildLock);
        if (!m_Rebuild.empty())
            return false;
    }
    {
        Mutex::AutoLock lock(m_ResultLock);
        if (!m_Results.empty())
            return false;
    }
    Mutex::AutoLock lock(m_CurrentLock);
    return m_CurrentItem == nullptr;
}

bool ProceduralMaterialQueue::AreLoadMaterialsDone()
{
    const int generation = m_LoadCounter.load();
    auto carries = [generation](const std::list<MaterialWorkItem*>& list) {
        for (const MaterialWorkItem* item : list)
            if (item->material->GetLoadGeneration() == generation)
                return true;
        return false;
    };
    {
        Mutex::AutoLock lock(m_QueueLock);
        for (ProceduralMaterial* material : m_GenerationQueue)
            if (material->GetLoadGeneration() == generation)
                return false;
    }
    {
        Mutex::AutoLock lock(m_PendingLock);
        if (carries(m_Pending))
            return false;
    }
    {
        Mutex::AutoLock lock(m_RebuildLock);
        if (carries(m_Rebuild))
            return false;
    }
    {
        Mutex::AutoLock lock(m_CurrentLock);
        if (m_CurrentItem && m_CurrentItem->material->GetLoadGeneration() == generation)
            return false;
    }
    Mutex::AutoLock lock(m_ResultLock);
    return !carries(m_Results);
}

void ProceduralMaterialQueue::WaitUntilLoadMaterialsDone(LoadProgress* progress)
{
    m_Waiting = true;
    size_t n = GetGenerationQueueLength();
    if (progress)
        progress->totalItems += (float)n;
    m_WakeUp.Signal();
    while (!AreLoadMaterialsDone())
    {
        if (CurrentThreadIsMainThread())
            UpdateMainThread(0);
        else
            m_WakeUp.Signal();
        if (progress)
        {
            const size_t now = GetGenerationQueueLength();
            if (now < n)
                progress->Step((float)(n - now));
            n = now;
        }
        ThreadSleep(0.001);
    }
    m_Waiting = false;
}

void ProceduralMaterialQueue::SetPriorityMode(int mode)
{
    m_PriorityMode = mode;
    m_Worker.SetPriority(mode == 2 || mode == 3 ? 2 : 0);
}

size_t ProceduralMaterialQueue::GetGenerationQueueLength()
{
    Mutex::AutoLock lock(m_QueueLock);
    return m_GenerationQueue.size();
}

size_t ProceduralMaterialQueue::GetPendingCount()
{
    Mutex::AutoLock lock(m_PendingLock);
    return m_Pending.size();
}

size_t ProceduralMaterialQueue::GetRebuildCount()
{
    Mutex::AutoLock lock(m_RebuildLock);
    return m_Rebuild.size();
}

size_t ProceduralMaterialQueue::GetResultCount()
{
    Mutex::AutoLock lock(m_ResultLock);
    return m_Results.size();
}
