#include "Classes/PluginMessageQueue.h"

#include "Runtime/Utilities/LogAssert.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <utility>

// ---- ScriptMessageString ---------------------------------------------------------------------------------------

ScriptMessageString::ScriptMessageString(const char* text)
{
    if (text)
        Assign(text, strlen(text));
}

ScriptMessageString::ScriptMessageString(const ScriptMessageString& other)
{
    if (other.bytes)
        Assign(other.bytes, size_t(other.length));
}

ScriptMessageString& ScriptMessageString::operator=(const ScriptMessageString& other)
{
    if (this != &other)
    {
        Free();
        if (other.bytes)
            Assign(other.bytes, size_t(other.length));
    }
    return *this;
}

ScriptMessageString::ScriptMessageString(ScriptMessageString&& other) noexcept : length(other.length), bytes(other.bytes)
{
    other.length = 0;
    other.bytes = nullptr;
}

ScriptMessageString& ScriptMessageString::operator=(ScriptMessageString&& other) noexcept
{
    if (this != &other)
    {
        Free();
        length = other.length;
        bytes = other.bytes;
        other.length = 0;
        other.bytes = nullptr;
    }
    return *this;
}

ScriptMessageString::~ScriptMessageString()
{
    Free();
}

void ScriptMessageString::Assign(const char* text, size_t size)
{
    if (size == 0)
        return;
    // Texts longer than a signed 32-bit length can describe are cut at that length.
    if (size > size_t(std::numeric_limits<int32_t>::max()) - 1)
        size = size_t(std::numeric_limits<int32_t>::max()) - 1;
    bytes = static_cast<char*>(malloc(size + 1));
    if (!bytes)
        throw std::bad_alloc();
    memcpy(bytes, text, size);
    bytes[size] = '\0';
    length = int32_t(size);
}

void ScriptMessageString::Free()
{
    free(bytes);
    bytes = nullptr;
    length = 0;
}

// ---- ScriptMessageValue ----------------------------------------------------------------------------------------

namespace
{
const size_t kChildHeaderSize = 2 * sizeof(uint32_t);
// Elements start at an offset that keeps them aligned.
const size_t kChildOffset = (kChildHeaderSize + alignof(ScriptMessageValue) - 1) / alignof(ScriptMessageValue) *
                            alignof(ScriptMessageValue);
} // namespace

ScriptMessageValue::ScriptMessageValue(const ScriptMessageValue& other)
{
    CopyFrom(other);
}

ScriptMessageValue& ScriptMessageValue::operator=(const ScriptMessageValue& other)
{
    if (this != &other)
    {
        FreeChildren();
        CopyFrom(other);
    }
    return *this;
}

ScriptMessageValue::ScriptMessageValue(ScriptMessageValue&& other) noexcept
    : type(other.type), intValue(other.intValue), floatValue(other.floatValue), text(std::move(other.text)),
      childCount(other.childCount), children(other.children)
{
    other.childCount = 0;
    other.children = nullptr;
}

ScriptMessageValue& ScriptMessageValue::operator=(ScriptMessageValue&& other) noexcept
{
    if (this != &other)
    {
        FreeChildren();
        type = other.type;
        intValue = other.intValue;
        floatValue = other.floatValue;
        text = std::move(other.text);
        childCount = other.childCount;
        children = other.children;
        other.childCount = 0;
        other.children = nullptr;
    }
    return *this;
}

ScriptMessageValue::~ScriptMessageValue()
{
    FreeChildren();
}

const uint32_t* ScriptMessageValue::ChildHeader() const
{
    if (!children)
        return nullptr;
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const char*>(children) - kChildOffset);
}

void ScriptMessageValue::CopyFrom(const ScriptMessageValue& other)
{
    type = other.type;
    intValue = other.intValue;
    floatValue = other.floatValue;
    text = other.text;
    childCount = 0;
    children = nullptr;
    if (other.childCount <= 0 || !other.children)
        return;
    size_t count = size_t(other.childCount);
    char* block = static_cast<char*>(malloc(kChildOffset + count * sizeof(ScriptMessageValue)));
    if (!block)
        throw std::bad_alloc();
    uint32_t* header = reinterpret_cast<uint32_t*>(block);
    header[0] = uint32_t(sizeof(ScriptMessageValue));
    header[1] = uint32_t(count);
    ScriptMessageValue* elements = reinterpret_cast<ScriptMessageValue*>(block + kChildOffset);
    for (size_t i = 0; i < count; ++i)
        new (&elements[i]) ScriptMessageValue(other.children[i]);
    children = elements;
    childCount = other.childCount;
}

void ScriptMessageValue::FreeChildren()
{
    if (children)
    {
        for (int32_t i = 0; i < childCount; ++i)
            children[i].~ScriptMessageValue();
        free(reinterpret_cast<char*>(children) - kChildOffset);
    }
    children = nullptr;
    childCount = 0;
}

ScriptMessageValue ScriptMessageValue::MakeInt(int32_t value)
{
    ScriptMessageValue v;
    v.type = kScriptMessageInt;
    v.intValue = value;
    return v;
}

ScriptMessageValue ScriptMessageValue::MakeFloat(float value)
{
    ScriptMessageValue v;
    v.type = kScriptMessageFloat;
    v.floatValue = value;
    return v;
}

ScriptMessageValue ScriptMessageValue::MakeString(const char* text)
{
    ScriptMessageValue v;
    v.type = kScriptMessageString;
    v.text = ScriptMessageString(text);
    return v;
}

ScriptMessageValue ScriptMessageValue::MakeArray(const std::vector<ScriptMessageValue>& elements)
{
    // Build through a temporary value whose children point into the vector, then deep-copy it.
    ScriptMessageValue view;
    view.type = kScriptMessageArray;
    view.childCount = int32_t(elements.size());
    view.children = elements.empty() ? nullptr : const_cast<ScriptMessageValue*>(elements.data());
    ScriptMessageValue result;
    result.type = kScriptMessageArray;
    if (!elements.empty())
    {
        ScriptMessageValue copy;
        copy.CopyFrom(view);
        result.childCount = copy.childCount;
        result.children = copy.children;
        copy.children = nullptr;
        copy.childCount = 0;
    }
    view.children = nullptr;
    view.childCount = 0;
    return result;
}

// ---- Queue -----------------------------------------------------------------------------------------------------

namespace
{
std::once_flag s_QueueOnce;
ScriptMessageQueue* s_Queue = nullptr;
ScriptMessageReceiver* s_Receiver = nullptr;
int s_ConversionDepth = 0;
} // namespace

int& ScriptMessageConversionDepth()
{
    return s_ConversionDepth;
}

ScriptMessageQueue* GetScriptMessageQueue()
{
    // The first two uses may come from different threads at once.
    std::call_once(s_QueueOnce, [] { s_Queue = new ScriptMessageQueue(); });
    return s_Queue;
}

void QueueScriptMessageValue(const char* objectName, const char* methodName, ScriptMessageValue value)
{
    ScriptMessage message;
    message.objectName = ScriptMessageString(objectName);
    message.methodName = ScriptMessageString(methodName);
    message.value = std::move(value);
    ScriptMessageQueue* queue = GetScriptMessageQueue();
    Mutex::AutoLock lock(queue->mutex);
    queue->messages.push_back(std::move(message));
}

extern "C" void QueueScriptMessage(const char* objectName, const char* methodName, const char* text)
{
    QueueScriptMessageValue(objectName, methodName, ScriptMessageValue::MakeString(text));
}

void SetScriptMessageReceiver(ScriptMessageReceiver* receiver)
{
    s_Receiver = receiver;
}

ScriptMessageReceiver* GetScriptMessageReceiver()
{
    return s_Receiver;
}

void DispatchQueuedScriptMessages(ScriptMessageQueue* queue)
{
    if (!queue)
        return;
    Mutex::AutoLock lock(queue->mutex);
    // The count is read again after every message: a message queued on this thread during delivery (a script
    // calling a plug-in) is delivered in this drain.
    for (size_t i = 0; i < queue->messages.size(); ++i)
    {
        // Take the message out: delivery may append to the array and move its elements. The emptied slot is
        // cleared with the others after the drain.
        ScriptMessage message = std::move(queue->messages[i]);
        void* gameObject = s_Receiver ? s_Receiver->FindGameObject(message.objectName.c_str()) : nullptr;
        if (!gameObject)
        {
            LogPrintf("SendMessage: object %s not found!\n", message.objectName.c_str());
            continue;
        }
        if (!s_Receiver->SendScriptMessage(gameObject, message.methodName.c_str(), message.value))
            LogPrintf("SendMessage: object %s does not have receiver for function %s!\n", message.objectName.c_str(),
                      message.methodName.c_str());
    }
    // Emptied even when delivery logged errors; the storage stays for later appends.
    queue->messages.clear();
}
