#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

    bool LessByClass(const std::pair<ScriptingClassPtr, int>& a, const std::pair<ScriptingClassPtr, int>& b)
    {
        return a.first < b.first;
    }
}

ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode, IScriptingTypeProvider* provider,
                                   LabelledPtr<IScriptingMethodFactory> factory)
    : GlobalGameManager(label, mode), m_MethodFactory(std::move(factory))
{
    m_TypeRegistry = MakeLabelled<ScriptingTypeRegistry>(kMemScriptManager, provider);
    m_MethodRegistry =
        MakeLabelled<ScriptingMethodRegistry>(kMemScriptManager, m_MethodFactory.get(), m_TypeRegistry.get());
    SetManagerSlot(kMonoManager, this);
}

ScriptingManager::~ScriptingManager()
{
    // In this order: the method registry invalidates, releasing every method record through the factory.
    m_MethodRegistry.reset();
    m_TypeRegistry.reset();
    m_MethodFactory.reset();
}

ScriptingManager* GetScriptingManagerPtr()
{
    return dynamic_cast<ScriptingManager*>(ManagerSlotPtr(kMonoManager));
}

ScriptingManager& GetScriptingManager()
{
    return *GetScriptingManagerPtr();
}

bool ScriptingManagerExists()
{
    return GetScriptingManagerPtr() != nullptr;
}

void ScriptingManager::RebuildClassIDToScriptingClass()
{
    std::vector<int> classIDs;
    FindAllDerivedClasses(kClassObject, classIDs, false);
    int largest = classIDs.empty() ? 0 : *std::max_element(classIDs.begin(), classIDs.end());
    m_ClassIDToScriptingClass.assign((size_t)largest + 1, nullptr);
    m_ScriptingClassToClassID.clear();

    ScriptingClassPtr engineObject = m_TypeRegistry->GetType("VexilEngine", "Object");
    auto managedClassNamed = [&](int classID) -> ScriptingClassPtr {
        const char* name = ClassIDToName(classID);
        if (name == nullptr || *name == '\0' || engineObject == nullptr)
            return nullptr;
        ScriptingClassPtr klass = m_TypeRegistry->GetType("VexilEngine", name);
        if (klass == nullptr || !mono_class_is_subclass_of(klass, engineObject, false))
            return nullptr;
        return klass;
    };

    for (int classID : classIDs)
    {
        // The nearest engine ancestor with a managed class of its own.
        ScriptingClassPtr klass = nullptr;
        for (int current = classID; current >= 0;)
        {
            klass = managedClassNamed(current);
            if (klass != nullptr || current == kClassObject)
                break;
            int base = GetBaseClassId(current);
            if (base == current)
                break;
            current = base;
        }
        m_ClassIDToScriptingClass[classID] = klass;

        if (ScriptingClassPtr own = managedClassNamed(classID))
        {
            std::pair<ScriptingClassPtr, int> entry(own, classID);
            auto position = std::lower_bound(m_ScriptingClassToClassID.begin(), m_ScriptingClassToClassID.end(), entry,
                                             LessByClass);
            if (position != m_ScriptingClassToClassID.end() && position->first == own)
                position->second = classID;
            else
                m_ScriptingClassToClassID.insert(position, entry);
        }
    }
}

int ScriptingManager::ScriptingClassToClassID(ScriptingClassPtr klass) const
{
    std::pair<ScriptingClassPtr, int> key(klass, 0);
    auto position =
        std::lower_bound(m_ScriptingClassToClassID.begin(), m_ScriptingClassToClassID.end(), key, LessByClass);
    if (position != m_ScriptingClassToClassID.end() && position->first == klass)
        return position->second;
    return -1;
}

int GetEngineClassIDForScriptingClass(ScriptingClassPtr klass)
{
    for (; klass != nullptr; klass = mono_class_get_parent(klass))
    {
        if (strcmp(mono_class_get_namespace(klass), "VexilEngine") != 0)
            continue;
        const char* name = mono_class_get_name(klass);
        if (strcmp(name, "ScriptableObject") == 0)
            name = "MonoBehaviour";
        int classID = FindClassIdByName(name);
        if (classID != -1)
            return classID;
    }
    return -1;
}

ScriptingObjectPtr CreateScriptingObjectOfClass(ScriptingClassPtr klass)
{
    return klass ? CreateScriptingObject(klass) : nullptr;
}

std::string ScriptingStringToUtf8(ScriptingStringPtr string)
{
    return ScriptingStringToString(string);
}

int ScriptingStringLength(ScriptingStringPtr string)
{
    return string ? mono_string_length(string) : 0;
}

void LogScriptingException(ScriptingExceptionPtr exception, int instanceID, const std::string& prefix)
{
    if (exception == nullptr)
        return;
    ScriptingExceptionInfo info;
    if (!ExtractExceptionInfo(exception, info))
        return;
    std::string message = prefix.empty() ? info.message : prefix + info.message;
    FormatMessageText(message.c_str(), info.processedStackTrace.c_str(), info.processedStackTrace.c_str(), 0,
                      info.file.c_str(), info.line, kReportScriptException, instanceID, 0);
}

namespace
{
    // The delayed call of a script method by name: the name is the call's user data.
    void InvokeMethodByName(Object* behaviour, void* userData)
    {
        if (behaviour == nullptr || !ScriptingManagerExists())
            return;
        ScriptingObjectPtr instance = static_cast<ScriptingObjectPtr>(behaviour->GetManagedWrapper());
        if (instance == nullptr)
            return;
        ScriptingMethodPtr method = GetScriptingManager().GetScriptingMethodRegistry().GetMethod(
            GetScriptingObjectClass(instance), static_cast<const char*>(userData), kMethodLookupNoParameters);
        if (method == nullptr)
            return;  // a missing method is skipped without a message
        ScriptingInvocation invocation(method);
        invocation.object = IsInstanceMethod(method) ? instance : nullptr;
        invocation.logContext = behaviour->GetInstanceID();
        invocation.Invoke();
    }

    void FreeMethodName(void* userData)
    {
        free(userData);
    }
}

void ScriptingManager::InvokeDelayed(Object* behaviour, ScriptingStringPtr methodName, float delay, float repeatRate)
{
    std::string name = ScriptingStringToUtf8(methodName);
    if (!(repeatRate > 0.00001f) && repeatRate != 0.0f)
    {
        RaiseVexilException("Invoke repeat rate has to be larger than 0.00001F)");
        return;
    }
    char* copy = static_cast<char*>(malloc(name.size() + 1));
    memcpy(copy, name.c_str(), name.size() + 1);
    ScheduleDelayedCall(&InvokeMethodByName, PPtr<Object>(behaviour), delay, copy, repeatRate, &FreeMethodName,
                        kDelayedCallFixedStep | kDelayedCallAfterUpdate);
}
