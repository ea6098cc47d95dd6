#pragma once
// An owning pointer that carries the memory label its object was made with, so that it is freed with that label:
//
//   LabelledPtr<SerializedFile> file = MakeLabelled<SerializedFile>(kMemSerialization);
//   if (!file->Read(...))
//       return false;                 // freed here, through VEXIL_DELETE with kMemSerialization
//   m_Files.push_back(file.release()); // or handed on, still owing its VEXIL_DELETE with the same label
//
// A pointer adopted from VEXIL_NEW must be given the label it was made with.

#include "Runtime/Allocator/MemoryManager.h"

#include <memory>
#include <type_traits>
#include <utility>

template<class T>
struct LabelledDeleter
{
    MemoryLabel label = kMemDefault;

    LabelledDeleter() = default;
    explicit LabelledDeleter(MemoryLabel memoryLabel) : label(memoryLabel) {}
    // A pointer to a derived class converts to one to its base and keeps the label.
    template<class U, class = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
    LabelledDeleter(const LabelledDeleter<U>& other) : label(other.label) {}

    void operator()(T* pointer) const { VEXIL_DELETE(pointer, label); }
};

template<class T>
using LabelledPtr = std::unique_ptr<T, LabelledDeleter<T>>;

// Makes a T in memory of the label (VEXIL_NEW) and owns it.
template<class T, class... Args>
LabelledPtr<T> MakeLabelled(MemoryLabel label, Args&&... args)
{
    return LabelledPtr<T>(VEXIL_NEW(T, label)(std::forward<Args>(args)...), LabelledDeleter<T>(label));
}

// Owns an object made with VEXIL_NEW(T, label).
template<class T>
LabelledPtr<T> AdoptLabelled(T* pointer, MemoryLabel label)
{
    return LabelledPtr<T>(pointer, LabelledDeleter<T>(label));
}
