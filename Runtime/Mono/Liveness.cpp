#include "Runtime/Mono/Liveness.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Mono/MonoHeaders.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/blob.h>
#include <mono/metadata/tokentype.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Field attribute bits of the metadata (ECMA-335 II.23.1.5).
const uint32_t kFieldStatic = 0x0010;
const uint32_t kFieldLiteral = 0x0040;

const int kReportBatch = 64;
const int kMinimumInitialCount = 1000;
const int kSnapshotAttempts = 5;

enum NodeFlags : uint8_t
{
    kNodeReportable = 1, // of the filter class
    kNodeMarked = 2,
};

struct LivenessNode
{
    uintptr_t address;
    uint32_t firstEdge;
    uint32_t edgeCount;
    int32_t instanceID;
    uint8_t flags;
};

// What the heap walk records. While the world is stopped nothing may allocate (another thread may be suspended
// inside the allocator), so the arrays are sized by a counting pass first and a walk that outgrows them is retried.
struct WalkBuffers
{
    MonoClass* filter = nullptr;
    std::vector<LivenessNode>* nodes = nullptr;
    std::vector<uintptr_t>* edges = nullptr;
    size_t objectCount = 0;
    size_t edgeCount = 0;
    bool counting = true;
    bool overflow = false;
    uintptr_t lastObject = 0;
};

int WalkCallback(MonoObject* obj, MonoClass* klass, uintptr_t size, uintptr_t num, MonoObject** refs, uintptr_t*,
                 void* data)
{
    WalkBuffers& walk = *static_cast<WalkBuffers*>(data);
    const uintptr_t address = reinterpret_cast<uintptr_t>(obj);
    // An object with many references arrives in several consecutive calls; the later ones give a size of 0.
    const bool continued = size == 0 && address == walk.lastObject;
    walk.lastObject = address;
    if (walk.counting)
    {
        if (!continued)
            ++walk.objectCount;
        walk.edgeCount += num;
        return 0;
    }
    if (walk.overflow)
        return 0;
    std::vector<LivenessNode>& nodes = *walk.nodes;
    std::vector<uintptr_t>& edges = *walk.edges;
    if (continued && nodes.empty())
        return 0;
    if ((!continued && nodes.size() == nodes.capacity()) || edges.size() + num > edges.capacity())
    {
        walk.overflow = true;
        return 0;
    }
    if (!continued)
    {
        LivenessNode node{address, (uint32_t)edges.size(), 0, 0, 0};
        if (walk.filter == nullptr || mono_class_is_subclass_of(klass, walk.filter, false))
        {
            node.flags = kNodeReportable;
            node.instanceID = walk.filter ? GetScriptingObjectInstanceId(obj) : 0;
        }
        nodes.push_back(node);
    }
    for (uintptr_t i = 0; i < num; ++i)
        if (refs[i] != nullptr)
            edges.push_back(reinterpret_cast<uintptr_t>(refs[i]));
    nodes.back().edgeCount = (uint32_t)edges.size() - nodes.back().firstEdge;
    return 0;
}

int CollectionCount()
{
    return mono_gc_collection_count(0) + mono_gc_collection_count(mono_gc_max_generation());
}

void ReportAssertion(int line, const char* condition)
{
    char text[256];
    snprintf(text, sizeof(text), "* Assertion at %s:%d, condition `%s' not met\n", "vexil/vexil_liveness", line,
             condition);
    ErrorString(text);
}
} // namespace

struct LivenessState
{
    MonoClass* filter = nullptr;
    LivenessReportCallback callback = nullptr;
    void* userData = nullptr;

    // The snapshot: nodes sorted by address; edges hold node indexes once resolved.
    std::vector<LivenessNode> nodes;
    std::vector<uintptr_t> edges;
    int snapshotCollectionCount = -1;
    int snapshots = 0;
    bool failed = false; // a scan call could not read the heap; its reports are incomplete

    // Reported instance IDs survive a new snapshot; marks do not.
    std::unordered_set<int> reported;
    std::vector<int> visited; // reportable node indexes marked by the current call, in marking order
    std::vector<uint32_t> stack;

    bool SnapshotCurrent() const { return snapshotCollectionCount == CollectionCount(); }
    bool TakeSnapshot();
    int64_t Find(uintptr_t address) const;
    void Mark(uint32_t index);
    void Traverse();
    void Report(size_t firstIndex);
    void ScanFrom(const std::vector<uintptr_t>& roots, bool markRoots);
};

bool LivenessState::TakeSnapshot()
{
    for (int attempt = 0; attempt < kSnapshotAttempts; ++attempt)
    {
        const int before = CollectionCount();
        WalkBuffers walk;
        walk.filter = filter;
        mono_gc_walk_heap(0, &WalkCallback, &walk);

        nodes.clear();
        edges.clear();
        // Room for what other threads allocate between the two walks.
        nodes.reserve(walk.objectCount + walk.objectCount / 4 + 1024);
        edges.reserve(walk.edgeCount + walk.edgeCount / 4 + 4096);
        walk.counting = false;
        walk.nodes = &nodes;
        walk.edges = &edges;
        walk.objectCount = 0;
        walk.lastObject = 0;
        mono_gc_walk_heap(0, &WalkCallback, &walk);
        if (walk.overflow || CollectionCount() != before)
            continue;

        // Sort by address and turn the edges into node indexes (edges to objects outside the walk are dropped).
        std::vector<uint32_t> order(nodes.size());
        for (uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [this](uint32_t a, uint32_t b) { return nodes[a].address < nodes[b].address; });
        std::vector<LivenessNode> sorted;
        sorted.reserve(nodes.size());
        std::vector<uintptr_t> resolved;
        resolved.reserve(edges.size());
        for (uint32_t i : order)
        {
            LivenessNode node = nodes[i];
            const uint32_t first = node.firstEdge;
            node.firstEdge = (uint32_t)resolved.size();
            for (uint32_t e = 0; e < node.edgeCount; ++e)
                resolved.push_back(edges[first + e]);
            sorted.push_back(node);
        }
        nodes.swap(sorted);
        edges.swap(resolved);
        size_t kept = 0;
        for (size_t n = 0; n < nodes.size(); ++n)
        {
            const uint32_t first = (uint32_t)kept;
            for (uint32_t e = 0; e < nodes[n].edgeCount; ++e)
            {
                int64_t target = Find(edges[nodes[n].firstEdge + e]);
                if (target >= 0)
                    edges[kept++] = (uintptr_t)target;
            }
            nodes[n].firstEdge = first;
            nodes[n].edgeCount = (uint32_t)kept - first;
        }
        edges.resize(kept);
        snapshotCollectionCount = before;
        ++snapshots;
        return true;
    }
    ErrorString("The managed heap kept changing while its references were read; assets that only managed code "
                "refers to are kept.");
    failed = true;
    nodes.clear();
    edges.clear();
    snapshotCollectionCount = -1;
    return false;
}

int64_t LivenessState::Find(uintptr_t address) const
{
    auto it = std::lower_bound(nodes.begin(), nodes.end(), address,
                               [](const LivenessNode& node, uintptr_t value) { return node.address < value; });
    if (it == nodes.end() || it->address != address)
        return -1;
    return it - nodes.begin();
}

void LivenessState::Mark(uint32_t index)
{
    LivenessNode& node = nodes[index];
    if (node.flags & kNodeMarked)
        return;
    node.flags |= kNodeMarked;
    if (node.flags & kNodeReportable)
        visited.push_back((int)index);
    if (node.edgeCount != 0)
        stack.push_back(index);
}

void LivenessState::Traverse()
{
    while (!stack.empty())
    {
        const LivenessNode& node = nodes[stack.back()];
        stack.pop_back();
        for (uint32_t e = 0; e < node.edgeCount; ++e)
            Mark((uint32_t)edges[node.firstEdge + e]);
    }
}

void LivenessState::Report(size_t firstIndex)
{
    int batch[kReportBatch];
    int count = 0;
    for (size_t i = firstIndex; i < visited.size(); ++i)
    {
        const int id = nodes[(size_t)visited[i]].instanceID;
        if (filter != nullptr && !reported.insert(id).second)
            continue;
        batch[count++] = id;
        if (count == kReportBatch)
        {
            callback(batch, count, userData);
            count = 0;
        }
    }
    if (count > 0)
        callback(batch, count, userData);
}

void LivenessState::ScanFrom(const std::vector<uintptr_t>& roots, bool markRoots)
{
    const size_t firstIndex = visited.size();
    stack.clear();
    for (uintptr_t root : roots)
    {
        int64_t index = Find(root);
        if (index < 0)
            continue;
        if (markRoots)
            Mark((uint32_t)index);
        else
            stack.push_back((uint32_t)index); // followed, but reported only when reached again
    }
    Traverse();
    if (callback)
        Report(firstIndex);
}

LivenessState* liveness_begin(MonoClass* filter, int initialCount, LivenessReportCallback callback, void* userData)
{
    LivenessState* state = VEXIL_NEW(LivenessState, kMemScriptManager)();
    state->filter = filter;
    state->callback = callback;
    state->userData = userData;
    const int count = std::max(initialCount, kMinimumInitialCount);
    state->visited.reserve((size_t)count * 4);
    state->stack.reserve((size_t)count);
    return state;
}

namespace
{
// Can a field of this type hold references: reference kinds, and value types (not enums) whose fields may.
bool FieldCanHoldReferences(MonoType* type, uint32_t flags)
{
    if (flags & kFieldLiteral)
        return false;
    if (mono_type_is_byref(type))
        return false;
    switch (mono_type_get_type(type))
    {
    case MONO_TYPE_CLASS:
    case MONO_TYPE_SZARRAY:
    case MONO_TYPE_ARRAY:
    case MONO_TYPE_OBJECT:
        return true;
    case MONO_TYPE_GENERICINST:
    case MONO_TYPE_VALUETYPE:
    {
        MonoClass* klass = mono_class_from_mono_type(type);
        if (!mono_class_is_valuetype(klass))
            return true;
        return !mono_class_is_enum(klass);
    }
    default:
        return false; // numbers, strings, pointers
    }
}

// The references held in an embedded value of the class at address (the value's first byte).
void CollectValueReferences(const char* address, MonoClass* klass, std::vector<uintptr_t>& out, int depth)
{
    if (depth > 32)
        return;
    const int header = (int)sizeof(MonoObject);
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        MonoType* type = mono_field_get_type(field);
        const uint32_t flags = mono_field_get_flags(field);
        if ((flags & kFieldStatic) || !FieldCanHoldReferences(type, flags))
            continue;
        const char* fieldAddress = address + (int)mono_field_get_offset(field) - header;
        MonoClass* fieldClass = mono_class_from_mono_type(type);
        if (mono_class_is_valuetype(fieldClass))
            CollectValueReferences(fieldAddress, fieldClass, out, depth + 1);
        else
        {
            uintptr_t value;
            memcpy(&value, fieldAddress, sizeof(value));
            if (value != 0)
                out.push_back(value);
        }
    }
}

struct StaticsWalk
{
    MonoDomain* domain;
    MonoImage* corlib;
    std::vector<uintptr_t>* roots;
};

void CollectClassStatics(MonoClass* klass, const StaticsWalk& walk)
{
    if (mono_class_num_fields(klass) == 0)
        return;
    MonoVTable* vtable = nullptr;
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        const uint32_t flags = mono_field_get_flags(field);
        MonoType* type = mono_field_get_type(field);
        if (!(flags & kFieldStatic) || !FieldCanHoldReferences(type, flags))
            continue;
        if (vtable == nullptr)
        {
            vtable = mono_class_vtable(walk.domain, klass);
            if (vtable == nullptr)
                return; // the class failed to load
        }
        MonoClass* fieldClass = mono_class_from_mono_type(type);
        if (mono_class_is_valuetype(fieldClass))
        {
            int32_t alignment = 0;
            std::vector<char> value((size_t)std::max(mono_class_value_size(fieldClass, (uint32_t*)&alignment), 1));
            mono_field_static_get_value(vtable, field, value.data());
            CollectValueReferences(value.data(), fieldClass, *walk.roots, 0);
        }
        else
        {
            MonoObject* value = nullptr;
            mono_field_static_get_value(vtable, field, &value);
            if (value != nullptr)
                walk.roots->push_back(reinterpret_cast<uintptr_t>(value));
        }
    }
}

// A generic type definition, or a class nested in one (compilers name them with a back quote and arity).
bool IsGenericDefinition(MonoClass* klass)
{
    for (MonoClass* current = klass; current; current = mono_class_get_nesting_type(current))
        if (strchr(mono_class_get_name(current), '`') != nullptr)
            return true;
    return false;
}

void CollectAssemblyStatics(void* assemblyPointer, void* data)
{
    const StaticsWalk& walk = *static_cast<StaticsWalk*>(data);
    MonoImage* image = mono_assembly_get_image(static_cast<MonoAssembly*>(assemblyPointer));
    if (image == nullptr || image == walk.corlib)
        return;
    const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    // Row 1 is the module's own pseudo class.
    for (int row = 2; row <= rows; ++row)
    {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | (uint32_t)row);
        if (klass == nullptr)
            continue;
        // Open generic definitions have no statics of their own.
        if (IsGenericDefinition(klass))
            continue;
        CollectClassStatics(klass, walk);
    }
}
} // namespace

void liveness_from_statics(LivenessState* state)
{
    if (state == nullptr)
    {
        ReportAssertion(30, "state");
        return;
    }
    std::vector<uintptr_t> roots;
    for (int attempt = 0; attempt < kSnapshotAttempts; ++attempt)
    {
        // The static values read must be the addresses the snapshot holds: read them, take the snapshot, and
        // start over when a collection ran in between.
        const int before = CollectionCount();
        roots.clear();
        StaticsWalk walk{mono_domain_get(), mono_get_corlib(), &roots};
        mono_assembly_foreach(&CollectAssemblyStatics, &walk);
        if (CollectionCount() != before)
            continue;
        if (!state->SnapshotCurrent() && !state->TakeSnapshot())
            return;
        if (state->snapshotCollectionCount != before)
            continue;
        state->ScanFrom(roots, true);
        return;
    }
    ErrorString("The managed heap kept changing while static fields were read.");
    state->failed = true;
}

void liveness_from_root(MonoObject* root, LivenessState* state)
{
    if (root == nullptr)
    {
        ReportAssertion(192, "object");
        return;
    }
    // Roots are pinned (script instances and coroutine enumerators are held by pinned handles), so their address
    // is the one a new snapshot holds.
    if (!state->SnapshotCurrent() && !state->TakeSnapshot())
        return;
    std::vector<uintptr_t> roots(1, reinterpret_cast<uintptr_t>(root));
    state->ScanFrom(roots, false);
}

void liveness_end(LivenessState* state)
{
    VEXIL_DELETE(state, kMemScriptManager);
}

size_t liveness_snapshot_object_count(const LivenessState* state)
{
    return state ? state->nodes.size() : 0;
}

int liveness_snapshot_count(const LivenessState* state)
{
    return state ? state->snapshots : 0;
}

namespace
{
struct MarkTarget
{
    void (*mark)(int instanceID, void* context);
    void* context;
};

LivenessState* s_Scan = nullptr;
MarkTarget s_Target = {nullptr, nullptr};

void ForwardReport(const int* instanceIDs, int count, void*)
{
    for (int i = 0; i < count; ++i)
        if (instanceIDs[i] != 0 && s_Target.mark)
            s_Target.mark(instanceIDs[i], s_Target.context);
}

MonoClass* EngineObjectClass()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager ? manager->ClassIDToScriptingClass(0) : nullptr;
}

// Without a usable scan every object that has a managed wrapper counts as reachable: nothing that scripts may
// still hold is unloaded.
void MarkEveryWrappedObject(void (*mark)(int instanceID, void* context), void* context)
{
    GetLoadedObjectMap().ForEach([&](int instanceID, Object* object) {
        if (object->GetManagedWrapper() != nullptr)
            mark(instanceID, context);
    });
}

void MarkFromStatics(void (*mark)(int instanceID, void* context), void* context)
{
    EndScriptingLivenessScan();
    MonoClass* objectClass = EngineObjectClass();
    if (objectClass == nullptr || mono_domain_get() == nullptr)
    {
        MarkEveryWrappedObject(mark, context);
        return;
    }
    s_Scan = liveness_begin(objectClass, (int)GetLoadedObjectMap().size(), &ForwardReport, nullptr);
    s_Target = MarkTarget{mark, context};
    liveness_from_statics(s_Scan);
    if (s_Scan->failed)
    {
        // The heap could not be read; keep everything scripts might reach.
        EndScriptingLivenessScan();
        MarkEveryWrappedObject(mark, context);
    }
}

void MarkFromBehaviour(Object* object, void (*mark)(int instanceID, void* context), void* context)
{
    if (s_Scan == nullptr)
        return; // no scan: every wrapped object was marked already
    s_Target = MarkTarget{mark, context};
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
    if (MonoObject* instance = behaviour->GetInstance())
        liveness_from_root(instance, s_Scan);
    for (Coroutine* coroutine = behaviour->GetCoroutineList().first; coroutine; coroutine = coroutine->next)
        if (coroutine->enumerator)
            liveness_from_root(coroutine->enumerator, s_Scan);
    if (s_Scan->failed)
    {
        EndScriptingLivenessScan();
        MarkEveryWrappedObject(mark, context);
    }
}

int BehaviourScript(Object* object)
{
    return static_cast<MonoBehaviour*>(object)->GetScriptInstanceID();
}

const UnusedAssetScriptingHooks kHooks = {&MarkFromStatics, &MarkFromBehaviour, nullptr, &BehaviourScript};
} // namespace

void InstallScriptingLivenessHooks()
{
    SetUnusedAssetScriptingHooks(&kHooks);
}

void EndScriptingLivenessScan()
{
    liveness_end(s_Scan);
    s_Scan = nullptr;
    s_Target = MarkTarget{nullptr, nullptr};
}
