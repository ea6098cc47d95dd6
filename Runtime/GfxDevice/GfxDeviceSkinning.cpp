#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/DeviceSkinJobList.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Meshes/SkinJob.h"

#include <deque>
#include <vector>

namespace
{
struct QueuedSkinJob
{
    SkinJob job;
    VBO* mappedBuffer;
};

int32_t RunQueuedSkinJob(void* userData)
{
    RunSkinJob(static_cast<QueuedSkinJob*>(userData)->job);
    return 0;
}
} // namespace

// The frame's queued jobs. A deque never moves its elements when it grows at the end, so a record a worker reads
// stays where it is even when more jobs arrive than were announced.
struct DeviceSkinJobList
{
    std::deque<QueuedSkinJob> jobs;
    struct Group
    {
        int index;
        int capacity;
        int submitted;
    };
    std::vector<Group> groups;
    int announced = 0;
};

void DestroyDeviceSkinJobList(DeviceSkinJobList*& list)
{
    if (list)
        VEXIL_DELETE(list, kMemGfxDevice);
    list = nullptr;
}

void GfxDevice::BeginSkinning(int jobCount)
{
    if (m_SkinJobs == nullptr)
        m_SkinJobs = VEXIL_NEW(DeviceSkinJobList, kMemGfxDevice)();
    m_SkinJobs->announced = jobCount > 0 ? jobCount : 0;
}

bool GfxDevice::SkinMesh(const SkinJob& job, VBO* vertexBuffer)
{
    if (m_SkinJobs == nullptr)
        BeginSkinning(1);
    DeviceSkinJobList& list = *m_SkinJobs;

    void* output = job.outVertices;
    if (vertexBuffer != nullptr)
    {
        VertexStreamMapping mapping;
        if (!vertexBuffer->MapStream(mapping, 0) || mapping.data == nullptr)
        {
            SkinJob failed = job;
            FreeSkinJobMemory(failed);
            return false;
        }
        output = mapping.data;
    }

    list.jobs.push_back(QueuedSkinJob{job, vertexBuffer});
    QueuedSkinJob& queued = list.jobs.back();
    queued.job.outVertices = output;

    JobScheduler* scheduler = GetJobScheduler();
    if (scheduler == nullptr || scheduler->GetWorkerCount() == 0)
    {
        RunQueuedSkinJob(&queued);
        return true;
    }
    if (list.groups.empty() || list.groups.back().submitted >= list.groups.back().capacity)
    {
        int queuedSoFar = int(list.jobs.size()) - 1;
        int capacity = list.announced - queuedSoFar;
        if (capacity < 8)
            capacity = 8;
        int group = scheduler->BeginGroup(capacity);
        if (group < 0)
        {
            RunQueuedSkinJob(&queued);
            return true;
        }
        list.groups.push_back(DeviceSkinJobList::Group{group, capacity, 0});
    }
    DeviceSkinJobList::Group& group = list.groups.back();
    scheduler->SubmitJob(group.index, &RunQueuedSkinJob, &queued, nullptr);
    ++group.submitted;
    return true;
}

void GfxDevice::EndSkinning()
{
    if (m_SkinJobs == nullptr)
        return;
    DeviceSkinJobList& list = *m_SkinJobs;
    if (JobScheduler* scheduler = GetJobScheduler())
    {
        for (const DeviceSkinJobList::Group& group : list.groups)
            scheduler->WaitForGroup(group.index);
    }
    list.groups.clear();
    for (QueuedSkinJob& queued : list.jobs)
    {
        if (queued.mappedBuffer != nullptr)
            queued.mappedBuffer->UnmapStream(0);
        FreeSkinJobMemory(queued.job);
    }
    list.jobs.clear();
    list.announced = 0;
}
