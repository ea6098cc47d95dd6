// The renderer's custom properties on a material while a pass is set up (the material side of BaseRenderer, built
// with the render loops since materials sit above the renderer interface).
#include "Runtime/Cameras/BaseRenderer.h"

#include <algorithm>

#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/PropertyOverrideList.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"

struct CustomPropertiesBackup::Saved
{
    PropertySheet sheet;
    VexilPropertySheet saved;
};

CustomPropertiesBackup::CustomPropertiesBackup() = default;
CustomPropertiesBackup::~CustomPropertiesBackup() = default;

void BaseRenderer::ApplyCustomProperties(Material& material, Shader* shader, int subShaderIndex,
                                         CustomPropertiesBackup* backup) const
{
    if (!m_Overrides || m_Overrides->IsEmpty() || !shader)
        return;
    Vitrel::RuntimeShader* runtime = shader->GetRuntimeShader();
    if (!runtime || subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount())
        return;
    const std::vector<int32_t>& used = runtime->GetSubShader(subShaderIndex).GetPropertyIds();
    const std::vector<float>& values = m_Overrides->GetValues();
    for (const PropertyOverrideEntry& entry : m_Overrides->GetEntries())
    {
        const int size = entry.rows * entry.columns;
        const bool color = entry.rows == 1 && entry.columns == 4;
        const bool single = entry.rows == 1 && entry.columns == 1;
        const bool matrix = entry.rows == 4 && entry.columns == 4;
        if (!(color || single || matrix) || entry.offset < 0 || (size_t)entry.offset + size > values.size() ||
            std::find(used.begin(), used.end(), entry.id) == used.end())
            continue;
        if (backup && backup->IsEmpty())
        {
            backup->m_Saved.reset(new CustomPropertiesBackup::Saved());
            if (PropertySheet* sheet = material.GetProperties())
                backup->m_Saved->sheet = *sheet;
            backup->m_Saved->saved = material.GetSavedProperties();
        }
        const float* value = values.data() + entry.offset;
        if (color)
            material.SetColor(entry.id, ColorRGBAf(value[0], value[1], value[2], value[3]));
        else if (single)
            material.SetFloat(entry.id, value[0]);
        else
        {
            Matrix4x4f m;
            std::copy(value, value + 16, m.GetPtr());
            material.SetMatrix(entry.id, m);
        }
    }
}

void BaseRenderer::RestoreCustomProperties(Material& material, CustomPropertiesBackup& backup)
{
    if (backup.IsEmpty())
        return;
    if (PropertySheet* sheet = material.GetProperties())
        *sheet = backup.m_Saved->sheet;
    material.GetSavedProperties() = backup.m_Saved->saved;
    material.UpdateStateHashes();
    backup.m_Saved.reset();
}

const ShaderChannelBindings* SetPassWithCustomProperties(const BaseRenderer& renderer, Material& material,
                                                         int passIndex, Shader* shader, int subShaderIndex)
{
    CustomPropertiesBackup backup;
    renderer.ApplyCustomProperties(material, shader, subShaderIndex, &backup);
    const ShaderChannelBindings* channels = material.SetPassWithShader(passIndex, shader, subShaderIndex);
    BaseRenderer::RestoreCustomProperties(material, backup);
    return channels;
}
