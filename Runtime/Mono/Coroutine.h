#pragma once
// Coroutines: a managed enumerator that a script behaviour runs step by step. Each step calls MoveNext and reads
// Current; the yielded value decides when the next step runs (next frame, after seconds, at the fixed step, at the
// end of the frame, when another coroutine finishes, when an asynchronous operation completes).

#include "Runtime/Mono/ScriptingTypes.h"

class MonoBehaviour;
class AsyncOperation;
class Object;

// One running coroutine, reference-counted by everything that will resume it. A managed Coroutine object keeps
// the record's memory (not a count) until its finalizer gives it up.
struct Coroutine
{
    Coroutine* prev = nullptr;
    Coroutine* next = nullptr;
    ScriptingObjectPtr enumerator = nullptr;
    ScriptingGCHandle handle = 0;
    ScriptingMethodPtr method = nullptr;
    ScriptingMethodPtr moveNext = nullptr;
    ScriptingMethodPtr current = nullptr;
    MonoBehaviour* behaviour = nullptr;
    int refCount = 1;
    bool hasManagedWrapper = false;
    bool finished = false;
    bool linked = false;
    Coroutine* waiter = nullptr;
    Coroutine* waitingFor = nullptr;
    AsyncOperation* asyncOperation = nullptr;

    bool IsInList() const { return linked; }
};

// The behaviour's list of running coroutines, in start order.
struct CoroutineList
{
    Coroutine* first = nullptr;
    Coroutine* last = nullptr;

    bool Empty() const { return first == nullptr; }
    void PushBack(Coroutine& coroutine);
    void Remove(Coroutine& coroutine);
};

Coroutine* CreateCoroutine(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethodPtr method);
ScriptingObjectPtr CreateCoroutineWrapper(Coroutine* coroutine);

// The bodies of MonoBehaviour.StartCoroutine_Auto, StartCoroutine(name, value), StopCoroutine, StopAllCoroutines.
ScriptingObjectPtr StartCoroutine(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator);
ScriptingObjectPtr StartCoroutineByName(MonoBehaviour& behaviour, const char* name, ScriptingObjectPtr argument);
void StopCoroutine(MonoBehaviour& behaviour, const char* name);
void StopAllCoroutines(MonoBehaviour& behaviour);

// Calls the method with the argument; an enumerator result starts a coroutine (returned), an exception is logged.
Coroutine* CallMethodOrStartCoroutine(MonoBehaviour& behaviour, ScriptingMethodPtr method,
                                      ScriptingObjectPtr argument);
Coroutine* StartCoroutineFromResult(MonoBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr result);
ScriptingObjectPtr InvokeWithArgument(MonoBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr argument,
                                      ScriptingExceptionPtr* exception);

void StopCoroutineRecord(Coroutine& coroutine);
void ContinueCoroutine(Object* object, void* userData);
void ReleaseCoroutine(void* userData);
// The body of Coroutine.ReleaseCoroutine: the managed handle gives the record up.
void ReleaseCoroutineFromManaged(Coroutine* coroutine);

// Finalizers run on the collector's thread: they only queue the record, and the main thread frees the queue.
void QueueCoroutineRelease(Coroutine* coroutine);
void DrainCoroutineReleaseQueue();

// The number of records allocated and not yet freed (diagnostics and tests).
int GetLiveCoroutineRecordCount();
