#pragma once

// Forward declarations of the four transfer kinds an object implements (see SerializeMacros.h).
class StreamWriteTransfer;
class StreamReadTransfer;
class RemapTransfer;
class TypeTreeBuilder;
class TypeTree;
class GenerateIDFunctor;
namespace kinetra
{
namespace memory
{
class Allocator;
}
} // namespace kinetra
