#include "Runtime/Graphics/Renderer.h"

#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_ABSTRACT_OBJECT(Renderer)

void Renderer::SetLightmapIndex(int index)
{
    if (index < 0 || index > 255)
    {
        ErrorString("Lightmap index must be less than 256");
        return;
    }
    m_LightmapIndex = (uint8_t)index;
}

void Renderer::SetMaterial(int materialInstanceID, int index)
{
    if (index >= 0 && index < (int)m_Materials.size())
        m_Materials[(size_t)index] = materialInstanceID;
}
