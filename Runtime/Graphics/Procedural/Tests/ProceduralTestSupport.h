#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "Platform/Substance/SubstanceKit.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterialQueue.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Tools/DataBuilder/DataBuilder.h"

// A device on the headless screen, a data folder of the test's own, and the procedural queue.
class ProceduralTest : public GlesDeviceTest
{
protected:
    void SetUp() override
    {
        GlesDeviceTest::SetUp();
        InitializeDataBuilderEngine();
        m_Folder = std::string(::testing::TempDir()) + "/vexil_procedural_" + std::to_string(::getpid());
        ASSERT_EQ(std::system(("rm -rf '" + m_Folder + "' && mkdir -p '" + m_Folder + "'").c_str()), 0);
        SubstanceKitReset();
        ASSERT_NE(GetProceduralMaterialQueue(), nullptr);
    }
    void TearDown() override
    {
        Restart();
        GetProceduralMaterialQueue()->StartWorker();
        SubstanceKitReset();
        std::system(("rm -rf '" + m_Folder + "'").c_str());
        GlesDeviceTest::TearDown();
    }
    ProceduralMaterialQueue& Queue() { return *GetProceduralMaterialQueue(); }
    // Every object goes; a new persistent manager reads the test's folder.
    void Restart()
    {
        Queue().StopWorker();
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPtrs(kClassObject, objects, false);
        // Materials first: their textures must still be there while they are forgotten.
        for (Object* object : objects)
            if (object->GetClassID() == kClassProceduralMaterial)
                DeleteObjectLocked(object);
        objects.clear();
        Object::FindAllDerivedObjectPtrs(kClassObject, objects, false);
        for (Object* object : objects)
            DeleteObjectLocked(object);
        for (int i = 0; i < kManagerCount; ++i)
            SetManagerSlot(i, nullptr);
        ReleasePersistentManager();
        CreatePathNamePersistentManager();
        GetPersistentManager()->SetDataFolder(m_Folder);
        // Results of the objects just deleted were dropped with them.
        Queue().UpdateMainThread(1);
        Queue().StartWorker();
    }
    bool Build(const std::string& text, std::string& error)
    {
        DataDescription description;
        if (!ParseDescription(text, description, error))
            return false;
        description.folder = m_Folder;
        return BuildData(description, m_Folder, error);
    }
    template<class T> T* Load(const std::string& file, int32_t pathID)
    {
        return dynamic_pptr_cast<T>(
            ResolveObjectPPtr(GetPersistentManager()->GetInstanceIDFromPathAndPathID(file, pathID)));
    }
    // Runs main-thread steps until the queue has nothing left (the worker finishes in its own time).
    void Settle()
    {
        for (int i = 0; i < 20000 && !Queue().IsIdle(); ++i)
        {
            Queue().UpdateMainThread(0);
            ThreadSleep(0.001);
        }
        Queue().UpdateMainThread(0);
    }
    std::string m_Folder;
};

// A package of two graphs: "wood" ($time, $outputsize, a clamped integer "grain"; outputs 101, 102) and "stone"
// (output 201), as the data builder describes it.
inline const char* WoodAndStoneGraphs()
{
    return R"(graphs: [{prototype: "wood",
          inputs: [{identifier: 11, name: "$time", type: 0, minimum: 0, maximum: 1000},
                   {identifier: 12, name: "$outputsize", type: 8, minimum: 0, maximum: 11, default: [2, 1]},
                   {identifier: 13, name: "grain", type: 4, minimum: 0, maximum: 3}],
          outputs: [{uid: 101, format: 0}, {uid: 102, format: 0}]},
         {prototype: "stone", outputs: [{uid: 201, format: 0}]}])";
}
