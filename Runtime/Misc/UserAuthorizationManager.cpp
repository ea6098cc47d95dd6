#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Utilities/LogAssert.h"

UserAuthorizationManager::UserAuthorizationManager()
    : m_GrantedMask(3), m_RequestedMask(0), m_PendingOperation(nullptr), m_DialogObject(0)
{
}

UserAuthorizationManager::~UserAuthorizationManager()
{
    if (m_PendingOperation)
        m_PendingOperation->Release();
}

AsyncOperation* UserAuthorizationManager::RequestUserAuthorization(uint32_t mode)
{
    if (m_RequestedMask != 0)
    {
        ErrorString("A RequestUserAuthorization is already pending.");
        return VEXIL_NEW(UserAuthorizationManagerErrorOperation, AsyncOperation::kMemoryLabel)();
    }
    if (HasUserAuthorization(mode))
        return VEXIL_NEW(UserAuthorizationManagerErrorOperation, AsyncOperation::kMemoryLabel)();
    m_RequestedMask = mode;
    m_PendingOperation = VEXIL_NEW(UserAuthorizationManagerOperation, AsyncOperation::kMemoryLabel)(*this);
    m_PendingOperation->Retain();
    return m_PendingOperation;
}

void UserAuthorizationManager::ReplyToUserAuthorizationRequest(bool reply, bool remember)
{
    if (reply)
        m_GrantedMask |= m_RequestedMask;
    m_RequestedMask = 0;
    if (m_PendingOperation)
    {
        AsyncOperation* operation = m_PendingOperation;
        m_PendingOperation = nullptr;
        operation->InvokeCompletionCallback();
        operation->Release();
    }
}

Object* UserAuthorizationManager::GetUserAuthorizationDialog()
{
    GameObject* dialog = dynamic_pptr_cast<GameObject>(FindLoadedObject(m_DialogObject));
    if (m_RequestedMask == 0)
    {
        if (dialog)
            DestroyObjectImmediate(dialog);
        m_DialogObject = 0;
        return nullptr;
    }
    if (dialog == nullptr)
    {
        dialog = CreateGameObjectWithHideFlags("", true, 1, "Transform", "UserAuthorizationDialog", nullptr);
        m_DialogObject = dialog ? dialog->GetInstanceID() : 0;
    }
    return dialog ? dialog->FindComponentByClass(kClassMonoBehaviour) : nullptr;
}

UserAuthorizationManager& GetUserAuthorizationManager()
{
    static UserAuthorizationManager manager;
    return manager;
}
