#include "Runtime/Graphics/Procedural/Tests/ProceduralTestSupport.h"

#include <atomic>
#include <thread>

#include "Runtime/Graphics/Procedural/SubstanceLinking.h"

namespace
{
SubstancePackage WoodAndStone()
{
    SubstancePackage package;
    SubstancePackageGraph wood;
    wood.prototype = "wood";
    SubstancePackageInput time;
    time.identifier = 11;
    time.name = "$time";
    time.type = 0;
    SubstancePackageInput size;
    size.identifier = 12;
    size.name = "$outputsize";
    size.type = 8;
    SubstancePackageInput grain;
    grain.identifier = 13;
    grain.name = "grain";
    grain.type = 4;
    wood.inputs = {time, size, grain};
    wood.outputs = {{101, 0}, {102, 0}};
    SubstancePackageGraph stone;
    stone.prototype = "stone";
    stone.outputs = {{201, 0}};
    package.graphs = {wood, stone};
    return package;
}

class SubstancePacking : public ProceduralTest
{
protected:
    void SetUp() override
    {
        ProceduralTest::SetUp();
        Queue().StopWorker(); // the tests play the worker's part
        m_Archive = CreateObjectFromCode<SubstanceArchive>();
        m_Archive->SetPackageData(WriteSubstancePackage(WoodAndStone()));
    }

    // A material of the archive with one texture per output UID and, for "wood", its three inputs.
    ProceduralMaterial* Material(const std::string& prototype, std::vector<uint32_t> outputs, uint32_t flags = 0)
    {
        ProceduralMaterial* material = CreateObjectFromCode<ProceduralMaterial>();
        material->SetSubstancePackageInstanceID(m_Archive->GetInstanceID());
        material->SetPrototypeName(prototype);
        material->SetFlags(flags);
        for (uint32_t uid : outputs)
        {
            ProceduralTexture* texture = CreateObjectFromCode<ProceduralTexture>();
            texture->SetSubstanceTextureUID(((uint64_t)uid << 32) | uid);
            texture->SetFormat(1);
            texture->SetSubstanceMaterial(material);
            material->GetTextureReferences().push_back(texture->GetInstanceID());
        }
        if (prototype == "wood")
        {
            const char* names[3] = {"$time", "$outputsize", "grain"};
            const int kinds[3] = {0, 8, 4};
            for (int i = 0; i < 3; ++i)
            {
                SubstanceInput input;
                input.name = names[i];
                input.internalType = kinds[i];
                input.internalIdentifier = 11 + (uint32_t)i;
                material->GetInputs().push_back(input);
            }
            material->FindInput("$outputsize")->value.scalar[0] = 2;
            material->FindInput("$outputsize")->value.scalar[1] = 1;
        }
        material->ResolveReferences(false);
        EXPECT_FALSE(material->IsBroken());
        return material;
    }

    SubstanceArchive* m_Archive = nullptr;
};
} // namespace

TEST_F(SubstancePacking, DifferentPrototypesShareOnePushAndOneLinkedBlock)
{
    ProceduralMaterial* wood = Material("wood", {101, 102});
    ProceduralMaterial* stone = Material("stone", {201});
    PackSubstances({wood, stone});
    EXPECT_EQ(1, SubstanceKitCallCount(kSubstanceCallPush));
    ASSERT_TRUE(wood->IsLinked());
    EXPECT_EQ(wood->GetLinkedData(), stone->GetLinkedData());
    EXPECT_EQ(2, wood->GetLinkedData()->referenceCount);
    // Every input found its index in the linked data.
    for (const SubstanceInput& input : wood->GetInputs())
        EXPECT_NE(0xFFFFFFFFu, input.internalIndex) << input.name;
    EXPECT_FALSE(m_Archive->IsPushed()); // pushed state lasts one call
    wood->ReleaseLinkedData();
    EXPECT_EQ(1, stone->GetLinkedData()->referenceCount);
    stone->ReleaseLinkedData();
    EXPECT_EQ(0, SubstanceKitLiveHandles());
}

TEST_F(SubstancePacking, SamePrototypeTwicePushesTwiceAndRenumbersTheSecond)
{
    ProceduralMaterial* first = Material("wood", {101, 102});
    ProceduralMaterial* second = Material("wood", {101, 102});
    PackSubstances({first, second});
    EXPECT_EQ(2, SubstanceKitCallCount(kSubstanceCallPush));
    ASSERT_TRUE(first->IsLinked() && second->IsLinked());
    EXPECT_EQ(101u, first->GetResolvedTextures()[0]->GetPreShuffleUID());
    EXPECT_NE(101u, second->GetResolvedTextures()[0]->GetPreShuffleUID());
    EXPECT_NE(second->GetResolvedTextures()[0]->GetPreShuffleUID(), second->GetResolvedTextures()[1]->GetPreShuffleUID());
    EXPECT_EQ(11u, first->GetInputs()[0].linkedIdentifier);
    EXPECT_NE(11u, second->GetInputs()[0].linkedIdentifier);
    EXPECT_NE(first->GetInputs()[0].internalIndex, second->GetInputs()[0].internalIndex);
    first->ReleaseLinkedData();
    second->ReleaseLinkedData();
}

TEST_F(SubstancePacking, IdentifiersComeFromASeparateLinkWhenUnknown)
{
    ProceduralMaterial* wood = Material("wood", {101});
    for (SubstanceInput& input : wood->GetInputs())
        input.internalIdentifier = 0;
    wood->GetInputs()[0].internalIndex = 0;
    wood->GetInputs()[1].internalIndex = 1;
    wood->GetInputs()[2].internalIndex = 2;
    PackSubstances({wood});
    EXPECT_EQ(2, SubstanceKitCallCount(kSubstanceCallLink));
    EXPECT_EQ(11u, wood->GetInputs()[0].internalIdentifier);
    EXPECT_EQ(13u, wood->GetInputs()[2].internalIdentifier);
    EXPECT_TRUE(wood->IsLinked());
    wood->ReleaseLinkedData();
}

TEST_F(SubstancePacking, ArchiveLinkedDataIsStoredOnceAndReusedWithoutTheLinker)
{
    ProceduralMaterial* wood = Material("wood", {101}, ProceduralMaterial::kFlagArchiveLinkedData);
    PackSubstances({wood});
    ASSERT_TRUE(wood->IsLinked());
    EXPECT_TRUE(m_Archive->HasLinkedData("wood"));
    EXPECT_EQ(1, SubstanceKitCallCount(kSubstanceCallLink));
    wood->ReleaseLinkedData();
    EXPECT_TRUE(m_Archive->HasLinkedData("wood")); // the archive's copy stays

    PackSubstances({wood});
    EXPECT_TRUE(wood->IsLinked());
    EXPECT_EQ(1, SubstanceKitCallCount(kSubstanceCallLink)); // no second link
    wood->ReleaseLinkedData();

    // Two such materials in one call link and use a private copy.
    ProceduralMaterial* other = Material("stone", {201}, ProceduralMaterial::kFlagArchiveLinkedData);
    PackSubstances({wood, other});
    EXPECT_EQ(2, SubstanceKitCallCount(kSubstanceCallLink));
    ASSERT_TRUE(wood->IsLinked());
    EXPECT_TRUE(wood->GetLinkedData()->privateCopy);
    EXPECT_FALSE(m_Archive->HasLinkedData("stone"));
    wood->ReleaseLinkedData();
    other->ReleaseLinkedData();
}

TEST_F(SubstancePacking, KitFailuresBreakOnlyTheMaterialsTheyConcern)
{
    GlesLog log;
    struct Case
    {
        const char* what;
        SubstanceKitCall call;
        int skip;
        const char* message;
        bool brokenFirst, brokenSecond, brokenThird;
    } cases[] = {
        // Selection: mode 2 first, then the last material's textures: the second selection is the third's.
        {"one failing selection", kSubstanceCallSelectOutputs, 1, "Failed to pack substance (Substance_Linker_Select_Select)",
         false, false, true},
        {"linker context", kSubstanceCallLinkerContextInit, 0, "Failed to initialize substance linker", true, true, true},
        {"second push", kSubstanceCallPush, 1, "Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)",
         false, true, false},
        {"output copy", kSubstanceCallOutputCopy, 0, "Failed to pack substance (ShuffleOutputs)", true, false, false},
        {"link", kSubstanceCallLink, 0, "Failed to pack substances (substanceLinkerHandleLink)", true, true, true},
        {"runtime handle", kSubstanceCallHandleInit, 0, "Failed to pack substances (substanceHandleInit)", true, true,
         true},
    };
    for (const Case& c : cases)
    {
        SubstanceKitReset();
        log.Clear();
        ProceduralMaterial* first = Material("wood", {101});
        ProceduralMaterial* second = Material("wood", {102});
        ProceduralMaterial* third = Material("stone", {201});
        SubstanceKitFailCall(c.call, c.skip);
        PackSubstances({first, second, third});
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
        EXPECT_EQ(c.brokenFirst, first->IsBroken()) << c.what;
        EXPECT_EQ(c.brokenSecond, second->IsBroken()) << c.what;
        EXPECT_EQ(c.brokenThird, third->IsBroken()) << c.what;
        LinkedSubstanceData* shared = nullptr;
        int holders = 0;
        for (ProceduralMaterial* m : {first, second, third})
        {
            EXPECT_EQ(!m->IsBroken(), m->IsLinked()) << c.what;
            if (m->IsLinked())
            {
                EXPECT_TRUE(shared == nullptr || shared == m->GetLinkedData()) << c.what;
                shared = m->GetLinkedData();
                ++holders;
            }
        }
        if (shared)
            EXPECT_EQ(holders, shared->referenceCount) << c.what;
        for (ProceduralMaterial* m : {first, second, third})
            m->ReleaseLinkedData();
        EXPECT_EQ(0, SubstanceKitLiveHandles()) << c.what;
        EXPECT_FALSE(m_Archive->IsPushed()) << c.what;
    }
}

TEST_F(SubstancePacking, OutputSizeRelinksOnceWhenItWasConstant)
{
    ProceduralMaterial* wood = Material("wood", {101}, ProceduralMaterial::kFlagConstantSizeAndSeed);
    PackSubstances({wood});
    ASSERT_TRUE(wood->IsLinked());
    EXPECT_EQ(1, SubstanceKitCallCount(kSubstanceCallConstantInput));
    EXPECT_EQ(0xFFFFFFFFu, wood->FindInput("$outputsize")->internalIndex); // a constant, not an input
    EXPECT_FALSE(wood->IsBroken());

    InputValue size;
    size.scalar[0] = 3;
    size.scalar[1] = 3;
    wood->ApplyInputValue("$outputsize", size);
    EXPECT_FALSE(wood->HasFlag(ProceduralMaterial::kFlagConstantSizeAndSeed));
    EXPECT_EQ(2, SubstanceKitCallCount(kSubstanceCallLink));
    ASSERT_TRUE(wood->IsLinked());
    EXPECT_NE(0xFFFFFFFFu, wood->FindInput("$outputsize")->internalIndex);
    wood->ApplyInputValue("$outputsize", size);
    EXPECT_EQ(2, SubstanceKitCallCount(kSubstanceCallLink));
    wood->ReleaseLinkedData();
}

TEST_F(SubstancePacking, CloneSharesTexturesUntilItsFirstRebuild)
{
    ProceduralMaterial* source = Material("wood", {101, 102});
    ProceduralMaterial* clone = CloneProceduralMaterial(*source);
    ASSERT_TRUE(clone);
    EXPECT_EQ(source->GetTextureReferences(), clone->GetTextureReferences());
    EXPECT_TRUE(clone->HasFlag(ProceduralMaterial::kFlagCloneTextures));
    EXPECT_TRUE(clone->HasFlag(ProceduralMaterial::kFlagArchiveLinkedData));
    EXPECT_FALSE(clone->IsBroken());

    clone->RequestTextureRebuild();
    EXPECT_FALSE(clone->HasFlag(ProceduralMaterial::kFlagCloneTextures));
    ASSERT_EQ(2u, clone->GetTextureReferences().size());
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_NE(source->GetTextureReferences()[i], clone->GetTextureReferences()[i]);
        ProceduralTexture* copy = clone->GetResolvedTextures()[i];
        ASSERT_TRUE(copy);
        EXPECT_EQ(clone, copy->GetSubstanceMaterial());
        EXPECT_EQ(source->GetResolvedTextures()[i]->GetTextureID(), copy->GetSourceTextureID());
        EXPECT_TRUE(copy->GetStateFlags() & ProceduralTexture::kReassignInMaterial);
    }
    EXPECT_EQ(1u, Queue().GetGenerationQueueLength());
}

TEST_F(SubstancePacking, QueueDropsUnrequestedChangesAndMergesRebuilds)
{
    ProceduralMaterial* wood = Material("wood", {101});
    PackSubstances({wood});
    ASSERT_TRUE(wood->IsLinked());
    const float three[4] = {3, 0, 0, 0};
    wood->SetInputFloats("grain", three);
    EXPECT_EQ(1u, Queue().GetPendingCount());
    Queue().UpdateMainThread(0);
    EXPECT_EQ(0u, Queue().GetPendingCount());
    EXPECT_EQ(0.0f, wood->FindInput("grain")->value.scalar[0]); // dropped

    wood->SetInputFloats("grain", three);
    wood->RequestTextureRebuild();
    wood->RequestTextureRebuild();
    EXPECT_EQ(0u, Queue().GetPendingCount());
    EXPECT_EQ(1u, Queue().GetRebuildCount());
    // The worker applies the change and generates.
    Queue().StartWorker();
    Settle();
    EXPECT_EQ(3.0f, wood->FindInput("grain")->value.scalar[0]);
    ProceduralTexture* texture = wood->GetResolvedTextures()[0];
    EXPECT_EQ(ProceduralTexture::kUploadGenerated, texture->GetUploadState());
    EXPECT_EQ((TextureParameters{4, 2, 1, kTexFormatRGBA32}), texture->GetUploadedParameters());
    Queue().StopWorker();
    wood->ReleaseLinkedData();
}

TEST_F(SubstancePacking, ResultsUploadFortyPerStep)
{
    ProceduralMaterial* wood = Material("wood", {101});
    ProceduralTexture* texture = wood->GetResolvedTextures()[0];
    for (int i = 0; i < 41; ++i)
    {
        MaterialWorkItem* item = new MaterialWorkItem();
        item->material = wood;
        GeneratedImage& image = item->images[texture];
        image.pixels = static_cast<uint8_t*>(VEXIL_MALLOC_ALIGNED(kMemSubstance, 4, 32));
        image.size = 4;
        image.width = 1;
        image.height = 1;
        image.mipCount = 1;
        Queue().PostResult(item);
    }
    Queue().UpdateMainThread(0);
    EXPECT_EQ(1u, Queue().GetResultCount());
    EXPECT_EQ(ProceduralTexture::kUploadGenerated, texture->GetUploadState());
    Queue().UpdateMainThread(0);
    EXPECT_EQ(0u, Queue().GetResultCount());
}

TEST_F(SubstancePacking, ForgettingAMaterialWaitsForWorkOnItsLinkedData)
{
    ProceduralMaterial* wood = Material("wood", {101});
    ProceduralMaterial* stone = Material("stone", {201});
    PackSubstances({wood, stone});
    ASSERT_EQ(wood->GetLinkedData(), stone->GetLinkedData());
    MaterialWorkItem current;
    current.material = stone; // the worker is generating the material that shares wood's linked data
    Queue().SetCurrentItem(&current);
    std::atomic<bool> forgotten{false};
    std::thread forget([&]() {
        Queue().ForgetMaterial(wood);
        forgotten = true;
    });
    ThreadSleep(0.05);
    EXPECT_FALSE(forgotten.load());
    Queue().SetCurrentItem(nullptr);
    forget.join();
    EXPECT_TRUE(forgotten.load());
    wood->ReleaseLinkedData();
    stone->ReleaseLinkedData();
}
