#include "Runtime/GfxDevice/GLES20/JpegMemorySource.h"

#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace
{
struct JpegMemorySource
{
    jpeg_source_mgr pub;
    JOCTET eoi[2];
};

void InitSource(j_decompress_ptr)
{
}

void TermSource(j_decompress_ptr)
{
}

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    WARNMS(cinfo, JWRN_JPEG_EOF);
    JpegMemorySource* source = reinterpret_cast<JpegMemorySource*>(cinfo->src);
    source->eoi[0] = (JOCTET)0xFF;
    source->eoi[1] = (JOCTET)JPEG_EOI;
    source->pub.next_input_byte = source->eoi;
    source->pub.bytes_in_buffer = 2;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = cinfo->src;
    while (count > (long)source->bytes_in_buffer)
    {
        count -= (long)source->bytes_in_buffer;
        FillInputBuffer(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= (size_t)count;
}
} // namespace

void SetJpegMemorySource(jpeg_decompress_struct* cinfo, const uint8_t* data, size_t size)
{
    if (cinfo->src == nullptr)
        cinfo->src = static_cast<jpeg_source_mgr*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegMemorySource)));
    jpeg_source_mgr* source = cinfo->src;
    source->init_source = &InitSource;
    source->fill_input_buffer = &FillInputBuffer;
    source->skip_input_data = &SkipInputData;
    source->resync_to_restart = &jpeg_resync_to_restart;
    source->term_source = &TermSource;
    source->next_input_byte = data;
    source->bytes_in_buffer = size;
}
