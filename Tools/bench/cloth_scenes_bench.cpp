// Cloth scenes stepped in parallel against the same steps on one thread.
//
// Four cloth scenes each hold one skinned cloth of 1,000 particles (a 40 x 25 sheet held within 0.1 of its skin
// positions, gravity on, bending on). The scheduled side steps the four scenes as four jobs on a scheduler with two
// workers (the waiting thread helps, as the player's cloth pass does); the baseline steps them one after another
// on the calling thread. The counter "ratio_vs_serial" is the serial time / the scheduled time for the same steps
// in the same run (the goal is 1.5 or more).

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Threads/CurrentThread.h"

namespace
{
const int kColumns = 40;
const int kRows = 25;
const int kScenes = 4;
const float kFrame = 1.0f / 30.0f;

struct ClothScene
{
    PhysicsKit::Scene* scene = nullptr;
    std::vector<Vector3f> positions, normals, skin;
    std::vector<uint16_t> indices;
    uint32_t vertexCount = 0, indexCount = 0;
};

void Build(ClothScene& out)
{
    std::vector<Vector3f> points;
    std::vector<uint16_t> triangles;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            points.push_back(Vector3f(x * 0.05f, -y * 0.05f, 0));
    for (int y = 0; y + 1 < kRows; ++y)
        for (int x = 0; x + 1 < kColumns; ++x)
        {
            const uint16_t a = uint16_t(y * kColumns + x);
            triangles.insert(triangles.end(), {a, uint16_t(a + 1), uint16_t(a + kColumns), uint16_t(a + 1),
                                               uint16_t(a + kColumns + 1), uint16_t(a + kColumns)});
        }
    PhysicsKit::ClothMeshDesc meshDesc;
    meshDesc.vertexCount = uint32_t(points.size());
    meshDesc.triangleCount = uint32_t(triangles.size() / 3);
    meshDesc.points = points.data();
    meshDesc.triangles = triangles.data();
    MemoryStream stream;
    PhysicsKit::CookClothMesh(meshDesc, stream);
    PhysicsKit::ClothMesh* mesh = PhysicsKit::CreateClothMesh(stream);

    out.scene = new PhysicsKit::Scene();
    out.positions.resize(points.size());
    out.normals.resize(points.size());
    out.indices.resize(triangles.size());
    out.skin = points;
    PhysicsKit::ClothDesc desc;
    desc.clothMesh = mesh;
    desc.flags |= PhysicsKit::kClothBending | PhysicsKit::kClothDisableCollision;
    desc.meshData.positions = &out.positions[0].x;
    desc.meshData.normals = &out.normals[0].x;
    desc.meshData.maxVertices = uint32_t(points.size());
    desc.meshData.numVertices = &out.vertexCount;
    desc.meshData.indices = out.indices.data();
    desc.meshData.maxIndices = uint32_t(triangles.size());
    desc.meshData.numIndices = &out.indexCount;
    PhysicsKit::Cloth* cloth = out.scene->CreateCloth(desc);
    PhysicsKit::ReleaseClothMesh(mesh);
    std::vector<PhysicsKit::ClothConstrainCoefficients> records(points.size());
    for (auto& record : records)
        record.maxDistance = 0.1f;
    cloth->SetConstrainCoefficients(records.data(), uint32_t(records.size()), 16);
    cloth->SetConstrainPositions(out.skin.data(), uint32_t(out.skin.size()), 12);
}

int32_t StepScene(void* data)
{
    ClothScene& scene = *static_cast<ClothScene*>(data);
    PhysicsKit::Cloth* cloth = scene.scene->GetCloth(0);
    cloth->WakeUp(0.4f);
    cloth->SetExternalAcceleration(Vector3f(0, 0, 3));
    scene.scene->Simulate(kFrame);
    return 0;
}

void BM_ClothScenes(benchmark::State& state)
{
    std::vector<ClothScene> scenes(kScenes);
    for (ClothScene& scene : scenes)
        Build(scene);
    JobScheduler scheduler(3);
    const int kRepeats = 10;
    double serial = 0.0, scheduled = 0.0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        // Taking turns in every iteration so both sides meet the same machine load.
        auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < kRepeats; ++r)
            for (ClothScene& scene : scenes)
                StepScene(&scene);
        serial += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        for (int r = 0; r < kRepeats; ++r)
        {
            const int group = scheduler.BeginGroup(kScenes);
            for (ClothScene& scene : scenes)
                if (group < 0 || !scheduler.SubmitJob(group, &StepScene, &scene, nullptr))
                    StepScene(&scene);
            if (group >= 0)
                scheduler.WaitForGroup(group);
        }
        scheduled += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += kRepeats;
    }
    state.counters["workers"] = scheduler.GetWorkerCount();
    state.counters["particles"] = double(scenes[0].scene->GetClothParticleCount());
    state.counters["ratio_vs_serial"] = scheduled > 0.0 ? serial / scheduled : 0.0;
    state.SetItemsProcessed(frames * kScenes);
    for (ClothScene& scene : scenes)
        delete scene.scene;
}

struct Setup
{
    Setup()
    {
        SetMainThread();
        ThreadInitializeTempAllocator(0);
        PhysicsKit::InstallAllocator();
    }
} g_Setup;
} // namespace

BENCHMARK(BM_ClothScenes)->Iterations(20)->UseRealTime();
BENCHMARK_MAIN();
