#include "Runtime/Download/WWW.h"
#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Scene/DelayedCallManager.h"

namespace
{
    struct DelayedDownloadCall
    {
        WWW* download;
        DelayedCallFunc callback;
        int object;
        void* userData;
        DelayedCallCleanupFunc cleanup;
        bool running;
    };

    void FreeRecord(DelayedDownloadCall* record)
    {
        record->download->Release();
        if (record->cleanup != nullptr)
            record->cleanup(record->userData);
        VEXIL_DELETE(record, kMemNetwork);
    }

    // The scheduler's clean-up: the call was dropped (its object went away) or cancelled below.
    void CleanupAfterDownload(void* userData)
    {
        auto* record = static_cast<DelayedDownloadCall*>(userData);
        if (!record->running)
            FreeRecord(record);
    }

    bool IsSameRecord(void* callUserData, void* cancelUserData)
    {
        return callUserData == cancelUserData;
    }

    struct OwnerMatch
    {
        bool (*match)(void* userData, void* matchData);
        void* matchData;
    };

    bool MatchesOwnersCall(void* callUserData, void* cancelUserData)
    {
        auto* record = static_cast<DelayedDownloadCall*>(callUserData);
        auto* owner = static_cast<OwnerMatch*>(cancelUserData);
        return !record->running && (owner->match == nullptr || owner->match(record->userData, owner->matchData));
    }

    void RunAfterDownload(Object* object, void* userData)
    {
        auto* record = static_cast<DelayedDownloadCall*>(userData);
        if (!record->download->IsDone())
            return;
        // Leave the schedule before the callback runs (the callback may destroy the object, which drops its calls);
        // the record stays alive through the cancel and is freed after the callback.
        record->running = true;
        GetDelayedCallManager().Cancel(record->object, &RunAfterDownload, &IsSameRecord, record);
        record->callback(object, record->userData);
        FreeRecord(record);
    }
}

void CallDelayedAfterDownload(WWW* download, DelayedCallFunc callback, Object* object, void* userData,
                              DelayedCallCleanupFunc cleanup)
{
    download->Retain();
    auto* record = VEXIL_NEW(DelayedDownloadCall, kMemNetwork){
        download, callback, object != nullptr ? object->GetInstanceID() : 0, userData, cleanup, false};
    // Runs after Update from the next frame on, every frame until the download is done.
    ScheduleDelayedCall(&RunAfterDownload, PPtr<Object>::FromInstanceID(record->object), -1.0f, record, -1.0f,
                        &CleanupAfterDownload, kDelayedCallAfterUpdate | kDelayedCallNextFrame);
}

void CancelDelayedCallsAfterDownload(Object* object, bool (*match)(void* userData, void* matchData), void* matchData)
{
    if (object == nullptr)
        return;
    OwnerMatch owner{match, matchData};
    CancelDelayedCalls(PPtr<Object>(object), &RunAfterDownload, &MatchesOwnersCall, &owner);
}
