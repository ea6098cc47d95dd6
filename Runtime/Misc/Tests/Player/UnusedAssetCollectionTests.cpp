#include <gtest/gtest.h>

#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/Tests/Player/PlayerTestEnvironment.h"
#include "Runtime/Scene/GameObjectUtility.h"

namespace
{
using namespace playertest;

template<class T>
T* Make(int instanceID, int hideFlags = 0)
{
    T* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, instanceID, kMemBaseObject, kCreateObjectDefault));
    object->Reset();
    object->Awake(kDefaultAwakeFromLoad);
    if (hideFlags)
        object->SetHideFlags(hideFlags);
    return object;
}

int IdFor(int base, int offset)
{
    return base == 0 ? 0 : base + 2 * offset;
}

TEST(UnusedAssetCollection, CollectsWhatNoRootReachesWhateverTheInstanceIDs)
{
    // Run-time IDs (hashed), small positive IDs (direct table) and positive IDs of 64000 and more (hashed).
    for (int base : {0, 20000, 70000})
    {
        OutputCapture capture;
        LightmapSettings* root = Make<LightmapSettings>(IdFor(base, 0), 4);
        PreloadData* referenced = Make<PreloadData>(IdFor(base, 1));
        PreloadData* leafRoot = Make<PreloadData>(IdFor(base, 2), 4);
        PreloadData* onlyFromLeaf = Make<PreloadData>(IdFor(base, 3));
        PreloadData* unreferenced = Make<PreloadData>(IdFor(base, 4));
        LightmapData data;
        data.lightmap = referenced->GetInstanceID();
        root->SetLightmaps({data});
        leafRoot->m_Assets.push_back(PPtr<Object>(onlyFromLeaf));
        const int ids[] = {root->GetInstanceID(), referenced->GetInstanceID(), leafRoot->GetInstanceID(),
                           onlyFromLeaf->GetInstanceID(), unreferenced->GetInstanceID()};

        CollectUnusedAssets(true);

        EXPECT_EQ(FindLoadedObject(ids[0]), root) << base;
        EXPECT_EQ(FindLoadedObject(ids[1]), referenced) << base;
        EXPECT_EQ(FindLoadedObject(ids[2]), leafRoot) << base;
        // Preload data is a leaf: what only it refers to is collected.
        EXPECT_EQ(FindLoadedObject(ids[3]), nullptr) << base;
        EXPECT_EQ(FindLoadedObject(ids[4]), nullptr) << base;
        EXPECT_TRUE(capture.PrintedContains("\nUnloading 2 unused Assets to reduce memory usage. Loaded Objects now: "))
            << capture.Printed();
        DeleteObjectNow(root);
        DeleteObjectNow(referenced);
        DeleteObjectNow(leafRoot);
    }
}

TEST(UnusedAssetCollection, SceneObjectsAndComponentsStayAndAnEmptyRunStillReports)
{
    GameObject* go = CreateGameObject("Scene", "Transform", nullptr);
    CollectUnusedAssets(true);
    OutputCapture capture;
    CollectUnusedAssets(true);
    EXPECT_NE(FindLoadedObject(go->GetInstanceID()), nullptr);
    EXPECT_TRUE(capture.PrintedContains("\nUnloading 0 unused Assets to reduce memory usage. Loaded Objects now: "));
    EXPECT_TRUE(capture.PrintedContains("Total: "));
    EXPECT_TRUE(capture.PrintedContains(" ms (FindLiveObjects: "));
    EXPECT_TRUE(capture.PrintedContains(" ms  DeleteObjects: "));
    DestroyObjectImmediate(go);
}
} // namespace
