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
    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    void SetPPtrValue(const BoundCurve& bound, int instanceID) const override;
    int GetPPtrValue(const BoundCurve& bound) const override;
    bool ParsePath(const std::string& path, bool isReferenceCurve, uint32_t& attribute) const override;
    int BindValue(Object& target, uint32_t attribute, BoundCurve& bound) const override;
};

// Animates float, vector and colour properties of a renderer's materials through its override list:
// "material.<name>" (a float), "material.<name>.<r|g|b|a>" (a colour component) or "material.<name>.<x|y|z|w>" (a
// vector component). Attribute: the name's 28-bit hash (the property ID once bound), the component in bits 28-29
// and the kind in bits 30-31 (0 vector, 1 colour, 2 float).
class RendererMaterialAnimationBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve& bound) const override;
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    void SetPPtrValue(const BoundCurve&, int) const override {}
    int GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool ParsePath(const std::string& path, bool isReferenceCurve, uint32_t& attribute) const override;
    int BindValue(Object& target, uint32_t attribute, BoundCurve& bound) const override;
};

// Creates both and registers them for class 25; the cleanup frees them.
void InitializeRendererAnimationBindings();
void CleanupRendererAnimationBindings();
