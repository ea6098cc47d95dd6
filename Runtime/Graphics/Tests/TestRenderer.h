#pragma once

#include <string>
#include <vector>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Renderer.h"

// A renderer kind for tests: a unit box around its transform, and the visibility messages it received.
class TestRenderer : public Renderer
{
    VEXIL_DECLARE_OBJECT(TestRenderer, Renderer, kClassMeshRenderer)
public:
    TestRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode) {}
    void Render(int, const ShaderChannelBindings*) override {}
    void UpdateLocalAABB() override { m_LocalAABB = localBox; }

    AABB localBox = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    std::vector<std::string> messages;

    static void InitializeClass()
    {
        AddClassMessageHandler(kClassMeshRenderer, kOnBecameVisible, &Record, 0);
        AddClassMessageHandler(kClassMeshRenderer, kOnBecameInvisible, &Record, 0);
    }

private:
    static void Record(Object* receiver, int messageID, MessageData&)
    {
        static_cast<TestRenderer*>(receiver)->messages.push_back(
            GetMessageHandlerRegistry().MessageIDToName(messageID));
    }
};
inline void TestRenderer::RegisterClass()
{
    if (!IsClassDeclared(Super::kClassID))
        Super::RegisterClass();
    DeclareClassType(kClassID, Super::kClassID, "MeshRenderer", (int)sizeof(TestRenderer), &Produce, false);
}
inline Object* TestRenderer::Produce(MemoryLabel label, ObjectCreationMode mode)
{
    void* memory = VEXIL_MALLOC_ALIGNED(label, sizeof(TestRenderer), alignof(TestRenderer));
    return new (memory) TestRenderer(label, mode);
}
