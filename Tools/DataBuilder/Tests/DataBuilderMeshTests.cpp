#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <unistd.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/DataBuilderMeshes.h"

namespace
{
class DataBuilderMeshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeDataBuilderEngine();
        m_Folder = std::string(::testing::TempDir()) + "/vexil_builder_meshes_" + std::to_string(::getpid());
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
    Mesh* Load(const std::string& file, int32_t pathID)
    {
        return dynamic_pptr_cast<Mesh>(
            ResolveObjectPPtr(GetPersistentManager()->GetInstanceIDFromPathAndPathID(file, pathID)));
    }
    std::string m_Folder;
};

// The three fixtures of one file, at one compression level: a cube-like box with a triangle and a quad sub-mesh,
// a two-bone bar and a mesh with two blend-shape channels (the second of two frames).
std::string MeshFile(const std::string& name, int compression)
{
    const std::string level = "  compression: " + std::to_string(compression) + "\n";
    return "file \"" + name + "\"\n"
           "object 1 \"Mesh\"\n"
           "  m_Name: \"box\"\n"
           "  vertices: [[-1, -1, -1], [1, -1, -1], [1, 1, -1], [-1, 1, -1], [-1, -1, 1], [1, -1, 1], [1, 1, 1], "
           "[-1, 1, 1]]\n"
           "  normals: [[0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, 1], [0, 0, 1], [0, 0, 1], [0, 0, 1]]\n"
           "  uv: [[0, 0], [1, 0], [1, 1], [0, 1], [0, 0], [0.5, 0], [0.5, 0.5], [0, 0.5]]\n"
           "  colors: [[255, 0, 0, 255], [0, 255, 0, 255], [0, 0, 255, 255], [9, 9, 9, 9], [1, 2, 3, 4], "
           "[5, 6, 7, 8], [10, 20, 30, 40], [50, 60, 70, 80]]\n"
           "  subMeshes: [{indices: [0, 1, 2, 0, 2, 3], topology: 0}, {indices: [4, 5, 6, 7], topology: 2}]\n" +
           level +
           "object 2 \"Mesh\"\n"
           "  m_Name: \"bar\"\n"
           "  vertices: [[0, 0, 0], [1, 0, 0], [2, 0, 0], [3, 0, 0]]\n"
           "  subMeshes: [{indices: [0, 1, 1, 2, 2, 3], topology: 3}]\n"
           "  bindposes: [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], "
           "[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -2, 0, 0, 1]]\n"
           "  boneWeights: [{weights: [1, 0, 0, 0], bones: [0, 0, 0, 0]}, {weights: [0.75, 0.25, 0, 0], "
           "bones: [0, 1, 0, 0]}, {weights: [0.25, 0.75, 0, 0], bones: [0, 1, 0, 0]}, "
           "{weights: [1, 0, 0, 0], bones: [1, 0, 0, 0]}]\n"
           "  boneNameHashes: [11, 22]\n"
           "  rootBoneNameHash: 11\n" +
           level +
           "object 3 \"Mesh\"\n"
           "  m_Name: \"face\"\n"
           "  vertices: [[0, 0, 0], [1, 0, 0], [0, 1, 0]]\n"
           "  subMeshes: [{indices: [0, 1, 2], topology: 0}]\n"
           "  blendShapes: [{name: \"smile\", frames: [{weight: 100, vertices: [{index: 1, position: [0, 0.5, 0]}]}]},"
           " {name: \"blink\", frames: [{weight: 50, vertices: [{index: 2, position: [0, 0, 1]}]}, "
           "{weight: 100, vertices: [{index: 2, position: [0, 0, 2]}]}]}]\n" +
           level;
}

void ExpectNear(const std::vector<Vector3f>& a, const std::vector<Vector3f>& b, float tolerance)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_NEAR(a[i].x, b[i].x, tolerance) << i;
        EXPECT_NEAR(a[i].y, b[i].y, tolerance) << i;
        EXPECT_NEAR(a[i].z, b[i].z, tolerance) << i;
    }
}

std::vector<Vector3f> Positions(Mesh& mesh)
{
    std::vector<Vector3f> out(size_t(mesh.GetVertexCount()));
    if (!out.empty())
        mesh.ExtractVertices(out.data());
    return out;
}
} // namespace

TEST_F(DataBuilderMeshTest, GeometryIsWrittenRawAndCompressedAndReadBackByThePlayer)
{
    std::string text;
    for (int level = 0; level <= 3; ++level)
        text += MeshFile("meshes" + std::to_string(level), level);
    std::string error;
    ASSERT_TRUE(Build(text, error)) << error;
    Restart();

    const std::vector<Vector3f> boxPositions = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                                {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (int level = 0; level <= 3; ++level)
    {
        SCOPED_TRACE(level);
        const std::string file = "meshes" + std::to_string(level);
        // Raw data comes back exactly; quantized data within a step of its range (at most 1/255 of 2 here).
        const float tolerance = level == 0 ? 0.0f : 2.0f / 255.0f;
        Mesh* box = Load(file, 1);
        ASSERT_TRUE(box);
        EXPECT_STREQ(box->GetName(), "box");
        ExpectNear(Positions(*box), boxPositions, tolerance);
        ASSERT_EQ(box->GetSubMeshCount(), 2);
        std::vector<uint32_t> indices;
        box->GetIndices(indices, 1);
        EXPECT_EQ(indices, (std::vector<uint32_t>{4, 5, 6, 7}));
        EXPECT_EQ(box->GetSubMesh(1).topology, kPrimitiveQuads);
        EXPECT_EQ(box->GetSubMesh(1).firstByte, 12u);
        std::vector<ColorRGBA32> colors(8);
        box->ExtractColors32(colors.data());
        EXPECT_EQ(colors[6].r, 10);
        EXPECT_EQ(colors[7].a, 80);

        Mesh* bar = Load(file, 2);
        ASSERT_TRUE(bar);
        ASSERT_EQ(bar->GetSkin().size(), 4u);
        EXPECT_EQ(bar->GetSkin()[1].boneIndex[1], 1);
        EXPECT_NEAR(bar->GetSkin()[1].weight[0], 0.75f, level == 0 ? 0.0f : 1.0f / 31.0f);
        ASSERT_EQ(bar->GetBindposes().size(), 2u);
        EXPECT_NEAR(bar->GetBindposes()[1].m_Data[12], -2.0f, level == 0 ? 0.0f : 0.01f);
        EXPECT_EQ(bar->GetBoneNameHashes(), (std::vector<uint32_t>{11, 22}));
        EXPECT_EQ(bar->GetRootBoneNameHash(), 11u);

        Mesh* face = Load(file, 3);
        ASSERT_TRUE(face);
        const BlendShapeData& shapes = face->GetBlendShapeData();
        ASSERT_EQ(shapes.GetChannelCount(), 2);
        EXPECT_EQ(shapes.GetChannelIndexByName("blink"), 1);
        EXPECT_EQ(shapes.channels[1].frameCount, 2);
        ASSERT_EQ(shapes.fullWeights.size(), 3u);
        EXPECT_EQ(shapes.fullWeights[1], 50.0f);
        ASSERT_EQ(shapes.vertices.size(), 3u);
        EXPECT_NEAR(shapes.vertices[2].vertex.z, 2.0f, level == 0 ? 0.0f : 0.02f);
    }
}

TEST_F(DataBuilderMeshTest, BuiltInMeshesAreGeneratedAndBadGeometryIsRefused)
{
    const char* const names[] = {"Cube.fbx",     "New-Cylinder.fbx", "New-Sphere.fbx", "New-Capsule.fbx",
                                 "New-Plane.fbx", "Quad.fbx",         "icosphere.fbx",  "icosahedron.fbx",
                                 "pyramid.fbx",  "Sphere.fbx",       "Cylinder.fbx",   "Plane.fbx",
                                 "Capsule.fbx"};
    std::string text = "file \"Library/vexil default resources\"\n";
    int pathID = 1;
    for (const char* name : names)
        text += "object " + std::to_string(pathID++) + " \"Mesh\"\n  m_Name: \"" + name + "\"\n  primitive: \"" +
                name + "\"\n";
    std::string error;
    ASSERT_TRUE(Build(text, error)) << error;
    Restart();
    for (int id = 1; id < pathID; ++id)
    {
        Mesh* mesh = Load("Library/vexil default resources", id);
        ASSERT_TRUE(mesh) << names[id - 1];
        EXPECT_GT(mesh->GetVertexCount(), 2) << names[id - 1];
        EXPECT_EQ(mesh->GetTotalIndexCount() % 3, 0u) << names[id - 1];
        EXPECT_TRUE(mesh->IndicesInRange(uint32_t(mesh->GetVertexCount()))) << names[id - 1];
        EXPECT_TRUE(mesh->HasChannel(kShaderChannelNormal));
    }
    // The cube spans -0.5..0.5 with outward normals; the icosahedron has twelve corners on a sphere of radius 0.5.
    Mesh* cube = Load("Library/vexil default resources", 1);
    EXPECT_EQ(cube->GetBounds().GetMax(), Vector3f(0.5f, 0.5f, 0.5f));
    Mesh* ico = Load("Library/vexil default resources", 8);
    EXPECT_EQ(ico->GetVertexCount(), 12);

    const struct
    {
        const char* fields;
        const char* message;
    } bad[] = {
        {"primitive: \"Teapot.fbx\"", "primitive names a built-in mesh"},
        {"vertices: [[0, 0]]", "vertices is a list of [x, y, z]"},
        {"compression: 4", "compression is 0, 1, 2 or 3"},
        {"subMeshes: [{topology: 0}]", "each sub-mesh has indices"},
        {"blendShapes: [{name: \"x\"}]", "each blend shape has name"},
    };
    for (const auto& c : bad)
    {
        std::string description = std::string("file \"bad\"\nobject 1 \"Mesh\"\n  ") + c.fields + "\n";
        EXPECT_FALSE(Build(description, error)) << c.fields;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
