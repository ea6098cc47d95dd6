#pragma once

#include <cstdint>

#include "Runtime/Misc/AsyncOperation.h"

class Object;

// Which protected capabilities the user granted; one request at a time, answered through a dialog object.
class UserAuthorizationManager
{
public:
    // Done once the manager's request is answered.
    class UserAuthorizationManagerOperation : public AsyncOperation
    {
    public:
        explicit UserAuthorizationManagerOperation(UserAuthorizationManager& manager) : m_Manager(manager) {}
        bool IsDone() override { return m_Manager.GetUserAuthorizationRequestMode() == 0; }
        float GetProgress() override { return 0.0f; }

    private:
        UserAuthorizationManager& m_Manager;
    };

    // Done from the start.
    class UserAuthorizationManagerErrorOperation : public AsyncOperation
    {
    public:
        bool IsDone() override { return true; }
        float GetProgress() override { return 0.0f; }
    };

    UserAuthorizationManager();
    ~UserAuthorizationManager();

    AsyncOperation* RequestUserAuthorization(uint32_t mode);
    bool HasUserAuthorization(uint32_t mode) const { return (m_GrantedMask & mode) == mode; }
    uint32_t GetUserAuthorizationRequestMode() const { return m_RequestedMask; }
    void ReplyToUserAuthorizationRequest(bool reply, bool remember = false);
    // The dialog's script component while a request is open (created on demand); none otherwise.
    Object* GetUserAuthorizationDialog();

    uint32_t GetGrantedMask() const { return m_GrantedMask; }
    int GetDialogInstanceID() const { return m_DialogObject; }

private:
    uint32_t m_GrantedMask;
    uint32_t m_RequestedMask;
    AsyncOperation* m_PendingOperation;
    int m_DialogObject;
};

UserAuthorizationManager& GetUserAuthorizationManager();
