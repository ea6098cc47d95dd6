#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
MessageHandlerRegistry* gRegistry;
std::vector<ClassMessageHandlers>* gWorking;
int gHighestHandledComponentClassID = -1;

struct HandlerNameLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

void GrowWorkingArray(int classID)
{
    if (gWorking == nullptr)
        gWorking = VEXIL_NEW(std::vector<ClassMessageHandlers>, kMemBaseObject)();
    if (gHighestHandledComponentClassID < 0)
        gHighestHandledComponentClassID = GetHighestComponentClassId();
    const int wanted = std::max(classID, gHighestHandledComponentClassID) + 1;
    if ((int)gWorking->size() < wanted)
        gWorking->resize(wanted);
}
} // namespace

void InitializeMessageRegistry()
{
    if (gRegistry == nullptr)
        gRegistry = VEXIL_NEW(MessageHandlerRegistry, kMemBaseObject)();
    if (gWorking == nullptr)
        gWorking = VEXIL_NEW(std::vector<ClassMessageHandlers>, kMemBaseObject)();

    gRegistry->m_NameToID.clear();
    gRegistry->m_Messages.clear();

    // Definitions that take part in dispatch, ordered by name; the first definition of a name wins.
    std::map<const char*, EngineMessage*, HandlerNameLess> byName;
    const int count = GetEngineMessageDefinitionCount();
    for (int i = 0; i < count; ++i)
    {
        EngineMessage* message = GetEngineMessageDefinition(i);
        if (message->options & kDontSendToComponents)
            continue;
        auto inserted = byName.insert(std::make_pair(message->messageName, message));
        if (inserted.second)
            continue;
        const EngineMessage* first = inserted.first->second;
        const char* a = first->scriptParameterName ? first->scriptParameterName : "";
        const char* b = message->scriptParameterName ? message->scriptParameterName : "";
        if (first->parameterType != message->parameterType || std::strcmp(a, b) != 0)
        {
            std::string text = std::string("There are conflicting definitions of the message: ") +
                               message->messageName +
                               ". The parameter of one message has to be the same across all definitions of that "
                               "message.";
            ErrorString(text);
        }
        if (first->options != message->options)
            ErrorString(std::string("There are conflicting options of the message: ") + message->messageName);
    }

    gRegistry->m_Messages.assign(byName.size(), EngineMessage());
    int id = 0;
    for (auto& entry : byName)
    {
        gRegistry->m_NameToID.push_back(std::make_pair(entry.first, id));
        EngineMessage& copy = gRegistry->m_Messages[id];
        copy.messageName = entry.second->messageName;
        copy.scriptParameterName = entry.second->scriptParameterName;
        copy.parameterType = entry.second->parameterType;
        copy.options = entry.second->options;
        copy.messageID = id;
        ++id;
    }

    for (int i = 0; i < count; ++i)
    {
        EngineMessage* message = GetEngineMessageDefinition(i);
        message->messageID = gRegistry->MessageNameToID(message->messageName);
    }
}

void AddClassMessageHandler(int classID, const EngineMessage& message, MessageHandlerFunc handler, int parameterType)
{
    if (classID < 0 || message.messageID < 0)
        return;
    GrowWorkingArray(classID);
    ClassMessageHandlers& entry = (*gWorking)[classID];
    if ((int)entry.handlers.size() < message.messageID + 1)
    {
        entry.handlers.resize(message.messageID + 1, nullptr);
        entry.parameterTypes.resize(message.messageID + 1, 0);
    }
    entry.handlers[message.messageID] = handler;
    entry.parameterTypes[message.messageID] = parameterType;
}

void SetClassDefaultMessageHandler(int classID, MessageHandlerFunc handler, CanHandleMessageFunc canHandle)
{
    if (classID < 0)
        return;
    GrowWorkingArray(classID);
    ClassMessageHandlers& entry = (*gWorking)[classID];
    entry.defaultHandler = handler;
    entry.canHandle = canHandle;
}

void BuildMessageSupport()
{
    if (gRegistry == nullptr)
        InitializeMessageRegistry();
    if (gWorking == nullptr)
        gWorking = VEXIL_NEW(std::vector<ClassMessageHandlers>, kMemBaseObject)();

    int classCount = 1;
    for (int i = 0; i < kClassCount; ++i)
        if (IsClassDeclared(i))
            classCount = i + 1;
    gWorking->resize(classCount);

    for (int classID = 0; classID < classCount; ++classID)
    {
        if (!IsClassDeclared(classID))
            continue;
        ClassMessageHandlers& entry = (*gWorking)[classID];
        const ClassRecord* record = FindClassType(classID);
        for (const ClassRecord* base = record->base; base != nullptr && base->classID != 0; base = base->base)
        {
            const ClassMessageHandlers& baseEntry = (*gWorking)[base->classID];
            if (baseEntry.handlers.size() > entry.handlers.size())
            {
                entry.handlers.resize(baseEntry.handlers.size(), nullptr);
                entry.parameterTypes.resize(baseEntry.handlers.size(), 0);
            }
            for (size_t m = 0; m < baseEntry.handlers.size(); ++m)
            {
                if (entry.handlers[m] == nullptr && baseEntry.handlers[m] != nullptr)
                {
                    entry.handlers[m] = baseEntry.handlers[m];
                    entry.parameterTypes[m] = baseEntry.parameterTypes[m];
                }
            }
            if (entry.defaultHandler == nullptr && baseEntry.defaultHandler != nullptr)
            {
                entry.defaultHandler = baseEntry.defaultHandler;
                entry.canHandle = baseEntry.canHandle;
            }
        }
    }

    MessageHandlerRegistry& registry = *gRegistry;
    registry.m_Classes = *gWorking;
    registry.m_MessageCount = (int)registry.m_Messages.size();
    registry.m_ClassCount = classCount;
    const size_t bits = (size_t)registry.m_MessageCount * (size_t)classCount;
    registry.m_Matrix.assign((bits + 31) / 32, 0u);

    for (int c = 0; c < classCount; ++c)
    {
        const ClassMessageHandlers& entry = registry.m_Classes[c];
        for (int m = 0; m < registry.m_MessageCount; ++m)
        {
            const bool own = m < (int)entry.handlers.size() && entry.handlers[m] != nullptr;
            bool handles = own || (entry.defaultHandler != nullptr && (registry.m_Messages[m].options & kSendToScripts));
            if (own && entry.parameterTypes[m] != 0 && entry.parameterTypes[m] != registry.m_Messages[m].parameterType)
            {
                char buffer[512];
                std::snprintf(buffer, sizeof(buffer),
                              "The message: %s in the class with classID: %d uses a parameter type that is different "
                              "from the message's parameter type: %d != %d.",
                              registry.m_Messages[m].messageName, c, entry.parameterTypes[m],
                              registry.m_Messages[m].parameterType);
                ErrorString(buffer);
                handles = false;
            }
            if (handles)
            {
                const size_t bit = (size_t)c + (size_t)classCount * (size_t)m;
                registry.m_Matrix[bit >> 5] |= 1u << (bit & 31);
            }
        }
    }

    gWorking->clear();
}

void CleanupMessageRegistry()
{
    VEXIL_DELETE(gRegistry, kMemBaseObject);
    gRegistry = nullptr;
    VEXIL_DELETE(gWorking, kMemBaseObject);
    gWorking = nullptr;
    gHighestHandledComponentClassID = -1;
}

MessageHandlerRegistry& GetMessageHandlerRegistry()
{
    if (gRegistry == nullptr)
        gRegistry = VEXIL_NEW(MessageHandlerRegistry, kMemBaseObject)();
    return *gRegistry;
}

bool IsMessageRegistryCreated()
{
    return gRegistry != nullptr;
}

MessageHandlerFunc MessageHandlerRegistry::GetHandler(int classID, int messageID) const
{
    if (classID < 0 || classID >= (int)m_Classes.size() || messageID < 0)
        return nullptr;
    const ClassMessageHandlers& entry = m_Classes[classID];
    if (messageID < (int)entry.handlers.size() && entry.handlers[messageID] != nullptr)
        return entry.handlers[messageID];
    return entry.defaultHandler;
}

bool MessageHandlerRegistry::CanHandle(int classID, Object* receiver, int messageID) const
{
    if (classID < 0 || classID >= (int)m_Classes.size() || messageID < 0 || messageID >= m_MessageCount)
        return false;
    const ClassMessageHandlers& entry = m_Classes[classID];
    if (messageID < (int)entry.handlers.size() && entry.handlers[messageID] != nullptr)
        return true;
    if (entry.defaultHandler != nullptr && (m_Messages[messageID].options & kSendToScripts))
    {
        if (entry.canHandle == nullptr)
            return true;
        MessageData empty;
        return entry.canHandle(receiver, messageID, empty);
    }
    return false;
}

const char* MessageHandlerRegistry::MessageIDToName(int messageID) const
{
    if (messageID < 0 || messageID >= (int)m_Messages.size())
        return "";
    return m_Messages[messageID].messageName;
}

int MessageHandlerRegistry::MessageIDToParameter(int messageID) const
{
    if (messageID < 0 || messageID >= (int)m_Messages.size())
        return 0;
    return m_Messages[messageID].parameterType;
}

EngineMessage MessageHandlerRegistry::MessageIDToMessage(int messageID) const
{
    if (messageID < 0 || messageID >= (int)m_Messages.size())
        return EngineMessage();
    return m_Messages[messageID];
}

int MessageHandlerRegistry::MessageNameToID(const char* name) const
{
    if (name == nullptr)
        return -1;
    auto it = std::lower_bound(m_NameToID.begin(), m_NameToID.end(), name,
                               [](const std::pair<const char*, int>& a, const char* b) {
                                   return std::strcmp(a.first, b) < 0;
                               });
    if (it != m_NameToID.end() && std::strcmp(it->first, name) == 0)
        return it->second;
    return -1;
}

void SendMessageToObject(Object* object, const EngineMessage& message, MessageData& data)
{
    if (object == nullptr || gRegistry == nullptr)
        return;
    const int classID = object->GetCachedClassID();
    if (!gRegistry->HasMessageCallback(classID, message.messageID))
        return;
    if (MessageHandlerFunc handler = gRegistry->GetHandler(classID, message.messageID))
        handler(object, message.messageID, data);
}

void SendMessageToEveryone(EngineMessage message, MessageData data)
{
    std::vector<Object*> gameObjects;
    Object::FindAllDerivedObjectPtrs(kClassGameObject, gameObjects, false);
    std::set<int> ids;
    for (Object* object : gameObjects)
        if (IsGameObjectActive(*static_cast<GameObject*>(object)))
            ids.insert(object->GetInstanceID());

    for (int id : ids)
    {
        Object* object = FindLoadedObject(id);
        if (object == nullptr)
            continue;
        GameObject* go = dynamic_pptr_cast<GameObject>(object);
        if (go != nullptr && IsGameObjectActive(*go))
            go->SendMessageToComponents(message, data);
    }
}
