#include "Runtime/Mono/ScriptingRegistry.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/Mono/ScriptingUtility.h"

#include <set>

ScriptingClassPtr ScriptingTypeRegistry::GetType(const char* ns, const char* name)
{
    std::pair<std::string, std::string> key(ns ? ns : "", name ? name : "");
    auto found = m_NameCache.find(key);
    if (found != m_NameCache.end())
        return found->second;
    ScriptingClassPtr klass = m_Provider->FindClass(key.first.c_str(), key.second.c_str());
    if (klass != nullptr)
        klass = m_Provider->Resolve(klass);
    m_NameCache.insert(std::make_pair(key, klass));
    return klass;
}

ScriptingClassPtr ScriptingTypeRegistry::GetType(ScriptingClassPtr runtimeClass)
{
    if (runtimeClass == nullptr)
        return nullptr;
    auto found = m_ClassCache.find(runtimeClass);
    if (found != m_ClassCache.end())
        return found->second;
    ScriptingClassPtr klass = m_Provider->Resolve(runtimeClass);
    m_ClassCache.insert(std::make_pair(runtimeClass, klass));
    return klass;
}

ScriptingClass* ScriptingTypeRegistry::GetClassRecord(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    std::unique_ptr<ScriptingClass>& record = m_Records[klass];
    if (!record)
        record = std::make_unique<ScriptingClass>(klass);
    return record.get();
}

void ScriptingTypeRegistry::InvalidateCache()
{
    m_NameCache.clear();
    m_ClassCache.clear();
    m_Records.clear();
}

ScriptingClassPtr GetScriptingClassForSystemType(ScriptingObjectPtr typeObject, ScriptingTypeRegistry& registry)
{
    return GetScriptingClassFromTypeObject(typeObject, registry);
}

ScriptingMethodPtr ScriptingMethodRegistry::GetMethod(const char* ns, const char* className, const char* methodName,
                                                      int flags)
{
    ScriptingClassPtr klass = m_TypeRegistry->GetType(ns, className);
    if (klass == nullptr)
        return nullptr;
    return GetMethod(klass, methodName, flags);
}

ScriptingMethodPtr ScriptingMethodRegistry::Adopt(ScriptingMethodPtr created)
{
    // Every record lives in the method cache, so that one runtime method has one record and invalidation frees
    // each exactly once.
    if (created == nullptr)
        return nullptr;
    auto found = m_MethodCache.find(created->method);
    if (found != m_MethodCache.end() && found->second != nullptr)
    {
        m_Factory->DestroyMethod(created);
        return found->second;
    }
    m_MethodCache[created->method] = created;
    return created;
}

ScriptingMethodPtr ScriptingMethodRegistry::GetMethod(ScriptingClassPtr klass, const char* name, int flags)
{
    if (klass == nullptr || name == nullptr)
        return nullptr;
    auto classEntry = m_NameCache.find(klass);
    if (classEntry != m_NameCache.end())
    {
        auto nameEntry = classEntry->second.find(name);
        if (nameEntry != classEntry->second.end())
        {
            for (ScriptingMethodPtr method : nameEntry->second)
            {
                if (method == nullptr ||
                    MethodPassesLookupFlags(IsInstanceMethod(method), GetScriptingMethodParamCount(method), flags))
                    return method;
            }
        }
    }

    ScriptingMethodPtr answer = Adopt(m_Factory->FindMethod(klass, name, flags));
    if (answer == nullptr && !(flags & kMethodLookupNoBaseClasses))
    {
        if (ScriptingClassPtr parent = mono_class_get_parent(klass))
            answer = GetMethod(parent, name, flags);
    }

    auto& names = m_NameCache[klass];
    if (names.find(name) == names.end())
        names.insert(std::make_pair(std::string(name), std::vector<ScriptingMethodPtr>(1, answer)));
    return answer;
}

ScriptingMethodPtr ScriptingMethodRegistry::GetMethod(ScriptingRuntimeMethodPtr method)
{
    if (method == nullptr)
        return nullptr;
    auto found = m_MethodCache.find(method);
    if (found != m_MethodCache.end())
        return found->second;
    ScriptingMethodPtr created = m_Factory->CreateMethod(method);
    m_MethodCache[method] = created;
    return created;
}

void ScriptingMethodRegistry::AllMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& out, int flags)
{
    while (klass != nullptr)
    {
        std::vector<ScriptingMethodPtr> declared;
        CollectScriptingMethods(klass, *this, declared);
        for (ScriptingMethodPtr method : declared)
        {
            if (MethodPassesLookupFlags(IsInstanceMethod(method), GetScriptingMethodParamCount(method), flags))
                out.push_back(method);
        }
        if (flags & kMethodLookupNoBaseClasses)
            break;
        klass = mono_class_get_parent(klass);
    }
}

void ScriptingMethodRegistry::InvalidateCache()
{
    std::set<ScriptingMethodPtr> records;
    for (auto& classEntry : m_NameCache)
    {
        for (auto& nameEntry : classEntry.second)
        {
            for (ScriptingMethodPtr method : nameEntry.second)
            {
                if (method != nullptr)
                    records.insert(method);
            }
        }
    }
    for (auto& entry : m_MethodCache)
    {
        if (entry.second != nullptr)
            records.insert(entry.second);
    }
    m_NameCache.clear();
    m_MethodCache.clear();
    for (ScriptingMethodPtr method : records)
        m_Factory->DestroyMethod(method);
}
