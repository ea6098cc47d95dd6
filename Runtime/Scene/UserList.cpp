#include "Runtime/Scene/UserList.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"

void UserList::AddUser(UserList& other)
{
    const int mine = int(m_Links.size());
    const int theirs = int(other.m_Links.size()) + (&other == this ? 1 : 0);
    m_Links.push_back(Link{&other, theirs});
    other.m_Links.push_back(Link{this, mine});
}

// The last link moves into the freed place; its partner learns its new index.
void UserList::RemoveLinkAt(int index)
{
    const int last = int(m_Links.size()) - 1;
    if (index != last)
    {
        m_Links[index] = m_Links[last];
        m_Links[index].other->m_Links[m_Links[index].indexInOther].indexInOther = index;
    }
    m_Links.resize(size_t(last));
}

void UserList::Clear()
{
    while (!m_Links.empty())
    {
        const int last = int(m_Links.size()) - 1;
        Link link = m_Links[last];
        m_Links.resize(size_t(last));
        if (link.other != this)
            link.other->RemoveLinkAt(link.indexInOther);
    }
    m_Links.clear_dealloc();
}

void UserList::SendMessage(const EngineMessage& message)
{
    int index = int(m_Links.size()) - 1;
    while (index >= 0)
    {
        MessageData data;
        if (Object* owner = m_Links[index].other->GetOwner())
            SendMessageToObject(owner, message, data);
        const int count = int(m_Links.size());
        index = (index - 1 < count - 1 ? index - 1 : count - 1);
    }
}
