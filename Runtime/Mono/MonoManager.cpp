#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Allocator/LabelledPtr.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/ScriptFieldSerialization.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/mono-debug.h>

#include <chrono>
#include <cstdio>
#include <sys/stat.h>

namespace
{
    MonoManager* g_MonoManager = nullptr;

    // The largest assembly or symbol file read (the runtime takes its size as a 32-bit count).
    const size_t kMaxAssemblyFileSize = 0x7fffffff;

    bool IsRegularFile(const std::string& path)
    {
        struct stat info;
        return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }

    std::string DataFolderJoin(const std::string& relative)
    {
        const std::string& data = GetScriptingDataFolder();
        if (data.empty())
            return relative;
        return data + "/" + relative;
    }

    // Assembly names come from stored data: one becomes a path only while it stays inside the data folder.
    bool IsContainedAssemblyName(const std::string& name)
    {
        return !name.empty() && IsContainedRelativePath("Managed/" + name);
    }

    void PlatformAssemblyLoadHook(MonoAssembly* assembly, void*)
    {
        MonoImage* image = mono_assembly_get_image(assembly);
        const char* path = image ? mono_image_get_filename(image) : nullptr;
        IsPlatformAssembly(path ? path : "");
    }

    bool g_PlatformHookInstalled = false;
    std::chrono::steady_clock::time_point g_ReloadStart;
}

VEXIL_IMPLEMENT_OBJECT(MonoManager)
IMPLEMENT_OBJECT_SERIALIZE(MonoManager)

MonoManager::MonoManager(MemoryLabel label, ObjectCreationMode mode)
    : ScriptingManager(label, mode, this, MakeLabelled<ScriptingMethodFactory_Mono>(kMemScriptManager))
{
    g_MonoManager = this;
    SetScriptingClassIDVTables(nullptr, 0);
    m_CommonScriptingClasses.Clear();
}

MonoManager::~MonoManager()
{
    SetScriptingClassIDVTables(nullptr, 0);
    if (g_MonoManager == this)
        g_MonoManager = nullptr;
}

MonoManager& GetMonoManager()
{
    return *g_MonoManager;
}

MonoManager* GetMonoManagerPtr()
{
    return g_MonoManager;
}

MonoManager* CreateMonoManagerFromCode()
{
    Object* manager = nullptr;
    if (IsClassDeclared(kClassMonoManager))
        manager = CreateObjectOfClass(kClassMonoManager, 0, kMemManager, kCreateObjectDefault);
    if (manager == nullptr)
    {
        manager = MonoManager::Produce(kMemManager, kCreateObjectDefault);
        if (manager != nullptr)
            AssignRuntimeInstanceId(manager);
    }
    return static_cast<MonoManager*>(manager);
}

template<class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER(m_Scripts);
    TRANSFER(m_AssemblyNames);
}

void MonoManager::Awake(AwakeFromLoadMode mode)
{
    std::vector<bool> mask(m_AssemblyNames.size(), false);
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        if (i == 0)
            mask[i] = true;
        else if (i >= 2)
            // A name that would leave the data folder is attempted, so that it is refused and reported.
            mask[i] = !IsContainedAssemblyName(m_AssemblyNames[i]) ||
                      IsRegularFile(DataFolderJoin("Managed/" + m_AssemblyNames[i]));
    }
    if (BeginReloadAssembly() == kLoadFailedEngineModule)
        return;
    EndReloadAssembly(mask);
}

MonoManager::AssemblyLoadFailure MonoManager::BeginReloadAssembly()
{
    LogPrintf("Begin MonoManager ReloadAssembly\n");
    if (PreloadManager* preload = GetPreloadManagerPtr())
        preload->WaitForAllAsyncOperationsToComplete();
    g_ReloadStart = std::chrono::steady_clock::now();

    for (ScriptingImagePtr image : m_ScriptImages)
    {
        if (image != nullptr)
        {
            ErrorString("Reload Assembly may not be called multiple times in the player");
            break;
        }
    }

    // Script behaviours lose their instances, every other object its wrapper.
    std::vector<Object*> behaviours;
    Object::FindAllDerivedObjectPtrs(kClassMonoBehaviour, behaviours, true);
    for (Object* behaviour : behaviours)
    {
        SetScriptingObjectInstanceId(static_cast<ScriptingObjectPtr>(behaviour->GetManagedWrapper()), 0);
        behaviour->SetManagedWrapper(nullptr);
    }
    std::vector<Object*> objects;
    Object::FindAllDerivedObjectPtrs(kClassObject, objects, false);
    for (Object* object : objects)
    {
        if (object->GetManagedWrapper() != nullptr)
            object->SetManagedWrapper(nullptr);
    }

    m_CommonScriptingClasses.Clear();
    m_MethodRegistry->InvalidateCache();
    m_TypeRegistry->InvalidateCache();
    ForgetScriptFieldAttributeAnswers();
    ForgetDefaultConstructors();

    LoadAssemblies(std::vector<bool>{false, false});

    // The stock runtime has no platform callback, security or verifier modes: the assembly-load hook runs the
    // platform check for every loaded assembly instead.
    if (!g_PlatformHookInstalled)
    {
        mono_install_assembly_load_hook(PlatformAssemblyLoadHook, nullptr);
        g_PlatformHookInstalled = true;
    }

    bool failed = LoadAssemblies(std::vector<bool>{true, false});
    mono_gc_collect(mono_gc_max_generation());

    if (failed || GetEngineImage() == nullptr)
    {
        m_ScriptImages.assign(m_ScriptImages.size(), nullptr);
        m_ClassIDToVTable.clear();
        SetScriptingClassIDVTables(nullptr, 0);
        m_CommonScriptingClasses.Clear();
        return kLoadFailedEngineModule;
    }
    return kLoadSucceeded;
}

bool MonoManager::LoadAssemblies(const std::vector<bool>& mask)
{
    bool anyFailed = false;
    bool engineSlotAttempted = false;
    for (size_t i = 0; i < m_AssemblyNames.size() && i < mask.size(); ++i)
    {
        if (!mask[i])
        {
            if (i < m_ScriptImages.size())
                m_ScriptImages[i] = nullptr;
            continue;
        }
        if (m_ScriptImages.size() < i + 1)
            m_ScriptImages.resize(i + 1, nullptr);
        if (i <= 1 && m_ScriptImages[i] != nullptr)
            continue;  // the engine module is never reloaded
        if (i <= 1)
            engineSlotAttempted = true;

        std::string relative = "Managed/" + m_AssemblyNames[i];
        if (!IsContainedAssemblyName(m_AssemblyNames[i]))
        {
            LogPrintf("Assembly name \"%s\" leaves the data folder and is not loaded\n", m_AssemblyNames[i].c_str());
            m_ScriptImages[i] = nullptr;
            std::string message = "Loading script assembly \"" + relative + "\" failed!";
            ReportMessage(message.c_str(), 0, "", __LINE__, 68, 0, GetInstanceID());
            anyFailed = true;
            continue;
        }
        std::string absolute = DataFolderJoin(relative);
        ScriptingImagePtr loaded = nullptr;
        // The runtime applies an assembly's configuration (the unhandled-exception policy of the process) only when
        // the assembly is opened from its file: the engine module is opened that way first when it has one, and the
        // load from memory below then finds it loaded.
        if (i == 0 && IsRegularFile(absolute + ".config"))
            mono_domain_assembly_open(mono_domain_get(), absolute.c_str());
        std::string bytes;
        if (ReadWholeFile(absolute, bytes, kMaxAssemblyFileSize) && !bytes.empty())
        {
            MonoImageOpenStatus status = MONO_IMAGE_OK;
            MonoImage* image = mono_image_open_from_data_with_name(bytes.data(), (uint32_t)bytes.size(), true, &status,
                                                                   false, absolute.c_str());
            if (image == nullptr || status != MONO_IMAGE_OK)
            {
                LogPrintf("Failed loading assembly %s\n", relative.c_str());
            }
            else
            {
                LogPrintf("Loading %s into Vexil Child Domain\n", absolute.c_str());
                // Symbols for file and line in stack traces: the image comes from memory, so its debug file is
                // handed over the same way, before the assembly load registers the image without them.
                std::string symbols;
                if (ReadWholeFile(absolute + ".mdb", symbols, kMaxAssemblyFileSize) && !symbols.empty())
                    mono_debug_open_image_from_memory(image, reinterpret_cast<const mono_byte*>(symbols.data()),
                                                      (int)symbols.size());
                MonoAssembly* assembly = mono_assembly_load_from_full(image, absolute.c_str(), &status, false);
                if (assembly == nullptr)
                {
                    mono_image_close(image);
                    LogPrintf("Failed loading assembly '%s'\n", absolute.c_str());
                }
                else
                {
                    loaded = mono_assembly_get_image(assembly);
                    mono_image_close(image);
                }
            }
        }
        m_ScriptImages[i] = loaded;
        if (loaded == nullptr)
        {
            std::string message = "Loading script assembly \"" + relative + "\" failed!";
            ReportMessage(message.c_str(), 0, "", __LINE__, 68, 0, GetInstanceID());
            anyFailed = true;
        }
        else if (i == 0)
        {
            InitializeScriptingObjectLayout(mono_class_from_name(loaded, "VexilEngine", "Object"));
        }
    }
    if (engineSlotAttempted)
        CallStaticMethodByClassName("UnhandledExceptionHandler", "RegisterUnhandledExceptionCatcher", nullptr);
    return anyFailed;
}

bool MonoManager::EndReloadAssembly(const std::vector<bool>& mask)
{
    bool failed = LoadAssemblies(mask);
    RebuildClassIDMaps();
    RebuildCommonClasses();
    if (Object::FindAllDerivedObjects(kClassMonoBehaviour, nullptr, false) != 0)
        ErrorString("Object::FindAllDerivedObjects (ClassID(MonoBehaviour), NULL) != 0");
    if (Object::FindAllDerivedObjects(kClassMonoScript, nullptr, false) != 0)
        ErrorString("Object::FindAllDerivedObjects (ClassID(MonoScript), NULL) != 0");
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - g_ReloadStart).count();
    LogPrintf("- Completed reload, in %6.3f seconds\n", seconds);
    return failed;
}

void MonoManager::RebuildClassIDMaps()
{
    RebuildClassIDToScriptingClass();
    m_ClassIDToVTable.assign(m_ClassIDToScriptingClass.size(), nullptr);
    MonoDomain* domain = mono_domain_get();
    for (size_t i = 0; i < m_ClassIDToScriptingClass.size(); ++i)
    {
        if (m_ClassIDToScriptingClass[i] != nullptr)
            m_ClassIDToVTable[i] = mono_class_vtable(domain, m_ClassIDToScriptingClass[i]);
    }
    SetScriptingClassIDVTables(m_ClassIDToVTable.data(), m_ClassIDToVTable.size());
}

void MonoManager::RebuildCommonClasses()
{
    m_CommonScriptingClasses.Fill(*m_TypeRegistry, *m_MethodRegistry, *this, GetEngineImage());
    if (ScriptingMethodPtr setProjectFolder = m_CommonScriptingClasses.setProjectFolder)
    {
        std::string folder = GetScriptingDataFolder();
        if (!folder.empty())
            folder += "/";
        ScriptingInvocation invocation(setProjectFolder);
        invocation.AddString(folder.c_str());
        invocation.logException = false;
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
        if (exception != nullptr)
            LogScriptingException(exception, 0, std::string());
    }
}

ScriptingClassPtr MonoManager::FindClass(const char* ns, const char* name)
{
    if (ScriptingClassPtr klass = mono_class_from_name(mono_get_corlib(), ns, name))
        return klass;
    for (ScriptingImagePtr image : m_ScriptImages)
    {
        if (image == nullptr)
            continue;
        if (ScriptingClassPtr klass = mono_class_from_name(image, ns, name))
            return klass;
    }
    return nullptr;
}

ScriptingClassPtr MonoManager::FindClassInAssembly(const std::string& assemblyName, const char* ns, const char* name)
{
    int index = GetAssemblyIndex(assemblyName);
    if (index >= 0)
    {
        ScriptingImagePtr image = GetScriptImage((size_t)index);
        return image ? mono_class_from_name(image, ns, name) : nullptr;
    }
    // The stock runtime does not export the assembly-name parser: a bare name is looked up as is.
    MonoAssemblyName* parsed = mono_assembly_name_new(assemblyName.c_str());
    if (parsed == nullptr)
        return nullptr;
    MonoAssembly* assembly = mono_assembly_loaded(parsed);
    mono_assembly_name_free(parsed);
    if (assembly == nullptr)
        return nullptr;
    return mono_class_from_name(mono_assembly_get_image(assembly), ns, name);
}

int MonoManager::GetAssemblyIndex(const std::string& assemblyName) const
{
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        if (m_AssemblyNames[i] == assemblyName)
            return (int)i;
    }
    return -1;
}

int MonoManager::GetImageIndex(ScriptingImagePtr image) const
{
    for (size_t i = 0; i < m_ScriptImages.size(); ++i)
    {
        if (m_ScriptImages[i] == image)
            return (int)i;
    }
    return -1;
}

ScriptingClassPtr FindEngineClassInImage(ScriptingImagePtr image, const char* name, bool quiet)
{
    ScriptingClassPtr klass = image ? mono_class_from_name(image, "VexilEngine", name) : nullptr;
    if (klass == nullptr && !quiet)
    {
        char message[512];
        snprintf(message, sizeof(message),
                 "Mono Class %s couldn't be found! This might lead to random crashes later on!", name);
        ErrorString(message);
    }
    return klass;
}

ScriptingClassPtr MonoManager::FindEngineClass(const char* name, bool quiet)
{
    return FindEngineClassInImage(GetEngineImage(), name, quiet);
}

ScriptingMethodPtr MonoManager::FindEngineMethod(const char* className, const char* methodName)
{
    static const char* const kNamespaces[] = {"VexilEngine", "VexilEditor", "VexilEditorInternal"};
    ScriptingClassPtr klass = nullptr;
    for (const char* ns : kNamespaces)
    {
        klass = FindClass(ns, className);
        if (klass != nullptr)
            break;
    }
    if (klass == nullptr)
        return nullptr;
    MonoMethod* method = mono_class_get_method_from_name(klass, methodName, -1);
    return method ? m_MethodRegistry->GetMethod(method) : nullptr;
}

void PostprocessStackTraceText(const std::string& text, std::string& result)
{
    if (!ScriptingManagerExists())
        return;
    ScriptingMethodPtr postprocess = GetScriptingManager().GetCommonClasses().postprocessStacktrace;
    if (postprocess == nullptr)
        return;
    if (!IsCurrentThreadAttachedToScripting())
    {
        ReportMessage("Thread is not attached to scripting runtime", 0, "", __LINE__, 0x40001);
        result.clear();
        return;
    }
    ScriptingStringPtr managedText = ScriptingStringFromString(text);
    MonoBoolean strip = 1;
    void* arguments[2] = {managedText, &strip};
    MonoObject* exception = nullptr;
    MonoObject* processed = mono_runtime_invoke(postprocess->method, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        LogPrintf("Failed to postprocess stacktrace\n");
        return;
    }
    result = ScriptingStringToString(reinterpret_cast<MonoString*>(processed));
}
