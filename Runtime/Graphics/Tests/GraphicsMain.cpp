#include "Runtime/Graphics/Tests/GraphicsTestSupport.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
class ObjectEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectSystem();
        AddClassRegistration(kClassTexture, &Texture::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassTexture2D, &Texture2D::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassCubemap, &Cubemap::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassRenderTexture, &RenderTexture::RegisterClass, nullptr, nullptr, nullptr);
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
    }
};
} // namespace

static ::testing::Environment* const s_Screen = ::testing::AddGlobalTestEnvironment(new GlesScreenEnvironment());
static ::testing::Environment* const s_Objects = ::testing::AddGlobalTestEnvironment(new ObjectEnvironment());
