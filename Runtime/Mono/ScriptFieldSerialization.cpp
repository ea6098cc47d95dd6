#include "Runtime/Mono/ScriptFieldSerialization.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/IMGUI/Gradient.h"
#include "Runtime/Mono/GUIStyleSerialization.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/attrdefs.h>
#include <mono/metadata/reflection.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace
{
// Meta flags of script field nodes.
const uint32_t kScriptFieldMetaFlags = kDebugPropertyMask;   // 0x800
const uint32_t kBooleanMetaFlags = kDebugPropertyMask | 0x100;
const uint32_t kFlowMappingMetaFlag = kTransferVector2AsVector3; // 0x200000
const uint32_t kBitFieldMetaFlags = 0x400001;

const uint32_t kFieldAttributeSkipMask = 0xB0; // static, init-only, not-serialized

template <class TF> constexpr bool kIsFieldTypeTree = std::is_same<TF, TypeTreeBuilder>::value;
template <class TF> constexpr bool kIsRead = std::is_same<TF, StreamReadTransfer>::value;
template <class TF> constexpr bool kIsWrite = std::is_same<TF, StreamWriteTransfer>::value;
template <class TF> constexpr bool kIsRemap = std::is_same<TF, RemapTransfer>::value;

template <class TF> bool WritesIdentifiersBack(TF& transfer)
{
    if constexpr (kIsRead<TF>)
        return true;
    else if constexpr (kIsRemap<TF>)
        return transfer.GetReadPPtrs();
    else
        return false;
}

template <class TF> bool HasFailed(TF& transfer)
{
    if constexpr (kIsRead<TF>)
        return transfer.HasFailed();
    else
        return false;
}

template <class TF> bool IsThreaded(TF& transfer)
{
    return (transfer.GetFlags() & kThreadedLoad) != 0;
}

template <class TF> void AddFlowMappingFlag(TF& transfer)
{
    if constexpr (kIsFieldTypeTree<TF>)
        transfer.GetActiveNode()->m_MetaFlag |= kFlowMappingMetaFlag;
}

// ---- The stored forms of the managed value types; each has the managed struct's exact size ----

struct ScriptVector2
{
    float v[2];
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TF> void Transfer(TF& t)
    {
        AddFlowMappingFlag(t);
        t.Transfer(v[0], "x");
        t.Transfer(v[1], "y");
    }
};

struct ScriptVector3
{
    float v[3];
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TF> void Transfer(TF& t)
    {
        AddFlowMappingFlag(t);
        t.Transfer(v[0], "x");
        t.Transfer(v[1], "y");
        t.Transfer(v[2], "z");
    }
};

struct ScriptVector4
{
    float v[4];
    static const char* GetTypeString() { return "Vector4f"; }
    template <class TF> void Transfer(TF& t)
    {
        AddFlowMappingFlag(t);
        t.Transfer(v[0], "x");
        t.Transfer(v[1], "y");
        t.Transfer(v[2], "z");
        t.Transfer(v[3], "w");
    }
};

struct ScriptQuaternion
{
    float v[4];
    static const char* GetTypeString() { return "Quaternionf"; }
    template <class TF> void Transfer(TF& t)
    {
        AddFlowMappingFlag(t);
        t.Transfer(v[0], "x");
        t.Transfer(v[1], "y");
        t.Transfer(v[2], "z");
        t.Transfer(v[3], "w");
    }
};

struct ScriptRect
{
    float v[4];
    static const char* GetTypeString() { return "Rectf"; }
    template <class TF> void Transfer(TF& t)
    {
        t.SetVersion(2);
        t.Transfer(v[0], "x");
        t.Transfer(v[1], "y");
        t.Transfer(v[2], "width");
        t.Transfer(v[3], "height");
    }
};

// Column-major in memory (row r, column c at c * 4 + r), stored row by row.
struct ScriptMatrix
{
    float v[16];
    static const char* GetTypeString() { return "Matrix4x4f"; }
    template <class TF> void Transfer(TF& t)
    {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int i = 0; i < 16; ++i)
            t.Transfer(v[(i % 4) * 4 + i / 4], kNames[i]);
    }
};

struct ScriptBounds
{
    ScriptVector3 center;
    ScriptVector3 extent;
    static const char* GetTypeString() { return "AABB"; }
    template <class TF> void Transfer(TF& t)
    {
        t.Transfer(center, "m_Center");
        t.Transfer(extent, "m_Extent");
    }
};

struct ScriptColor
{
    float v[4];
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TF> void Transfer(TF& t)
    {
        t.Transfer(v[0], "r");
        t.Transfer(v[1], "g");
        t.Transfer(v[2], "b");
        t.Transfer(v[3], "a");
    }
};

struct ScriptColor32
{
    uint32_t rgba;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TF> void Transfer(TF& t) { t.Transfer(rgba, "rgba"); }
};

struct ScriptBitField
{
    uint32_t bits;
    static const char* GetTypeString() { return "BitField"; }
    template <class TF> void Transfer(TF& t)
    {
        t.SetVersion(2);
        t.Transfer(bits, "m_Bits", kBitFieldMetaFlags);
    }
};
} // namespace

// Readers check element counts against the stored size of one element.
#define SCRIPT_STRUCT_TRAITS(Type)                                                                                  \
    template <> struct SerializeTraits<Type>                                                                          \
    {                                                                                                                 \
        static std::string GetTypeString() { return Type::GetTypeString(); }                                          \
        template <class TF> static void Transfer(Type& data, TF& transfer) { data.Transfer(transfer); }               \
        static constexpr bool IsBasicType() { return false; }                                                         \
        static constexpr size_t MinimumStoredSize() { return sizeof(Type); }                                          \
    };
SCRIPT_STRUCT_TRAITS(ScriptVector2)
SCRIPT_STRUCT_TRAITS(ScriptVector3)
SCRIPT_STRUCT_TRAITS(ScriptVector4)
SCRIPT_STRUCT_TRAITS(ScriptQuaternion)
SCRIPT_STRUCT_TRAITS(ScriptRect)
SCRIPT_STRUCT_TRAITS(ScriptMatrix)
SCRIPT_STRUCT_TRAITS(ScriptBounds)
SCRIPT_STRUCT_TRAITS(ScriptColor)
SCRIPT_STRUCT_TRAITS(ScriptColor32)
SCRIPT_STRUCT_TRAITS(ScriptBitField)
#undef SCRIPT_STRUCT_TRAITS

// ---------------------------------------------------------------------------------------------------------------
// Shared operations

ScriptFieldVisit MakeRootScriptFieldVisit(ScriptingObjectPtr instance, ScriptingClassPtr klass,
                                          const CommonScriptingClasses& classes)
{
    ScriptFieldVisit visit;
    visit.instance = instance;
    visit.klass = klass;
    visit.serializePrivate = ClassHasSerializePrivateVariables(klass, classes);
    visit.classes = &classes;
    visit.depth = 0;
    return visit;
}

static bool AttributesInclude(MonoCustomAttrInfo* info, ScriptingClassPtr attribute)
{
    if (info == nullptr)
        return false;
    const bool has = attribute != nullptr && mono_custom_attrs_has_attr(info, attribute);
    mono_custom_attrs_free(info);
    return has;
}

namespace
{
// Whether a class or a field carries an attribute does not change while its assembly is loaded, and reading the
// attributes makes the runtime decode them anew each time: every transfer of every instance would pay for it. The
// answers are kept per class and per field, with the attribute class they were asked for, until the assemblies
// reload. Transfers run on the main thread and on the loading thread: the shared answers are under a lock, and each
// thread keeps its own copy of those it asked for, so a repeated question takes no lock. Forgetting the answers
// starts a new generation, which empties every thread's copy at its next question.
struct AttributeAnswers
{
    struct Answer
    {
        ScriptingClassPtr attribute;
        bool has;
    };
    Mutex mutex;
    std::unordered_map<const void*, Answer> answers;
    std::atomic<uint32_t> generation{0};
};

AttributeAnswers& GetAttributeAnswers()
{
    static AttributeAnswers* answers = VEXIL_NEW(AttributeAnswers, kMemScriptManager)();
    return *answers;
}

struct ThreadAttributeAnswers
{
    uint32_t generation = 0;
    std::unordered_map<const void*, AttributeAnswers::Answer> answers;
};

thread_local ThreadAttributeAnswers t_AttributeAnswers;

template <class Ask> bool AskOnce(const void* key, ScriptingClassPtr attribute, Ask ask)
{
    AttributeAnswers& cache = GetAttributeAnswers();
    ThreadAttributeAnswers& local = t_AttributeAnswers;
    const uint32_t generation = cache.generation.load(std::memory_order_acquire);
    if (local.generation != generation)
    {
        local.answers.clear();
        local.generation = generation;
    }
    auto known = local.answers.find(key);
    if (known != local.answers.end() && known->second.attribute == attribute)
        return known->second.has;
    {
        Mutex::AutoLock lock(cache.mutex);
        auto it = cache.answers.find(key);
        if (it != cache.answers.end() && it->second.attribute == attribute)
        {
            local.answers[key] = it->second;
            return it->second.has;
        }
    }
    const bool has = ask();
    {
        Mutex::AutoLock lock(cache.mutex);
        cache.answers[key] = {attribute, has};
    }
    local.answers[key] = {attribute, has};
    return has;
}
} // namespace

void ForgetScriptFieldAttributeAnswers()
{
    AttributeAnswers& cache = GetAttributeAnswers();
    Mutex::AutoLock lock(cache.mutex);
    cache.answers.clear();
    cache.generation.fetch_add(1, std::memory_order_acq_rel);
}

bool ClassHasSerializePrivateVariables(ScriptingClassPtr klass, const CommonScriptingClasses& classes)
{
    if (klass == nullptr)
        return false;
    ScriptingClassPtr attribute = classes.serializePrivateVariables;
    return AskOnce(klass, attribute,
                   [&] { return AttributesInclude(mono_custom_attrs_from_class(klass), attribute); });
}

bool FieldHasSerializeField(ScriptingClassPtr klass, ScriptingFieldPtr field, const CommonScriptingClasses& classes)
{
    ScriptingClassPtr attribute = classes.serializeField;
    return AskOnce(field, attribute,
                   [&] { return AttributesInclude(mono_custom_attrs_from_field(klass, field), attribute); });
}

bool IsSerializableNestedClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return false;
    const uint32_t flags = mono_class_get_flags(klass);
    if ((flags & MONO_TYPE_ATTR_SERIALIZABLE) == 0 || (flags & MONO_TYPE_ATTR_ABSTRACT) != 0 ||
        (flags & MONO_TYPE_ATTR_INTERFACE) != 0)
        return false;
    const int typeCode = mono_type_get_type(mono_class_get_type(klass));
    if (typeCode == MONO_TYPE_VAR || typeCode == MONO_TYPE_MVAR)
        return false;
    MonoImage* image = mono_class_get_image(klass);
    if (image == mono_get_corlib())
        return false;
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr && manager->GetImageIndex(image) != -1;
}

ScriptingObjectPtr InstanceIDToScriptingObject(int instanceID, bool threaded)
{
    if (instanceID == 0)
        return nullptr;
    if (!threaded)
        return GetScriptingWrapperForInstanceID(instanceID);
    return GetScriptingWrapper(InstanceIdToObjectThreadSafe(instanceID));
}

static ScriptingObjectPtr GetFieldObject(ScriptingObjectPtr owner, ScriptingFieldPtr field)
{
    ScriptingObjectPtr value = nullptr;
    if (owner != nullptr)
        mono_field_get_value(owner, field, &value);
    return value;
}

// A reference field of an instance read and written at its offset, as the runtime's field calls do for instance
// fields, without the calls (the transfers know every field's offset from the class's plan). The write goes
// through the collector's write barrier.
static ScriptingObjectPtr GetReferenceFieldAt(ScriptingObjectPtr owner, uint32_t offset)
{
    return owner ? *reinterpret_cast<ScriptingObjectPtr*>(reinterpret_cast<char*>(owner) + offset) : nullptr;
}

static void SetReferenceFieldAt(ScriptingObjectPtr owner, uint32_t offset, void* value)
{
    if (owner != nullptr)
        mono_gc_wbarrier_generic_store(reinterpret_cast<char*>(owner) + offset, static_cast<MonoObject*>(value));
}

// A string made from the text up to its first NUL, as one made from the C string would be.
static ScriptingStringPtr StringFromStoredText(const std::string& text)
{
    return ScriptingStringFromChars(text.c_str(), std::strlen(text.c_str()));
}

static ScriptingObjectPtr NewConstructedObject(ScriptingClassPtr klass)
{
    ScriptingObjectPtr object = mono_object_new(mono_domain_get(), klass);
    if (object != nullptr)
        InvokeDefaultConstructorLogged(object);
    return object;
}

ScriptingObjectPtr GetOrCreateFieldObject(ScriptingClassPtr klass, ScriptingFieldPtr field, ScriptingObjectPtr owner)
{
    if (owner == nullptr)
        return nullptr;
    ScriptingObjectPtr value = GetFieldObject(owner, field);
    if (value == nullptr)
    {
        value = NewConstructedObject(klass);
        mono_field_set_value(owner, field, value);
    }
    return value;
}

// GetOrCreateFieldObject for a field whose offset is known.
static ScriptingObjectPtr GetOrCreateObjectAt(ScriptingClassPtr klass, uint32_t offset, ScriptingObjectPtr owner)
{
    if (owner == nullptr)
        return nullptr;
    ScriptingObjectPtr value = GetReferenceFieldAt(owner, offset);
    if (value == nullptr)
    {
        value = NewConstructedObject(klass);
        SetReferenceFieldAt(owner, offset, value);
    }
    return value;
}

void MakeScriptPPtrTypeName(char (&buffer)[kScriptPPtrTypeNameSize], ScriptingClassPtr klass)
{
    const char* name = klass ? mono_class_get_name(klass) : "";
    snprintf(buffer, sizeof(buffer), "PPtr<$%s>", name);
    // A name longer than the buffer keeps its closing bracket.
    const size_t length = strlen(buffer);
    if (length == sizeof(buffer) - 1 && buffer[length - 1] != '>')
        buffer[length - 1] = '>';
}

namespace
{
ScriptingClassPtr ClassOfType(ScriptingTypePtr type)
{
    return mono_class_from_mono_type(type);
}

bool IsEngineObjectClass(ScriptingClassPtr klass)
{
    return GetEngineClassIDForScriptingClass(klass) != -1;
}

// Scratch memory that stands in for an absent instance while type trees of array elements are built.
char* TypeTreeScratch()
{
    alignas(16) static thread_local char scratch[256];
    std::memset(scratch, 0, sizeof(scratch));
    return scratch;
}

// The stored kinds of value-type fields and elements (other than enums).
enum ValueKind
{
    kValueNone,
    kValueVector2,
    kValueVector3,
    kValueVector4,
    kValueQuaternion,
    kValueRect,
    kValueMatrix,
    kValueBounds,
    kValueColor,
    kValueColor32,
    kValueLayerMask
};

ValueKind ValueKindOf(ScriptingClassPtr klass, const CommonScriptingClasses& c)
{
    if (klass == nullptr)
        return kValueNone;
    if (klass == c.vector2)
        return kValueVector2;
    if (klass == c.vector3)
        return kValueVector3;
    if (klass == c.vector4)
        return kValueVector4;
    if (klass == c.quaternion)
        return kValueQuaternion;
    if (klass == c.rect)
        return kValueRect;
    if (klass == c.matrix4x4)
        return kValueMatrix;
    if (klass == c.bounds)
        return kValueBounds;
    if (klass == c.color)
        return kValueColor;
    if (klass == c.color32)
        return kValueColor32;
    if (klass == c.layerMask)
        return kValueLayerMask;
    return kValueNone;
}

// The stored form of a plain value copied out of managed memory, transferred, and copied back after a read.
template <class T, class TF> void TransferMemoryValue(TF& t, void* address, const char* name, uint32_t metaFlags)
{
    // The type tree records the field's own address (curves of clips write through it).
    if constexpr (kIsFieldTypeTree<TF>)
    {
        t.Transfer(*static_cast<T*>(address), name, metaFlags);
        return;
    }
    T value;
    std::memcpy(&value, address, sizeof(T));
    t.Transfer(value, name, metaFlags);
    if constexpr (kIsRead<TF>)
    {
        if (!t.HasFailed())
            std::memcpy(address, &value, sizeof(T));
    }
}

template <class TF> void TransferValueKind(TF& t, ValueKind kind, void* address, const char* name, uint32_t metaFlags)
{
    switch (kind)
    {
        case kValueVector2: TransferMemoryValue<ScriptVector2>(t, address, name, metaFlags); break;
        case kValueVector3: TransferMemoryValue<ScriptVector3>(t, address, name, metaFlags); break;
        case kValueVector4: TransferMemoryValue<ScriptVector4>(t, address, name, metaFlags); break;
        case kValueQuaternion: TransferMemoryValue<ScriptQuaternion>(t, address, name, metaFlags); break;
        case kValueRect: TransferMemoryValue<ScriptRect>(t, address, name, metaFlags); break;
        case kValueMatrix: TransferMemoryValue<ScriptMatrix>(t, address, name, metaFlags); break;
        case kValueBounds: TransferMemoryValue<ScriptBounds>(t, address, name, metaFlags); break;
        case kValueColor: TransferMemoryValue<ScriptColor>(t, address, name, metaFlags); break;
        case kValueColor32: TransferMemoryValue<ScriptColor32>(t, address, name, metaFlags); break;
        case kValueLayerMask: TransferMemoryValue<ScriptBitField>(t, address, name, metaFlags); break;
        case kValueNone: break;
    }
}

size_t ValueKindSize(ValueKind kind)
{
    switch (kind)
    {
        case kValueVector2: return sizeof(ScriptVector2);
        case kValueVector3: return sizeof(ScriptVector3);
        case kValueVector4: return sizeof(ScriptVector4);
        case kValueQuaternion: return sizeof(ScriptQuaternion);
        case kValueRect: return sizeof(ScriptRect);
        case kValueMatrix: return sizeof(ScriptMatrix);
        case kValueBounds: return sizeof(ScriptBounds);
        case kValueColor: return sizeof(ScriptColor);
        case kValueColor32: return sizeof(ScriptColor32);
        case kValueLayerMask: return sizeof(ScriptBitField);
        case kValueNone: return 0;
    }
    return 0;
}

// The managed struct must have exactly the stored form's size, or it is not transferred at all.
bool ValueKindMatchesClass(ValueKind kind, ScriptingClassPtr klass)
{
    uint32_t alignment = 0;
    return kind != kValueNone && size_t(mono_class_value_size(klass, &alignment)) == ValueKindSize(kind);
}

// An enum's underlying type code (5 unsigned byte, 8 32-bit integer); reports and answers 0 for any other.
int SupportedEnumTypeCode(ScriptingClassPtr enumClass, ScriptingClassPtr containingClass, const char* fieldName)
{
    MonoType* base = mono_class_enum_basetype(enumClass);
    const int code = base ? mono_type_get_type(base) : 0;
    if (code == MONO_TYPE_U1 || code == MONO_TYPE_I4)
        return code;
    std::string message;
    ReportUnsupportedEnumField(message, mono_class_get_type(enumClass), containingClass, fieldName);
    ErrorString(message.c_str());
    return 0;
}

template <class TF> bool Walk(const ScriptFieldVisit& visit, TF& t);

// ---------------------------------------------------------------------------------------------------------------
// Field plans
//
// Which fields of a class take part, their kinds, offsets and the classes they hold do not change while the
// assemblies are loaded; asking the runtime about every class, field and type for every instance is most of a
// transfer's cost. A class's plan is worked out once (with its base class's plan) and every transfer follows it.
// Plans are kept per thread, so a transfer takes no lock; they are forgotten with the attribute answers (the
// assemblies reloaded) and when the common classes a transfer is given change.

enum PlanKind : uint8_t
{
    kPlanBool,
    kPlanByte,
    kPlanInt,
    kPlanFloat,
    kPlanDouble,
    kPlanString,
    kPlanArray,
    kPlanEnum,
    kPlanValue,
    kPlanEngineObject,
    kPlanCurve,
    kPlanGradient,
    kPlanRectOffset,
    kPlanGUIStyle,
    kPlanNested
};

struct PlannedField
{
    ScriptingFieldPtr field = nullptr;
    const char* name = nullptr;
    uint32_t offset = 0;
    PlanKind kind = kPlanInt;
    ScriptingClassPtr fieldClass = nullptr;
    ValueKind valueKind = kValueNone;
    int enumTypeCode = 0;             // an enum's underlying type code; 0 when unsupported
    bool nestedSerializePrivate = false;
    // Arrays and lists.
    ScriptingFieldPtr arrayField = nullptr; // the array field itself, or the list's items field
    uint32_t arrayOffset = 0;               // its offset in the instance or in the list
    ScriptingClassPtr listClass = nullptr;  // null for plain arrays
    uint32_t listSizeOffset = 0;
    ScriptingClassPtr elementClass = nullptr;
    int elementTypeCode = 0;
    bool elementNested = false;
    bool elementSerializePrivate = false;
};

struct ClassFieldPlan
{
    ScriptingClassPtr klass = nullptr;
    const CommonScriptingClasses* classes = nullptr;
    bool serializePrivate = false;
    const ClassFieldPlan* parent = nullptr; // the base class's plan when its fields come first
    bool parentSerializePrivate = false;
    std::vector<PlannedField> fields;       // the selected fields that transfer something, in declaration order
};

bool IsFieldSelected(ScriptingClassPtr klass, bool serializePrivate, const CommonScriptingClasses& classes,
                     ScriptingFieldPtr field)
{
    const uint32_t flags = mono_field_get_flags(field);
    if (flags & kFieldAttributeSkipMask)
        return false;
    const uint32_t access = flags & MONO_FIELD_ATTR_FIELD_ACCESS_MASK;
    const bool nonPublic = (access & 1) != 0 || access == MONO_FIELD_ATTR_FAMILY;
    if (!nonPublic)
        return true;
    return serializePrivate || FieldHasSerializeField(klass, field, classes);
}

// Fills in the array or list part of a planned field; false when the field transfers nothing.
bool PlanArrayField(PlannedField& p, int typeCode, ScriptingTypePtr type, const CommonScriptingClasses& c)
{
    if (typeCode == MONO_TYPE_SZARRAY)
    {
        p.arrayField = p.field;
        p.arrayOffset = mono_field_get_offset(p.field);
        p.elementClass = mono_class_get_element_class(ClassOfType(type));
    }
    else
    {
        ScriptingFieldPtr items = GetListItemsField(typeCode, type);
        if (items == nullptr)
            return false;
        ScriptingClassPtr listClass = ClassOfType(type);
        ScriptingFieldPtr size = mono_class_get_field_from_name(listClass, "_size");
        if (size == nullptr || mono_type_get_type(mono_field_get_type(size)) != MONO_TYPE_I4)
            return false;
        p.listClass = listClass;
        p.listSizeOffset = mono_field_get_offset(size);
        p.arrayField = items;
        p.arrayOffset = mono_field_get_offset(items);
        p.elementClass = mono_class_get_element_class(ClassOfType(mono_field_get_type(items)));
    }
    if (p.elementClass == nullptr)
        return false;
    p.elementTypeCode = mono_type_get_type(mono_class_get_type(p.elementClass));
    if (p.elementTypeCode == MONO_TYPE_CLASS && IsSerializableNestedClass(p.elementClass))
    {
        p.elementNested = true;
        p.elementSerializePrivate = ClassHasSerializePrivateVariables(p.elementClass, c);
    }
    return true;
}

// Works out how one field transfers; false when it transfers nothing.
bool PlanField(PlannedField& p, ScriptingClassPtr klass, const CommonScriptingClasses& c)
{
    p.name = mono_field_get_name(p.field);
    ScriptingTypePtr type = mono_field_get_type(p.field);
    const int code = mono_type_get_type(type);
    p.offset = mono_field_get_offset(p.field);
    switch (code)
    {
        case MONO_TYPE_BOOLEAN: p.kind = kPlanBool; return true;
        case MONO_TYPE_U1: p.kind = kPlanByte; return true;
        case MONO_TYPE_I4: p.kind = kPlanInt; return true;
        case MONO_TYPE_R4: p.kind = kPlanFloat; return true;
        case MONO_TYPE_R8: p.kind = kPlanDouble; return true;
        case MONO_TYPE_STRING: p.kind = kPlanString; return true;
        case MONO_TYPE_SZARRAY:
        case MONO_TYPE_GENERICINST: p.kind = kPlanArray; return PlanArrayField(p, code, type, c);
        case MONO_TYPE_VALUETYPE:
        {
            p.fieldClass = ClassOfType(type);
            if (mono_class_is_enum(p.fieldClass))
            {
                MonoType* base = mono_class_enum_basetype(p.fieldClass);
                const int baseCode = base ? mono_type_get_type(base) : 0;
                p.enumTypeCode = baseCode == MONO_TYPE_U1 || baseCode == MONO_TYPE_I4 ? baseCode : 0;
                p.kind = kPlanEnum;
                return true;
            }
            p.valueKind = ValueKindOf(p.fieldClass, c);
            p.kind = kPlanValue;
            return ValueKindMatchesClass(p.valueKind, p.fieldClass);
        }
        case MONO_TYPE_CLASS:
        {
            ScriptingClassPtr fieldClass = ClassOfType(type);
            p.fieldClass = fieldClass;
            if (c.multicastDelegate && mono_class_is_subclass_of(fieldClass, c.multicastDelegate, false))
                return false;
            if (IsEngineObjectClass(fieldClass))
                p.kind = kPlanEngineObject;
            else if (fieldClass == c.animationCurve)
                p.kind = kPlanCurve;
            else if (fieldClass == c.gradient)
                p.kind = kPlanGradient;
            else if (fieldClass == c.rectOffset)
                p.kind = kPlanRectOffset;
            else if (fieldClass == c.guiStyle)
                p.kind = kPlanGUIStyle;
            else if (fieldClass == klass || !IsSerializableNestedClass(fieldClass))
                return false;
            else
            {
                p.kind = kPlanNested;
                p.nestedSerializePrivate = ClassHasSerializePrivateVariables(fieldClass, c);
            }
            return true;
        }
        default: return false;
    }
}

struct ThreadFieldPlans
{
    uint32_t generation = 0;
    bool haveClasses = false;
    CommonScriptingClasses classes;   // the content of the common classes the plans were worked out with
    const CommonScriptingClasses* classesAddress = nullptr;
    std::unordered_map<const void*, std::vector<std::unique_ptr<ClassFieldPlan>>> plans;
    enum { kRecentPlans = 8 };
    const ClassFieldPlan* recent[kRecentPlans] = {}; // the plans last looked up, by class address
    int transfers = 0;                // transfers under way on this thread

    static size_t RecentSlot(ScriptingClassPtr klass) { return (reinterpret_cast<uintptr_t>(klass) >> 4) % kRecentPlans; }
    void Clear()
    {
        plans.clear();
        std::fill(std::begin(recent), std::end(recent), nullptr);
    }
};

thread_local ThreadFieldPlans t_FieldPlans;

const ClassFieldPlan& GetFieldPlan(ScriptingClassPtr klass, bool serializePrivate,
                                   const CommonScriptingClasses& classes)
{
    ThreadFieldPlans& plans = t_FieldPlans;
    const ClassFieldPlan*& recent = plans.recent[ThreadFieldPlans::RecentSlot(klass)];
    if (recent != nullptr && recent->klass == klass && recent->classes == &classes &&
        recent->serializePrivate == serializePrivate)
        return *recent;
    std::vector<std::unique_ptr<ClassFieldPlan>>& forClass = plans.plans[klass];
    for (const std::unique_ptr<ClassFieldPlan>& plan : forClass)
        if (plan->classes == &classes && plan->serializePrivate == serializePrivate)
        {
            recent = plan.get();
            return *plan;
        }

    std::unique_ptr<ClassFieldPlan> plan(new ClassFieldPlan());
    plan->klass = klass;
    plan->classes = &classes;
    plan->serializePrivate = serializePrivate;
    ScriptingClassPtr parent = mono_class_get_parent(klass);
    if (parent != nullptr && parent != classes.monoBehaviour && parent != classes.scriptableObject)
    {
        plan->parentSerializePrivate = ClassHasSerializePrivateVariables(parent, classes);
        plan->parent = &GetFieldPlan(parent, plan->parentSerializePrivate, classes);
    }
    void* iterator = nullptr;
    while (ScriptingFieldPtr field = mono_class_get_fields(klass, &iterator))
    {
        if (!IsFieldSelected(klass, serializePrivate, classes, field))
            continue;
        PlannedField planned;
        planned.field = field;
        if (PlanField(planned, klass, classes))
            plan->fields.push_back(planned);
    }
    // The parent's plan may have added classes to the map: look the vector up again.
    std::vector<std::unique_ptr<ClassFieldPlan>>& list = plans.plans[klass];
    list.push_back(std::move(plan));
    plans.recent[ThreadFieldPlans::RecentSlot(klass)] = list.back().get();
    return *list.back();
}

// Brackets one transfer: the outermost one on a thread drops the thread's plans when the assemblies reloaded or
// the common classes changed since they were worked out.
struct FieldPlanTransferScope
{
    explicit FieldPlanTransferScope(const ScriptFieldVisit& visit)
    {
        ThreadFieldPlans& plans = t_FieldPlans;
        if (plans.transfers++ != 0 || visit.classes == nullptr)
            return;
        const uint32_t generation = GetAttributeAnswers().generation.load(std::memory_order_acquire);
        if (plans.generation != generation || !plans.haveClasses || plans.classesAddress != visit.classes ||
            std::memcmp(&plans.classes, visit.classes, sizeof(CommonScriptingClasses)) != 0)
        {
            plans.Clear();
            plans.generation = generation;
            plans.classes = *visit.classes;
            plans.classesAddress = visit.classes;
            plans.haveClasses = true;
        }
    }
    ~FieldPlanTransferScope() { --t_FieldPlans.transfers; }
    FieldPlanTransferScope(const FieldPlanTransferScope&) = delete;
    FieldPlanTransferScope& operator=(const FieldPlanTransferScope&) = delete;
};

// ---------------------------------------------------------------------------------------------------------------
// Arrays and lists

struct ScriptArrayField
{
    ScriptingObjectPtr owner = nullptr;   // the instance holding the array field, or the list
    ScriptingFieldPtr arrayField = nullptr;
    uint32_t arrayOffset = 0;
    ScriptingClassPtr elementClass = nullptr;
    int elementTypeCode = 0;
    int32_t* count = nullptr;             // the list's count word; null for plain arrays
    ScriptingObjectPtr list = nullptr;
    // Worked out with the class's field plan: the element class is a serializable nested class, and it carries
    // SerializePrivateVariables. Without a plan they are asked per transfer.
    bool planned = false;
    bool elementNested = false;
    bool elementSerializePrivate = false;
};

bool ResolvePlannedArrayField(const PlannedField& p, ScriptingObjectPtr owner, ScriptArrayField& out)
{
    out = ScriptArrayField();
    out.arrayField = p.arrayField;
    out.arrayOffset = p.arrayOffset;
    out.elementClass = p.elementClass;
    out.elementTypeCode = p.elementTypeCode;
    out.planned = true;
    out.elementNested = p.elementNested;
    out.elementSerializePrivate = p.elementSerializePrivate;
    if (p.listClass == nullptr)
    {
        out.owner = owner;
        return true;
    }
    if (owner != nullptr)
    {
        ScriptingObjectPtr list = GetReferenceFieldAt(owner, p.offset);
        if (list == nullptr)
            list = NewConstructedObject(p.listClass);
        if (list == nullptr)
            return false;
        out.list = list;
        out.owner = list;
        out.count = reinterpret_cast<int32_t*>(reinterpret_cast<char*>(list) + p.listSizeOffset);
    }
    return true;
}

ScriptingArrayPtr CurrentArray(const ScriptArrayField& a)
{
    return reinterpret_cast<ScriptingArrayPtr>(GetReferenceFieldAt(a.owner, a.arrayOffset));
}

// The number of elements that belong to the field: the list's count, else the array's length (0 when null);
// never more than the array holds.
size_t CurrentCount(const ScriptArrayField& a, ScriptingArrayPtr array)
{
    const size_t length = array ? GetScriptingArrayLength(array) : 0;
    if (a.count == nullptr)
        return length;
    const size_t count = *a.count > 0 ? size_t(*a.count) : 0;
    return count < length ? count : length;
}

void StoreArray(const ScriptArrayField& a, ScriptingArrayPtr array, size_t count)
{
    SetReferenceFieldAt(a.owner, a.arrayOffset, array);
    if (a.count != nullptr)
        *a.count = int32_t(count);
}

ScriptingArrayPtr NewArray(ScriptingClassPtr elementClass, size_t count)
{
    return mono_array_new(mono_domain_get(), elementClass, count);
}

// A field node named after the field around an array of the given element form.
template <class TF, class F> void ArrayFieldNode(TF& t, const char* name, const char* typeName, uint32_t metaFlags,
                                                 F&& body)
{
    if constexpr (kIsFieldTypeTree<TF>)
    {
        t.BeginField(name, typeName, nullptr, metaFlags);
        body();
        t.EndField();
    }
    else
        body();
}

// Elements whose stored form is their managed memory (bytes, integers, floats, the value types).
template <class E, class TF>
bool TransferPlainArray(TF& t, const ScriptArrayField& a, const char* name, uint32_t metaFlags, bool alignAfter,
                        bool booleans = false)
{
    if constexpr (kIsRemap<TF>)
        return true;
    const int elementSize = int(sizeof(E));
    if (mono_class_array_element_size(a.elementClass) != elementSize)
        return false;
    if constexpr (kIsWrite<TF> && !std::is_same<E, ScriptMatrix>::value)
    {
        // The stored form of these elements is their managed memory in order: the count, then the bytes.
        ScriptingArrayPtr array = CurrentArray(a);
        const size_t count = CurrentCount(a, array);
        int32_t stored = int32_t(count);
        t.Transfer(stored, "size");
        if (count != 0)
            t.StreamWriteBytes(GetScriptingArrayElementAddress(array, 0, elementSize), count * sizeof(E));
        if (alignAfter)
            t.Align();
        return true;
    }
    if constexpr (kIsRead<TF> && !std::is_same<E, ScriptMatrix>::value)
    {
        // The bytes go straight into the new managed array; the count was checked against the remaining bytes.
        const size_t count = t.ReadCount(SerializeTraits<E>::MinimumStoredSize());
        if (t.HasFailed())
            return false;
        ScriptingArrayPtr array = NewArray(a.elementClass, count);
        if (count != 0)
        {
            void* data = GetScriptingArrayElementAddress(array, 0, elementSize);
            t.GetCachedReader().Read(data, count * sizeof(E));
            if constexpr (std::is_same<E, uint8_t>::value)
            {
                // A managed boolean holds 0 or 1 whatever byte was stored.
                if (booleans)
                    for (size_t i = 0; i < count; ++i)
                        static_cast<uint8_t*>(data)[i] = static_cast<uint8_t*>(data)[i] != 0;
            }
        }
        if (alignAfter)
            t.Align();
        if (t.HasFailed())
            return false;
        StoreArray(a, array, count);
        return true;
    }
    std::vector<E> values;
    if constexpr (kIsWrite<TF>)
    {
        ScriptingArrayPtr array = CurrentArray(a);
        values.resize(CurrentCount(a, array));
        if (!values.empty())
            std::memcpy(values.data(), GetScriptingArrayElementAddress(array, 0, elementSize),
                        values.size() * sizeof(E));
    }
    ArrayFieldNode(t, name, "vector", metaFlags, [&] {
        t.TransferSTLStyleArray(values);
        if (alignAfter)
            t.Align();
    });
    if constexpr (kIsRead<TF>)
    {
        if (t.HasFailed())
            return false;
        if constexpr (std::is_same<E, uint8_t>::value)
        {
            // A managed boolean holds 0 or 1 whatever byte was stored.
            if (booleans)
                for (uint8_t& value : values)
                    value = value != 0;
        }
        ScriptingArrayPtr array = NewArray(a.elementClass, values.size());
        if (!values.empty())
            std::memcpy(GetScriptingArrayElementAddress(array, 0, elementSize), values.data(),
                        values.size() * sizeof(E));
        StoreArray(a, array, values.size());
    }
    return true;
}

template <class TF> bool TransferStringArray(TF& t, const ScriptArrayField& a, const char* name, uint32_t metaFlags)
{
    if constexpr (kIsRemap<TF>)
        return true;
    if constexpr (kIsWrite<TF>)
    {
        // The count, then each element's text as it is converted.
        ScriptingArrayPtr array = CurrentArray(a);
        const size_t count = CurrentCount(a, array);
        int32_t stored = int32_t(count);
        t.Transfer(stored, "size");
        std::string value;
        for (size_t i = 0; i < count; ++i)
        {
            value = ScriptingStringToString(GetScriptingArrayElement<ScriptingStringPtr>(array, i));
            t.Transfer(value, "data");
        }
        return true;
    }
    std::vector<std::string> values;
    if constexpr (kIsWrite<TF>)
    {
        ScriptingArrayPtr array = CurrentArray(a);
        values.resize(CurrentCount(a, array));
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = ScriptingStringToString(GetScriptingArrayElement<ScriptingStringPtr>(array, i));
    }
    ArrayFieldNode(t, name, "vector", metaFlags, [&] { t.TransferSTLStyleArray(values); });
    if constexpr (kIsRead<TF>)
    {
        if (t.HasFailed())
            return false;
        ScriptingArrayPtr array = NewArray(a.elementClass, values.size());
        for (size_t i = 0; i < values.size(); ++i)
            SetScriptingArrayObjectElement(array, i,
                                           reinterpret_cast<ScriptingObjectPtr>(StringFromStoredText(values[i])));
        StoreArray(a, array, values.size());
    }
    return true;
}

template <class TF>
bool TransferEngineObjectArray(TF& t, const ScriptArrayField& a, const char* name, uint32_t metaFlags)
{
    char typeName[kScriptPPtrTypeNameSize];
    MakeScriptPPtrTypeName(typeName, a.elementClass);
    const std::string typeString(typeName);
    if constexpr (kIsFieldTypeTree<TF>)
    {
        t.BeginField(name, "vector", nullptr, metaFlags);
        int32_t size = 0;
        t.BeginArray("Array", "Array", &size, 0);
        t.BeginField("data", typeName, nullptr, 0);
        int32_t id = 0;
        t.TransferPPtr(id, typeString);
        t.EndField();
        t.EndArray();
        t.EndField();
        return true;
    }
    else if constexpr (kIsWrite<TF>)
    {
        ScriptingArrayPtr array = CurrentArray(a);
        const size_t count = CurrentCount(a, array);
        int32_t stored = int32_t(count);
        t.Transfer(stored, "size");
        for (size_t i = 0; i < count; ++i)
        {
            int32_t id = GetScriptingObjectInstanceId(GetScriptingArrayElement<ScriptingObjectPtr>(array, i));
            t.TransferPPtr(id, typeString);
        }
        return true;
    }
    else
    {
        std::vector<int32_t> ids;
        if constexpr (kIsRead<TF>)
        {
            ids.resize(t.ReadCount(8));
            if (t.HasFailed())
                return false;
            for (int32_t& id : ids)
                t.TransferPPtr(id, typeString);
            if (t.HasFailed())
                return false;
        }
        else
        {
            ScriptingArrayPtr array = CurrentArray(a);
            ids.resize(CurrentCount(a, array));
            for (size_t i = 0; i < ids.size(); ++i)
            {
                ids[i] = GetScriptingObjectInstanceId(GetScriptingArrayElement<ScriptingObjectPtr>(array, i));
                t.TransferPPtr(ids[i], typeString, kScriptFieldMetaFlags);
            }
        }
        ScriptingArrayPtr array = kIsRead<TF> ? nullptr : CurrentArray(a);
        if (array == nullptr || GetScriptingArrayLength(array) < ids.size())
            array = NewArray(a.elementClass, ids.size());
        const bool threaded = IsThreaded(t);
        for (size_t i = 0; i < ids.size(); ++i)
            SetScriptingArrayObjectElement(array, i, InstanceIDToScriptingObject(ids[i], threaded));
        StoreArray(a, array, ids.size());
        return true;
    }
}

// Elements of a nested serializable class.
template <class TF>
bool TransferNestedClassArray(TF& t, const ScriptArrayField& a, const char* name, uint32_t metaFlags,
                              const ScriptFieldVisit& holder)
{
    if (holder.depth > kMaxScriptNestingDepth ||
        !(a.planned ? a.elementNested : IsSerializableNestedClass(a.elementClass)))
        return false;
    ScriptFieldVisit element;
    element.klass = a.elementClass;
    element.serializePrivate = a.planned ? a.elementSerializePrivate
                                         : ClassHasSerializePrivateVariables(a.elementClass, *holder.classes);
    element.classes = holder.classes;
    element.depth = holder.depth + 1;

    if constexpr (kIsFieldTypeTree<TF>)
    {
        t.BeginField(name, mono_class_get_name(a.elementClass), nullptr, metaFlags);
        int32_t size = 0;
        t.BeginArray("Array", "Array", &size, 0);
        t.BeginField("data", "Generic Mono", nullptr, 0);
        Walk(element, t);
        t.EndField();
        t.EndArray();
        t.EndField();
        return true;
    }
    else
    {
        ScriptingArrayPtr array = CurrentArray(a);
        size_t count = CurrentCount(a, array);
        if constexpr (kIsWrite<TF>)
        {
            int32_t stored = int32_t(count);
            t.Transfer(stored, "size");
        }
        else if constexpr (kIsRead<TF>)
        {
            // Every element takes at least one byte as far as the count check is concerned.
            count = t.ReadCount(1);
            if (t.HasFailed())
                return false;
            const size_t length = array ? GetScriptingArrayLength(array) : 0;
            bool reuse;
            if (a.count != nullptr)
                reuse = array != nullptr && length >= count && size_t(*a.count > 0 ? *a.count : 0) <= count;
            else
                reuse = array != nullptr && length == count;
            if (!reuse)
                array = NewArray(a.elementClass, count);
            StoreArray(a, array, count);
        }
        for (size_t i = 0; i < count; ++i)
        {
            ScriptingObjectPtr object = GetScriptingArrayElement<ScriptingObjectPtr>(array, i);
            if (object == nullptr)
            {
                object = NewConstructedObject(a.elementClass);
                SetScriptingArrayObjectElement(array, i, object);
            }
            element.instance = object;
            Walk(element, t);
            if (HasFailed(t))
                return false;
        }
        return true;
    }
}

template <class TF> void TransferRecord(GUIStyle& style, TF& t)
{
    TransferGUIStyle(style, t);
}

template <class TF> void TransferRecord(RectOffset& offset, TF& t)
{
    TransferRectOffset(offset, t);
}

// The native record of a handle-wrapper object (a GUIStyle or RectOffset), null when it has none.
template <class Native> Native* NativeRecordOf(ScriptingObjectPtr object)
{
    return static_cast<Native*>(GetScriptingHandleWrapperPtr(object));
}

// Arrays of GUI styles and rect offsets: each element through its native record; a null element stands for a
// default record. Reading and remapping put every value into an element object (made when needed).
template <class Native, class TF>
bool TransferRecordArray(TF& t, const ScriptArrayField& a, const char* name, uint32_t metaFlags, const char* typeName,
                         size_t minimumStoredSize)
{
    if constexpr (kIsFieldTypeTree<TF>)
    {
        t.BeginField(name, "vector", nullptr, metaFlags);
        int32_t size = 0;
        t.BeginArray("Array", "Array", &size, 0);
        Native element;
        t.BeginField("data", typeName, nullptr, 0);
        TransferRecord(element, t);
        t.EndField();
        t.EndArray();
        t.EndField();
        return true;
    }
    else
    {
        ScriptingArrayPtr array = CurrentArray(a);
        std::vector<Native> values;
        if constexpr (kIsRead<TF>)
        {
            values.resize(t.ReadCount(minimumStoredSize));
            if (t.HasFailed())
                return false;
            for (Native& value : values)
                TransferRecord(value, t);
            if (t.HasFailed())
                return false;
            array = NewArray(a.elementClass, values.size());
        }
        else
        {
            values.resize(CurrentCount(a, array));
            for (size_t i = 0; i < values.size(); ++i)
                if (Native* native = NativeRecordOf<Native>(GetScriptingArrayElement<ScriptingObjectPtr>(array, i)))
                    values[i] = *native;
            if constexpr (kIsWrite<TF>)
            {
                int32_t stored = int32_t(values.size());
                t.Transfer(stored, "size");
                for (Native& value : values)
                    TransferRecord(value, t);
                return true;
            }
            else
            {
                t.PushTransferMetaFlags(kScriptFieldMetaFlags);
                for (Native& value : values)
                    TransferRecord(value, t);
                t.PopTransferMetaFlags();
                if (array == nullptr)
                    array = NewArray(a.elementClass, values.size());
            }
        }
        for (size_t i = 0; i < values.size(); ++i)
        {
            ScriptingObjectPtr object = GetScriptingArrayElement<ScriptingObjectPtr>(array, i);
            if (object == nullptr)
            {
                object = NewConstructedObject(a.elementClass);
                SetScriptingArrayObjectElement(array, i, object);
            }
            if (Native* native = NativeRecordOf<Native>(object))
                *native = values[i];
        }
        StoreArray(a, array, values.size());
        return true;
    }
}

template <class TF>
bool TransferArrayElements(TF& t, const ScriptArrayField& a, const char* name, uint32_t metaFlags,
                           const ScriptFieldVisit& holder, ScriptingClassPtr containingClass)
{
    const CommonScriptingClasses& c = *holder.classes;
    const int code = a.elementTypeCode;
    switch (code)
    {
        case MONO_TYPE_U1: return TransferPlainArray<uint8_t>(t, a, name, metaFlags, true);
        case MONO_TYPE_I4: return TransferPlainArray<int32_t>(t, a, name, metaFlags, false);
        case MONO_TYPE_R4: return TransferPlainArray<float>(t, a, name, metaFlags, false);
        case MONO_TYPE_STRING: return TransferStringArray(t, a, name, metaFlags);
        case MONO_TYPE_BOOLEAN: return TransferPlainArray<uint8_t>(t, a, name, metaFlags | 0x100, true, true);
        default: break;
    }
    if (code == MONO_TYPE_VALUETYPE)
    {
        if (mono_class_is_enum(a.elementClass))
        {
            const int base = SupportedEnumTypeCode(a.elementClass, containingClass, name);
            if (base == MONO_TYPE_U1)
                return TransferPlainArray<uint8_t>(t, a, name, metaFlags, true);
            if (base == MONO_TYPE_I4)
                return TransferPlainArray<int32_t>(t, a, name, metaFlags, false);
            return false;
        }
        const ValueKind kind = ValueKindOf(a.elementClass, c);
        if (kind == kValueBounds || !ValueKindMatchesClass(kind, a.elementClass))
            return false;
        switch (kind)
        {
            case kValueVector3: return TransferPlainArray<ScriptVector3>(t, a, name, metaFlags, false);
            case kValueVector2: return TransferPlainArray<ScriptVector2>(t, a, name, metaFlags, false);
            case kValueVector4: return TransferPlainArray<ScriptVector4>(t, a, name, metaFlags, false);
            case kValueQuaternion: return TransferPlainArray<ScriptQuaternion>(t, a, name, metaFlags, false);
            case kValueMatrix: return TransferPlainArray<ScriptMatrix>(t, a, name, metaFlags, false);
            case kValueColor: return TransferPlainArray<ScriptColor>(t, a, name, metaFlags, false);
            case kValueColor32: return TransferPlainArray<ScriptColor32>(t, a, name, metaFlags, false);
            case kValueRect: return TransferPlainArray<ScriptRect>(t, a, name, metaFlags, false);
            case kValueLayerMask: return TransferPlainArray<ScriptBitField>(t, a, name, metaFlags, false);
            default: return false;
        }
    }
    if (code == MONO_TYPE_CLASS)
    {
        if (a.elementClass == c.rectOffset)
            return TransferRecordArray<RectOffset>(t, a, name, metaFlags, "RectOffset", kStoredRectOffsetSize);
        if (a.elementClass == c.guiStyle)
            return TransferRecordArray<GUIStyle>(t, a, name, metaFlags, "GUIStyle", kMinimumStoredGUIStyleSize);
        if (IsEngineObjectClass(a.elementClass))
            return TransferEngineObjectArray(t, a, name, metaFlags);
        return TransferNestedClassArray(t, a, name, metaFlags, holder);
    }
    return false;
}

template <class TF>
void TransferScriptArrayField(const PlannedField& p, const ScriptFieldVisit& holder, TF& t, uint32_t metaFlags)
{
    ScriptingObjectPtr instance = holder.instance;
    ScriptArrayField a;
    if (!ResolvePlannedArrayField(p, instance, a))
        return;
    if (!TransferArrayElements(t, a, p.name, metaFlags, holder, holder.klass))
        return;
    if (a.list != nullptr && instance != nullptr && !HasFailed(t))
        SetReferenceFieldAt(instance, p.offset, a.list);
}

// ---------------------------------------------------------------------------------------------------------------
// The walk

template <class TF> void TransferStringField(TF& t, ScriptingObjectPtr instance, uint32_t offset, const char* name)
{
    std::string text;
    if constexpr (kIsWrite<TF>)
        text = ScriptingStringToString(reinterpret_cast<ScriptingStringPtr>(GetReferenceFieldAt(instance, offset)));
    t.Transfer(text, name, kScriptFieldMetaFlags);
    if constexpr (kIsRead<TF>)
    {
        if (!t.HasFailed() && instance != nullptr)
            SetReferenceFieldAt(instance, offset, StringFromStoredText(text));
    }
}

template <class TF> void TransferEngineObjectField(TF& t, ScriptingObjectPtr instance, uint32_t offset,
                                                   ScriptingClassPtr fieldClass, const char* name)
{
    char typeName[kScriptPPtrTypeNameSize];
    MakeScriptPPtrTypeName(typeName, fieldClass);
    const std::string typeString(typeName);
    int32_t id = GetScriptingObjectInstanceId(GetReferenceFieldAt(instance, offset));
    if constexpr (kIsFieldTypeTree<TF>)
    {
        t.BeginField(name, typeName, nullptr, kScriptFieldMetaFlags);
        t.TransferPPtr(id, typeString);
        t.EndField();
    }
    else if constexpr (kIsWrite<TF>)
        t.TransferPPtr(id, typeString);
    else
    {
        if constexpr (kIsRead<TF>)
        {
            id = 0;
            t.TransferPPtr(id, typeString);
            if (t.HasFailed())
                return;
        }
        else
            t.TransferPPtr(id, typeString, kScriptFieldMetaFlags);
        if (instance != nullptr)
            SetReferenceFieldAt(instance, offset, InstanceIDToScriptingObject(id, IsThreaded(t)));
    }
}

// A GUIStyle or RectOffset field through its native record (made on demand with the field's object); a field
// object without a record transfers a default one, so the stream keeps its form. A failed read changes nothing.
template <class Native, class TF>
void TransferRecordField(TF& t, ScriptingObjectPtr instance, uint32_t offset, ScriptingClassPtr fieldClass,
                         const char* name, const char* typeName)
{
    Native* native = NativeRecordOf<Native>(GetOrCreateObjectAt(fieldClass, offset, instance));
    Native value = native ? *native : Native();
    if constexpr (kIsFieldTypeTree<TF>)
    {
        t.BeginField(name, typeName, nullptr, kScriptFieldMetaFlags);
        TransferRecord(value, t);
        t.EndField();
    }
    else if constexpr (kIsRemap<TF>)
    {
        t.PushTransferMetaFlags(kScriptFieldMetaFlags);
        TransferRecord(value, t);
        t.PopTransferMetaFlags();
        if (native != nullptr && t.GetReadPPtrs())
            *native = value;
    }
    else
    {
        TransferRecord(value, t);
        if constexpr (kIsRead<TF>)
        {
            if (native != nullptr && !t.HasFailed())
                *native = value;
        }
    }
}

// An AnimationCurve or Gradient field through the native record of the field's object (made on demand); an
// object without a record transfers a default one, so the stream keeps its form. The remap has nothing to do.
template <class Native, class TF>
void TransferCurveField(TF& t, ScriptingObjectPtr instance, uint32_t offset, ScriptingClassPtr fieldClass,
                        const char* name)
{
    Native* native = static_cast<Native*>(
        GetScriptingHandleWrapperPtr(GetOrCreateObjectAt(fieldClass, offset, instance)));
    if constexpr (kIsRemap<TF>)
        return;
    else
    {
        Native value = native ? *native : Native();
        if constexpr (kIsFieldTypeTree<TF>)
        {
            t.BeginField(name, Native::GetTypeString(), nullptr, kScriptFieldMetaFlags);
            value.Transfer(t);
            t.EndField();
        }
        else
        {
            value.Transfer(t);
            if constexpr (kIsRead<TF>)
            {
                if (native != nullptr && !t.HasFailed())
                    *native = value;
            }
        }
    }
}

// Transfers one field; false ends the walk of this class level (a nested class met beyond the depth limit).
template <class TF> bool TransferField(const ScriptFieldVisit& visit, const PlannedField& p, TF& t)
{
    ScriptingObjectPtr instance = visit.instance;
    const char* name = p.name;
    char* address = instance ? reinterpret_cast<char*>(instance) + p.offset : TypeTreeScratch();

    switch (p.kind)
    {
        case kPlanBool:
            TransferMemoryValue<uint8_t>(t, address, name, kBooleanMetaFlags);
            if constexpr (kIsRead<TF>)
                *address = *address != 0; // a managed boolean holds 0 or 1 whatever byte was stored
            t.Align();
            return true;
        case kPlanByte:
            TransferMemoryValue<uint8_t>(t, address, name, kScriptFieldMetaFlags);
            t.Align();
            return true;
        case kPlanInt: TransferMemoryValue<int32_t>(t, address, name, kScriptFieldMetaFlags); return true;
        case kPlanFloat: TransferMemoryValue<float>(t, address, name, kScriptFieldMetaFlags); return true;
        case kPlanDouble: TransferMemoryValue<double>(t, address, name, kScriptFieldMetaFlags); return true;
        case kPlanString: TransferStringField(t, instance, p.offset, name); return true;
        case kPlanArray: TransferScriptArrayField(p, visit, t, kScriptFieldMetaFlags); return true;
        case kPlanEnum:
            if (p.enumTypeCode == MONO_TYPE_U1)
            {
                TransferMemoryValue<uint8_t>(t, address, name, kScriptFieldMetaFlags);
                t.Align();
            }
            else if (p.enumTypeCode == MONO_TYPE_I4)
                TransferMemoryValue<int32_t>(t, address, name, kScriptFieldMetaFlags);
            else
                SupportedEnumTypeCode(p.fieldClass, visit.klass, name); // reports the field
            return true;
        case kPlanValue: TransferValueKind(t, p.valueKind, address, name, kScriptFieldMetaFlags); return true;
        case kPlanEngineObject: TransferEngineObjectField(t, instance, p.offset, p.fieldClass, name); return true;
        case kPlanCurve: TransferCurveField<AnimationCurve>(t, instance, p.offset, p.fieldClass, name); return true;
        case kPlanGradient: TransferCurveField<Gradient>(t, instance, p.offset, p.fieldClass, name); return true;
        case kPlanRectOffset:
            TransferRecordField<RectOffset>(t, instance, p.offset, p.fieldClass, name, "RectOffset");
            return true;
        case kPlanGUIStyle:
            TransferRecordField<GUIStyle>(t, instance, p.offset, p.fieldClass, name, "GUIStyle");
            return true;
        case kPlanNested:
        {
            if (visit.depth > kMaxScriptNestingDepth)
                return false;
            ScriptingClassPtr fieldClass = p.fieldClass;
            ScriptFieldVisit nested;
            nested.instance = instance ? GetOrCreateObjectAt(fieldClass, p.offset, instance)
                                       : mono_object_new(mono_domain_get(), fieldClass);
            nested.klass = fieldClass;
            nested.serializePrivate = p.nestedSerializePrivate;
            nested.classes = visit.classes;
            nested.depth = visit.depth + 1;
            if constexpr (kIsFieldTypeTree<TF>)
            {
                t.BeginField(name, mono_class_get_name(fieldClass), nullptr, kScriptFieldMetaFlags);
                Walk(nested, t);
                t.EndField();
            }
            else
                Walk(nested, t);
            return true;
        }
    }
    return true;
}

void ApplyGUIStyle(ScriptingObjectPtr instance, ScriptingClassPtr guiStyle)
{
    MonoMethod* apply = mono_class_get_method_from_name(guiStyle, "Apply", 0);
    if (apply == nullptr)
        return;
    MonoObject* exception = nullptr;
    mono_runtime_invoke(apply, instance, nullptr, &exception);
    if (exception != nullptr)
        LogScriptingException(reinterpret_cast<ScriptingExceptionPtr>(exception), 0, "");
}

// Walks one class level by its plan; false when it ended early at the depth limit.
template <class TF> bool WalkPlan(const ScriptFieldVisit& visit, const ClassFieldPlan& plan, TF& t)
{
    const CommonScriptingClasses& c = *visit.classes;
    if (plan.parent != nullptr)
    {
        ScriptFieldVisit base = visit;
        base.klass = plan.parent->klass;
        base.serializePrivate = plan.parentSerializePrivate;
        WalkPlan(base, *plan.parent, t);
    }

    for (const PlannedField& field : plan.fields)
    {
        if (!TransferField(visit, field, t))
            return false;
        if (HasFailed(t))
            return true;
    }

    if (visit.klass == c.guiStyle && c.guiStyle != nullptr && visit.instance != nullptr && WritesIdentifiersBack(t) &&
        !kIsFieldTypeTree<TF>)
        ApplyGUIStyle(visit.instance, c.guiStyle);
    return true;
}

template <class TF> bool Walk(const ScriptFieldVisit& visit, TF& t)
{
    return WalkPlan(visit, GetFieldPlan(visit.klass, visit.serializePrivate, *visit.classes), t);
}

template <class TF> void TransferRoot(const ScriptFieldVisit& visit, TF& t)
{
    FieldPlanTransferScope scope(visit);
    Walk(visit, t);
}
} // namespace

void TransferScriptInstance(const ScriptFieldVisit& visit, StreamWriteTransfer& transfer)
{
    TransferRoot(visit, transfer);
}

void TransferScriptInstance(const ScriptFieldVisit& visit, StreamReadTransfer& transfer)
{
    TransferRoot(visit, transfer);
}

void TransferScriptInstance(const ScriptFieldVisit& visit, RemapTransfer& transfer)
{
    TransferRoot(visit, transfer);
}

void TransferScriptInstance(const ScriptFieldVisit& visit, TypeTreeBuilder& transfer)
{
    TransferRoot(visit, transfer);
}
