#pragma once

#include "Runtime/Animation/AnimationBinding.h"

// Custom binding types of renderers (class 25).
enum
{
    kRendererMaterialSlotBinding = 21,
    kRendererMaterialPropertyBinding = 22,
};

// Swaps the material of a slot: reference curves on "m_Materials.Array.data[<slot>]".
class RendererAnimationBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundGenericValue&) const override { return 0.0f; }
    void SetFloatValue(const BoundGenericValue&, float) const override {}
    void SetReferenceValue(const BoundGenericValue& bound, int instanceID) const override;
    int GetReferenceValue(const BoundGenericValue& bound) const override;
    bool GenerateBinding(const std::string& attribute, bool isReference, GenericBinding& binding) const override;
    int BindValue(Object& target, const GenericBinding& binding, uintptr_t& targetWord) const override;
};

// Animates float, vector and colour properties of a renderer's materials through its override list:
// "material.<name>" (a float), "material.<name>.<r|g|b|a>" (a colour component) or "material.<name>.<x|y|z|w>" (a
// vector component). Attribute: the name's 28-bit hash (the bound target word holds the property ID instead), the component in bits 28-29
// and the kind in bits 30-31 (0 vector, 1 colour, 2 float).
class RendererMaterialAnimationBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundGenericValue& bound) const override;
    void SetFloatValue(const BoundGenericValue& bound, float value) const override;
    void SetReferenceValue(const BoundGenericValue&, int) const override {}
    int GetReferenceValue(const BoundGenericValue&) const override { return 0; }
    bool GenerateBinding(const std::string& attribute, bool isReference, GenericBinding& binding) const override;
    int BindValue(Object& target, const GenericBinding& binding, uintptr_t& targetWord) const override;
};

// Creates both and registers them for class 25; the cleanup frees them.
void InitializeRendererAnimationBindings();
void CleanupRendererAnimationBindings();
