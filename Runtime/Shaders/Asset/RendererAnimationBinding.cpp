#include "Runtime/Shaders/Asset/RendererAnimationBinding.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertyOverrideList.h"

namespace
{
const char kSlotPrefix[] = "m_Materials.Array.data[";
const char kMaterialPrefix[] = "material.";
const uint32_t kNameMask = 0x0FFFFFFFu;

enum
{
    kKindVector = 0,
    kKindColor = 1,
    kKindFloat = 2,
};

RendererAnimationBinding* s_SlotBinding = nullptr;
RendererMaterialAnimationBinding* s_PropertyBinding = nullptr;

Renderer* RendererOf(const BoundGenericValue& bound)
{
    return dynamic_cast<Renderer*>(bound.target);
}

bool IsLinearSpace()
{
    return GetActiveColorSpace() == 1;
}

int KindOf(uint32_t attribute)
{
    return (int)(attribute >> 30);
}

int ComponentOf(uint32_t attribute)
{
    return (int)((attribute >> 28) & 3u);
}

// The bound property ID kept in 28 bits (-1 becomes all ones).
FastPropertyName PropertyOf(uint32_t attribute)
{
    const uint32_t bits = attribute & kNameMask;
    return bits == kNameMask ? -1 : (FastPropertyName)bits;
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Material slots

void RendererAnimationBinding::SetReferenceValue(const BoundGenericValue& bound, int instanceID) const
{
    Renderer* renderer = RendererOf(bound);
    if (renderer && bound.location < (uintptr_t)renderer->GetMaterialCount())
        renderer->SetMaterial(instanceID, (int)bound.location);
}

int RendererAnimationBinding::GetReferenceValue(const BoundGenericValue& bound) const
{
    Renderer* renderer = RendererOf(bound);
    if (renderer && bound.location < (uintptr_t)renderer->GetMaterialCount())
        return renderer->GetMaterialID((int)bound.location);
    return 0;
}

bool RendererAnimationBinding::GenerateBinding(const std::string& path, bool isReferenceCurve,
                                               GenericBinding& binding) const
{
    if (!isReferenceCurve)
        return false;
    const size_t open = path.find('[');
    const size_t close = path.find(']');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    if (path.compare(0, sizeof(kSlotPrefix) - 1, kSlotPrefix) != 0)
        return false;
    const std::string digits = path.substr(open + 1, close - open - 1);
    char* end = nullptr;
    const long slot = std::strtol(digits.c_str(), &end, 10);
    // A slot must be a whole number that fits the attribute; -1 never names a slot.
    if (digits.empty() || end == digits.c_str() || *end != '\0' || slot < 0 || slot > 0x7FFFFFFF)
        return false;
    binding.attribute = (uint32_t)slot;
    return true;
}

int RendererAnimationBinding::BindValue(Object& target, const GenericBinding& binding, uintptr_t& targetWord) const
{
    if (dynamic_cast<Renderer*>(&target) == nullptr)
        return kBindResultNone;
    targetWord = binding.attribute;
    return kClassMaterial;
}

// ---------------------------------------------------------------------------------------------------------------
// Material properties

bool RendererMaterialAnimationBinding::GenerateBinding(const std::string& path, bool isReferenceCurve,
                                                       GenericBinding& binding) const
{
    if (isReferenceCurve || path.compare(0, sizeof(kMaterialPrefix) - 1, kMaterialPrefix) != 0)
        return false;
    std::string name = path.substr(sizeof(kMaterialPrefix) - 1);
    int kind = kKindFloat;
    int component = 0;
    const size_t dot = name.find('.');
    if (dot != std::string::npos)
    {
        const std::string suffix = name.substr(dot + 1);
        if (suffix.size() != 1)
            return false;
        static const char kColor[] = "rgba";
        static const char kVector[] = "xyzw";
        const char* colorAt = std::strchr(kColor, suffix[0]);
        const char* vectorAt = std::strchr(kVector, suffix[0]);
        if (colorAt && suffix[0] != '\0')
        {
            kind = kKindColor;
            component = (int)(colorAt - kColor);
        }
        else if (vectorAt && suffix[0] != '\0')
        {
            kind = kKindVector;
            component = (int)(vectorAt - kVector);
        }
        else
            return false;
        name.resize(dot);
    }
    binding.attribute =
        (PropertyNameHash(name.c_str()) & kNameMask) | ((uint32_t)component << 28) | ((uint32_t)kind << 30);
    return true;
}

int RendererMaterialAnimationBinding::BindValue(Object& target, const GenericBinding& binding,
                                                uintptr_t& targetWord) const
{
    if (dynamic_cast<Renderer*>(&target) == nullptr)
        return kBindResultNone;
    const FastPropertyName id = PropertyIdFromNameHash(binding.attribute & kNameMask);
    targetWord = ((uint32_t)id & kNameMask) | (binding.attribute & ~kNameMask);
    return kBindResultFloat;
}

float RendererMaterialAnimationBinding::GetFloatValue(const BoundGenericValue& bound) const
{
    Renderer* renderer = RendererOf(bound);
    if (!renderer)
        return 0.0f;
    const FastPropertyName id = PropertyOf(uint32_t(bound.location));
    const int kind = KindOf(uint32_t(bound.location));
    const int component = ComponentOf(uint32_t(bound.location));
    if (const PropertyOverrideList* overrides = renderer->GetPropertyOverridesPtr())
    {
        float values[4];
        ColorRGBAf color;
        if (kind == kKindVector && overrides->GetVector(id, values))
            return values[component];
        if (kind == kKindColor && overrides->GetColor(id, color, IsLinearSpace()))
            return color.GetPtr()[component];
        if (kind == kKindFloat && overrides->GetFloat(id, values[0]))
            return values[0];
    }
    for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
    {
        Material* material = dynamic_cast<Material*>(ResolveObjectPPtr(renderer->GetMaterialID(slot)));
        if (!material || !material->HasProperty(id))
            continue;
        if (kind == kKindFloat)
            return material->GetFloat(id);
        return material->GetColor(id).GetPtr()[component];
    }
    return 0.0f;
}

void RendererMaterialAnimationBinding::SetFloatValue(const BoundGenericValue& bound, float value) const
{
    Renderer* renderer = RendererOf(bound);
    if (!renderer)
        return;
    const FastPropertyName id = PropertyOf(uint32_t(bound.location));
    PropertyOverrideList& overrides = renderer->GetPropertyOverrides();
    switch (KindOf(uint32_t(bound.location)))
    {
        case kKindVector: overrides.Replace(id, value, 4, ComponentOf(uint32_t(bound.location))); break;
        case kKindColor: overrides.ReplaceColorComponent(id, value, ComponentOf(uint32_t(bound.location)), IsLinearSpace()); break;
        default: overrides.ReplaceFloat(id, value); break;
    }
    renderer->ComputeCustomPropertiesHash();
}

// ---------------------------------------------------------------------------------------------------------------
// Material values written by legacy clip curves (class 21 addresses: a material slot of the renderer).

namespace
{
int LegacyMaterialCount(Object* object)
{
    Renderer* renderer = dynamic_cast<Renderer*>(object);
    return renderer ? renderer->GetMaterialCount() : 0;
}

// The slot's material is changed where it is: renderers do not make per-renderer material copies yet.
bool SetLegacyMaterialValue(Object* object, int slot, int kind, int propertyID, int component, float value)
{
    Renderer* renderer = dynamic_cast<Renderer*>(object);
    if (!renderer || slot < 0 || slot >= renderer->GetMaterialCount())
        return false;
    Material* material = dynamic_cast<Material*>(ResolveObjectPPtr(renderer->GetMaterialID(slot)));
    if (!material)
        return false;
    const FastPropertyName id = (FastPropertyName)propertyID;
    if (kind == kBindMaterialFloat)
        material->SetFloat(id, value);
    else if (kind == kBindMaterialColor)
        material->SetColorComponent(id, component, value);
    else if (kind == kBindMaterialScaleOffset)
        material->SetTextureScaleOffsetComponent(id, component, value);
    else
        return false;
    return true;
}

const AnimationRendererBindings kLegacyRendererBindings = {&LegacyMaterialCount, &SetLegacyMaterialValue, nullptr,
                                                           nullptr};
} // namespace

void InitializeRendererAnimationBindings()
{
    SetAnimationRendererBindings(&kLegacyRendererBindings);
    if (!s_SlotBinding)
        s_SlotBinding = VEXIL_NEW(RendererAnimationBinding, kMemAnimation)();
    if (!s_PropertyBinding)
        s_PropertyBinding = VEXIL_NEW(RendererMaterialAnimationBinding, kMemAnimation)();
    GetGenericBindingCache().RegisterCustomBinding(kClassRenderer, kRendererMaterialSlotBinding, s_SlotBinding);
    GetGenericBindingCache().RegisterCustomBinding(kClassRenderer, kRendererMaterialPropertyBinding,
                                                   s_PropertyBinding);
}

void CleanupRendererAnimationBindings()
{
    SetAnimationRendererBindings(nullptr);
    GetGenericBindingCache().RegisterCustomBinding(kClassRenderer, kRendererMaterialSlotBinding, nullptr);
    GetGenericBindingCache().RegisterCustomBinding(kClassRenderer, kRendererMaterialPropertyBinding, nullptr);
    VEXIL_DELETE(s_SlotBinding, kMemAnimation);
    VEXIL_DELETE(s_PropertyBinding, kMemAnimation);
    s_SlotBinding = nullptr;
    s_PropertyBinding = nullptr;
}
