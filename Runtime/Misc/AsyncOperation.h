#pragma once

#include "Runtime/Allocator/MemoryManager.h"

#include <atomic>

class Object;

// The reference-counted base of every operation a script can wait for. Made with VEXIL_NEW(T, kMemoryLabel), with
// one reference owned by its creator; the last Release frees it with that label.
class AsyncOperation
{
public:
    static const MemoryLabel kMemoryLabel = kMemManager;

    typedef void (*CompletionCallback)(Object* owner, void* userData);
    typedef void (*CleanupFunction)(void* userData);

    AsyncOperation();
    virtual ~AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual int GetPriority() { return 0; }
    virtual void SetPriority(int priority) {}
    virtual bool GetAllowSceneActivation() { return true; }
    virtual void SetAllowSceneActivation(bool allow) {}

    void Retain();
    void Release();
    int GetRetainCount() const { return m_RefCount.load(); }

    void SetCompletionCallback(CompletionCallback callback, Object* owner, void* userData, CleanupFunction cleanup);
    // Calls the callback when its owner still exists, then always the cleanup; clears the callback.
    void InvokeCompletionCallback();
    // Runs the cleanup without the callback; clears it.
    void CancelCompletionCallback();
    bool HasCompletionCallback() const { return m_Callback != nullptr; }

protected:
    std::atomic<int> m_RefCount;
    CompletionCallback m_Callback;
    CleanupFunction m_Cleanup;
    void* m_UserData;
    int m_CallbackOwner;
    int m_Priority;
    std::atomic<bool> m_Done;
    std::atomic<float> m_Progress;
};
