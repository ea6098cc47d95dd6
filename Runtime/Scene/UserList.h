#pragma once

#include <cstdint>

#include "Runtime/Allocator/dynamic_array.h"

class Object;
class EngineMessage;

// An object's two-way links to other objects' lists: whoever depends on a motion, a controller or an avatar links
// its list to the owner's, and either side can tell the other it changed or went away.
class UserList
{
public:
    explicit UserList(Object* owner) : m_Owner(owner), m_Links(kMemDynamicArray) {}
    ~UserList() { Clear(); }
    UserList(const UserList&) = delete;
    UserList& operator=(const UserList&) = delete;

    Object* GetOwner() const { return m_Owner; }
    int GetSize() const { return int(m_Links.size()); }
    void Reserve(int count) { m_Links.reserve(size_t(count)); }
    // Links both lists to each other.
    void AddUser(UserList& other);
    // Removes every link and its partner in the other list, then frees the array.
    void Clear();
    // Sends the message (no data) to the owner of every linked list, last link first; receivers may unlink.
    void SendMessage(const EngineMessage& message);

private:
    struct Link
    {
        UserList* other;
        int indexInOther;
    };
    void RemoveLinkAt(int index);

    Object* m_Owner;
    dynamic_array<Link> m_Links;
};
