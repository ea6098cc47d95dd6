#pragma once

#include <vector>

#include "Runtime/BaseClasses/MessageIdentifiers.h"

class Object;

// A handler gets (receiving object, message ID, payload).
typedef void (*MessageHandlerFunc)(Object* receiver, int messageID, MessageData& data);
// The check paired with a default handler: whether this receiver wants this message now.
typedef bool (*CanHandleMessageFunc)(Object* receiver, int messageID, MessageData& data);

struct ClassMessageHandlers
{
    std::vector<MessageHandlerFunc> handlers;
    std::vector<int> parameterTypes;
    MessageHandlerFunc defaultHandler = nullptr;
    CanHandleMessageFunc canHandle = nullptr;
};

// The message-support matrix and the handler tables of every class.
class MessageHandlerRegistry
{
public:
    bool HasMessageCallback(int classID, int messageID) const
    {
        if (messageID < 0 || classID < 0 || classID >= m_ClassCount || messageID >= m_MessageCount)
            return false;
        const size_t bit = (size_t)classID + (size_t)m_ClassCount * (size_t)messageID;
        return (m_Matrix[bit >> 5] >> (bit & 31)) & 1u;
    }
    // The class's own (or inherited) handler, else its default handler; null when neither.
    MessageHandlerFunc GetHandler(int classID, int messageID) const;
    bool CanHandle(int classID, Object* receiver, int messageID) const;

    const char* MessageIDToName(int messageID) const;
    int MessageIDToParameter(int messageID) const;
    EngineMessage MessageIDToMessage(int messageID) const;
    int GetMessageCount() const { return m_MessageCount; }
    int GetClassCount() const { return m_ClassCount; }
    int MessageNameToID(const char* name) const;

private:
    friend void InitializeMessageRegistry();
    friend void BuildMessageSupport();

    std::vector<uint32_t> m_Matrix;
    std::vector<ClassMessageHandlers> m_Classes;
    int m_ClassCount = 0;
    int m_MessageCount = 0;
    std::vector<EngineMessage> m_Messages;
    std::vector<std::pair<const char*, int>> m_NameToID;
};

// Creates the registry and the working handler array, then assigns message IDs (may run again).
void InitializeMessageRegistry();
void AddClassMessageHandler(int classID, const EngineMessage& message, MessageHandlerFunc handler,
                            int parameterType = 0);
void SetClassDefaultMessageHandler(int classID, MessageHandlerFunc handler, CanHandleMessageFunc canHandle);
// Inherits handlers along the class tree, builds the matrix and empties the working array.
void BuildMessageSupport();
// Frees the registry and the working array; safe to call more than once.
void CleanupMessageRegistry();
MessageHandlerRegistry& GetMessageHandlerRegistry();
bool IsMessageRegistryCreated();

// Delivers to one object when its class handles the message.
void SendMessageToObject(Object* object, const EngineMessage& message, MessageData& data);
// Delivers to every active game object, in ascending instance ID order.
void SendMessageToEveryone(EngineMessage message, MessageData data);
