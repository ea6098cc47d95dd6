#include "Runtime/Animation/Tests/AnimationTestSupport.h"

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Utilities/CRC32.h"

using namespace animtest;

namespace
{
GenericBinding FieldBinding(uint32_t path, int classID, const char* attribute)
{
    GenericBinding binding;
    binding.path = path;
    binding.classID = uint16_t(classID);
    binding.attribute = ComputeCRC32(attribute);
    return binding;
}

// Answers for the transform's class: binds attribute 7 only; keeps the last written value.
class RecordingBinding : public IAnimationBinding
{
public:
    mutable float value = 0.25f;
    mutable int reference = 0;
    float GetFloatValue(const BoundGenericValue& bound) const override { return value + float(bound.location); }
    void SetFloatValue(const BoundGenericValue&, float v) const override { value = v; }
    void SetReferenceValue(const BoundGenericValue&, int id) const override { reference = id; }
    int GetReferenceValue(const BoundGenericValue&) const override { return reference; }
    bool GenerateBinding(const std::string& attribute, bool, GenericBinding& binding) const override
    {
        if (attribute != "custom")
            return false;
        binding.attribute = 7;
        return true;
    }
    int BindValue(Object&, const GenericBinding& binding, uintptr_t& word) const override
    {
        if (binding.attribute != 7)
            return kBindResultNone;
        word = 100;
        return kBindResultFloat;
    }
};
} // namespace

TEST_F(HierarchyFixture, GenericBindingsOfFieldsAndActiveFlags)
{
    GenericBindingCache& cache = GetGenericBindingCache();
    Transform& rootTransform = *root->QueryComponent<Transform>();
    const uint32_t bone0Path = ComputeCRC32("Bone0");
    struct Case
    {
        const char* name;
        Transform* transform;
        GenericBinding binding;
        int result;
        int kind;
    };
    const Case cases[] = {
        {"own active flag", &rootTransform, FieldBinding(0, kClassGameObject, "m_IsActive"), -1, 0},
        {"child active flag", bone0, FieldBinding(bone0Path, kClassGameObject, "m_IsActive"), 100001, 7},
        {"other game object field", bone0, FieldBinding(bone0Path, kClassGameObject, "m_Layer"), -1, 0},
        {"float field", bone0, FieldBinding(bone0Path, kClassTransform, "m_LocalPosition.y"), 100002, 5},
        {"bool field", &rootTransform, FieldBinding(0, kClassAnimation, "m_AnimatePhysics"), 100001, 6},
        {"int field", &rootTransform, FieldBinding(0, kClassAnimation, "m_WrapMode"), -1, 0},
        {"missing component", bone0, FieldBinding(bone0Path, kClassAnimation, "m_AnimatePhysics"), -1, 0},
        {"animator parameter", bone0, FieldBinding(bone0Path, kClassAnimator, "Speed"), 100002, 0},
        {"unregistered custom type", bone0, [] {
             GenericBinding b = FieldBinding(0, kClassTransform, "x");
             b.customType = 19;
             return b;
         }(), -1, 0},
    };
    for (const Case& c : cases)
    {
        BoundGenericValue bound;
        EXPECT_EQ(c.result, cache.BindValue(c.binding, *c.transform, bound)) << c.name;
        EXPECT_EQ(c.kind, bound.kind) << c.name;
    }

    // Writes go straight to the field by kind.
    BoundGenericValue y;
    cache.BindValue(FieldBinding(bone0Path, kClassTransform, "m_LocalPosition.y"), *bone0, y);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&bone0->GetLocalPosition().y), y.location);
    SetBoundGenericFloat(y, 2.5f);
    EXPECT_EQ(2.5f, bone0->GetLocalPosition().y);
    EXPECT_EQ(2.5f, GetBoundGenericFloat(y));

    BoundGenericValue physics;
    cache.BindValue(FieldBinding(0, kClassAnimation, "m_AnimatePhysics"), rootTransform, physics);
    SetBoundGenericFloat(physics, 1.0f);
    EXPECT_EQ(1.0f, GetBoundGenericFloat(physics));
    SetBoundGenericFloat(physics, 0.0005f);
    EXPECT_EQ(0.0f, GetBoundGenericFloat(physics));
    SetBoundGenericFloat(physics, -0.5f);
    EXPECT_EQ(1.0f, GetBoundGenericFloat(physics));

    BoundGenericValue active;
    cache.BindValue(FieldBinding(bone0Path, kClassGameObject, "m_IsActive"), *bone0, active);
    EXPECT_EQ(1.0f, GetBoundGenericFloat(active));
    SetBoundGenericFloat(active, 0.0f);
    EXPECT_FALSE(bone0->GetGameObject().IsSelfActive());
    EXPECT_EQ(0.0f, GetBoundGenericFloat(active));
    SetBoundGenericFloat(active, 1.0f);
    EXPECT_TRUE(bone0->GetGameObject().IsSelfActive());

    // The transform's table was built once and lists its float fields by path hash, sorted.
    const FieldHashTable* table = cache.GetClassTable(kClassTransform);
    ASSERT_NE(nullptr, table);
    for (uint32_t i = 1; i < table->count; ++i)
        EXPECT_LE(table->Entries()[i - 1].pathHash, table->Entries()[i].pathHash);
}

TEST_F(HierarchyFixture, CustomBindingsServeTheirTypeAndTheScriptEnabledFlag)
{
    GenericBindingCache& cache = GetGenericBindingCache();
    RecordingBinding custom;
    cache.RegisterCustomBinding(kClassTransform, 23, &custom);

    uint32_t word = 0;
    int type = 0;
    EXPECT_TRUE(cache.GenerateCustomBinding(kClassTransform, "custom", false, word, type));
    EXPECT_EQ(7u, word);
    EXPECT_EQ(23, type);
    EXPECT_FALSE(cache.GenerateCustomBinding(kClassGameObject, "custom", false, word, type));

    GenericBinding binding;
    binding.path = ComputeCRC32("Bone0");
    binding.classID = kClassTransform;
    binding.customType = 23;
    binding.attribute = 7;
    BoundGenericValue bound;
    EXPECT_EQ(100002, cache.BindValue(binding, *bone0, bound));
    EXPECT_EQ(23, bound.kind);
    EXPECT_EQ(100u, bound.location);
    EXPECT_EQ(static_cast<Object*>(bone0), bound.target);
    SetBoundGenericFloat(bound, 3.0f);
    EXPECT_EQ(103.0f, GetBoundGenericFloat(bound));
    SetBoundGenericReference(bound, 42);
    EXPECT_EQ(42, GetBoundGenericReference(bound));
    EXPECT_FALSE(IsScriptFieldKind(bound));

    // The binding refuses the attribute: nothing stays bound.
    binding.attribute = 8;
    EXPECT_EQ(-1, cache.BindValue(binding, *bone0, bound));
    EXPECT_EQ(0, bound.kind);
    EXPECT_EQ(nullptr, bound.binding);
    cache.RegisterCustomBinding(kClassTransform, 23, nullptr);
    EXPECT_EQ(nullptr, cache.GetCustomBinding(23));

    // The enabled-flag binding, on any behaviour.
    MonoBehaviourPropertyBinding enabled;
    GenericBinding generated;
    EXPECT_TRUE(enabled.GenerateBinding("m_Enabled", false, generated));
    EXPECT_EQ(ComputeCRC32("m_Enabled"), generated.attribute);
    EXPECT_FALSE(enabled.GenerateBinding("m_Enabled", true, generated));
    EXPECT_FALSE(enabled.GenerateBinding("m_Enabledx", false, generated));
    BoundGenericValue flag;
    flag.kind = MonoBehaviourPropertyBinding::kCustomType;
    flag.binding = &enabled;
    flag.target = animation;
    EXPECT_EQ(100002, enabled.BindValue(*animation, generated, flag.location));
    EXPECT_EQ(-1, enabled.BindValue(*bone0, generated, flag.location));
    SetBoundGenericFloat(flag, 0.0005f);
    EXPECT_FALSE(animation->GetEnabled());
    EXPECT_EQ(0.0f, GetBoundGenericFloat(flag));
    SetBoundGenericFloat(flag, -0.01f);
    EXPECT_TRUE(animation->GetEnabled());
    EXPECT_EQ(1.0f, GetBoundGenericFloat(flag));
}

TEST(GenericBindingCache, ScriptTablesAreFlushedByTheSecondCallbackArray)
{
    GenericBindingCache::Create();
    bool registered = false;
    for (int i = 0; i < CallbackArray::kMaxCallbacks; ++i)
        registered |= GetGlobalCallbacks().arrays[1].GetSlot(i) == &GenericBindingCache::FlushScriptTables;
    EXPECT_TRUE(registered);
    GetGlobalCallbacks().arrays[1].Invoke();
    EXPECT_EQ(0u, GetGenericBindingCache().GetScriptTableCount());
    GenericBindingCache::Destroy();
    for (int i = 0; i < CallbackArray::kMaxCallbacks; ++i)
        EXPECT_NE(GetGlobalCallbacks().arrays[1].GetSlot(i), &GenericBindingCache::FlushScriptTables);
    GenericBindingCache::Create();
}
