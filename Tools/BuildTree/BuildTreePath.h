#pragma once

// Paths into the build tree for test, benchmark and fuzz programs. The build passes them relative to its own folder
// (a clone in another folder then compiles the same objects, which the compiler cache shares between clones); the
// folder is added here, at run time. The strings live as long as the process, so a result can stand where a string
// literal stood.
namespace vexil
{
// `relative` is relative to the build folder; the answer is an absolute, lexically normal path.
const char* BuildTreePath(const char* relative);

// The same for a list of relative paths separated by ':' (empty entries stay empty).
const char* BuildTreePathList(const char* relative);
}  // namespace vexil
