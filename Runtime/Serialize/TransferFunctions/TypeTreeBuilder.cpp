#include "Runtime/Serialize/TransferFunctions/TypeTreeBuilder.h"

TypeTreeBuilder::TypeTreeBuilder(TypeTree& root, uint32_t flags, const void* objectBase, size_t objectSize)
    : m_Flags(flags), m_UserData(nullptr), m_TypeTree(root), m_ActiveFather(nullptr),
      m_ObjectBase(static_cast<const uint8_t*>(objectBase)), m_ObjectSize(objectSize), m_Index(0), m_Position(0),
      m_DidErrorAlignment(false), m_TypelessDataMarker(false)
{
}

void TypeTreeBuilder::BeginField(const char* name, const char* typeName, const void* data, uint32_t metaFlags)
{
    TypeTree* node;
    if (m_ActiveFather == nullptr)
    {
        node = &m_TypeTree;
        node->m_Father = nullptr;
        node->m_MetaFlag = metaFlags;
    }
    else
    {
        node = &m_ActiveFather->AddChild();
        node->m_MetaFlag = (metaFlags | m_ActiveFather->m_MetaFlag) & ~uint32_t(kAnyChildUsesAlignBytesFlag);
    }
    node->m_Type = typeName;
    node->m_Name = name;
    node->m_ByteSize = 0;

    if ((node->m_MetaFlag & kDontIndexField) && (m_Flags & kHandleNoIndexFields))
        node->m_Index = -1;
    else
        node->m_Index = m_Index++;

    m_ActiveFather = node;

    if (data != nullptr && m_ObjectBase != nullptr)
    {
        const uint8_t* address = static_cast<const uint8_t*>(data);
        if (address >= m_ObjectBase && size_t(address - m_ObjectBase) < m_ObjectSize)
            node->m_ByteOffset = int32_t(address - m_ObjectBase);
    }
    node->m_DirectPtr = const_cast<void*>(data);
}

void TypeTreeBuilder::EndField()
{
    TypeTree* child = m_ActiveFather;
    TypeTree* father = child->m_Father;
    if (father == nullptr)
        return;
    if (father->m_ByteSize == -1 || child->m_ByteSize == -1)
        father->m_ByteSize = -1;
    else
        father->m_ByteSize += child->m_ByteSize;
    if (child->m_MetaFlag & kAnyChildUsesAlignBytesFlag)
        father->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
    m_ActiveFather = father;
}

void TypeTreeBuilder::BeginArray(const char* name, const char* typeName, const void* data, uint32_t metaFlags)
{
    BeginField(name, typeName, nullptr, metaFlags);
    m_ActiveFather->m_IsArray = 1;
    BeginField("size", "int", data, 0);
    m_ActiveFather->m_ByteSize = 4;
    EndField();
}

void TypeTreeBuilder::EndArray()
{
    m_ActiveFather->m_ByteSize = -1;
    EndField();
}

void TypeTreeBuilder::SetVersion(int version)
{
    if (m_ActiveFather)
        m_ActiveFather->m_Version = version;
}

void TypeTreeBuilder::Align()
{
    m_Position = (m_Position + 3) & ~3u;
    if (m_ActiveFather && !m_ActiveFather->m_Children.empty())
    {
        m_ActiveFather->m_Children.back().m_MetaFlag |= kAlignBytesFlag;
        m_ActiveFather->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
    }
}

void TypeTreeBuilder::TransferPPtr(int32_t& instanceID, const std::string&, uint32_t)
{
    int32_t fileID = 0;
    int32_t pathID = 0;
    BeginField("m_FileID", "int", &instanceID, kHideInEditorMask);
    TransferBasicData(fileID);
    EndField();
    BeginField("m_PathID", "int", nullptr, kHideInEditorMask);
    TransferBasicData(pathID);
    EndField();
}

void TypeTreeBuilder::TransferTypeless(uint32_t* byteSize, const char* name, uint32_t metaFlags)
{
    BeginArray(name, "TypelessData", byteSize, metaFlags);
    BeginField("data", "UInt8", nullptr, 0);
    m_ActiveFather->m_ByteSize = 1;
    EndField();
    m_TypelessDataMarker = true;
    EndArray();
    Align();
}

void TypeTreeBuilder::TransferTypelessData(uint32_t, const void*, uint32_t)
{
    m_TypelessDataMarker = false;
}
