#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "Runtime/Allocator/STLAllocator.h"

// One node of a type tree: the schema of one stored field (name, type name, size) with its children.
class TypeTree
{
public:
    // Nodes are allocated under the type-tree memory label.
    typedef std::list<TypeTree, stl_allocator<TypeTree, kMemTypeTree>> TypeTreeList;

    TypeTree();
    TypeTree(const TypeTree& other);
    TypeTree& operator=(const TypeTree& other);

    // Back to a freshly made node: no children, no father, empty names, size -1, index -1, version 1.
    void Clear();

    // Appends a fresh child whose father is this node and returns it.
    TypeTree& AddChild();

    // byteSize, name, type and version equal, the align bit equal, children pairwise equal.
    static bool IsEqual(const TypeTree& a, const TypeTree& b);

    // Text dump, one node per line, indented by depth (for messages and debugging).
    std::string DebugString(int depth = 0) const;

    TypeTreeList m_Children;
    TypeTree* m_Father;
    std::string m_Type;
    std::string m_Name;
    int32_t m_ByteSize;
    int32_t m_Index;
    int32_t m_IsArray;
    int32_t m_Version;
    uint32_t m_MetaFlag;
    int32_t m_ByteOffset;
    void* m_DirectPtr;
};

inline bool IsEqual(const TypeTree& a, const TypeTree& b)
{
    return TypeTree::IsEqual(a, b);
}

// Follows a "."-separated path of child names from node; null when any name is missing.
const TypeTree* FindTypeTreeChild(const TypeTree& node, const char* path);

// Conversion registries: data that a name-matching reader would consult. The positional reader does not.
void RegisterAllowTypeNameConversion(const char* oldTypeName, const char* newTypeName);
void RegisterFieldNameConversion(const char* className, const char* oldFieldName, const char* newFieldName);
bool IsAllowedTypeNameConversion(const std::string& oldTypeName, const std::string& newTypeName);
// The old names registered for (className, newFieldName), in ascending order.
std::list<std::string> GetFieldNameConversions(const std::string& className, const std::string& newFieldName);
void ClearConversionRegistries();
// Fills the type-name conversions the persistent manager needs.
void RegisterDefaultTypeNameConversions();
