#pragma once

#include <cstdint>
#include <string>

class Object;

// A curve bound to a property of an object through a custom binding.
struct BoundCurve
{
    uint32_t attribute = 0;
    Object* target = nullptr;
    int customType = 0;
};

// How the animation system reads and writes properties that are not plain serialized fields. Bindings register
// for (class ID, custom binding type); curve paths are offered to a binding to parse, and a parsed path is bound to
// a target object before values are read or written.
class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(const BoundCurve& bound) const = 0;
    virtual void SetFloatValue(const BoundCurve& bound, float value) const = 0;
    virtual void SetPPtrValue(const BoundCurve& bound, int instanceID) const = 0;
    virtual int GetPPtrValue(const BoundCurve& bound) const = 0;
    // True when the path belongs to this binding; the attribute identifies the property.
    virtual bool ParsePath(const std::string& path, bool isReferenceCurve, uint32_t& attribute) const = 0;
    // The value type code (the class ID an object curve holds, 100002 for floats), or -1 when it cannot bind.
    virtual int BindValue(Object& target, uint32_t attribute, BoundCurve& bound) const = 0;
    virtual std::string SerializedPropertyPathToCurveAttribute(Object& target, const std::string& path) const
    {
        return std::string();
    }
    virtual std::string CurveAttributeToSerializedPath(const BoundCurve& bound) const { return std::string(); }
};

// The registry; a second registration for the same pair replaces the first, null removes it.
void RegisterAnimationBinding(int classID, int customType, IAnimationBinding* binding);
IAnimationBinding* FindAnimationBinding(int classID, int customType);
// Offers a curve's attribute to the bindings registered for the class or one of its base classes (lowest custom type
// first); true with the accepting binding's attribute word and custom type, false when no binding takes it.
bool GenerateCustomBinding(int classID, const std::string& attribute, bool isReferenceCurve, uint32_t& word,
                           int& customType);
