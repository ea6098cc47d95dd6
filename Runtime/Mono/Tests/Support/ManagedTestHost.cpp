// Runs the [Test] methods of a managed test assembly inside the engine's runtime, one GoogleTest test per method:
//   <Name>.Host [--managed-tests=<assembly.dll>] [gtest options]
// (built once per test assembly, whose path is the default; VEXIL_MANAGED_TEST_REFERENCES may list the assemblies it
// references).
// The runtime starts once (the global environment) with the engine module in slot 0 and the test assembly in slot 2.
// NUnit's attributes and assertions are used: [Test], [SetUp], [TearDown]; an exception fails the test with its
// message and stack trace, Assert.Ignore skips it.

#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/MonoHeaders.h"
#include "Runtime/Mono/Tests/Support/ScriptingTestEnvironment.h"
#include "Tools/BuildTree/BuildTreePath.h"

#include <mono/metadata/blob.h>
#include <mono/metadata/reflection.h>
#include <mono/metadata/tokentype.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
    struct NUnitClasses
    {
        MonoClass* test = nullptr;
        MonoClass* setUp = nullptr;
        MonoClass* tearDown = nullptr;
    };

    bool HasAttribute(MonoMethod* method, MonoClass* attribute)
    {
        if (attribute == nullptr)
            return false;
        MonoCustomAttrInfo* info = mono_custom_attrs_from_method(method);
        if (info == nullptr)
            return false;
        bool has = mono_custom_attrs_has_attr(info, attribute);
        mono_custom_attrs_free(info);
        return has;
    }

    std::string Describe(MonoObject* exception)
    {
        ScriptingExceptionInfo info;
        if (!ExtractExceptionInfo(reinterpret_cast<MonoException*>(exception), info))
            return "an exception that could not be described";
        return info.message + "\n" + info.processedStackTrace;
    }

    bool IsClassNamed(MonoObject* object, const char* name)
    {
        for (MonoClass* klass = mono_object_get_class(object); klass; klass = mono_class_get_parent(klass))
        {
            if (strcmp(mono_class_get_name(klass), name) == 0)
                return true;
        }
        return false;
    }

    class ManagedTest : public ::testing::Test
    {
    public:
        ManagedTest(MonoClass* klass, MonoMethod* method, MonoMethod* setUp, MonoMethod* tearDown)
            : m_Class(klass), m_Method(method), m_SetUp(setUp), m_TearDown(tearDown) {}

        void TestBody() override
        {
            MonoObject* fixture = mono_object_new(mono_domain_get(), m_Class);
            ScriptingExceptionPtr constructorException = nullptr;
            InvokeDefaultConstructor(fixture, &constructorException);
            if (constructorException != nullptr)
            {
                ADD_FAILURE() << "constructor threw: " << Describe(reinterpret_cast<MonoObject*>(constructorException));
                return;
            }
            if (m_SetUp && !Run(fixture, m_SetUp, "SetUp"))
                return;
            Run(fixture, m_Method, nullptr);
            if (m_TearDown)
                Run(fixture, m_TearDown, "TearDown");
            if (!m_Ignored.empty())
                GTEST_SKIP() << m_Ignored;
        }

    private:
        bool Run(MonoObject* fixture, MonoMethod* method, const char* phase)
        {
            MonoObject* exception = nullptr;
            mono_runtime_invoke(method, fixture, nullptr, &exception);
            if (exception == nullptr || IsClassNamed(exception, "SuccessException"))
                return true;
            if (IsClassNamed(exception, "IgnoreException"))
            {
                m_Ignored = Describe(exception);
                return false;
            }
            ADD_FAILURE() << (phase ? phase : "") << (phase ? " threw: " : "") << Describe(exception);
            return false;
        }

        MonoClass* m_Class;
        MonoMethod* m_Method;
        MonoMethod* m_SetUp;
        MonoMethod* m_TearDown;
        std::string m_Ignored;
    };

    MonoMethod* FindAttributed(MonoClass* klass, MonoClass* attribute)
    {
        for (MonoClass* current = klass; current; current = mono_class_get_parent(current))
        {
            void* iterator = nullptr;
            while (MonoMethod* method = mono_class_get_methods(current, &iterator))
            {
                if (HasAttribute(method, attribute))
                    return method;
            }
        }
        return nullptr;
    }

    int RegisterManagedTests(MonoImage* image)
    {
        MonoImageOpenStatus status = MONO_IMAGE_OK;
        MonoAssembly* nunit = mono_assembly_load_with_partial_name("nunit.framework", &status);
        if (nunit == nullptr)
        {
            fprintf(stderr, "nunit.framework cannot be loaded\n");
            return -1;
        }
        MonoImage* nunitImage = mono_assembly_get_image(nunit);
        NUnitClasses nunitClasses;
        nunitClasses.test = mono_class_from_name(nunitImage, "NUnit.Framework", "TestAttribute");
        nunitClasses.setUp = mono_class_from_name(nunitImage, "NUnit.Framework", "SetUpAttribute");
        nunitClasses.tearDown = mono_class_from_name(nunitImage, "NUnit.Framework", "TearDownAttribute");

        int registered = 0;
        int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
        for (int row = 1; row < rows; ++row)  // row 0 is <Module>
        {
            MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | (uint32_t)(row + 1));
            if (klass == nullptr)
                continue;
            MonoMethod* setUp = FindAttributed(klass, nunitClasses.setUp);
            MonoMethod* tearDown = FindAttributed(klass, nunitClasses.tearDown);
            std::string suite = std::string(mono_class_get_namespace(klass));
            suite += suite.empty() ? "" : "_";
            suite += mono_class_get_name(klass);
            for (char& c : suite)
            {
                if (c == '.' || c == '/' || c == '`')
                    c = '_';
            }
            void* iterator = nullptr;
            while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
            {
                if (!HasAttribute(method, nunitClasses.test))
                    continue;
                std::string name = mono_method_get_name(method);
                ::testing::RegisterTest(suite.c_str(), name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                                        [=]() -> ::testing::Test* {
                                            return new ManagedTest(klass, method, setUp, tearDown);
                                        });
                ++registered;
            }
        }
        return registered;
    }
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
#if defined(VEXIL_MANAGED_TEST_ASSEMBLY)
    std::string assembly = VEXIL_MANAGED_TEST_ASSEMBLY;
#else
    std::string assembly;
#endif
    for (int i = 1; i < argc; ++i)
    {
        const char* prefix = "--managed-tests=";
        if (strncmp(argv[i], prefix, strlen(prefix)) == 0)
            assembly = argv[i] + strlen(prefix);
    }
    if (assembly.empty())
    {
        fprintf(stderr, "usage: %s --managed-tests=<assembly.dll> [gtest options]\n", argv[0]);
        return 2;
    }
    std::string fileName = assembly.substr(assembly.find_last_of('/') + 1);

    ScriptingTestSetup setup;
    setup.assemblyFiles = {BuiltEngineAssembly(), assembly};
    setup.assemblyNames = {"VexilEngine.dll", "", fileName};
#if defined(VEXIL_MANAGED_TEST_REFERENCES)
    // Further assemblies the test assembly references (':'-separated paths), copied beside it and listed after it
    // as the player lists its script assemblies, so that scripts and serialized classes stored in data find them.
    const std::string references = VEXIL_MANAGED_TEST_REFERENCES;
    for (size_t start = 0; start < references.size();)
    {
        size_t end = references.find(':', start);
        if (end == std::string::npos)
            end = references.size();
        if (end > start)
        {
            const std::string path = references.substr(start, end - start);
            setup.assemblyFiles.push_back(path);
            setup.assemblyNames.push_back(path.substr(path.find_last_of('/') + 1));
        }
        start = end + 1;
    }
#endif
    ::testing::AddGlobalTestEnvironment(new ScriptingTestEnvironment(setup));
    if (!ScriptingTestEnvironment::Start(setup) || GetMonoManager().GetScriptImage(2) == nullptr)
    {
        fprintf(stderr, "the managed runtime did not start:\n%s\n", ScriptingTestEnvironment::StartupLog().c_str());
        return 1;
    }
    if (RegisterManagedTests(GetMonoManager().GetScriptImage(2)) < 0)
        return 1;
    return RUN_ALL_TESTS();
}
