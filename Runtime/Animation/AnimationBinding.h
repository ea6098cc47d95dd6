#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Object;
struct GenericBinding;
class Transform;
class IAnimationBinding;

// Kinds of a bound value: plain fields are written straight to their address; custom kinds (20 and above, the
// custom binding type) go through their binding.
enum BoundGenericKind
{
    kBoundGenericUnbound = 0,
    kBoundGenericFloat = 5,
    kBoundGenericBool = 6,
    kBoundGenericGameObjectActive = 7,
    kFirstCustomBindingType = 20
};

// Results of binding one value: -1 nothing bound, a bool or a float value, or (any other non-negative number) the
// class ID of the objects a reference value accepts.
enum
{
    kBindResultNone = -1,
    kBindResultBool = 100001,
    kBindResultFloat = 100002
};

// One value of a state-machine clip bound to a live object.
struct BoundGenericValue
{
    // The field's address, or the custom binding's target word (a channel, a slot, a property word).
    uintptr_t location = 0;
    int kind = kBoundGenericUnbound;
    IAnimationBinding* binding = nullptr;
    // The component or game object holding the value.
    Object* target = nullptr;
};

// Values no serialized field expresses are served by custom bindings, registered by their subsystems under a custom
// type number. Reference operations of bindings that hold no references do nothing and read 0.
class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(const BoundGenericValue& bound) const = 0;
    virtual void SetFloatValue(const BoundGenericValue& bound, float value) const = 0;
    virtual void SetReferenceValue(const BoundGenericValue& bound, int instanceID) const = 0;
    virtual int GetReferenceValue(const BoundGenericValue& bound) const = 0;
    // True when the attribute text is this binding's; fills the binding's attribute word.
    virtual bool GenerateBinding(const std::string& attribute, bool isReference, GenericBinding& binding) const = 0;
    // A bind result; the target word receives what the value operations read from the bound value's location.
    virtual int BindValue(Object& target, const GenericBinding& binding, uintptr_t& targetWord) const = 0;
    // Editing aids: empty text when the path or attribute is not this binding's.
    virtual std::string SerializedPathToAttribute(Object& target, const std::string& path) const
    {
        return std::string();
    }
    virtual std::string AttributeToSerializedPath(uint32_t attribute) const { return std::string(); }
};

// Every animatable float and bool field of one class by the CRC-32 of its dotted field path, sorted by hash. One
// block: the header, then the entries.
struct FieldHashEntry
{
    uint32_t pathHash;
    uint32_t offset;
    int32_t kind;
};
struct FieldHashTable
{
    const void* owner; // the managed script class of a script table, none for native classes
    int32_t classID;
    uint32_t count;
    FieldHashEntry* Entries() { return reinterpret_cast<FieldHashEntry*>(this + 1); }
    const FieldHashEntry* Entries() const { return reinterpret_cast<const FieldHashEntry*>(this + 1); }
};

// The global binding cache: the custom bindings by type, a field table per native class and per script class.
class GenericBindingCache
{
public:
    enum
    {
        kCustomBindingSlots = 25,
        kClassTableSlots = 235
    };

    GenericBindingCache();
    ~GenericBindingCache();

    // Start-up and clean-up of the global cache: creation registers the script-table flush in the second global
    // callback array, destruction unregisters it and frees every table. Custom bindings belong to the subsystems
    // that registered them and stay registered.
    static void Create();
    static void Destroy();
    static void FlushScriptTables();

    // A later registration of the same type replaces the earlier one; null removes it. Bindings are found by type.
    void RegisterCustomBinding(int classID, int customType, IAnimationBinding* binding);
    IAnimationBinding* GetCustomBinding(int customType) const;
    // Offers an attribute text to the custom bindings serving the class (or a base of it), lowest type first; true
    // with the accepting binding's attribute word and custom type.
    bool GenerateCustomBinding(int classID, const std::string& attribute, bool isReference, uint32_t& word,
                               int& customType) const;

    // Binds one value on the objects of the transform found for the binding's path; returns a bind result (the
    // bound value is left unbound after -1).
    int BindValue(const GenericBinding& binding, Transform& transform, BoundGenericValue& bound);

    const FieldHashTable* GetClassTable(int classID) const;
    size_t GetScriptTableCount() const { return m_ScriptTables.size(); }

private:
    const FieldHashTable* ScriptTable(Object& behaviour, const void* scriptClass);
    void FreeTables();

    IAnimationBinding* m_Custom[kCustomBindingSlots];
    int m_CustomClass[kCustomBindingSlots];
    FieldHashTable* m_ClassTables[kClassTableSlots];
    std::vector<FieldHashTable*> m_ScriptTables;
    uint32_t m_IsActiveHash;
};

GenericBindingCache& GetGenericBindingCache();

// The field table of an object from its type tree; instanceBegin/instanceSize give a managed instance (offsets are
// then taken from its start and fields outside it skipped). Freed with FreeFieldHashTable.
FieldHashTable* BuildFieldHashTable(int classID, Object& object, uintptr_t instanceBegin, size_t instanceSize,
                                    const void* owner);
void FreeFieldHashTable(FieldHashTable* table);

void SetBoundGenericFloat(const BoundGenericValue& bound, float value);
float GetBoundGenericFloat(const BoundGenericValue& bound);
void SetBoundGenericReference(const BoundGenericValue& bound, int instanceID);
int GetBoundGenericReference(const BoundGenericValue& bound);
inline bool IsScriptFieldKind(const BoundGenericValue& bound)
{
    return bound.kind == kBoundGenericFloat || bound.kind == kBoundGenericBool;
}
// The object's post-load operation with mode 0 (after its fields were written).
void NotifyTargetAwake(Object* object);

// The script behaviour's enabled flag ("m_Enabled" float curves on class 114): reads 1 or 0, writes enabled when
// the value's magnitude exceeds 0.001. Registered by the scripting side under custom type 24.
class MonoBehaviourPropertyBinding : public IAnimationBinding
{
public:
    enum
    {
        kCustomType = 24
    };
    float GetFloatValue(const BoundGenericValue& bound) const override;
    void SetFloatValue(const BoundGenericValue& bound, float value) const override;
    void SetReferenceValue(const BoundGenericValue&, int) const override {}
    int GetReferenceValue(const BoundGenericValue&) const override { return 0; }
    bool GenerateBinding(const std::string& attribute, bool isReference, GenericBinding& binding) const override;
    int BindValue(Object& target, const GenericBinding& binding, uintptr_t& targetWord) const override;
};
