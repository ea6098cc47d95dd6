#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GpuProgram.h"

// The device's open static and dynamic batches.
struct DeviceBatchState
{
    struct Static
    {
        bool active = false;
        int64_t startTicks = 0;
        ShaderChannelBindings channels;
        int indexCount = 0;
        int vertexCount = 0;
        int meshCount = 0;
        int topology = 0;
        uint32_t firstVertex = 0xFFFFFFFFu;
        uint32_t vertexEnd = 0;
        uint16_t* indices = nullptr; // 0xC000 indices, made on first use
    } staticBatch;

    struct Dynamic
    {
        bool active = false;
        int64_t startTicks = 0;
        ShaderChannelBindings channels;
        uint32_t channelMask = 0;
        int vertexLimit = 0;
        int indexLimit = 0;
        int vertexCount = 0;
        int indexCount = 0;
        int meshCount = 0;
        int topology = 0;
        int chunkMode = 0;
        int stride = 0;
        uint8_t* vertexWrite = nullptr;
        uint16_t* indexWrite = nullptr;
    } dynamicBatch;
};

// Frees the state and its index buffer (null is ignored) and clears the pointer.
void DestroyDeviceBatchState(DeviceBatchState*& state);
