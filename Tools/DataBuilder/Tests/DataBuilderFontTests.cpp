#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/IMGUI/Tests/VirtualClock.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Scene/GameObjectUtility.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/Legacy/MeshParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/TrailRenderer.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMesh.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
std::vector<char> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The player's time manager, which the builder itself never makes, for the levels these tests play.
class PlayerTimeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        AddClassRegistration(kClassTimeManager, &TimeManager::RegisterClass, nullptr, nullptr, nullptr);
    }
};
::testing::Environment* const s_PlayerTime = ::testing::AddGlobalTestEnvironment(new PlayerTimeEnvironment());

class DataBuilderFontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeDataBuilderEngine();
        m_Folder = std::string(::testing::TempDir()) + "/vexil_builder_fonts_" + std::to_string(::getpid());
        ASSERT_EQ(std::system(("rm -rf '" + m_Folder + "' && mkdir -p '" + m_Folder + "'").c_str()), 0);
    }
    void TearDown() override { std::system(("rm -rf '" + m_Folder + "'").c_str()); }
    void Restart()
    {
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPtrs(kClassObject, objects, false);
        for (Object* object : objects)
            DeleteObjectLocked(object);
        for (int i = 0; i < kManagerCount; ++i)
            SetManagerSlot(i, nullptr);
        ReleasePersistentManager();
        CreatePathNamePersistentManager();
        GetPersistentManager()->SetDataFolder(m_Folder);
    }
    bool Build(const std::string& text, std::string& error)
    {
        DataDescription description;
        if (!ParseDescription(text, description, error))
            return false;
        description.folder = m_Folder;
        return BuildData(description, m_Folder, error);
    }
    template <class T> T* Load(const std::string& file, int32_t pathID)
    {
        return dynamic_pptr_cast<T>(
            ResolveObjectPPtr(GetPersistentManager()->GetInstanceIDFromPathAndPathID(file, pathID)));
    }
    std::string m_Folder;
};
} // namespace

TEST_F(DataBuilderFontTest, DynamicFontEmbedsItsFileAndStoresNoGlyphs)
{
    std::string error;
    ASSERT_TRUE(Build(R"(
file "fonts"
object 1 "Font"
  m_Name: "Arial"
  source: "Arial.ttf"
  m_ConvertCase: -2
  m_FontSize: 13.7
  m_Ascent: 12
  m_LineSpacing: 15
  m_FontNames: ["Arial"]
  m_Texture: ref(2)
  m_CharacterRects: [{index: 65, uv: {x: 0, y: 0, width: 1, height: 1}, vert: {x: 0, y: 0, width: 1, height: 1}, width: 3, flipped: false}]
object 2 "Texture2D"
  m_Name: "Arial"
)",
                      error))
        << error;
    Restart();
    Font* font = Load<Font>("fonts", 1);
    ASSERT_NE(nullptr, font);
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_EQ(13, font->GetFontSize());
    EXPECT_EQ(ReadFile("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"), font->GetFontData());
    EXPECT_TRUE(font->GetCharacterRects().empty());
    // The embedded face (Liberation Sans) names the font first; the stored name follows.
    ASSERT_EQ(2u, font->GetFontNames().size());
    EXPECT_EQ("Liberation Sans", font->GetFontNames()[0]);
    EXPECT_EQ("Arial", font->GetFontNames()[1]);
    const uint16_t text[] = {'H', 'i'};
    ASSERT_TRUE(font->RequestCharactersInTexture(text, 2, 0, 0));
    EXPECT_GT(font->CharacterAdvance('H', 0, 0), 0.0f);
}

TEST_F(DataBuilderFontTest, StaticFontKeepsItsTableAndBadSourcesAreRefused)
{
    std::string error;
    ASSERT_TRUE(Build(R"(
file "fonts"
object 1 "Font"
  m_LineSpacing: 9
  m_CharacterRects: [{index: 66, uv: {x: 0.5, y: 0.25, width: 0.125, height: -0.25}, vert: {x: 1, y: -2, width: 7, height: -9}, width: 8, flipped: true}]
)",
                      error))
        << error;
    Restart();
    Font* font = Load<Font>("fonts", 1);
    ASSERT_NE(nullptr, font);
    ASSERT_EQ(1u, font->GetCharacterRects().size());
    const CharacterInfo& info = font->GetCharacterRects()[0];
    EXPECT_EQ(66u, info.index);
    EXPECT_EQ(Rectf(0.5f, 0.25f, 0.125f, -0.25f), info.uv);
    EXPECT_EQ(Rectf(1, -2, 7, -9), info.vert);
    EXPECT_EQ(8.0f, info.width);
    EXPECT_TRUE(info.flipped);
    EXPECT_EQ(8.0f, font->CharacterAdvance('B', 0, 0));

    EXPECT_FALSE(Build("file \"f\"\nobject 1 \"Font\"\n  source: \"../x.ttf\"\n", error));
    EXPECT_NE(std::string::npos, error.find("inside the description's folder")) << error;
    EXPECT_FALSE(Build("file \"f\"\nobject 1 \"Font\"\n  source: \"NoSuchFont.ttf\"\n", error));
    EXPECT_NE(std::string::npos, error.find("cannot read")) << error;
}

TEST_F(DataBuilderFontTest, TextMeshesAndTrailsKeepTheirStoredFields)
{
    std::string error;
    ASSERT_TRUE(Build(R"(
file "level"
object 1 "Font"
  m_LineSpacing: 9
object 3 "TextMesh"
  m_Text: "Hi"
  m_Font: ref(1)
  m_OffsetZ: -2
  m_CharacterSize: 0.5
  m_Anchor: 8
  m_Alignment: 2
  m_FontSize: 20
  m_RichText: false
  m_Color: {rgba: 0xFF0080FF}
object 4 "TrailRenderer"
  m_Time: 1.5
  m_StartWidth: 1
  m_EndWidth: 0
  m_Colors: {"m_Color[0]": {rgba: 0xFF0000FF}, "m_Color[4]": {rgba: 0x00FF0000}}
  m_MinVertexDistance: 0.25
  m_Autodestruct: true
)",
                      error))
        << error;
    Restart();
    TextMesh* text = Load<TextMesh>("level", 3);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ("Hi", text->GetText());
    EXPECT_EQ(Load<Font>("level", 1), text->GetFont());
    EXPECT_EQ(0.5f, text->GetCharacterSize());
    EXPECT_EQ(8, text->GetAnchor());
    EXPECT_EQ(2, text->GetAlignment());
    EXPECT_EQ(20, text->GetFontSize());
    EXPECT_FALSE(text->GetRichText());
    EXPECT_EQ(0xFF0080FFu, text->GetColor());
    EXPECT_EQ(1.0f, text->GetLineSpacing()); // not stored: the default

    TrailRenderer* trail = Load<TrailRenderer>("level", 4);
    ASSERT_NE(nullptr, trail);
    EXPECT_EQ(1.5f, trail->GetTime());
    EXPECT_EQ(1.0f, trail->GetStartWidth());
    EXPECT_EQ(0.0f, trail->GetEndWidth());
    EXPECT_EQ(0.25f, trail->GetMinVertexDistance());
    EXPECT_TRUE(trail->GetAutodestruct());
    EXPECT_EQ(0xFF0000FFu, trail->GetColors().colors[0]);
    EXPECT_EQ(0xFFFFFFFFu, trail->GetColors().colors[1]); // not stored: white
    EXPECT_EQ(0x00FF0000u, trail->GetColors().colors[4]);
}

TEST_F(DataBuilderFontTest, ParticleSystemsKeepTheirModulesCurvesAndGradients)
{
    std::string error;
    ASSERT_TRUE(Build(R"(
file "level"
object 1 "ParticleSystem"
  lengthInSec: 2
  looping: false
  randomSeed: 7
  InitialModule: {startLifetime: {scalar: 1}, startSpeed: {scalar: 5, minMaxState: 3,
                  minCurve: {m_Curve: [{time: 0, value: 2, inSlope: 0, outSlope: 0}]},
                  maxCurve: {m_Curve: [{time: 0, value: 4, inSlope: 0, outSlope: 0}]}},
                  startColor: {maxColor: {rgba: 0xFF0000FF}}, maxNumParticles: 50}
  ShapeModule: {type: 5, boxX: 2, boxY: 0, boxZ: 0}
  EmissionModule: {rate: {scalar: 100}, cnt0: 20, time0: 0.5, m_BurstCount: 200}
  ColorModule: {enabled: true, gradient: {minMaxState: 1, maxGradient: {key1: {rgba: 0xFF000000}}}}
  UVModule: {enabled: true, tilesX: 4, tilesY: 4, cycles: 2.7}
  CollisionModule: {enabled: true, type: 1, plane2: ref(3), dampen: 1.5, bounce: 0.25, minKillSpeed: 2,
                    collidesWith: {m_Bits: 5}, quality: 2, voxelSize: 0.75, collisionMessages: true}
object 3 "Transform"
  m_LocalRotation: {x: 0, y: 0, z: 0, w: 1}
  m_LocalScale: {x: 1, y: 1, z: 1}
object 2 "ParticleSystemRenderer"
  m_RenderMode: 1
  m_LengthScale: 3
  m_SortMode: 2
  m_MaxParticleSize: -1
)",
                      error))
        << error;
    Restart();
    ParticleSystem* system = Load<ParticleSystem>("level", 1);
    ASSERT_NE(nullptr, system);
    EXPECT_EQ(2.0f, system->GetSettings().lengthInSec);
    EXPECT_FALSE(system->GetSettings().looping);
    EXPECT_EQ(7u, system->GetSettings().randomSeed);
    const InitialModule& initial = system->GetInitialModule();
    EXPECT_EQ(50, initial.maxNumParticles);
    EXPECT_FLOAT_EQ(15.0f, EvaluateMinMaxCurve(initial.startSpeed, 0.0f, 0.5f)); // 5 x (2 .. 4) at the middle
    EXPECT_EQ(0xFF0000FFu, initial.startColor.maxColor.GetUInt32());
    EXPECT_EQ(int(kShapeBox), system->GetShapeModule().type);
    EXPECT_EQ(4, system->GetEmissionModule().data.burstCount); // a stored 200 means all four
    EXPECT_EQ(20, system->GetEmissionModule().data.burstParticleCount[0]);
    EXPECT_TRUE(system->GetColorModule().enabled);
    EXPECT_EQ(kMMGGradient, system->GetColorModule().gradient.minMaxState);
    EXPECT_EQ(255, system->GetColorModule().gradient.maxGradient.keys[1].a);
    EXPECT_EQ(0, system->GetColorModule().gradient.maxGradient.keys[1].r);
    EXPECT_EQ(2.0f, system->GetUVModule().cycles);
    const CollisionModule& collision = system->GetCollisionModule();
    EXPECT_TRUE(collision.enabled);
    EXPECT_EQ(1, collision.type);
    EXPECT_EQ(nullptr, collision.planes[0].Get());
    ASSERT_NE(nullptr, collision.planes[2].Get());
    EXPECT_EQ(Load<Transform>("level", 3), collision.planes[2].Get());
    EXPECT_EQ(1.0f, collision.dampen); // kept within [0, 1]
    EXPECT_EQ(0.25f, collision.bounce);
    EXPECT_EQ(2.0f, collision.minKillSpeed);
    EXPECT_EQ(5u, collision.collidesWith);
    EXPECT_EQ(2, collision.quality);
    EXPECT_EQ(0.75f, collision.voxelSize);
    EXPECT_TRUE(collision.collisionMessages);

    ParticleSystemRenderer* renderer = Load<ParticleSystemRenderer>("level", 2);
    ASSERT_NE(nullptr, renderer);
    EXPECT_EQ(int(kParticleStretched), renderer->GetRenderMode());
    EXPECT_EQ(3.0f, renderer->GetQuadSettings().lengthScale);
    EXPECT_EQ(2, renderer->GetSortMode());
    renderer->CheckConsistency();
    EXPECT_EQ(0.0f, renderer->GetQuadSettings().maxParticleSize);
}

TEST_F(DataBuilderFontTest, LegacyParticleComponentsKeepTheirSettings)
{
    std::string error;
    ASSERT_TRUE(Build(R"(
file "level"
object 1 "EllipsoidParticleEmitter"
  m_Emit: false
  minSize: 0.5
  maxEnergy: 7
  worldVelocity: {x: 1, y: 2, z: 3}
  "Simulate in Worldspace?": false
  m_OneShot: true
  m_Ellipsoid: {x: 4, y: 5, z: 6}
  m_MinEmitterRange: 0.25
object 2 "MeshParticleEmitter"
  m_Systematic: true
  m_MaxNormalVelocity: 3
object 3 "ParticleAnimator"
  "Does Animate Color?": false
  "colorAnimation[2]": {rgba: 0xFF0000FF}
  force: {x: 0, y: -9, z: 0}
  damping: 4
  autodestruct: true
object 4 "ParticleRenderer"
  m_StretchParticles: 3
  m_MaxParticleSize: 0.5
  "UV Animation": {"x Tile": 4, "y Tile": 2, cycles: 2.5}
)",
                      error))
        << error;
    Restart();
    EllipsoidParticleEmitter* ellipsoid = Load<EllipsoidParticleEmitter>("level", 1);
    ASSERT_NE(nullptr, ellipsoid);
    EXPECT_FALSE(ellipsoid->emit);
    EXPECT_EQ(0.5f, ellipsoid->minSize);
    EXPECT_EQ(0.1f, ellipsoid->maxSize); // not stored: the default
    EXPECT_EQ(7.0f, ellipsoid->maxEnergy);
    EXPECT_EQ(Vector3f(1, 2, 3), ellipsoid->worldVelocity);
    EXPECT_FALSE(ellipsoid->useWorldSpace);
    EXPECT_TRUE(ellipsoid->oneShot);
    EXPECT_EQ(Vector3f(4, 5, 6), ellipsoid->ellipsoid);
    EXPECT_EQ(0.25f, ellipsoid->minEmitterRange);

    MeshParticleEmitter* mesh = Load<MeshParticleEmitter>("level", 2);
    ASSERT_NE(nullptr, mesh);
    EXPECT_TRUE(mesh->systematic);
    EXPECT_FALSE(mesh->interpolateTriangles);
    EXPECT_EQ(3.0f, mesh->maxNormalVelocity);

    ParticleAnimator* animator = Load<ParticleAnimator>("level", 3);
    ASSERT_NE(nullptr, animator);
    EXPECT_FALSE(animator->doesAnimateColor);
    EXPECT_EQ(255, animator->colorAnimation[2].r);
    EXPECT_EQ(0, animator->colorAnimation[2].g);
    EXPECT_EQ(180, animator->colorAnimation[1].a); // not stored: the default
    EXPECT_EQ(Vector3f(0, -9, 0), animator->force);
    EXPECT_EQ(1.0f, animator->damping); // clamped on reading
    EXPECT_EQ(int(ParticleAnimator::kAutodestructOn), animator->GetAutodestructState());

    ParticleRenderer* renderer = Load<ParticleRenderer>("level", 4);
    ASSERT_NE(nullptr, renderer);
    EXPECT_EQ(int(ParticleRenderer::kStretchedBehind), renderer->stretchParticles);
    EXPECT_EQ(0.5f, renderer->maxParticleSize);
    EXPECT_EQ(4, renderer->xTile);
    EXPECT_EQ(2, renderer->yTile);
    EXPECT_EQ(2.5f, renderer->cycles);
    EXPECT_EQ(8, renderer->GetFrameCount()); // built on load
}

// A level of particle systems as the builder writes it, played at 60 frames a second on a virtual clock: counts
// and placements come out of the loaded settings exactly as from settings made in code.
TEST_F(DataBuilderFontTest, BuiltParticleLevelEmitsAndPlacesAsConfigured)
{
    std::string error;
    ASSERT_TRUE(Build(R"(
file "level"
object 1 "GameObject"
  m_Component: [[4, ref(2)], [198, ref(3)], [199, ref(4)]]
  m_Name: "Cone"
  m_IsActive: 1
object 2 "Transform"
  m_GameObject: ref(1)
  m_LocalRotation: {x: 0, y: 0, z: 0, w: 1}
  m_LocalScale: {x: 1, y: 1, z: 1}
object 3 "ParticleSystem"
  m_GameObject: ref(1)
  randomSeed: 7
  InitialModule: {startLifetime: {scalar: 1}, startSpeed: {scalar: 5}}
  EmissionModule: {rate: {scalar: 100}}
object 4 "ParticleSystemRenderer"
  m_GameObject: ref(1)
object 10 "GameObject"
  m_Component: [[4, ref(11)], [198, ref(12)]]
  m_Name: "Sphere"
  m_IsActive: 1
object 11 "Transform"
  m_GameObject: ref(10)
  m_LocalRotation: {x: 0, y: 0, z: 0, w: 1}
  m_LocalScale: {x: 1, y: 1, z: 1}
object 12 "ParticleSystem"
  m_GameObject: ref(10)
  randomSeed: 7
  InitialModule: {startSpeed: {scalar: 0}}
  ShapeModule: {type: 1, radius: 2}
  EmissionModule: {rate: {scalar: 0}, cnt0: 200, time0: 0, m_BurstCount: 1}
object 20 "GameObject"
  m_Component: [[4, ref(21)], [198, ref(22)]]
  m_Name: "Mesh"
  m_IsActive: 1
object 21 "Transform"
  m_GameObject: ref(20)
  m_LocalRotation: {x: 0, y: 0, z: 0, w: 1}
  m_LocalScale: {x: 1, y: 1, z: 1}
object 22 "ParticleSystem"
  m_GameObject: ref(20)
  randomSeed: 7
  InitialModule: {startSpeed: {scalar: 0}, maxNumParticles: 5000}
  ShapeModule: {type: 6, placementMode: 2, m_Mesh: ref(23)}
  EmissionModule: {rate: {scalar: 0}, cnt0: 4000, time0: 0, m_BurstCount: 1}
object 23 "Mesh"
  m_Name: "two triangles"
  vertices: [[0, 0, 0], [3, 0, 0], [0, 2, 0], [-1, 0, 0], [-2, 0, 0], [-1, 2, 0]]
  subMeshes: [{indices: [0, 1, 2, 3, 4, 5], topology: 0}]
object 30 "GameObject"
  m_Component: [[4, ref(31)], [198, ref(32)]]
  m_Name: "Shared"
  m_IsActive: 1
object 31 "Transform"
  m_GameObject: ref(30)
  m_LocalRotation: {x: 0, y: 0, z: 0, w: 1}
  m_LocalScale: {x: 1, y: 1, z: 1}
object 32 "ParticleSystem"
  m_GameObject: ref(30)
  randomSeed: 7
  InitialModule: {startSpeed: {scalar: 0},
                  startLifetime: {scalar: 1, minMaxState: 3, minCurve: {m_Curve: [{time: 0, value: 1, inSlope: 0, outSlope: 0}]},
                                  maxCurve: {m_Curve: [{time: 0, value: 3, inSlope: 0, outSlope: 0}]}},
                  startSize: {scalar: 1, minMaxState: 3, minCurve: {m_Curve: [{time: 0, value: 2, inSlope: 0, outSlope: 0}]},
                              maxCurve: {m_Curve: [{time: 0, value: 6, inSlope: 0, outSlope: 0}]}}}
  EmissionModule: {rate: {scalar: 0}, cnt0: 50, time0: 0, m_BurstCount: 1}
)",
                      error))
        << error;
    Restart();
    VirtualClock clock(10.0);
    TimeManager* time = CreateObjectFromCode<TimeManager>();
    time->RestartClocks();
    SetManagerSlot(kTimeManager, time);
    time->AdvanceFrame();
    time->AdvanceFrame();
    // Loaded additively as the player loads a level: the objects become scene objects and wake up active.
    PreloadLevelOperation* operation = PreloadLevel("level", "", 1, kLoadLevelAdditive, true);
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    operation->Release();
    ParticleSystem* systems[4] = {};
    const char* const names[4] = {"Cone", "Sphere", "Mesh", "Shared"};
    std::vector<Object*> objects;
    Object::FindAllDerivedObjectPtrs(kClassGameObject, objects, false);
    for (int i = 0; i < 4; ++i)
    {
        for (Object* object : objects)
            if (object->GetName() == std::string(names[i]))
                systems[i] = static_cast<ParticleSystem*>(
                    static_cast<GameObject*>(object)->FindComponentByClass(kClassParticleSystem));
        ASSERT_NE(nullptr, systems[i]) << names[i];
        ASSERT_TRUE(systems[i]->GetGameObjectPtr()->IsActive());
        systems[i]->Play();
    }
    for (int frame = 0; frame < 60; ++frame)
    {
        clock.Advance(1.0 / 60.0);
        time->AdvanceFrame();
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }

    // Rate 100 for 1 s from the default cone: births on the unit disk at z = 0, within 25 degrees of +z, each
    // particle 5 x its age from its birth point.
    const ParticleArrays& cone = systems[0]->GetParticles();
    EXPECT_NEAR(100.0, double(cone.GetParticleCount()), 1.0);
    for (size_t i = 0; i < cone.GetParticleCount(); ++i)
    {
        const float age = cone.startLifetime[i] - cone.lifetime[i];
        EXPECT_NEAR(5.0f, Magnitude(cone.velocity[i]), 1e-4f);
        const Vector3f birth = cone.position[i] - cone.velocity[i] * age;
        EXPECT_NEAR(0.0f, birth.z, 1e-4f) << i;
        EXPECT_LE(std::sqrt(birth.x * birth.x + birth.y * birth.y), 1.0f + 1e-4f) << i;
        EXPECT_LE(std::acos(std::min(1.0f, cone.velocity[i].z / 5.0f)), 25.0f * 3.14159265f / 180.0f + 1e-4f) << i;
    }
    // The sphere surface of radius 2.
    const ParticleArrays& sphere = systems[1]->GetParticles();
    ASSERT_EQ(200u, sphere.GetParticleCount());
    for (size_t i = 0; i < 200; ++i)
        EXPECT_NEAR(2.0f, Magnitude(sphere.position[i]), 1e-4f);
    // Triangles of areas 3 (x >= 0) and 1 (x <= -1): about three quarters land on the larger.
    const ParticleArrays& mesh = systems[2]->GetParticles();
    ASSERT_EQ(4000u, mesh.GetParticleCount());
    int inLarger = 0;
    for (size_t i = 0; i < 4000; ++i)
        inLarger += mesh.position[i].x >= -0.5f ? 1 : 0;
    EXPECT_NEAR(3000.0, double(inLarger), 120.0);
    // Lifetime 1 to 3 and size 2 to 6 take one shared random value: size = 2 x lifetime.
    const ParticleArrays& shared = systems[3]->GetParticles();
    ASSERT_GT(shared.GetParticleCount(), 0u);
    for (size_t i = 0; i < shared.GetParticleCount(); ++i)
        EXPECT_NEAR(2.0f * shared.startLifetime[i], shared.size[i], 1e-4f) << i;

    for (ParticleSystem* system : systems)
        DestroyGameObjectHierarchy(system->GetGameObject());
    SetManagerSlot(kTimeManager, nullptr);
    DeleteObjectNow(time);
}
