#pragma once

// Messages that native plug-ins send to scripts: a game object's name, a script method's name and a value. Any
// thread may queue one; the player loop delivers all queued messages once per frame on the main thread, after the
// cameras have rendered.

#include "Runtime/Threads/Mutex.h"

#include <cstdint>
#include <vector>

// A string owned by a message: its byte length (terminator excluded) and a zero-terminated copy, or length 0 and a
// null pointer when empty.
struct ScriptMessageString
{
    int32_t length = 0;
    char* bytes = nullptr;

    ScriptMessageString() {}
    explicit ScriptMessageString(const char* text);
    ScriptMessageString(const ScriptMessageString& other);
    ScriptMessageString& operator=(const ScriptMessageString& other);
    ScriptMessageString(ScriptMessageString&& other) noexcept;
    ScriptMessageString& operator=(ScriptMessageString&& other) noexcept;
    ~ScriptMessageString();

    bool IsEmpty() const { return length == 0; }
    const char* c_str() const { return bytes ? bytes : ""; }

private:
    void Assign(const char* text, size_t length);
    void Free();
};

enum ScriptMessageValueType
{
    kScriptMessageInt = 2,
    kScriptMessageFloat = 3,
    kScriptMessageString = 4,
    kScriptMessageArray = 5,
};

// A tagged value: an integer, a float, a string or an array of values. Copies are deep.
struct ScriptMessageValue
{
    int32_t type = 0;
    int32_t intValue = -1;
    float floatValue = -1.0f;
    ScriptMessageString text;
    int32_t childCount = 0;
    // Points past a header {element size, element count} (two 32-bit words) in front of the elements.
    ScriptMessageValue* children = nullptr;

    ScriptMessageValue() {}
    ScriptMessageValue(const ScriptMessageValue& other);
    ScriptMessageValue& operator=(const ScriptMessageValue& other);
    ScriptMessageValue(ScriptMessageValue&& other) noexcept;
    ScriptMessageValue& operator=(ScriptMessageValue&& other) noexcept;
    ~ScriptMessageValue();

    static ScriptMessageValue MakeInt(int32_t value);
    static ScriptMessageValue MakeFloat(float value);
    static ScriptMessageValue MakeString(const char* text);
    static ScriptMessageValue MakeArray(const std::vector<ScriptMessageValue>& children);

    // The header in front of the children: element size and count.
    const uint32_t* ChildHeader() const;

private:
    void CopyFrom(const ScriptMessageValue& other);
    void FreeChildren();
};

struct ScriptMessage
{
    ScriptMessageString objectName;
    ScriptMessageString methodName;
    ScriptMessageValue value;
};

// One per process, created on first use, never destroyed.
struct ScriptMessageQueue
{
    Mutex mutex;
    std::vector<ScriptMessage> messages;
};

// Copies the three zero-terminated UTF-8 texts into a new message with a string value and appends it. Any thread.
// Null texts count as empty.
extern "C" void QueueScriptMessage(const char* objectName, const char* methodName, const char* text);
// Appends a message with any value. Any thread.
void QueueScriptMessageValue(const char* objectName, const char* methodName, ScriptMessageValue value);

ScriptMessageQueue* GetScriptMessageQueue();

// What delivery needs of the engine: finding a game object by name or path, and sending a script message to it.
class ScriptMessageReceiver
{
public:
    virtual ~ScriptMessageReceiver() {}
    // The game object for a name ("" finds nothing; a leading "/" searches root objects only; "/" separates the
    // names of a path of children), or null.
    virtual void* FindGameObject(const char* name) = 0;
    // Converts the value and calls the method on every script of the object that has it; true when one had it.
    virtual bool SendScriptMessage(void* gameObject, const char* methodName, const ScriptMessageValue& value) = 0;
};

// The receiver that DispatchQueuedScriptMessages uses; null (the default) finds no object.
void SetScriptMessageReceiver(ScriptMessageReceiver* receiver);
ScriptMessageReceiver* GetScriptMessageReceiver();

// Delivers every queued message in arrival order, including messages queued on the main thread during delivery,
// then empties the queue. Main thread, once per frame.
void DispatchQueuedScriptMessages(ScriptMessageQueue* queue);

// Builds an object of any representation from a message value (the engine builds managed objects; tests build
// texts). Conversions nest at most 10 levels deep: the value at the level past that converts to null.
template <class Factory>
typename Factory::Result ConvertScriptMessageValueWith(const ScriptMessageValue& value, Factory& factory);

enum { kMaxScriptMessageValueDepth = 10 };

// The nesting counter of value conversions (main thread only).
int& ScriptMessageConversionDepth();

template <class Factory>
typename Factory::Result ConvertScriptMessageValueWith(const ScriptMessageValue& value, Factory& factory)
{
    int& depth = ScriptMessageConversionDepth();
    ++depth;
    typename Factory::Result result = factory.Null();
    if (depth <= kMaxScriptMessageValueDepth)
    {
        switch (value.type)
        {
            case kScriptMessageInt:
                result = factory.Int(value.intValue);
                break;
            case kScriptMessageFloat:
                result = factory.Float(value.floatValue);
                break;
            case kScriptMessageString:
                result = factory.String(value.text.c_str(), value.text.length);
                break;
            case kScriptMessageArray:
            {
                // The array exists before its elements are converted, so a collector that moves objects sees
                // every element through the array.
                result = factory.NewArray(value.childCount);
                for (int32_t i = 0; i < value.childCount; ++i)
                    factory.SetElement(result, i, ConvertScriptMessageValueWith(value.children[i], factory));
                break;
            }
            default:
                break;
        }
    }
    --depth;
    return result;
}
