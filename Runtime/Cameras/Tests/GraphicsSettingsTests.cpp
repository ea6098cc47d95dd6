#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Scene/Tests/SceneTestClasses.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/GraphicsSettings.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
class Environment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectSystem();
        RegisterSceneClassesForTests();
        if (!IsClassDeclared(kClassGraphicsSettings))
            AddClassRegistration(kClassGraphicsSettings, &GraphicsSettings::RegisterClass,
                                 &GraphicsSettings::InitializeClass, nullptr, &GraphicsSettings::CleanupClass);
        if (!IsClassDeclared(kClassCamera))
            AddClassRegistration(kClassCamera, &Camera::RegisterClass, &Camera::InitializeClass, nullptr, nullptr);
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
    }
};
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new Environment());

std::vector<ShaderReference> RoundTrip(const std::vector<int>& ids, size_t* storedSize)
{
    GraphicsSettings* settings = CreateObjectFromCode<GraphicsSettings>();
    for (int id : ids)
        settings->GetAlwaysIncludedShaders().push_back(ShaderReference{id});
    SerializeByteArray bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        settings->TransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
    }
    *storedSize = bytes.size();
    GraphicsSettings* loaded = CreateObjectFromCode<GraphicsSettings>();
    loaded->GetAlwaysIncludedShaders().resize(7);
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader;
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    loaded->TransferRead(reader);
    std::vector<ShaderReference> result = loaded->GetAlwaysIncludedShaders();
    DeleteObjectNow(settings);
    DeleteObjectNow(loaded);
    return result;
}

TEST(GraphicsSettings, ShaderListRoundTrips)
{
    size_t size = 0;
    EXPECT_TRUE(RoundTrip({}, &size).empty());
    EXPECT_EQ(size, 4u);
    std::vector<ShaderReference> three = RoundTrip({-20, 10002, -4}, &size);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].instanceID, -20);
    EXPECT_EQ(three[1].instanceID, 10002);
    EXPECT_EQ(three[2].instanceID, -4);
}

TEST(GraphicsSettings, TypeTreeAndRenderManager)
{
    EXPECT_NE(GetRenderManagerPtr(), nullptr);
    GraphicsSettings* settings = CreateObjectFromCode<GraphicsSettings>();
    TypeTree tree;
    TypeTreeBuilder builder(tree, 0);
    settings->TransferTypeTree(builder);
    const std::string dump = tree.DebugString();
    for (const char* part : {"GraphicsSettings", "m_AlwaysIncludedShaders", "vector", "PPtr<Shader>", "m_PathID"})
        EXPECT_NE(dump.find(part), std::string::npos) << part << "\n" << dump;
    DeleteObjectNow(settings);
}
} // namespace
