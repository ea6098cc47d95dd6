#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Scene/UserList.h"

// The abstract base of everything a state machine can play. It keeps the users that must hear when it changes.
class Motion : public NamedObject
{
    VEXIL_DECLARE_OBJECT(Motion, NamedObject, kClassMotion)
public:
    Motion(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Users(this) {}
    ~Motion() override { m_Users.Clear(); }

    // Links the given list and this motion's users both ways.
    virtual void AddUser(UserList& user) { m_Users.AddUser(user); }
    void SendMessageToUsers(const EngineMessage& message) { m_Users.SendMessage(message); }
    UserList& GetUsers() { return m_Users; }

private:
    UserList m_Users;
};
