#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The procedural-texture kit on Linux: graph packages in a format of our own (written by the data builder), a
// linker that joins the graphs of several packages into one block of linked data, and a runtime that answers the
// linked data's inputs and renders its outputs. Every call answers 0 on success. A rendered output is one image
// whose pixels are a fixed function of the values of the linked inputs and of the output's source UIDs, so tests
// can compute what they expect. Tests can make any call fail (SubstanceKitFailCall).

// ---- Packages
struct SubstancePackageInput
{
    uint32_t identifier = 0;
    std::string name;          // "$time", "$outputsize", "$randomseed", or the graph's own
    int32_t type = 0;          // value kind: 0-3 float1-4, 4 integer, 5 image, 8-10 integer2-4, others no value
    float minimum = 0.0f;
    float maximum = 0.0f;
    float defaultValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

struct SubstancePackageOutput
{
    uint32_t uid = 0;
    uint32_t format = 0; // output format code: 0 RGBA bytes, 7 PVRTC 4 bits, 11 ETC, 17 DXT5
};

struct SubstancePackageGraph
{
    std::string prototype;
    std::vector<SubstancePackageInput> inputs;
    std::vector<SubstancePackageOutput> outputs;
};

struct SubstancePackage
{
    std::vector<SubstancePackageGraph> graphs;
};

// The bytes of a package: "VXSB", version 1, the graphs (counts and string lengths as 32-bit little-endian words).
std::vector<uint8_t> WriteSubstancePackage(const SubstancePackage& package);
// False with a message for bytes that are not a whole package (counts are checked against the bytes left).
bool ReadSubstancePackage(const uint8_t* data, size_t size, SubstancePackage& out, std::string* error = nullptr);
// Components of a value kind (0 for image and valueless kinds).
int SubstanceValueComponents(int type);
bool SubstanceValueIsInteger(int type);

// ---- Linker
struct SubstanceLinkerContext;
struct SubstanceLinkerHandle;

// One destination channel of an output copy: the source output, its channel (0-3) and, with table flag 1, the
// factors of value = first * source + second * 255 (clamped).
struct SubstanceChannelEntry
{
    uint32_t sourceUID = 0;
    int32_t sourceChannel = 0;
    float first = 0.0f;
    float second = 0.0f;
};
struct SubstanceChannelTable
{
    SubstanceChannelEntry channels[4];
    uint32_t flags = 0;
};

// Linker callback: kind 0 an output UID, kind 1 an input identifier was renumbered while a package was pushed.
typedef void (*SubstanceLinkerUIDCollisionCallback)(uint32_t kind, uint32_t oldUID, uint32_t newUID);
enum
{
    kSubstanceLinkerCallbackUIDCollision = 4
};

int substanceLinkerContextInit(SubstanceLinkerContext** context, uint32_t version, uint32_t platform);
int substanceLinkerContextSetCallback(SubstanceLinkerContext* context, uint32_t kind, void* callback);
int substanceLinkerContextRelease(SubstanceLinkerContext* context);
int substanceLinkerHandleInit(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context);
int substanceLinkerHandleRelease(SubstanceLinkerHandle* handle);
int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const void* data, size_t size);
int substanceLinkerHandleCreateOutputCopy(SubstanceLinkerHandle* handle, uint32_t* newUID, uint32_t format,
                                          uint32_t reserved, uint32_t mode, const SubstanceChannelTable* table);
int substanceLinkerHandleSetConstantInput(SubstanceLinkerHandle* handle, uint32_t identifier, const int32_t value[4]);
// Mode 2 with UID 0 unselects every output; mode 1 selects one output and the copies made of it (an unknown UID
// fails).
int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, uint32_t mode, uint32_t uid);
// The linked data stays valid until the handle is released.
int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const void** data, size_t* size);

// ---- Runtime
struct SubstanceContext;
struct SubstanceHandle;

struct SubstanceInputDesc
{
    uint32_t identifier = 0;
    int32_t type = 0;
    float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const char* name = "";
};
struct SubstanceOutputDesc
{
    uint32_t uid = 0;
    uint32_t format = 0;
};
// A rendered output: one level of width × height in the output's format; free with substanceTextureRelease.
struct SubstanceTexture
{
    uint8_t* data = nullptr;
    size_t size = 0;
    int width = 0;
    int height = 0;
    int mipCount = 1;
};

int substanceContextInit(SubstanceContext** context);
int substanceContextRelease(SubstanceContext* context);
int substanceHandleInit(SubstanceHandle** handle, SubstanceContext* context, const void* data, size_t size,
                        void* reserved);
int substanceHandleRelease(SubstanceHandle* handle);
// Non-zero past the last input.
int substanceHandleGetInputDesc(SubstanceHandle* handle, uint32_t index, SubstanceInputDesc* desc);
int substanceHandleSetInputValue(SubstanceHandle* handle, uint32_t index, const float value[4]);
uint32_t substanceHandleGetOutputCount(SubstanceHandle* handle);
int substanceHandleGetOutputDesc(SubstanceHandle* handle, uint32_t index, SubstanceOutputDesc* desc);
int substanceHandleRenderOutput(SubstanceHandle* handle, uint32_t uid, SubstanceTexture* texture);
void substanceTextureRelease(SubstanceTexture* texture);

// ---- What a rendered pixel is (for tests): the four bytes of source output `uid` in the handle's current state.
void SubstanceSourcePixel(uint32_t uid, const std::vector<float>& values, uint8_t rgba[4]);
// The byte size of one level in an output format.
size_t SubstanceOutputImageSize(uint32_t format, int width, int height);

// ---- Test control
enum SubstanceKitCall
{
    kSubstanceCallLinkerContextInit,
    kSubstanceCallLinkerSetCallback,
    kSubstanceCallLinkerHandleInit,
    kSubstanceCallPush,
    kSubstanceCallOutputCopy,
    kSubstanceCallConstantInput,
    kSubstanceCallSelectOutputs,
    kSubstanceCallLink,
    kSubstanceCallHandleInit,
    kSubstanceCallInputDesc,
    kSubstanceCallRender,
    kSubstanceCallCount
};
// The (skip + 1)-th next call of that kind fails once.
void SubstanceKitFailCall(SubstanceKitCall call, int skip = 0);
// Forgets planned failures and zeroes the call counts.
void SubstanceKitReset();
int SubstanceKitCallCount(SubstanceKitCall call);
// Linked data blocks and runtime handles alive (for leak checks).
int SubstanceKitLiveHandles();
