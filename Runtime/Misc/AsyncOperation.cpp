#include "Runtime/Misc/AsyncOperation.h"

#include "Runtime/BaseClasses/BaseObject.h"

AsyncOperation::AsyncOperation()
    : m_RefCount(1), m_Callback(nullptr), m_Cleanup(nullptr), m_UserData(nullptr), m_CallbackOwner(0), m_Priority(0),
      m_Done(false), m_Progress(0.0f)
{
}

AsyncOperation::~AsyncOperation()
{
}

void AsyncOperation::Retain()
{
    m_RefCount.fetch_add(1, std::memory_order_seq_cst);
}

void AsyncOperation::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        VEXIL_DELETE(this, kMemoryLabel);
}

void AsyncOperation::SetCompletionCallback(CompletionCallback callback, Object* owner, void* userData,
                                           CleanupFunction cleanup)
{
    m_Callback = callback;
    m_CallbackOwner = owner ? owner->GetInstanceID() : 0;
    m_UserData = userData;
    m_Cleanup = cleanup;
}

void AsyncOperation::InvokeCompletionCallback()
{
    if (m_Callback == nullptr)
        return;
    CompletionCallback callback = m_Callback;
    CleanupFunction cleanup = m_Cleanup;
    void* userData = m_UserData;
    m_Callback = nullptr;
    m_Cleanup = nullptr;
    m_UserData = nullptr;
    Object* owner = ResolveObjectPPtr(m_CallbackOwner);
    if (owner != nullptr)
        callback(owner, userData);
    if (cleanup)
        cleanup(userData);
}

void AsyncOperation::CancelCompletionCallback()
{
    if (m_Callback == nullptr)
        return;
    CleanupFunction cleanup = m_Cleanup;
    void* userData = m_UserData;
    m_Callback = nullptr;
    m_Cleanup = nullptr;
    m_UserData = nullptr;
    if (cleanup)
        cleanup(userData);
}
