// Lit frames drawn through the engine on the headless screen: the built-in lit shader "Diffuse", a material and
// meshes made by the data builder, a camera, lights and render settings; pixels and draw counts read back.

#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"
#include "Tools/BuildTree/BuildTreePath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderLoops/GraphicsBlit.h"
#include "Runtime/Cameras/RenderLoops/RenderLoop.h"
#include "Runtime/Cameras/RenderLoops/ShadowMaps.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Cameras/RenderSettings.h"
#include "Runtime/Cameras/ShadowCulling.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Light.h"
#include "Runtime/Graphics/LightManager.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/MeshFilter.h"
#include "Runtime/Meshes/Renderers/MeshRenderer.h"
#include "Runtime/Meshes/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Misc/PlayerClassRegistration.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/Tests/LogCapture.h"
#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
// The bundle: the lit shader as the built-in resources have it, a grey material, the unit cube, a 10 x 10 quad of
// four vertices facing up, the render settings (ambient 0.2), the quality levels and a soft spot cookie.
const char* const kBundle = R"(
file "lit"
object 1 "Shader"
  m_Name: "Normal-Diffuse"
  source: "Diffuse.shader"
object 2 "Material"
  m_Name: "grey"
  m_Shader: ref(1)
  m_SavedProperties: {m_Colors: [[{name: "_Color"}, {r: 0.5, g: 0.5, b: 0.5, a: 1}]]}
object 3 "Mesh"
  m_Name: "Cube"
  primitive: "Cube.fbx"
object 4 "Mesh"
  m_Name: "Floor"
  vertices: [[-5, 0, -5], [5, 0, -5], [5, 0, 5], [-5, 0, 5]]
  normals: [[0, 1, 0], [0, 1, 0], [0, 1, 0], [0, 1, 0]]
  uv: [[0, 0], [1, 0], [1, 1], [0, 1]]
  subMeshes: [{indices: [0, 2, 1, 0, 3, 2], topology: 0}]
object 5 "RenderSettings" reset
  m_AmbientLight: {r: 0.2, g: 0.2, b: 0.2, a: 1}
object 6 "QualitySettings" reset
object 8 "Shader"
  m_Name: "Invert"
  source: "Invert.shader"
object 9 "Material"
  m_Name: "invert"
  m_Shader: ref(8)
object 10 "Shader"
  m_Name: "BlitCopy"
  source: "BlitCopy.shader"
object 12 "Shader"
  m_Name: "Internal-PrePassLighting"
  source: "Internal-PrePassLighting.shader"
object 13 "Mesh"
  m_Name: "icosphere"
  primitive: "icosphere.fbx"
object 14 "Mesh"
  m_Name: "icosahedron"
  primitive: "icosahedron.fbx"
object 11 "Material"
  m_Name: "grey late"
  m_Shader: ref(1)
  m_CustomRenderQueue: 3000
  m_SavedProperties: {m_Colors: [[{name: "_Color"}, {r: 0.5, g: 0.5, b: 0.5, a: 1}]]}
object 7 "Mesh"
  m_Name: "SkinnedBar"
  vertices: [[0, -0.25, 0], [1, -0.25, 0], [1, 0.25, 0], [0, 0.25, 0],
             [1, -0.25, 0], [2, -0.25, 0], [2, 0.25, 0], [1, 0.25, 0]]
  normals: [[0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1]]
  uv: [[0, 0], [1, 0], [1, 1], [0, 1], [0, 0], [1, 0], [1, 1], [0, 1]]
  subMeshes: [{indices: [0, 3, 2, 0, 2, 1, 4, 7, 6, 4, 6, 5], topology: 0}]
  boneWeights: [{weights: [1, 0, 0, 0], bones: [0, 0, 0, 0]}, {weights: [1, 0, 0, 0], bones: [0, 0, 0, 0]},
                {weights: [1, 0, 0, 0], bones: [0, 0, 0, 0]}, {weights: [1, 0, 0, 0], bones: [0, 0, 0, 0]},
                {weights: [1, 0, 0, 0], bones: [1, 0, 0, 0]}, {weights: [1, 0, 0, 0], bones: [1, 0, 0, 0]},
                {weights: [1, 0, 0, 0], bones: [1, 0, 0, 0]}, {weights: [1, 0, 0, 0], bones: [1, 0, 0, 0]}]
  bindposes: [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1]]
object 20 "Mesh"
  m_Name: "SkinnedBarByPath"
  vertices: [[0, -0.25, 0], [1, -0.25, 0], [1, 0.25, 0], [0, 0.25, 0],
             [1, -0.25, 0], [2, -0.25, 0], [2, 0.25, 0], [1, 0.25, 0]]
  normals: [[0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1]]
  uv: [[0, 0], [1, 0], [1, 1], [0, 1], [0, 0], [1, 0], [1, 1], [0, 1]]
  subMeshes: [{indices: [0, 3, 2, 0, 2, 1, 4, 7, 6, 4, 6, 5], topology: 0}]
  boneWeights: [{weights: [1, 0, 0, 0], bones: [0, 0, 0, 0]}, {weights: [1, 0, 0, 0], bones: [0, 0, 0, 0]},
                {weights: [1, 0, 0, 0], bones: [0, 0, 0, 0]}, {weights: [1, 0, 0, 0], bones: [0, 0, 0, 0]},
                {weights: [1, 0, 0, 0], bones: [1, 0, 0, 0]}, {weights: [1, 0, 0, 0], bones: [1, 0, 0, 0]},
                {weights: [1, 0, 0, 0], bones: [1, 0, 0, 0]}, {weights: [1, 0, 0, 0], bones: [1, 0, 0, 0]}]
  bindposes: [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1]]
  boneNameHashes: [4216214021, 3709287913]
object 90 "Texture2D"
  m_Name: "Soft"
  generated: "soft spot"
  width: 64
object 91 "Shader"
  m_Name: "Shadow-ScreenBlur"
  source: "Shadow-ScreenBlur.shader"
object 92 "Shader"
  m_Name: "Shadow-ScreenBlurRotated"
  source: "Shadow-ScreenBlurRotated.shader"
object 17 "Cubemap"
  m_Name: "Hood"
  faces: ["hood-px.png", "hood-nx.png", "hood-py.png", "hood-ny.png", "hood-pz.png", "hood-nz.png"]
  m_TextureSettings: {m_FilterMode: 0, m_Aniso: 1, m_MipBias: 0, m_WrapMode: 1}
object 18 "Texture2D"
  m_Name: "Spot"
  generated: "soft spot"
  width: 64
  m_TextureSettings: {m_FilterMode: 1, m_Aniso: 1, m_MipBias: 0, m_WrapMode: 1}
object 16 "Mesh"
  m_Name: "pyramid"
  primitive: "pyramid.fbx"
object 15 "Mesh"
  m_Name: "Pair"
  vertices: [[-2, -0.75, 0], [-0.5, -0.75, 0], [-0.5, 0.75, 0], [-2, 0.75, 0],
             [0.5, -0.75, 0], [2, -0.75, 0], [2, 0.75, 0], [0.5, 0.75, 0]]
  normals: [[0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1]]
  uv: [[0, 0], [1, 0], [1, 1], [0, 1], [0, 0], [1, 0], [1, 1], [0, 1]]
  subMeshes: [{indices: [0, 3, 2, 0, 2, 1], topology: 0}, {indices: [4, 7, 6, 4, 6, 5], topology: 0}]
object 93 "Shader"
  m_Name: "Camera-DepthNormalTexture"
  source: "Camera-DepthNormalTexture.shader"
object 94 "Shader"
  m_Name: "Camera-DepthTexture"
  source: "Camera-DepthTexture.shader"
object 95 "Shader"
  m_Name: "Internal-PrePassCollectShadows"
  source: "Internal-PrePassCollectShadows.shader"

# A two-bone bar (x 0..1 on Bone0, 1..2 on Bone1, 0.5 high, facing -z) with a legacy clip "bend" turning Bone1 from
# identity to 90 degrees about z over one second (clamped at the end).
file "bar"
object 1 "GameObject"
  m_Component: [[4, ref(2)], [111, ref(3)]]
  m_Name: "Bar"
  m_IsActive: 1
object 2 "Transform" reset
  m_GameObject: ref(1)
  m_Children: [ref(12), ref(32)]
object 3 "Animation"
  m_GameObject: ref(1)
  m_Enabled: 1
  m_Animation: ref(4)
  m_Animations: [ref(4)]
  m_PlayAutomatically: 0
object 4 "AnimationClip"
  m_Name: "bend"
  m_SampleRate: 30
  m_WrapMode: 8
  m_RotationCurves: [{curve: {m_Curve: [
      {time: 0, value: {x: 0, y: 0, z: 0, w: 1}, inSlope: {x: 0, y: 0, z: 0, w: 0}, outSlope: {x: 0, y: 0, z: 0, w: 0}},
      {time: 1, value: {x: 0, y: 0, z: 0.70710678, w: 0.70710678}, inSlope: {x: 0, y: 0, z: 0, w: 0},
       outSlope: {x: 0, y: 0, z: 0, w: 0}}], m_PreInfinity: 2, m_PostInfinity: 2}, path: "Bone0/Bone1"}]
object 11 "GameObject"
  m_Component: [[4, ref(12)]]
  m_Name: "Bone0"
  m_IsActive: 1
object 12 "Transform" reset
  m_GameObject: ref(11)
  m_Father: ref(2)
  m_Children: [ref(22)]
object 21 "GameObject"
  m_Component: [[4, ref(22)]]
  m_Name: "Bone1"
  m_IsActive: 1
object 22 "Transform" reset
  m_GameObject: ref(21)
  m_Father: ref(12)
  m_LocalPosition: {x: 1, y: 0, z: 0}
object 31 "GameObject"
  m_Component: [[4, ref(32)], [137, ref(33)]]
  m_Name: "Skin"
  m_IsActive: 1
object 32 "Transform" reset
  m_GameObject: ref(31)
  m_Father: ref(2)
object 33 "SkinnedMeshRenderer"
  m_GameObject: ref(31)
  m_Enabled: 1
  m_Materials: [ref("lit", 2)]
  m_Mesh: ref("lit", 7)
  m_Bones: [ref(12), ref(22)]

# The bar again under two animators of one generic avatar (built from "FullBar") and a controller whose only state
# plays "bend" as a state-machine clip: "FullBar" writes its bone transforms; "OptBar" is the optimized copy, with no
# bone transforms and a skinned renderer without bones, whose mesh names its bones by path hash.
file "animbar"
object 1 "GameObject"
  m_Component: [[4, ref(2)], [95, ref(3)]]
  m_Name: "FullBar"
  m_IsActive: 1
object 2 "Transform" reset
  m_GameObject: ref(1)
  m_Children: [ref(12)]
object 3 "Animator"
  m_GameObject: ref(1)
  m_Enabled: 1
  m_Avatar: ref(5)
  m_Controller: ref(6)
  m_HasTransformHierarchy: 1
object 4 "AnimationClip"
  m_Name: "bend"
  m_RotationCurves: [{curve: {m_Curve: [
      {time: 0, value: {x: 0, y: 0, z: 0, w: 1}, inSlope: {x: 0, y: 0, z: 0, w: 0}, outSlope: {x: 0, y: 0, z: 0, w: 0}},
      {time: 1, value: {x: 0, y: 0, z: 0.70710678, w: 0.70710678}, inSlope: {x: 0, y: 0, z: 0, w: 0},
       outSlope: {x: 0, y: 0, z: 0, w: 0}}], m_PreInfinity: 2, m_PostInfinity: 2}, path: "Bone0/Bone1"}]
  muscleClip: "streamed"
object 5 "Avatar"
  m_Name: "bar"
  avatar: {root: ref(1)}
object 6 "AnimatorController"
  m_Name: "bend"
  controller: {parameters: [], layers: [{name: "Base Layer", machine: {default: "Bend", states: [
      {name: "Bend", motion: ref(4)}]}}]}
object 11 "GameObject"
  m_Component: [[4, ref(12)]]
  m_Name: "Bone0"
  m_IsActive: 1
object 12 "Transform" reset
  m_GameObject: ref(11)
  m_Father: ref(2)
  m_Children: [ref(22)]
object 21 "GameObject"
  m_Component: [[4, ref(22)]]
  m_Name: "Bone1"
  m_IsActive: 1
object 22 "Transform" reset
  m_GameObject: ref(21)
  m_Father: ref(12)
  m_LocalPosition: {x: 1, y: 0, z: 0}
object 31 "GameObject"
  m_Component: [[4, ref(32)], [95, ref(33)]]
  m_Name: "OptBar"
  m_IsActive: 1
object 32 "Transform" reset
  m_GameObject: ref(31)
  m_Children: [ref(42)]
object 33 "Animator"
  m_GameObject: ref(31)
  m_Enabled: 1
  m_Avatar: ref(5)
  m_Controller: ref(6)
  m_HasTransformHierarchy: 0
object 41 "GameObject"
  m_Component: [[4, ref(42)], [137, ref(43)]]
  m_Name: "Skin"
  m_IsActive: 1
object 42 "Transform" reset
  m_GameObject: ref(41)
  m_Father: ref(32)
object 43 "SkinnedMeshRenderer"
  m_GameObject: ref(41)
  m_Enabled: 1
  m_Materials: [ref("lit", 2)]
  m_Mesh: ref("lit", 20)
)";

// One pass: white minus the main texture.
const char* const kInvertShader = R"(Shader "Hidden/Invert" {
Properties { _MainTex ("Base", 2D) = "white" {} }
SubShader {
  Pass {
    Cull Off ZWrite Off ZTest Always
    Program "vp" {
SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying vec2 xlv_TEXCOORD0;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying vec2 xlv_TEXCOORD0;
void main() {
  gl_FragColor = vec4(1.0) - texture2D(_MainTex, xlv_TEXCOORD0);
}
#endif
" }
    }
  }
}
}
)";

std::string BundleFolder()
{
    static const std::string folder = std::string(::testing::TempDir()) + "/vexil_lit_" + std::to_string(::getpid());
    return folder;
}

// The engine once per program, started as the player starts it: the headless screen, classes and their initialisations, the device on
// the headless screen with the graphics initialisations (built-in textures), the render loops; then the bundle is
// built and read back.
class LitEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_Screen.SetUp();
        RegisterPlayerModuleClasses();
        RegisterPlayerSettingsClasses();
        InitializeDataBuilderEngine();
        InitializeMessageRegistry();
        RunClassStaticInits();
        BuildMessageSupport();
        ResetGraphicsCaps();
        glBindFramebuffer(GL_FRAMEBUFFER, GetMainScreenFramebuffer());
        GlesLog quiet;
        SetGfxDevice(CreateGLES20Device());
        RunClassGraphicsInits();
        InstallRenderLoops();
        if (!GetTempBufferPool())
            CreateTempBufferPool();
        // The back buffer's viewport, as the player gives it: the whole 64 x 64 screen.
        SetBackBufferViewportQuery([](int rect[4]) {
            rect[0] = rect[1] = 0;
            rect[2] = rect[3] = 64;
            return true;
        });

        const std::string folder = BundleFolder();
        ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()), 0);
        std::ifstream shader(std::string(VEXIL_SOURCE_DIR) + "/Tools/DataBuilder/Samples/Diffuse.shader");
        std::stringstream text;
        text << shader.rdbuf();
        std::ofstream(folder + "/Diffuse.shader") << text.str();
        std::ofstream(folder + "/Invert.shader") << kInvertShader;
        for (const char* sample : {"BlitCopy.shader", "Internal-PrePassLighting.shader", "Shadow-ScreenBlur.shader",
                                   "Shadow-ScreenBlurRotated.shader", "Camera-DepthNormalTexture.shader",
                                   "Camera-DepthTexture.shader", "Internal-PrePassCollectShadows.shader"})
        {
            std::ifstream in(std::string(VEXIL_SOURCE_DIR) + "/Tools/DataBuilder/Samples/" + sample);
            std::stringstream sampleText;
            sampleText << in.rdbuf();
            std::ofstream(folder + "/" + sample) << sampleText.str();
        }
        // A cube cookie that lets light out through every face but the bottom one (-y).
        for (const char* face : {"px", "nx", "py", "ny", "pz", "nz"})
        {
            Image image(4, 4, kImageFormatRGBA32);
            const uint8_t alpha = std::string(face) == "ny" ? 0 : 255;
            for (int i = 0; i < 16; ++i)
            {
                uint8_t* pixel = image.GetImageData() + i * 4;
                pixel[0] = pixel[1] = pixel[2] = 255;
                pixel[3] = alpha;
            }
            ASSERT_TRUE(EncodeImageToPNGFile(image, folder + "/hood-" + face + ".png"));
        }
        // The built textures go with the other built objects (an object left over would keep an instance ID the
        // persistent manager hands out again); the engine's own textures stay.
        std::vector<Object*> before;
        Object::FindAllDerivedObjectPtrs(kClassTexture, before, false);
        const std::set<Object*> engineTextures(before.begin(), before.end());
        DataDescription description;
        std::string error;
        ASSERT_TRUE(ParseDescription(kBundle, description, error)) << error;
        description.folder = folder;
        ASSERT_TRUE(BuildData(description, folder, error)) << error;
        // Read back as the player reads it: the built objects go, the files are loaded again.
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPtrs(kClassObject, objects, false);
        for (Object* object : objects)
            if (object->GetClassID() == kClassShader || object->GetClassID() == kClassMaterial ||
                ((object->GetClassID() == kClassTexture2D || object->GetClassID() == kClassCubemap) &&
                 !engineTextures.count(object)) ||
                object->GetClassID() == kClassMesh || object->GetClassID() == kClassRenderSettings ||
                object->GetClassID() == 47 || object->GetClassID() == kClassSkinnedMeshRenderer ||
                object->GetClassID() == kClassAnimation || object->GetClassID() == kClassAnimationClip ||
                object->GetClassID() == kClassAnimator || object->GetClassID() == kClassAvatar ||
                object->GetClassID() == kClassAnimatorController)
                DeleteObjectLocked(object);
        // The bar's scene objects last, children before their parents' game objects.
        for (int classID : {kClassTransform, kClassGameObject})
        {
            objects.clear();
            Object::FindAllDerivedObjectPtrs(classID, objects, false);
            for (Object* object : objects)
                DeleteObjectLocked(object);
        }
        ReleasePersistentManager();
        CreatePathNamePersistentManager();
        GetPersistentManager()->SetDataFolder(folder);
        SetManagerSlot(kRenderSettings, Load<Object>(5));
        SetManagerSlot(kQualitySettings, Load<Object>(6));
        CreateRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
        // The copy material, the pre-pass lighting material and light volumes are found among the loaded objects.
        for (int32_t pathID : {10, 12, 13, 14, 16, 93, 94, 95})
            Load<Object>(pathID);
    }
    void TearDown() override
    {
        std::system(("rm -rf '" + BundleFolder() + "'").c_str());
    }

    GlesScreenEnvironment m_Screen;

    template<class T> static T* Load(int32_t pathID)
    {
        return dynamic_pptr_cast<T>(
            ResolveObjectPPtr(GetPersistentManager()->GetInstanceIDFromPathAndPathID("lit", pathID)));
    }
};

::testing::Environment* const s_Lit = ::testing::AddGlobalTestEnvironment(new LitEnvironment());

::testing::AssertionResult Near(const std::vector<uint8_t>& pixel, float r, float g, float b, int tolerance)
{
    const float want[3] = {r, g, b};
    for (int i = 0; i < 3; ++i)
        if (std::fabs((float)pixel[i] - want[i]) > (float)tolerance)
            return ::testing::AssertionFailure() << "pixel " << PixelText(pixel) << ", expected " << r << "," << g
                                                 << "," << b << " within " << tolerance;
    return ::testing::AssertionSuccess();
}

class LitRendering : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (GameObject* go : m_Objects)
            DestroyObjectImmediate(go);
        RenderManager::UpdateAllRenderers();
        CurrentShaderKeywords.Reset();
        CurrentLevel() = m_SavedLevel;
    }
    void SetUp() override
    {
        m_SavedLevel = CurrentLevel();
        CurrentLevel().pixelLightCount = 4;
    }
    // The current quality level; a test changes it freely, the whole level comes back after the test.
    static QualitySetting& CurrentLevel()
    {
        QualitySettings& quality = GetQualitySettings();
        return quality.m_QualitySettings[(size_t)quality.GetCurrentIndex()];
    }
    void SetPixelLightCount(int count)
    {
        CurrentLevel().pixelLightCount = count;
    }

    // Destroys an object made by Make before the test ends.
    void DestroyMade(GameObject& go)
    {
        m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), &go), m_Objects.end());
        DestroyObjectImmediate(&go);
    }

    GameObject* Make(const char* name, std::initializer_list<const char*> components, const Vector3f& position,
                     const Vector3f& euler = Vector3f(0, 0, 0))
    {
        GameObject* go = CreateGameObjectWithComponents(name, true, 0, components);
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetLocalEulerAngles(euler);
        m_Objects.push_back(go);
        return go;
    }
    Camera* MakeCamera(const Vector3f& position, const Vector3f& euler, int renderingPath)
    {
        Camera* camera = Make("Eye", {"Transform", "Camera"}, position, euler)->QueryComponent<Camera>();
        camera->SetRenderingPath(renderingPath);
        return camera;
    }
    Light* MakeLight(int type, const Vector3f& position, const Vector3f& euler, float intensity, float range = 10)
    {
        Light* light = Make("Lamp", {"Transform", "Light"}, position, euler)->QueryComponent<Light>();
        light->SetType(type);
        light->SetRange(range);
        light->SetIntensity(intensity);
        return light;
    }
    void MakeMesh(int32_t mesh, const Vector3f& position, int32_t material = 2)
    {
        GameObject* go = Make("Thing", {"Transform", "MeshFilter", "MeshRenderer"}, position);
        go->QueryComponent<MeshFilter>()->SetSharedMesh(LitEnvironment::Load<Mesh>(mesh)->GetInstanceID());
        MeshRenderer* renderer = go->QueryComponent<MeshRenderer>();
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(LitEnvironment::Load<Material>(material)->GetInstanceID(), 0);
    }
    // Renders the camera alone onto the screen; the draws of the frame are counted from here.
    void Render(Camera* camera)
    {
        GfxDevice& device = GetGfxDevice();
        device.ResetFrameStats();
        camera->StandaloneRender(0, 0, "");
    }
    std::vector<uint8_t> Pixel(int x, int y)
    {
        std::vector<uint8_t> rgba(4);
        GetGfxDevice().CaptureScreenshot(x, y, 1, 1, rgba.data());
        return rgba;
    }
    void Save(const char* name)
    {
        Image image(64, 64, kImageFormatRGBA32);
        if (GetGfxDevice().CaptureScreenshot(0, 0, 64, 64, image.GetImageData()))
            EncodeImageToPNGFile(image, TestOutputPath(name));
    }

    std::vector<GameObject*> m_Objects;
    QualitySetting m_SavedLevel;
};
} // namespace

// A grey cube (0.5) five units in front of the camera, a directional light of intensity 0.5 along the view: the
// front face is albedo x (2 x light x N.L + ambient) = 0.5 x (2 x 0.5 x 1 + 0.2) = 0.6; turned 60 degrees the
// diffuse term halves (0.5 x (0.5 + 0.2) = 0.35); the corners keep the camera's clear colour.
TEST_F(LitRendering, DirectionalLightAlongTheViewLightsTheCubeByTheShadersFormula)
{
    Camera* camera = MakeCamera(Vector3f(0, 0, -5), Vector3f(0, 0, 0), 1);
    MakeMesh(3, Vector3f(0, 0, 0));
    Light* light = MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.5f);

    Render(camera);
    Save("lit-cube.png");
    EXPECT_TRUE(Near(Pixel(32, 32), 0.6f * 255, 0.6f * 255, 0.6f * 255, 2));
    EXPECT_TRUE(Near(Pixel(0, 0), 49, 77, 121, 1));
    EXPECT_TRUE(Near(Pixel(63, 63), 49, 77, 121, 1));

    light->GetGameObject().GetTransform().SetLocalEulerAngles(Vector3f(0, 60, 0));
    Render(camera);
    Save("lit-cube-60.png");
    EXPECT_TRUE(Near(Pixel(32, 32), 0.35f * 255, 0.35f * 255, 0.35f * 255, 2));
}

// A 10 x 10 quad of four vertices under a point light of range 2 one unit above its centre: per pixel the centre is
// lit by the light's falloff texture; per vertex the corners are out of the light's range, so the centre keeps the ambient (0.5 x 0.2). The
// deferred path draws as the forward one on this device (it has no light pre-pass).
TEST_F(LitRendering, PointLightOverAFourVertexQuadIsLitPerPixelOnly)
{
    MakeMesh(4, Vector3f(0, 0, 0));
    MakeLight(kLightPoint, Vector3f(0, 1, 0), Vector3f(0, 0, 0), 1.0f, 2.0f);
    const float ambient = 0.5f * 0.2f * 255;
    // Per pixel: the light's falloff at a quarter of its squared range, 1 / (1 + 25 x 0.25), doubled, on albedo 0.5.
    const float lit = ambient + 0.5f * 2.0f * (1.0f / (1.0f + 25.0f * 0.25f)) * 255;
    std::vector<uint8_t> forward;
    for (int path : {1, 0, 2})
    {
        Camera* camera = MakeCamera(Vector3f(0, 5, 0), Vector3f(90, 0, 0), path);
        Render(camera);
        const std::vector<uint8_t> centre = Pixel(32, 32);
        if (path == 1)
        {
            Save("lit-floor-forward.png");
            forward = centre;
            EXPECT_TRUE(Near(centre, lit, lit, lit, 2));
        }
        else if (path == 0)
        {
            Save("lit-floor-vertex.png");
            EXPECT_TRUE(Near(centre, ambient, ambient, ambient, 2));
        }
        else
            EXPECT_EQ(forward, centre);
        DestroyMade(camera->GetGameObject());
    }
}

// Three point lights around two cubes with two pixel lights allowed: each cube draws its base pass (the third light
// per vertex) and one additive pass per pixel light.
TEST_F(LitRendering, PixelLightCountLimitsTheAdditivePasses)
{
    SetPixelLightCount(2);
    Camera* camera = MakeCamera(Vector3f(0, 0, -6), Vector3f(0, 0, 0), 1);
    MakeMesh(3, Vector3f(-1, 0, 0));
    MakeMesh(3, Vector3f(1, 0, 0));
    MakeLight(kLightPoint, Vector3f(0, 0, -1.5f), Vector3f(0, 0, 0), 1.0f, 6.0f);
    MakeLight(kLightPoint, Vector3f(0, 1.5f, -1), Vector3f(0, 0, 0), 0.8f, 6.0f);
    MakeLight(kLightPoint, Vector3f(0, -1.5f, -1), Vector3f(0, 0, 0), 0.6f, 6.0f);
    Render(camera);
    Save("lit-three-lights.png");
    EXPECT_EQ(GetGfxDevice().GetFrameStats().Frame().drawCalls, 2 * (1 + 2));

    SetPixelLightCount(1);
    Render(camera);
    EXPECT_EQ(GetGfxDevice().GetFrameStats().Frame().drawCalls, 2 * (1 + 1));
}

// The two-bone bar of the data builder drawn lit from the front (camera at (1, 0.5, -5), 11.1 pixels a unit): its
// tip (Bone1's half) lies along x; Bone1 turned 90 degrees about z stands it up over the joint, and the legacy clip
// "bend" moves it through 45 degrees to the same place. Skinning runs as in the player: the frame's pass over the
// visible renderers, then the cameras.
TEST_F(LitRendering, SkinnedBarTipFollowsItsBoneAndTheLegacyClip)
{
    PersistentManager& pm = *GetPersistentManager();
    std::vector<int32_t> pathIDs = {1, 2, 3, 4, 11, 12, 21, 22, 31, 32, 33};
    std::vector<int32_t> ids(pathIDs.size(), 0);
    std::thread loader([&] {
        pm.LoadFileCompletelyThreaded("bar", pathIDs.data(), ids.data(), int(pathIDs.size()), true, nullptr);
    });
    loader.join();
    AwakeQueue queue(kMemTempAlloc);
    pm.CollectPendingIntoQueue(queue);
    queue.RegisterAllInLoadedMap();
    PersistentManager::AwakeQueueThreaded(queue);
    GameObject* bar = dynamic_pptr_cast<GameObject>(FindLoadedObject(ids[0]));
    Transform* bone1 = dynamic_pptr_cast<Transform>(FindLoadedObject(ids[7]));
    SkinnedMeshRenderer* skin = dynamic_pptr_cast<SkinnedMeshRenderer>(FindLoadedObject(ids[10]));
    Animation* animation = dynamic_pptr_cast<Animation>(FindLoadedObject(ids[2]));
    ASSERT_TRUE(bar && bone1 && skin && animation);
    m_Objects.push_back(bar);
    ASSERT_EQ(skin->GetBones().size(), 2u);
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.5f);
    Camera* camera = MakeCamera(Vector3f(1, 0.5f, -5), Vector3f(0, 0, 0), 1);

    const float lit = 0.6f * 255;
    auto frame = [&](const char* name) {
        RenderManager::UpdateAllRenderers();
        UpdateSkinnedMeshes(true);
        Render(camera);
        GetRendererScene().EndFrame();
        Save(name);
    };
    struct Probe
    {
        int x, y;
    };
    const Probe alongX = {40, 26}, at45 = {37, 32}, upright = {31, 34}, base = {26, 26};
    auto covered = [&](Probe p) { return Near(Pixel(p.x, p.y), lit, lit, lit, 3); };
    auto clear = [&](Probe p) { return Near(Pixel(p.x, p.y), 49, 77, 121, 2); };

    frame("skinned-bar-straight.png");
    // Bounds from the bones' boxes in the renderer's space: the whole bar (the bind poses placed once).
    const AABB bounds = skin->GetLocalBounds();
    EXPECT_EQ(bounds.m_Center, Vector3f(1, 0, 0));
    EXPECT_EQ(bounds.m_Extent, Vector3f(1, 0.25f, 0));
    EXPECT_TRUE(covered(base));
    EXPECT_TRUE(covered(alongX));
    EXPECT_TRUE(clear(upright));
    // The skinned renderer was seen, so the frame's pass keeps its vertices current from now on.
    EXPECT_TRUE(skin->IsOnSkinList());

    bone1->SetLocalEulerAngles(Vector3f(0, 0, 90));
    frame("skinned-bar-bone-turned.png");
    EXPECT_TRUE(covered(base));
    EXPECT_TRUE(clear(alongX));
    EXPECT_TRUE(covered(upright));

    bone1->SetLocalEulerAngles(Vector3f(0, 0, 0));
    ASSERT_TRUE(animation->Play("bend", Animation::kPlayStopSameLayer));
    AnimationState* bend = animation->GetState("bend");
    ASSERT_NE(bend, nullptr);
    const struct
    {
        double time;
        bool alongX, at45, upright;
        const char* file;
    } steps[] = {
        {0.0, true, false, false, "skinned-bar-clip-0.png"},
        {0.5, false, true, false, "skinned-bar-clip-half.png"},
        {1.0, false, false, true, "skinned-bar-clip-end.png"},
        {3.0, false, false, true, "skinned-bar-clip-clamped.png"},
    };
    for (const auto& step : steps)
    {
        bend->SetTime(step.time);
        animation->Sample();
        frame(step.file);
        SCOPED_TRACE(step.file);
        EXPECT_TRUE(covered(base));
        EXPECT_TRUE(step.alongX ? covered(alongX) : clear(alongX));
        EXPECT_TRUE(step.at45 ? covered(at45) : clear(at45));
        EXPECT_TRUE(step.upright ? covered(upright) : clear(upright));
    }
}

// The same bar under animators: the optimized copy's renderer binds to the avatar skeleton by bone path hashes, its
// bone matrices (from the evaluated pose, on the skinning pass's jobs) match the full hierarchy's bone transforms, and
// its tip follows the state-machine clip as the legacy clip's does.
TEST_F(LitRendering, OptimizedAnimatorDrivesTheSkinnedBarLikeTheFullHierarchy)
{
    PersistentManager& pm = *GetPersistentManager();
    std::vector<int32_t> pathIDs = {1, 2, 3, 4, 5, 6, 11, 12, 21, 22, 31, 32, 33, 41, 42, 43};
    std::vector<int32_t> ids(pathIDs.size(), 0);
    std::thread loader([&] {
        pm.LoadFileCompletelyThreaded("animbar", pathIDs.data(), ids.data(), int(pathIDs.size()), true, nullptr);
    });
    loader.join();
    AwakeQueue queue(kMemTempAlloc);
    pm.CollectPendingIntoQueue(queue);
    queue.RegisterAllInLoadedMap();
    PersistentManager::AwakeQueueThreaded(queue);
    GameObject* full = dynamic_pptr_cast<GameObject>(FindLoadedObject(ids[0]));
    Animator* fullAnimator = dynamic_pptr_cast<Animator>(FindLoadedObject(ids[2]));
    Transform* bone0 = dynamic_pptr_cast<Transform>(FindLoadedObject(ids[7]));
    Transform* bone1 = dynamic_pptr_cast<Transform>(FindLoadedObject(ids[9]));
    GameObject* optimized = dynamic_pptr_cast<GameObject>(FindLoadedObject(ids[10]));
    Animator* optAnimator = dynamic_pptr_cast<Animator>(FindLoadedObject(ids[12]));
    SkinnedMeshRenderer* skin = dynamic_pptr_cast<SkinnedMeshRenderer>(FindLoadedObject(ids[15]));
    ASSERT_TRUE(full && fullAnimator && bone0 && bone1 && optimized && optAnimator && skin);
    m_Objects.push_back(full);
    m_Objects.push_back(optimized);
    EXPECT_TRUE(skin->GetBones().empty());
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.5f);
    Camera* camera = MakeCamera(Vector3f(1, 0.5f, -5), Vector3f(0, 0, 0), 1);

    // The full hierarchy's animator keeps its transforms: it never binds a renderer by hashes.
    uint16_t none[2] = {7, 7};
    const uint32_t hashes[2] = {4216214021u, 3709287913u};
    EXPECT_FALSE(GetIAnimation()->MatchBones(*fullAnimator, hashes, 2, none));
    EXPECT_EQ(none[0], 7);

    const float lit = 0.6f * 255;
    struct Probe
    {
        int x, y;
    };
    const Probe alongX = {40, 26}, at45 = {37, 32}, upright = {31, 34}, base = {26, 26};
    auto covered = [&](Probe p) { return Near(Pixel(p.x, p.y), lit, lit, lit, 3); };
    auto clear = [&](Probe p) { return Near(Pixel(p.x, p.y), 49, 77, 121, 2); };
    Animator* animators[] = {fullAnimator, optAnimator};
    const struct
    {
        float step;
        bool alongX, at45, upright;
        const char* file;
    } steps[] = {
        {0.0f, true, false, false, "animator-bar-0.png"},
        {0.5f, false, true, false, "animator-bar-half.png"},
        {0.5f, false, false, true, "animator-bar-end.png"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.file);
        UpdateAnimatorsBatch(animators, 2, step.step, 1, 1);
        RenderManager::UpdateAllRenderers();
        UpdateSkinnedMeshes(true);
        Render(camera);
        GetRendererScene().EndFrame();
        Save(step.file);
        EXPECT_TRUE(covered(base));
        EXPECT_TRUE(step.alongX ? covered(alongX) : clear(alongX));
        EXPECT_TRUE(step.at45 ? covered(at45) : clear(at45));
        EXPECT_TRUE(step.upright ? covered(upright) : clear(upright));

        // Bound by path hashes to skeleton nodes 1 and 2; the bones equal the full hierarchy's transforms.
        ASSERT_EQ(skin->GetAnimatorBoneMap().size(), 2u);
        EXPECT_EQ(skin->GetAnimatorBoneMap()[0], 1);
        EXPECT_EQ(skin->GetAnimatorBoneMap()[1], 2);
        Matrix4x4f bones[2];
        ASSERT_TRUE(skin->GetBoneWorldMatrices(bones, 2));
        const Matrix4x4f expected[2] = {bone0->GetLocalToWorldMatrix(), bone1->GetLocalToWorldMatrix()};
        for (int b = 0; b < 2; ++b)
            for (int e = 0; e < 16; ++e)
                EXPECT_NEAR(bones[b].m_Data[e], expected[b].m_Data[e], 1e-4f) << "bone " << b << " element " << e;
    }
    EXPECT_NEAR(bone1->GetLocalEulerAngles().z, 90.0f, 1e-2f);

    // A bone missing from the skeleton: found ones mapped, the missing one 0xFFFF, the rest untouched, one error.
    LogCapture log;
    const uint32_t wrong[3] = {4216214021u, 12345u, 3709287913u};
    uint16_t map[3] = {7, 7, 7};
    EXPECT_FALSE(GetIAnimation()->MatchBones(*optAnimator, wrong, 3, map));
    EXPECT_EQ(map[0], 1);
    EXPECT_EQ(map[1], 0xFFFF);
    EXPECT_EQ(map[2], 7);
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_NE(log.texts()[0].find("The input bones do not match the skeleton of the Avatar(bar)."), std::string::npos)
        << log.texts()[0];
}

// Two cubes of one grey material, the left one with its own "_Color" in its property overrides: the forward and the
// vertex-lit loops draw it in that colour, the right one keeps the material's, and the material itself is unchanged.
TEST_F(LitRendering, RendererPropertyOverridesColourOnlyTheirRenderer)
{
    MakeMesh(3, Vector3f(-1, 0, 0));
    MakeMesh(3, Vector3f(1, 0, 0));
    MeshRenderer* left = m_Objects[0]->QueryComponent<MeshRenderer>();
    const float red[4] = {1, 0, 0, 1};
    left->GetPropertyOverrides().AddVector(PropertyNameToId("_Color"), red);
    left->ComputeCustomPropertiesHash();
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.5f);
    for (int path : {1, 0})
    {
        Camera* camera = MakeCamera(Vector3f(0, 0, -6), Vector3f(0, 0, 0), path);
        Render(camera);
        Save(path == 1 ? "lit-overrides-forward.png" : "lit-overrides-vertex.png");
        // The light is linear in the albedo: red 1 on the left gives twice the right's grey 0.5, clamped.
        const std::vector<uint8_t> right = Pixel(44, 32);
        EXPECT_GT(right[0], 60) << "path " << path;
        EXPECT_TRUE(Near(right, right[0], right[0], right[0], 1)) << "path " << path;
        const float doubled = std::min(255.0f, 2.0f * right[0]);
        EXPECT_TRUE(Near(Pixel(20, 32), doubled, 0, 0, 2)) << "path " << path;
        DestroyMade(camera->GetGameObject());
    }
    EXPECT_FLOAT_EQ(0.5f, LitEnvironment::Load<Material>(2)->GetColor(PropertyNameToId("_Color")).r);
}

// A fixed-function pass takes its colour from the material's "_Tint" when the pass is set up: the left cube's own
// "_Tint" (and a float it does not use, and a shape the state cannot take) is on the material only while its pass is
// set up, so the right cube draws in the material's colour and the material keeps it, on both loops.
TEST_F(LitRendering, RendererPropertyOverridesReachFixedFunctionStateForOneRenderer)
{
    Shader* shader = CreateObjectFromCode<Shader>();
    shader->SetScript("Shader \"Test/StateTint\" { Properties { _Tint (\"Tint\", Color) = (1, 1, 1, 1) "
                      "_Unused (\"Unused\", Float) = 0.25 } "
                      "SubShader { Pass { Lighting Off Cull Off Color [_Tint] } } }");
    Material* material = CreateObjectFromCode<Material>();
    material->SetShader(shader);
    material->SetColor(PropertyNameToId("_Tint"), ColorRGBAf(0, 0, 1, 1));
    MakeMesh(3, Vector3f(-1, 0, 0));
    MakeMesh(3, Vector3f(1, 0, 0));
    for (GameObject* go : m_Objects)
        go->QueryComponent<MeshRenderer>()->SetMaterial(material->GetInstanceID(), 0);
    MeshRenderer* left = m_Objects[0]->QueryComponent<MeshRenderer>();
    const float green[4] = {0, 1, 0, 1};
    left->GetPropertyOverrides().AddVector(PropertyNameToId("_Tint"), green);
    left->GetPropertyOverrides().AddFloat(PropertyNameToId("_Unused"), 9.0f);
    const float shapeless[3] = {1, 1, 1};
    left->GetPropertyOverrides().Add(PropertyNameToId("_Tint"), shapeless, 1, 3, 1);
    left->ComputeCustomPropertiesHash();
    for (int path : {1, 0})
    {
        Camera* camera = MakeCamera(Vector3f(0, 0, -6), Vector3f(0, 0, 0), path);
        Render(camera);
        Save(path == 1 ? "state-overrides-forward.png" : "state-overrides-vertex.png");
        EXPECT_TRUE(Near(Pixel(20, 32), 0, 255, 0, 1)) << "path " << path;
        EXPECT_TRUE(Near(Pixel(44, 32), 0, 0, 255, 1)) << "path " << path;
        DestroyMade(camera->GetGameObject());
    }
    const ColorRGBAf kept = material->GetColor(PropertyNameToId("_Tint"));
    EXPECT_EQ(0.0f, kept.g);
    EXPECT_EQ(1.0f, kept.b);
    EXPECT_FLOAT_EQ(0.25f, material->GetFloat(PropertyNameToId("_Unused")));

    // Without a backup the values stay on the material (the caller restores); without overrides nothing changes.
    CustomPropertiesBackup backup;
    m_Objects[1]->QueryComponent<MeshRenderer>()->ApplyCustomProperties(*material, shader, 0, &backup);
    EXPECT_TRUE(backup.IsEmpty());
    left->ApplyCustomProperties(*material, shader, 0, &backup);
    EXPECT_FALSE(backup.IsEmpty());
    EXPECT_EQ(1.0f, material->GetColor(PropertyNameToId("_Tint")).g);
    EXPECT_FLOAT_EQ(0.25f, material->GetFloat(PropertyNameToId("_Unused"))) << "not used by the pass state";
    BaseRenderer::RestoreCustomProperties(*material, backup);
    EXPECT_EQ(0.0f, material->GetColor(PropertyNameToId("_Tint")).g);
    EXPECT_TRUE(backup.IsEmpty());
    for (GameObject* go : m_Objects)
        go->QueryComponent<MeshRenderer>()->SetMaterial(0, 0);
    DestroyObjectImmediate(material);
    DestroyObjectImmediate(shader);
}

// The camera's depth-normals texture drawn with the replacement shader's cut-out sub-shader: the left cube's own
// "_Cutoff" (above every alpha) keeps it out of the texture, the right cube of the same material is in it.
TEST_F(LitRendering, RendererPropertyOverridesReachTheDepthTexturePass)
{
    Shader* shader = CreateObjectFromCode<Shader>();
    shader->SetScript("Shader \"Test/Cutout\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} "
                      "_Cutoff (\"Cut-off\", Float) = 0.5 } "
                      "SubShader { Tags { \"RenderType\"=\"TransparentCutout\" } Pass { Color (1, 1, 1, 1) } } }");
    Material* material = CreateObjectFromCode<Material>();
    material->SetShader(shader);
    MakeMesh(3, Vector3f(-1, 0, 0));
    MakeMesh(3, Vector3f(1, 0, 0));
    for (GameObject* go : m_Objects)
        go->QueryComponent<MeshRenderer>()->SetMaterial(material->GetInstanceID(), 0);
    MeshRenderer* left = m_Objects[0]->QueryComponent<MeshRenderer>();
    left->GetPropertyOverrides().AddFloat(PropertyNameToId("_Cutoff"), 2.0f);
    left->ComputeCustomPropertiesHash();
    Camera* camera = MakeCamera(Vector3f(0, 0, -6), Vector3f(0, 0, 0), 1);
    camera->SetDepthTextureMode(kDepthTextureModeDepthNormals);
    GetRenderManager().SetCurrentCamera(camera);
    RenderManager::UpdateAllRenderers();
    CullResults results;
    camera->Cull(0, "", results);
    EXPECT_EQ(2u, results.nodes.size());
    RenderLoopContext* context = camera->GetRenderLoopContext();
    ASSERT_TRUE(context);
    UpdateCameraDepthTextures(*context, results);
    ASSERT_TRUE(context->m_DepthNormalsTexture);
    Material* copy = MaterialCreateForShader(LitEnvironment::Load<Shader>(10), 13);
    ASSERT_TRUE(GraphicsBlit(context->m_DepthNormalsTexture, nullptr, copy, -1, true));
    Save("depth-normals-overrides.png");
    // The clear value (a normal towards the camera at the far plane) where the left cube is; a nearer depth on the
    // right one.
    EXPECT_TRUE(Near(Pixel(20, 32), 128, 128, 255, 1)) << PixelText(Pixel(20, 32));
    EXPECT_LT(Pixel(44, 32)[2], 100) << PixelText(Pixel(44, 32));
    EXPECT_FLOAT_EQ(0.5f, material->GetFloat(PropertyNameToId("_Cutoff")));
    ReleaseCameraDepthTextures(*context);
    camera->SetDepthTextureMode(0);
    for (int i : {0, 1})
        m_Objects[(size_t)i]->QueryComponent<MeshRenderer>()->SetMaterial(0, 0);
    DestroyObjectImmediate(copy);
    DestroyObjectImmediate(material);
    DestroyObjectImmediate(shader);
}

// Light culling for a camera gives a local light shadows only while its bounds reach into the camera's shadow range:
// a point light halfway to the shadow distance may shadow, one just past it may not.
TEST_F(LitRendering, LocalLightsShadowOnlyInsideTheShadowRange)
{
    Camera* camera = MakeCamera(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1);
    CullResults results;
    camera->Cull(0, "", results);
    ASSERT_TRUE(results.shadowCullData);
    const float distance = results.shadowCullData->shadowDistance;
    ASSERT_GT(distance, 4.0f);
    Light* inside = MakeLight(kLightPoint, Vector3f(0, 0, distance * 0.5f), Vector3f(0, 0, 0), 1.0f, 1.0f);
    Light* beyond = MakeLight(kLightPoint, Vector3f(0, 0, distance + 2), Vector3f(0, 0, 0), 1.0f, 1.0f);
    camera->Cull(0, "", results);
    ASSERT_TRUE(results.activeLights);
    int seen = 0;
    for (const ActiveLight& active : results.activeLights->lights)
    {
        if (active.light != inside && active.light != beyond)
            continue;
        EXPECT_EQ(active.light == inside, active.shadows);
        ++seen;
    }
    EXPECT_EQ(2, seen);
}

// The lit cube rendered into a texture, then blitted onto the screen with a one-pass inverting material: the
// screen shows white minus the picture. A pass the material does not have is refused and draws nothing.
TEST_F(LitRendering, BlitWithAMaterialDrawsTheSourceThroughItsPass)
{
    Camera* camera = MakeCamera(Vector3f(0, 0, -5), Vector3f(0, 0, 0), 1);
    MakeMesh(3, Vector3f(0, 0, 0));
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.5f);
    RenderTexture* target = GetTempBufferPool()->GetTempBuffer(64, 64, 2, 0, 0);
    ASSERT_NE(target, nullptr);
    Render(camera);
    target->GrabPixels(0, 0, 64, 64);
    GetGfxDevice().ResetFrameStats();
    Material* invert = LitEnvironment::Load<Material>(9);
    ASSERT_NE(invert, nullptr);
    ASSERT_EQ(invert->GetPassCount(), 1);

    RenderTexture::SetActive(nullptr);
    const float black[4] = {0, 0, 0, 1};
    GetGfxDevice().Clear(kGfxClearAll, black, 1.0f, 0);
    EXPECT_TRUE(GraphicsBlit(target, nullptr, invert, -1, true));
    EXPECT_EQ(GetGfxDevice().GetFrameStats().Frame().drawCalls, 1);
    Save("blit-inverted.png");
    const float cube = 255 - 0.6f * 255;
    EXPECT_TRUE(Near(Pixel(32, 32), cube, cube, cube, 2));
    EXPECT_TRUE(Near(Pixel(1, 1), 255 - 49, 255 - 77, 255 - 121, 2));

    LogCapture log;
    GetGfxDevice().Clear(kGfxClearAll, black, 1.0f, 0);
    EXPECT_FALSE(GraphicsBlit(target, nullptr, invert, 5, true));
    EXPECT_EQ(log.Count("Invalid pass number for Graphics.Blit"), 1u);
    EXPECT_TRUE(Near(Pixel(32, 32), 0, 0, 0, 0));
    EXPECT_TRUE(GraphicsBlit(target, nullptr, invert, 0, true));
    EXPECT_TRUE(Near(Pixel(32, 32), cube, cube, cube, 2));
    GetTempBufferPool()->ReleaseTempBuffer(target);
}

// A grey cube one unit above the grey floor, a directional light straight down with hard shadows, quality shadows 1
// at distance 50; the camera looks down at the spot under the cube from 45 degrees. The shadowed ground keeps only
// the ambient (0.5 x 0.2); the ground beside it is drawn exactly as with shadows off; the keywords rest at
// "SHADOWS_OFF" after the frame.
TEST_F(LitRendering, DirectionalLightShadowsTheFloorUnderACube)
{
    QualitySetting& level = CurrentLevel();
    level.shadowDistance = 50;
    level.shadowProjection = 0;
    Camera* camera = MakeCamera(Vector3f(0, 5, -5), Vector3f(45, 0, 0), 1);
    MakeMesh(4, Vector3f(0, 0, 0));
    MakeMesh(3, Vector3f(0, 1.5f, 0));
    Light* light = MakeLight(kLightDirectional, Vector3f(0, 3, 0), Vector3f(90, 0, 0), 0.5f);
    ShadowSettings shadows = light->GetShadows();
    shadows.m_Type = 1;
    shadows.m_Strength = 1;
    light->SetShadows(shadows);

    level.shadows = 0;
    Render(camera);
    Save("shadow-off.png");
    const std::vector<uint8_t> under = Pixel(32, 32), beside = Pixel(47, 32);
    const float lit = 0.6f * 255;
    EXPECT_TRUE(Near(under, lit, lit, lit, 2));
    EXPECT_TRUE(Near(beside, lit, lit, lit, 2));

    for (const auto& projection : {0, 1})
    {
        SCOPED_TRACE(projection ? "stable fit" : "close fit");
        level.shadows = 1;
        level.shadowProjection = projection;
        Render(camera);
        Save(projection ? "shadow-on-stable.png" : "shadow-on-close.png");
        const std::vector<uint8_t> shadowed = Pixel(32, 32), outside = Pixel(47, 32);
        EXPECT_LE(shadowed[0], 0.6f * beside[0]) << PixelText(shadowed);
        EXPECT_TRUE(Near(shadowed, 0.1f * 255, 0.1f * 255, 0.1f * 255, 3));
        EXPECT_TRUE(Near(outside, beside[0], beside[1], beside[2], 2));
        EXPECT_TRUE(CurrentShaderKeywords.IsEnabled(ShaderKeywordIndex("SHADOWS_OFF")));
        EXPECT_FALSE(CurrentShaderKeywords.IsEnabled(ShaderKeywordIndex("SHADOWS_DEPTH")));
    }
}

namespace
{
// What the filters of a render saw, in call order.
struct FilterCall
{
    int component;
    RenderTexture* source;
    RenderTexture* destination;
};
std::vector<FilterCall> s_FilterCalls;

// Stands in for a script's "OnRenderImage": draws the source into the destination through the inverting material.
void InvertingFilter(Object* component, RenderTexture* source, RenderTexture* destination)
{
    s_FilterCalls.push_back({component->GetInstanceID(), source, destination});
    GraphicsBlit(source, destination, LitEnvironment::Load<Material>(9), -1, true);
}

class ImageFilterRendering : public LitRendering
{
protected:
    // A camera whose game object has three more components for filters: a GUI layer, a mesh filter and a skybox
    // (indices 2, 3 and 4 on it; none of them draws anything here).
    Camera* MakeFilterCamera(const Vector3f& position)
    {
        GameObject* go = Make("Eye", {"Transform", "Camera", "GUILayer", "MeshFilter", "Skybox"}, position);
        Camera* camera = go->QueryComponent<Camera>();
        camera->SetRenderingPath(1);
        return camera;
    }
    static ImageFilter Filter(Camera* camera, int componentIndex, bool opaque = false)
    {
        ImageFilter filter;
        filter.component = &camera->GetGameObject().GetComponentAtIndex(componentIndex);
        filter.callback = &InvertingFilter;
        filter.opaque = opaque;
        return filter;
    }
    // A render that selects the camera's target, as a script's Camera.Render does.
    void RenderToTarget(Camera* camera)
    {
        s_FilterCalls.clear();
        GetGfxDevice().ResetFrameStats();
        camera->StandaloneRender(kRenderFlagSetRenderTarget, 0, "");
    }
    int ComponentID(Camera* camera, int index)
    {
        return camera->GetGameObject().GetComponentAtIndex(index).GetInstanceID();
    }
};
} // namespace

// The lit cube with filters after the transparent queue: one inverts the screenshot reading the camera's picture;
// two run in component order whatever order they joined in, the first writing a temporary the second reads (the
// screen shows the picture again); three chain through two temporaries into the screen. Every texture the chain
// took is back in the pool after the render, and a removed filter no longer runs.
TEST_F(ImageFilterRendering, FinalFiltersInvertTheScreenshotInComponentOrderThroughTemporaries)
{
    Camera* camera = MakeFilterCamera(Vector3f(0, 0, -5));
    MakeMesh(3, Vector3f(0, 0, 0));
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.5f);
    const float lit = 0.6f * 255;
    const int takenBefore = GetTempBufferPool()->GetTakenCount();

    RenderToTarget(camera);
    EXPECT_TRUE(Near(Pixel(32, 32), lit, lit, lit, 2));
    EXPECT_TRUE(Near(Pixel(0, 0), 49, 77, 121, 1));
    EXPECT_TRUE(s_FilterCalls.empty());

    camera->AddImageFilter(Filter(camera, 3));
    EXPECT_TRUE(camera->HasImageFilters());
    RenderToTarget(camera);
    Save("filter-inverted.png");
    EXPECT_TRUE(Near(Pixel(32, 32), 255 - lit, 255 - lit, 255 - lit, 2));
    EXPECT_TRUE(Near(Pixel(0, 0), 255 - 49, 255 - 77, 255 - 121, 2));
    ASSERT_EQ(s_FilterCalls.size(), 1u);
    ASSERT_NE(s_FilterCalls[0].source, nullptr);
    EXPECT_EQ(s_FilterCalls[0].source->GetWidth(), 64);
    EXPECT_EQ(s_FilterCalls[0].destination, nullptr);
    EXPECT_EQ(GetTempBufferPool()->GetTakenCount(), takenBefore);

    // Joins after the mesh filter's, but its component comes first.
    camera->AddImageFilter(Filter(camera, 2));
    RenderToTarget(camera);
    Save("filter-twice.png");
    EXPECT_TRUE(Near(Pixel(32, 32), lit, lit, lit, 3));
    EXPECT_TRUE(Near(Pixel(0, 0), 49, 77, 121, 3));
    ASSERT_EQ(s_FilterCalls.size(), 2u);
    EXPECT_EQ(s_FilterCalls[0].component, ComponentID(camera, 2));
    EXPECT_EQ(s_FilterCalls[1].component, ComponentID(camera, 3));
    ASSERT_NE(s_FilterCalls[0].destination, nullptr);
    EXPECT_NE(s_FilterCalls[0].destination, s_FilterCalls[0].source);
    EXPECT_EQ(s_FilterCalls[1].source, s_FilterCalls[0].destination);
    EXPECT_EQ(s_FilterCalls[1].destination, nullptr);

    camera->AddImageFilter(Filter(camera, 4));
    RenderToTarget(camera);
    Save("filter-thrice.png");
    EXPECT_TRUE(Near(Pixel(32, 32), 255 - lit, 255 - lit, 255 - lit, 4));
    ASSERT_EQ(s_FilterCalls.size(), 3u);
    EXPECT_EQ(s_FilterCalls[2].component, ComponentID(camera, 4));
    const RenderTexture* first = s_FilterCalls[0].destination;
    const RenderTexture* second = s_FilterCalls[1].destination;
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(s_FilterCalls[1].source, first);
    EXPECT_EQ(s_FilterCalls[2].source, second);
    EXPECT_EQ(s_FilterCalls[2].destination, nullptr);
    EXPECT_EQ(GetTempBufferPool()->GetTakenCount(), takenBefore);

    for (int index : {2, 3, 4})
        camera->RemoveImageFilter(Filter(camera, index));
    EXPECT_FALSE(camera->HasImageFilters());
    RenderToTarget(camera);
    EXPECT_TRUE(s_FilterCalls.empty());
    EXPECT_TRUE(Near(Pixel(32, 32), lit, lit, lit, 2));
}

// An opaque-phase filter runs between the queues: the opaque cube (left) and the background come out inverted,
// while the cube of render queue 3000 (right) is drawn afterwards over the filtered picture, as lit as ever; the
// final phase then copies the picture to the screen.
TEST_F(ImageFilterRendering, OpaqueFilterRunsBeforeTheTransparentQueue)
{
    Camera* camera = MakeFilterCamera(Vector3f(0, 0, -6));
    MakeMesh(3, Vector3f(-1, 0, 0));
    MakeMesh(3, Vector3f(1, 0, 0), 11);
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.5f);
    const int takenBefore = GetTempBufferPool()->GetTakenCount();
    RenderToTarget(camera);
    const std::vector<uint8_t> left = Pixel(20, 32), right = Pixel(44, 32);
    EXPECT_TRUE(Near(left, right[0], right[1], right[2], 1));
    EXPECT_GT(left[0], 60);

    camera->AddImageFilter(Filter(camera, 2, true));
    RenderToTarget(camera);
    Save("filter-opaque.png");
    ASSERT_EQ(s_FilterCalls.size(), 1u);
    EXPECT_NE(s_FilterCalls[0].destination, nullptr);
    EXPECT_TRUE(Near(Pixel(20, 32), 255 - left[0], 255 - left[1], 255 - left[2], 2));
    EXPECT_TRUE(Near(Pixel(44, 32), right[0], right[1], right[2], 2));
    EXPECT_TRUE(Near(Pixel(0, 0), 255 - 49, 255 - 77, 255 - 121, 2));
    EXPECT_EQ(GetTempBufferPool()->GetTakenCount(), takenBefore);
}

// A spot light and a point light straight above the cube (each alone, drawn by the additive pass): the ground
// under the cube darkens to the ambient, the ground beside it keeps its render without shadows; the spot light's
// map is a depth texture, the point light's a distance cube of six faces.
TEST_F(LitRendering, SpotAndPointLightsShadowTheFloorUnderACube)
{
    QualitySetting& level = CurrentLevel();
    level.shadowDistance = 50;
    level.shadowProjection = 1;
    Camera* camera = MakeCamera(Vector3f(0, 5, -5), Vector3f(45, 0, 0), 1);
    MakeMesh(4, Vector3f(0, 0, 0));
    MakeMesh(3, Vector3f(0, 1.5f, 0));
    struct Case
    {
        const char* name;
        int type;
    };
    for (const Case& c : {Case{"spot", kLightSpot}, Case{"point", kLightPoint}})
    {
        SCOPED_TRACE(c.name);
        Light* light = MakeLight(c.type, Vector3f(0, 4, 0), Vector3f(90, 0, 0), 1.0f, 10.0f);
        light->SetSpotAngle(90.0f);
        if (c.type == kLightSpot)
            light->SetCookie(LitEnvironment::Load<Texture2D>(90)->GetInstanceID());
        ShadowSettings shadows = light->GetShadows();
        shadows.m_Type = 1;
        shadows.m_Strength = 1;
        light->SetShadows(shadows);

        level.shadows = 0;
        Render(camera);
        Save((std::string(c.name) + "-shadow-off.png").c_str());
        const std::vector<uint8_t> under = Pixel(32, 32), beside = Pixel(47, 32);
        const float ambient = 0.5f * 0.2f * 255;
        EXPECT_GT(under[0], ambient + 40) << PixelText(under);

        level.shadows = 1;
        Render(camera);
        Save((std::string(c.name) + "-shadow-on.png").c_str());
        const std::vector<uint8_t> shadowed = Pixel(32, 32), outside = Pixel(47, 32);
        EXPECT_LE(shadowed[0], 0.6f * under[0]) << PixelText(shadowed);
        EXPECT_TRUE(Near(shadowed, ambient, ambient, ambient, 3));
        EXPECT_TRUE(Near(outside, beside[0], beside[1], beside[2], 2));
        EXPECT_TRUE(CurrentShaderKeywords.IsEnabled(ShaderKeywordIndex("SHADOWS_OFF")));
        EXPECT_FALSE(CurrentShaderKeywords.IsEnabled(ShaderKeywordIndex("SHADOWS_CUBE")));
        EXPECT_FALSE(CurrentShaderKeywords.IsEnabled(ShaderKeywordIndex("SHADOWS_DEPTH")));
        EXPECT_GT(GetGfxDevice().GetFrameStats().Frame().shadowCasters, 0);
        // Every map went back to the pool.
        EXPECT_EQ(0, GetTempBufferPool()->GetTakenCount());

        DestroyMade(light->GetGameObject());
    }
}

// The screen-space shadow blur on a texture black on its left half, white on its right (window 64 x 64: scale 1,
// softness 4 gives a radius of 4 texels; the rotated blur 3.2): far from the edge nothing changes, at the edge
// the two sides mix; the input goes back to the pool. Without a blur material the texture comes back as it is.
TEST_F(LitRendering, ScreenShadowBlurSoftensTheEdgeOfACollectedShadow)
{
    GfxDevice& device = GetGfxDevice();
    TempBufferPool& pool = *GetTempBufferPool();
    Material* plain = MaterialCreateForShader(LitEnvironment::Load<Shader>(91), 13);
    Material* rotated = MaterialCreateForShader(LitEnvironment::Load<Shader>(92), 13);
    Material* copy = MaterialCreateForShader(LitEnvironment::Load<Shader>(10), 13);
    const int takenBefore = pool.GetTakenCount();
    auto halfShadow = [&]() {
        RenderTexture* texture = pool.GetTempBuffer(64, 64, 0, 0, 0);
        RenderTexture::SetActive(texture);
        device.SetViewport(0, 0, 64, 64);
        const float white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1};
        device.Clear(kGfxClearColor, white, 1.0f, 0);
        device.SetScissorRect(0, 0, 32, 64);
        device.Clear(kGfxClearColor, black, 1.0f, 0);
        device.DisableScissor();
        return texture;
    };
    for (const bool useRotated : {false, true})
    {
        SCOPED_TRACE(useRotated ? "rotated" : "plain");
        RenderTexture* input = halfShadow();
        RenderTexture* blurred =
            BlurScreenShadowMapWith(input, 100.0f, 4.0f, 1.0f, plain, useRotated ? rotated : nullptr);
        ASSERT_TRUE(blurred);
        EXPECT_NE(blurred, input);
        ASSERT_TRUE(GraphicsBlit(blurred, nullptr, copy, -1, true));
        Save(useRotated ? "blur-rotated.png" : "blur-plain.png");
        EXPECT_LE(Pixel(4, 32)[0], 1);
        EXPECT_GE(Pixel(60, 32)[0], 254);
        const std::vector<uint8_t> edge = Pixel(32, 32), inside = Pixel(30, 32);
        EXPECT_GT(edge[0], 40) << PixelText(edge);
        EXPECT_LT(edge[0], 215) << PixelText(edge);
        EXPECT_GT(inside[0], 10) << PixelText(inside);
        pool.ReleaseTempBuffer(blurred);
        EXPECT_EQ(pool.GetTakenCount(), takenBefore);
    }
    RenderTexture* input = halfShadow();
    EXPECT_EQ(BlurScreenShadowMapWith(input, 100.0f, 4.0f, 1.0f, nullptr, nullptr), input);
    pool.ReleaseTempBuffer(input);
    for (Material* material : {plain, rotated, copy})
        DestroyObjectImmediate(material);
}

namespace
{
// The light pre-pass with the device's capability forced on (the GLES 2.0 device reports none): renders go through
// the camera's intermediate target and are copied to the screen.
class PrePassRendering : public ImageFilterRendering
{
protected:
    void SetUp() override
    {
        ImageFilterRendering::SetUp();
        m_SavedCapability = GetGraphicsCaps().hasRenderLoopFeatureA;
        GetGraphicsCaps().hasRenderLoopFeatureA = true;
    }
    void TearDown() override
    {
        GetGraphicsCaps().hasRenderLoopFeatureA = m_SavedCapability;
        ImageFilterRendering::TearDown();
    }
    std::vector<uint8_t> Screen()
    {
        std::vector<uint8_t> rgba(64 * 64 * 4);
        GetGfxDevice().CaptureScreenshot(0, 0, 64, 64, rgba.data());
        return rgba;
    }
    // The largest channel difference between two screenshots, and where it is.
    static int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int& at)
    {
        int worst = 0;
        at = -1;
        for (size_t i = 0; i < a.size(); ++i)
            if ((i & 3) != 3 && std::abs((int)a[i] - (int)b[i]) > worst)
            {
                worst = std::abs((int)a[i] - (int)b[i]);
                at = (int)(i / 4);
            }
        return worst;
    }
    // The same scene through the forward path and the pre-pass, every pixel within the tolerance.
    void ExpectPrePassMatchesForward(const Vector3f& position, const Vector3f& euler, const char* name,
                                     float farPlane = 1000.0f)
    {
        Camera* camera = MakeFilterCamera(position);
        camera->SetFar(farPlane);
        camera->GetGameObject().GetTransform().SetLocalEulerAngles(euler);
        ASSERT_EQ(camera->CalculateRenderingPath(), 1);
        RenderToTarget(camera);
        const std::vector<uint8_t> forward = Screen();
        camera->SetRenderingPath(2);
        ASSERT_EQ(camera->CalculateRenderingPath(), 2);
        RenderToTarget(camera);
        Save(name);
        const std::vector<uint8_t> prePass = Screen();
        int at = 0;
        EXPECT_LE(MaxDifference(forward, prePass, at), 3)
            << "at (" << at % 64 << ", " << at / 64 << "): forward " << (int)forward[(size_t)at * 4] << ", pre-pass "
            << (int)prePass[(size_t)at * 4];
    }

    bool m_SavedCapability = false;
};
} // namespace

// The rendering path a camera ends on: deferred needs the device's pre-pass, a perspective camera and render
// textures; forward needs shader level 20.
TEST_F(PrePassRendering, RenderingPathFallsBackByTheDevicesCapabilities)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps saved = caps;
    Camera* camera = MakeCamera(Vector3f(0, 0, -5), Vector3f(0, 0, 0), 2);
    const struct
    {
        int path;
        bool prePass, orthographic, renderTextures;
        int shaderLevel, expected;
    } cases[] = {
        {2, true, false, true, 20, 2},  {2, false, false, true, 20, 1}, {2, true, true, true, 20, 1},
        {2, true, false, false, 20, 1}, {2, false, false, true, 10, 0}, {2, true, false, true, 10, 2},
        {1, true, false, true, 10, 0},  {1, true, false, true, 20, 1},  {0, true, false, true, 20, 0},
    };
    for (const auto& c : cases)
    {
        caps.hasRenderLoopFeatureA = c.prePass;
        caps.hasRenderToTexture = c.renderTextures;
        caps.shaderCaps = c.shaderLevel;
        camera->SetOrthographic(c.orthographic);
        camera->SetRenderingPath(c.path);
        EXPECT_EQ(camera->CalculateRenderingPath(), c.expected)
            << "path " << c.path << " pre-pass " << c.prePass << " orthographic " << c.orthographic
            << " render textures " << c.renderTextures << " level " << c.shaderLevel;
    }
    caps = saved;
    caps.hasRenderLoopFeatureA = true;
}

// The lit cube under a directional light: the pre-pass picture equals the forward one within 3 in every channel of
// every pixel (the light buffer keeps exp2(-light) in 8 bits).
TEST_F(PrePassRendering, LitCubeMatchesTheForwardRender)
{
    MakeMesh(3, Vector3f(0, 0, 0));
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(30, 20, 0), 0.5f);
    ExpectPrePassMatchesForward(Vector3f(0.5f, 0.5f, -5), Vector3f(5, -5, 0), "prepass-cube.png");
}

// A point light of range 2 one unit above the floor, seen from above: its falloff through the light buffer matches
// the forward loop's additive pass.
TEST_F(PrePassRendering, PointLightMatchesTheForwardRender)
{
    MakeMesh(4, Vector3f(0, 0, 0));
    MakeLight(kLightPoint, Vector3f(0, 1, 0), Vector3f(0, 0, 0), 1.0f, 2.0f);
    ExpectPrePassMatchesForward(Vector3f(0, 5, 0), Vector3f(90, 0, 0), "prepass-point.png");
}

// No light reaches the scene: the light buffer is a 16 x 16 texture of "no light" and the cube shows only the
// ambient, as the forward loop draws it.
TEST_F(PrePassRendering, WithoutLightsTheLightBufferIsSmallAndEmpty)
{
    MakeMesh(3, Vector3f(0, 0, 0));
    ExpectPrePassMatchesForward(Vector3f(0, 0, -5), Vector3f(0, 0, 0), "prepass-unlit.png");
    const float ambient = 0.5f * 0.2f * 255;
    EXPECT_TRUE(Near(Pixel(32, 32), ambient, ambient, ambient, 2));
    const TexEnv* bound = GetGlobalPropertySheet().FindTexEnv(PropertyNameToId("_LightBuffer"));
    ASSERT_NE(bound, nullptr);
    // The sheet holds the device's texture: the render texture behind it.
    Texture* buffer = nullptr;
    std::vector<Object*> textures;
    Object::FindAllDerivedObjectPtrs(kClassRenderTexture, textures, false);
    for (Object* object : textures)
        if (static_cast<Texture*>(object)->GetTextureID() == bound->textureID)
            buffer = static_cast<Texture*>(object);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetDataWidth(), 16);
    EXPECT_EQ(buffer->GetDataHeight(), 16);
}

// The layers some light leaves out get stencil bits 3, 2, 1, 0 in layer order; a fifth gets none but is counted.
// A point light's volume is the finer sphere when its screen rectangle is over a quarter of the viewport high.
TEST_F(PrePassRendering, LayerStencilBitsAndLightVolumes)
{
    Light* all = MakeLight(kLightPoint, Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1.0f);
    Light* some = MakeLight(kLightPoint, Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1.0f);
    Light* none = MakeLight(kLightPoint, Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1.0f);
    some->SetCullingMask(~((1u << 2) | (1u << 5) | (1u << 9) | (1u << 17) | (1u << 30)));
    none->SetCullingMask(0);
    int bits[32];
    int count = 0;
    const uint32_t mask = BuildLayerStencilMap({all, some, none}, bits, count);
    EXPECT_EQ(mask, (1u << 2) | (1u << 5) | (1u << 9) | (1u << 17) | (1u << 30));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(bits[2], 3);
    EXPECT_EQ(bits[5], 2);
    EXPECT_EQ(bits[9], 1);
    EXPECT_EQ(bits[17], 0);
    EXPECT_EQ(bits[30], -1);
    EXPECT_EQ(bits[0], -1);

    EXPECT_STREQ(PointLightVolumeName(Rectf(0.1f, 0.1f, 0.3f, 0.3f)), "icosphere.fbx");
    EXPECT_STREQ(PointLightVolumeName(Rectf(0.1f, 0.1f, 0.3f, 0.2f)), "icosahedron.fbx");
}

// Two cubes of one grey material, the left one with its own "_Color" in its property overrides: the base and final
// passes draw it in that colour, the right one keeps the material's, as on the forward path.
TEST_F(PrePassRendering, RendererPropertyOverridesColourOnlyTheirRenderer)
{
    MakeMesh(3, Vector3f(-1, 0, 0));
    MakeMesh(3, Vector3f(1, 0, 0));
    MeshRenderer* left = m_Objects[0]->QueryComponent<MeshRenderer>();
    const float red[4] = {1, 0, 0, 1};
    left->GetPropertyOverrides().AddVector(PropertyNameToId("_Color"), red);
    left->ComputeCustomPropertiesHash();
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.5f);
    ExpectPrePassMatchesForward(Vector3f(0, 0, -6), Vector3f(0, 0, 0), "prepass-overrides.png");
    const std::vector<uint8_t> right = Pixel(44, 32), own = Pixel(20, 32);
    EXPECT_GT(right[0], 60);
    EXPECT_TRUE(Near(right, right[0], right[0], right[0], 1)) << PixelText(right);
    EXPECT_TRUE(Near(own, std::min(255.0f, 2.0f * right[0]), 0, 0, 2)) << PixelText(own);
    EXPECT_FLOAT_EQ(0.5f, LitEnvironment::Load<Material>(2)->GetColor(PropertyNameToId("_Color")).r);
}

// Lights that leave layers out: the stencil codes keep a directional light off the cube of layer 9 and a point
// light (drawn through its stencil-marked volume) off the floor of layer 2, as the forward loop's light culling does.
TEST_F(PrePassRendering, LightsLeaveTheirExcludedLayersUnlit)
{
    MakeMesh(4, Vector3f(0, 0, 0));
    MakeMesh(3, Vector3f(2, 0.5f, 0));
    m_Objects[0]->SetLayer(2);
    m_Objects[1]->SetLayer(9);
    Light* sun = MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(60, 0, 0), 0.5f);
    sun->SetCullingMask(~(1u << 9));
    Light* lamp = MakeLight(kLightPoint, Vector3f(-1, 1, 0), Vector3f(0, 0, 0), 1.0f, 2.0f);
    lamp->SetCullingMask(~(1u << 2));
    ExpectPrePassMatchesForward(Vector3f(0, 5, 0), Vector3f(90, 0, 0), "prepass-layers.png");
    // The cube of layer 9 shows the ambient alone.
    const float ambient = 0.5f * 0.2f * 255;
    const std::vector<uint8_t> cube = Pixel(58, 32);
    EXPECT_TRUE(Near(cube, ambient, ambient, ambient, 3)) << PixelText(cube);
}

// Two renderers statically batched into one mesh (a quad on each side) with one material: the base and the final
// pass each draw them as one run; a second material breaks the run into one draw per renderer in each pass. The
// picture matches the forward render either way.
TEST_F(PrePassRendering, StaticBatchRunsDrawOncePerPass)
{
    MakeMesh(15, Vector3f(0, 0, 0));
    MakeMesh(15, Vector3f(0, 0, 0));
    for (size_t i : {0u, 1u})
        m_Objects[i]->QueryComponent<MeshRenderer>()->SetSubsetIndices({(uint32_t)i});
    ASSERT_NE(0, m_Objects[0]->QueryComponent<MeshRenderer>()->GetStaticBatchKey());
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(20, 10, 0), 0.5f);
    ExpectPrePassMatchesForward(Vector3f(0, 0, -5), Vector3f(0, 0, 0), "prepass-static.png");
    const int together = GetGfxDevice().GetFrameStats().Frame().drawCalls;
    Material* other = CreateObjectFromCode<Material>();
    other->SetShader(LitEnvironment::Load<Material>(2)->GetShader());
    other->SetColor(PropertyNameToId("_Color"), ColorRGBAf(0.5f, 0.5f, 0.5f, 1));
    m_Objects[1]->QueryComponent<MeshRenderer>()->SetMaterial(other->GetInstanceID(), 0);
    ExpectPrePassMatchesForward(Vector3f(0, 0, -5), Vector3f(0, 0, 0), "prepass-static-apart.png");
    EXPECT_EQ(together + 2, GetGfxDevice().GetFrameStats().Frame().drawCalls);
    m_Objects[1]->QueryComponent<MeshRenderer>()->SetMaterial(0, 0);
    DestroyObjectImmediate(other);
}

// The forward shadowed cube (a cube one unit above the floor, quality shadows 1 at distance 50) under a directional
// light straight down, a spot light and a point light above it: through the pre-pass the ground under the cube keeps
// only the ambient and every pixel but a few on the shadow's edge equals the forward render within 3. The keywords
// rest at "SHADOWS_OFF" and every map is back in the pool.
TEST_F(PrePassRendering, LightsShadowTheFloorUnderACubeAsOnTheForwardPath)
{
    QualitySetting& level = CurrentLevel();
    level.shadowDistance = 50;
    level.shadowProjection = 1;
    level.shadows = 1;
    MakeMesh(4, Vector3f(0, 0, 0));
    MakeMesh(3, Vector3f(0, 1.5f, 0));
    Camera* camera = MakeFilterCamera(Vector3f(0, 5, -5));
    camera->GetGameObject().GetTransform().SetLocalEulerAngles(Vector3f(45, 0, 0));
    camera->SetFar(50.0f);
    const struct
    {
        const char* name;
        int type;
        float intensity;
    } cases[] = {{"directional", kLightDirectional, 0.5f}, {"spot", kLightSpot, 1.0f}, {"point", kLightPoint, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Light* light = MakeLight(c.type, Vector3f(0, 4, 0), Vector3f(90, 0, 0), c.intensity, 10.0f);
        light->SetSpotAngle(90.0f);
        if (c.type == kLightSpot)
            light->SetCookie(LitEnvironment::Load<Texture2D>(90)->GetInstanceID());
        ShadowSettings shadows = light->GetShadows();
        shadows.m_Type = 1;
        shadows.m_Strength = 1;
        light->SetShadows(shadows);
        camera->SetRenderingPath(1);
        RenderToTarget(camera);
        const std::vector<uint8_t> forward = Screen();
        camera->SetRenderingPath(2);
        RenderToTarget(camera);
        Save((std::string("prepass-shadow-") + c.name + ".png").c_str());
        const std::vector<uint8_t> prePass = Screen();
        const float ambient = 0.5f * 0.2f * 255;
        EXPECT_TRUE(Near(Pixel(32, 32), ambient, ambient, ambient, 3)) << PixelText(Pixel(32, 32));
        // Beside the shadow the light reaches the ground, as on the forward path.
        const std::vector<uint8_t> lit = Pixel(47, 32);
        const size_t beside = (32 * 64 + 47) * 4;
        EXPECT_GT(forward[beside], ambient + 15);
        EXPECT_TRUE(Near(lit, forward[beside], forward[beside + 1], forward[beside + 2], 3)) << PixelText(lit);
        int differing = 0, at = 0;
        for (size_t i = 0; i < forward.size(); i += 4)
            for (size_t k = 0; k < 3; ++k)
                if (std::abs((int)forward[i + k] - (int)prePass[i + k]) > 3)
                {
                    ++differing;
                    at = (int)(i / 4);
                    break;
                }
        EXPECT_LE(differing, 40) << "last at (" << at % 64 << ", " << at / 64 << ")";
        EXPECT_TRUE(CurrentShaderKeywords.IsEnabled(ShaderKeywordIndex("SHADOWS_OFF")));
        EXPECT_FALSE(CurrentShaderKeywords.IsEnabled(ShaderKeywordIndex("SHADOWS_SCREEN")));
        EXPECT_EQ(0, GetTempBufferPool()->GetTakenCount());
        DestroyMade(light->GetGameObject());
    }
}

// An HDR camera: the light buffer holds the light itself in the device's floating-point format, added up from black
// by the lighting shader's second pass, and the final pass reads it with "HDR_LIGHT_PREPASS_ON": the lit cube under
// two lights equals the forward render within 3.
TEST_F(PrePassRendering, HDRCamerasAddTheLightUpInAFloatingPointBuffer)
{
    ASSERT_NE(GetGfxDevice().GetDefaultHDRRTFormat(), GetGfxDevice().GetDefaultRTFormat());
    MakeMesh(3, Vector3f(0, 0, 0));
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(30, 20, 0), 0.5f);
    MakeLight(kLightPoint, Vector3f(-1, 1, -2), Vector3f(0, 0, 0), 1.0f, 4.0f);
    Camera* camera = MakeFilterCamera(Vector3f(0.5f, 0.5f, -5));
    camera->GetGameObject().GetTransform().SetLocalEulerAngles(Vector3f(5, -5, 0));
    camera->SetHDR(true);
    RenderToTarget(camera);
    const std::vector<uint8_t> forward = Screen();
    camera->SetRenderingPath(2);
    RenderToTarget(camera);
    Save("prepass-hdr.png");
    const std::vector<uint8_t> prePass = Screen();
    int at = 0;
    EXPECT_LE(MaxDifference(forward, prePass, at), 3) << "at (" << at % 64 << ", " << at / 64 << ")";
    const TexEnv* bound = GetGlobalPropertySheet().FindTexEnv(PropertyNameToId("_LightBuffer"));
    ASSERT_NE(bound, nullptr);
    std::vector<Object*> textures;
    Object::FindAllDerivedObjectPtrs(kClassRenderTexture, textures, false);
    RenderTexture* buffer = nullptr;
    for (Object* object : textures)
        if (static_cast<Texture*>(object)->GetTextureID() == bound->textureID)
            buffer = static_cast<RenderTexture*>(object);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetColorFormat(), GetGfxDevice().GetDefaultHDRRTFormat());
}

// Cookies: a directional light straight down through a soft spot 8 units wide lights the floor under its centre as
// without a cookie and leaves the floor 3.2 units aside (the spot's edge) nearly unlit; a point light above the
// floor whose cube cookie is closed at the bottom leaves the floor at the ambient, one open everywhere lights it as
// without a cookie.
TEST_F(PrePassRendering, DirectionalAndPointCookiesShapeTheirLight)
{
    MakeMesh(4, Vector3f(0, 0, 0));
    Camera* camera = MakeFilterCamera(Vector3f(0, 5, 0));
    camera->GetGameObject().GetTransform().SetLocalEulerAngles(Vector3f(90, 0, 0));
    camera->SetRenderingPath(2);
    const float ambient = 0.5f * 0.2f * 255;
    {
        Light* sun = MakeLight(kLightDirectional, Vector3f(0, 4, 0), Vector3f(90, 0, 0), 0.5f);
        RenderToTarget(camera);
        const std::vector<uint8_t> plain = Pixel(32, 32);
        EXPECT_GT(plain[0], ambient + 60) << PixelText(plain);
        sun->SetCookie(LitEnvironment::Load<Texture2D>(18)->GetInstanceID());
        sun->SetCookieSize(8.0f);
        RenderToTarget(camera);
        Save("prepass-cookie-directional.png");
        EXPECT_TRUE(Near(Pixel(32, 32), plain[0], plain[1], plain[2], 4)) << PixelText(Pixel(32, 32));
        // The floor's edge in view lies 2.9 units aside: 0.72 of the spot's radius, well into its fade.
        const std::vector<uint8_t> aside = Pixel(1, 32);
        EXPECT_LT(aside[0], ambient + 0.25f * (plain[0] - ambient)) << PixelText(aside);
        EXPECT_GT(Pixel(16, 32)[0], aside[0]);
        DestroyMade(sun->GetGameObject());
    }
    Light* bulb = MakeLight(kLightPoint, Vector3f(0, 1, 0), Vector3f(0, 0, 0), 1.0f, 3.0f);
    RenderToTarget(camera);
    const std::vector<uint8_t> open = Pixel(32, 32);
    EXPECT_GT(open[0], ambient + 60) << PixelText(open);
    bulb->SetCookie(LitEnvironment::Load<Texture>(17)->GetInstanceID());
    RenderToTarget(camera);
    Save("prepass-cookie-point.png");
    EXPECT_TRUE(Near(Pixel(32, 32), ambient, ambient, ambient, 2)) << PixelText(Pixel(32, 32));
    EXPECT_TRUE(Near(Pixel(40, 40), ambient, ambient, ambient, 2)) << PixelText(Pixel(40, 40));
}

// An object whose shader has no pre-pass passes, in front of a lit cube under a shadowed directional light (stable
// fit): on a device with depth-stencil textures its depth goes into the camera's depth (one more draw) before the
// lights, the stencil keeps the lights off its pixels, and the picture equals the forward render. The light's bias
// keeps the lit face clear of self-shadowing: with the default one, the stable fit's 64-texel map leaves receivers
// on the front face within rounding of a texel edge or of the stored depth, where either path may fall either way.
TEST_F(PrePassRendering, ForwardObjectsLeaveTheirDepthBeforeTheLights)
{
    QualitySetting& level = CurrentLevel();
    level.shadowDistance = 50;
    level.shadows = 1;
    level.shadowProjection = 1;
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool savedDepthStencil = caps.hasDepthStencilTexture;
    caps.hasDepthStencilTexture = true;
    Shader* shader = CreateObjectFromCode<Shader>();
    shader->SetScript("Shader \"Test/ForwardOnly\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } "
                      "Pass { Tags { \"LightMode\"=\"ForwardBase\" } Lighting Off Color (1, 0, 0, 1) } } }");
    Material* red = CreateObjectFromCode<Material>();
    red->SetShader(shader);
    MakeMesh(3, Vector3f(0, 0, 0));
    MakeMesh(3, Vector3f(0.6f, 0, -1.5f));
    m_Objects[1]->GetTransform().SetLocalScale(Vector3f(0.5f, 0.5f, 0.5f));
    m_Objects[1]->QueryComponent<MeshRenderer>()->SetMaterial(red->GetInstanceID(), 0);
    Light* sun = MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(30, 20, 0), 0.5f);
    ShadowSettings shadows = sun->GetShadows();
    shadows.m_Type = 1;
    shadows.m_Strength = 1;
    shadows.m_Bias = 0.15f;
    sun->SetShadows(shadows);
    ExpectPrePassMatchesForward(Vector3f(0, 0, -5), Vector3f(0, 0, 0), "prepass-forward-depth.png", 20.0f);
    EXPECT_TRUE(Near(Pixel(40, 32), 255, 0, 0, 1)) << PixelText(Pixel(40, 32));
    Camera* camera = m_Objects.back()->QueryComponent<Camera>();
    RenderToTarget(camera);
    const int withDepth = GetGfxDevice().GetFrameStats().Frame().drawCalls;
    caps.hasDepthStencilTexture = false;
    RenderToTarget(camera);
    EXPECT_EQ(withDepth - 1, GetGfxDevice().GetFrameStats().Frame().drawCalls);
    m_Objects[1]->QueryComponent<MeshRenderer>()->SetMaterial(0, 0);
    DestroyObjectImmediate(red);
    DestroyObjectImmediate(shader);
    caps.hasDepthStencilTexture = savedDepthStencil;
}

// Through the pre-pass, "_CameraDepthTexture" is the camera's own depth surface (a depth-stencil texture of the
// camera's target): a transparent screen quad that shows what it reads gives the cube's window depth where the cube
// is and the cleared depth (1) around it. A device without depth-stencil textures leaves the global alone.
TEST_F(PrePassRendering, CameraDepthTextureIsTheCamerasDepthSurface)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool savedDepthStencil = caps.hasDepthStencilTexture;
    caps.hasDepthStencilTexture = true;
    Shader* shader = CreateObjectFromCode<Shader>();
    shader->SetScript(R"(Shader "Test/ShowDepth" {
SubShader {
  Tags { "Queue"="Transparent" "RenderType"="Transparent" }
  Pass {
    Cull Off ZWrite Off ZTest Always
    Program "vp" {
SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
void main() {
  gl_Position = vec4(_glesVertex.x / 5.0, _glesVertex.z / 5.0, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthTexture;
void main() {
  gl_FragColor = vec4(texture2D(_CameraDepthTexture, gl_FragCoord.xy / 64.0).rrr, 1.0);
}
#endif
" }
    }
  }
}
})");
    Material* show = CreateObjectFromCode<Material>();
    show->SetShader(shader);
    MakeMesh(3, Vector3f(0, 0, 0));
    MakeMesh(4, Vector3f(0, 0, 0));
    m_Objects[1]->QueryComponent<MeshRenderer>()->SetMaterial(show->GetInstanceID(), 0);
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(30, 20, 0), 0.5f);
    Camera* camera = MakeFilterCamera(Vector3f(0, 0, -5));
    camera->SetNear(2.0f);
    camera->SetFar(10.0f);
    camera->SetRenderingPath(2);
    ASSERT_EQ(camera->CalculateRenderingPath(), 2);
    const int depthID = PropertyNameToId("_CameraDepthTexture");
    GetGlobalPropertySheet().SetTexture(depthID, nullptr);
    RenderToTarget(camera);
    Save("prepass-depth-texture.png");
    // The cube's front face lies 4.5 in front of the camera.
    const Vector4f clip = camera->GetProjectionMatrix().MultiplyVector4(Vector4f(0, 0, -4.5f, 1));
    const float depth = (clip.z / clip.w * 0.5f + 0.5f) * 255.0f;
    EXPECT_LT(depth, 200.0f);
    EXPECT_TRUE(Near(Pixel(32, 32), depth, depth, depth, 2)) << PixelText(Pixel(32, 32));
    EXPECT_TRUE(Near(Pixel(2, 2), 255, 255, 255, 1)) << PixelText(Pixel(2, 2));
    const TexEnv* bound = GetGlobalPropertySheet().FindTexEnv(depthID);
    ASSERT_NE(bound, nullptr);
    EXPECT_NE(bound->assignedID, 0);

    caps.hasDepthStencilTexture = false;
    GetGlobalPropertySheet().SetTexture(depthID, nullptr);
    RenderToTarget(camera);
    EXPECT_EQ(GetGlobalPropertySheet().FindTexEnv(depthID)->assignedID, 0);
    caps.hasDepthStencilTexture = savedDepthStencil;
    m_Objects[1]->QueryComponent<MeshRenderer>()->SetMaterial(0, 0);
    DestroyObjectImmediate(show);
    DestroyObjectImmediate(shader);
}

// A probe set of one cell around the cube, every probe with red constant light and green light from above: the
// probe-lit cube's final pass takes the interpolated SH with the ambient, as the forward base pass does, and the
// front face gains the constant term's red (albedo 0.5 x 1 / (2 sqrt(pi)) = 36 of 255). A renderer that does not use
// probes keeps the ambient alone. The renderer remembers the cell it was found in.
TEST_F(PrePassRendering, LightProbesLightTheCubeAsOnTheForwardPath)
{
    LightProbes probes;
    const Vector3f corner(-10, -10, -10);
    probes.positions = {corner + Vector3f(40, 0, 0), corner + Vector3f(0, 40, 0), corner + Vector3f(0, 0, 40), corner};
    probes.hullRays.assign(4, Vector3f(0, 0, 0));
    probes.coefficients.assign(4 * 27, 0.0f);
    for (int p = 0; p < 4; ++p)
    {
        probes.coefficients[(size_t)p * 27 + 0] = 1.0f;     // coefficient 0, red
        probes.coefficients[(size_t)p * 27 + 3 + 1] = -1.0f; // coefficient 1 (-y), green: light from above
    }
    LightProbeTetrahedron cell;
    cell.indices[0] = 0;
    cell.indices[1] = 1;
    cell.indices[2] = 2;
    cell.indices[3] = 3;
    cell.matrix[0] = cell.matrix[4] = cell.matrix[8] = 1.0f / 40.0f;
    probes.tetrahedra.push_back(cell);
    SetLightProbes(&probes);

    MakeMesh(3, Vector3f(0, 0, 0));
    MeshRenderer* cube = m_Objects[0]->QueryComponent<MeshRenderer>();
    MakeLight(kLightDirectional, Vector3f(0, 0, 0), Vector3f(30, 20, 0), 0.5f);
    ExpectPrePassMatchesForward(Vector3f(0, 1.5f, -5), Vector3f(15, 0, 0), "prepass-probes-off.png");
    const std::vector<uint8_t> plain = Pixel(32, 30), plainTop = Pixel(32, 35);
    cube->SetUseLightProbes(true);
    ExpectPrePassMatchesForward(Vector3f(0, 1.5f, -5), Vector3f(15, 0, 0), "prepass-probes.png");
    const std::vector<uint8_t> lit = Pixel(32, 30);
    EXPECT_NEAR(lit[0] - plain[0], 0.5f * 255 / (2 * 1.7724539f), 3) << PixelText(plain) << " " << PixelText(lit);
    EXPECT_EQ(lit[1], plain[1]);
    EXPECT_EQ(lit[2], plain[2]);
    // The top face, turned up, also takes the green light from above (0.5 x sqrt(3) / (3 sqrt(pi)) = 42 of 255).
    const std::vector<uint8_t> top = Pixel(32, 35);
    EXPECT_NEAR(top[1] - plainTop[1], 0.5f * 255 * 1.7320508f / (3 * 1.7724539f), 3)
        << PixelText(plainTop) << " " << PixelText(top);
    EXPECT_EQ(cube->GetLightProbeCache(), 0);
    SetLightProbes(nullptr);
}

// The lighting material samples the light's cookie (a global texture) with its own entry's bias of -8: the texture
// record the device receives for "_LightTexture0" carries the spot light's cookie and that bias.
TEST_F(PrePassRendering, LightingMaterialSamplesTheCookieWithItsBias)
{
    MakeMesh(4, Vector3f(0, 0, 0));
    Light* spot = MakeLight(kLightSpot, Vector3f(0, 3, 0), Vector3f(90, 0, 0), 1.0f, 10.0f);
    Texture2D* cookie = LitEnvironment::Load<Texture2D>(90);
    spot->SetCookie(cookie->GetInstanceID());
    Camera* camera = MakeFilterCamera(Vector3f(0, 5, 0));
    camera->GetGameObject().GetTransform().SetLocalEulerAngles(Vector3f(90, 0, 0));
    camera->SetRenderingPath(2);
    RenderToTarget(camera);
    EXPECT_GT(Pixel(32, 32)[0], 0.5f * 0.2f * 255 + 20) << PixelText(Pixel(32, 32));
    Material* lighting = nullptr;
    std::vector<Object*> materials;
    Object::FindAllDerivedObjectPtrs(kClassMaterial, materials, false);
    for (Object* object : materials)
    {
        Material* material = static_cast<Material*>(object);
        if (material->GetShader() && std::string(material->GetShader()->GetName()) == "Hidden/Internal-PrePassLighting" &&
            material->GetHideFlags() == 13)
            lighting = material;
    }
    ASSERT_NE(lighting, nullptr);
    const TexEnv env = lighting->GetProperties()->GetTexEnvValue(PropertyNameToId("_LightTexture0"), 2);
    EXPECT_EQ(env.textureID, cookie->GetTextureID());
    uint8_t record[80];
    env.FillDeviceRecord(record);
    TextureBinding binding;
    std::memcpy(&binding, record, sizeof(binding));
    EXPECT_EQ(-8.0f, binding.bias);
}
