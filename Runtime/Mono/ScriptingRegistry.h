#pragma once
// Cached lookups of managed classes by name and of methods by class and name. Misses are cached too.

#include "Runtime/Mono/ScriptingClass.h"
#include "Runtime/Mono/ScriptingMethod.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Finds classes for the type registry (the MonoManager implements it).
class IScriptingTypeProvider
{
public:
    virtual ~IScriptingTypeProvider() {}
    virtual ScriptingClassPtr FindClass(const char* ns, const char* name) = 0;
    // Turns a found handle into the class handed to callers (identity with this runtime).
    virtual ScriptingClassPtr Resolve(ScriptingClassPtr klass) { return klass; }
    virtual void Release(ScriptingClassPtr klass) {}
};

class ScriptingTypeRegistry
{
public:
    explicit ScriptingTypeRegistry(IScriptingTypeProvider* provider) : m_Provider(provider) {}

    ScriptingClassPtr GetType(const char* ns, const char* name);
    ScriptingClassPtr GetType(ScriptingClassPtr runtimeClass);
    // The record of the class (made on first use, kept until the cache is invalidated); null for null, and for a
    // name that finds no class.
    ScriptingClass* GetClassRecord(ScriptingClassPtr klass);
    ScriptingClass* GetClassRecord(const char* ns, const char* name) { return GetClassRecord(GetType(ns, name)); }
    // Forgets every lookup and frees the class records (after the assemblies reload).
    void InvalidateCache();

private:
    IScriptingTypeProvider* m_Provider;
    std::map<ScriptingClassPtr, std::unique_ptr<ScriptingClass>> m_Records;
    std::map<std::pair<std::string, std::string>, ScriptingClassPtr> m_NameCache;
    std::map<ScriptingClassPtr, ScriptingClassPtr> m_ClassCache;
};

// The class behind a managed System.Type object (null for null).
ScriptingClassPtr GetScriptingClassForSystemType(ScriptingObjectPtr typeObject, ScriptingTypeRegistry& registry);

class ScriptingMethodRegistry
{
public:
    ScriptingMethodRegistry(IScriptingMethodFactory* factory, ScriptingTypeRegistry* typeRegistry)
        : m_Factory(factory), m_TypeRegistry(typeRegistry) {}
    ~ScriptingMethodRegistry() { InvalidateCache(); }

    ScriptingMethodPtr GetMethod(const char* ns, const char* className, const char* methodName, int flags = 0);
    ScriptingMethodPtr GetMethod(ScriptingClassPtr klass, const char* name, int flags = 0);
    ScriptingMethodPtr GetMethod(ScriptingRuntimeMethodPtr method);
    void AllMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& out, int flags);
    // Releases every method record once and empties both caches.
    void InvalidateCache();

    ScriptingTypeRegistry& GetTypeRegistry() { return *m_TypeRegistry; }

private:
    ScriptingMethodPtr Adopt(ScriptingMethodPtr created);

    IScriptingMethodFactory* m_Factory;
    ScriptingTypeRegistry* m_TypeRegistry;
    std::map<ScriptingClassPtr, std::map<std::string, std::vector<ScriptingMethodPtr>>> m_NameCache;
    std::map<ScriptingRuntimeMethodPtr, ScriptingMethodPtr> m_MethodCache;
};
