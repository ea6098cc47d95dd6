#include <algorithm>
#include <map>
#include <set>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Scene/GameObjectUtility.h"

namespace
{
struct ComponentRuleTables
{
    std::map<int, std::vector<int>> required;
    std::map<int, std::vector<int>> conflicts;
    std::set<int> multiple;
};

ComponentRuleTables* gRules;

void InsertSorted(std::vector<int>& set, int value)
{
    auto it = std::lower_bound(set.begin(), set.end(), value);
    if (it == set.end() || *it != value)
        set.insert(it, value);
}

// Adds required to the set of the class and of every declared class deriving from it. Rules that name an
// undeclared class have no effect.
void AddRule(std::map<int, std::vector<int>>& table, const char* className, const char* otherName)
{
    const int classID = FindClassIdByName(className);
    const int otherID = FindClassIdByName(otherName);
    if (classID < 0 || otherID < 0)
        return;
    std::vector<int> derived;
    FindAllDerivedClasses(classID, derived, false);
    for (int id : derived)
        InsertSorted(table[id], otherID);
}

void FillRules(ComponentRuleTables& rules)
{
    rules.required.clear();
    rules.conflicts.clear();
    rules.multiple.clear();

    static const char* const kRequireTransform[] = {
        "Renderer",    "MeshFilter",   "ParticleAnimator", "EllipsoidParticleEmitter", "WorldParticleCollider",
        "ParticleSystem", "ParticleSystemRenderer", "Camera", "Light", "SpriteRenderer", "Rigidbody", "Rigidbody2D",
        "Collider2D",  "Joint2D",      "GUIElement",       "AudioSource", "AudioListener", "AudioReverbZone",
        "TextMesh",    "Collider",     "Halo",             "Cloth"};
    for (const char* name : kRequireTransform)
        AddRule(rules.required, name, "Transform");
    AddRule(rules.required, "Joint2D", "Rigidbody2D");
    static const char* const kAudioFilters[] = {"AudioLowPassFilter", "AudioEchoFilter",    "AudioDistortionFilter",
                                                "AudioReverbFilter",  "AudioHighPassFilter", "AudioChorusFilter"};
    for (const char* name : kAudioFilters)
        AddRule(rules.required, name, "AudioBehaviour");
    AddRule(rules.required, "TextMesh", "MeshRenderer");
    AddRule(rules.required, "Joint", "Rigidbody");
    AddRule(rules.required, "ConstantForce", "Rigidbody");
    AddRule(rules.required, "FlareLayer", "Camera");
    AddRule(rules.required, "GUILayer", "Camera");
    AddRule(rules.required, "ClothRenderer", "InteractiveCloth");
    AddRule(rules.required, "SkinnedCloth", "SkinnedMeshRenderer");

    AddRule(rules.conflicts, "MeshFilter", "SpriteRenderer");
    AddRule(rules.conflicts, "MeshRenderer", "SpriteRenderer");
    AddRule(rules.conflicts, "SpriteRenderer", "MeshFilter");
    AddRule(rules.conflicts, "SpriteRenderer", "MeshRenderer");
    static const char* const k3D[] = {"Rigidbody", "Collider", "Joint", "ConstantForce"};
    static const char* const k2D[] = {"Rigidbody2D", "Collider2D", "Joint2D"};
    for (const char* a : k3D)
        for (const char* b : k2D)
        {
            AddRule(rules.conflicts, a, b);
            AddRule(rules.conflicts, b, a);
        }

    static const char* const kMultiple[] = {
        "SpringJoint2D", "DistanceJoint2D", "HingeJoint2D",  "HingeJoint",       "FixedJoint",    "CharacterJoint",
        "ConfigurableJoint", "SpringJoint", "AudioSource",   "OffMeshLink",      "Skybox",        "MonoBehaviour",
        "NetworkView",   "BoxCollider",     "SphereCollider", "CapsuleCollider", "MeshCollider",  "CircleCollider2D",
        "BoxCollider2D", "EdgeCollider2D",  "PolygonCollider2D"};
    for (const char* name : kMultiple)
    {
        const int id = FindClassIdByName(name);
        if (id >= 0)
            rules.multiple.insert(id);
    }
}

ComponentRuleTables& Rules()
{
    if (gRules == nullptr)
    {
        gRules = VEXIL_NEW(ComponentRuleTables, kMemBaseObject)();
        FillRules(*gRules);
    }
    return *gRules;
}
} // namespace

const std::vector<int>& GetRequiredComponents(int classID)
{
    return Rules().required[classID];
}

const std::vector<int>& GetConflictingComponents(int classID)
{
    return Rules().conflicts[classID];
}

Component* FindConflictingComponent(const GameObject& gameObject, int classID)
{
    const std::vector<int>& conflicts = GetConflictingComponents(classID);
    if (conflicts.empty())
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        for (int conflict : conflicts)
            if (IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), conflict))
                return gameObject.GetComponentPtrAtIndex(i);
    return nullptr;
}

bool AllowsMultipleInclusion(int classID)
{
    return Rules().multiple.count(classID) != 0;
}

void CleanupComponentRules()
{
    VEXIL_DELETE(gRules, kMemBaseObject);
    gRules = nullptr;
}
