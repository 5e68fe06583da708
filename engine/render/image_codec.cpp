/*
 * Encodes bottom-up Color32 pixels as PNG or JPEG bytes in memory. Both encoders reverse the row
 * order, and both return an empty vector for a non-positive size, null pixels or an encoding
 * failure. PNG goes through stb with alpha kept; JPEG goes through libjpeg, which drops alpha and
 * reports fatal errors by a jump instead of a return value.
 */
#include "engine/render/image_codec.h"

#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <csetjmp>
#include <cstdlib>
#include <jpeglib.h>

#include <algorithm>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// Appends instead of assigning, so the output is complete however many pieces the writer delivers.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// libjpeg reports fatal errors through a callback that must not return; we jump back out.
struct JpegError {
    // Must stay the first member: OnJpegError casts the manager's address back to the whole
    // JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

void OnJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(error->escape, 1);
}

}  // namespace

std::vector<uint8_t> EncodePNG(int width, int height, const Color32* pixels) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || !pixels) return out;
    static_assert(sizeof(Color32) == 4, "Color32 must be four packed bytes");
    // Image files start with the top row; ours start at the bottom, so write with a negative
    // stride from the last row.
    const auto* top = reinterpret_cast<const uint8_t*>(pixels + static_cast<size_t>(height - 1) * static_cast<size_t>(width));
    // The flip is done in a copy: output row y takes source row height - 1 - y, so with height 3,
    // row 0 comes from source row 2.
    std::vector<uint8_t> flipped(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        std::copy_n(top - static_cast<ptrdiff_t>(y) * width * 4, static_cast<size_t>(width) * 4,
                    flipped.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
    // Any partial output is discarded on failure, so callers only need to test for an empty
    // result.
    if (!stbi_write_png_to_func(&AppendBytes, &out, width, height, 4, flipped.data(), width * 4)) out.clear();
    return out;
}

std::vector<uint8_t> EncodeJPG(int width, int height, const Color32* pixels, int quality) {
    std::vector<uint8_t> result;
    if (width <= 0 || height <= 0 || !pixels) return result;
    quality = std::clamp(quality, 1, 100);

    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct info{};
    JpegError error{};
    // The error manager has to be attached before jpeg_create_compress, which can itself report an
    // error through it.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &OnJpegError;
    // setjmp gives 0 on the first pass and 1 when OnJpegError jumps here, so it must come before
    // the libjpeg calls that can fail.
    if (setjmp(error.escape)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also reset the quality, so
    // jpeg_set_quality has to follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg advances next_scanline as rows are written; with height 4, scanline 0 reads
        // source row 3 and scanline 3 reads row 0.
        const int y = height - 1 - static_cast<int>(info.next_scanline);
        const Color32* src = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            row[static_cast<size_t>(x) * 3 + 0] = src[x].r;
            row[static_cast<size_t>(x) * 3 + 1] = src[x].g;
            row[static_cast<size_t>(x) * 3 + 2] = src[x].b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes the remaining data and sets the final buffer and size, so neither may be
    // read earlier.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    result.assign(buffer, buffer + size);
    // jpeg_mem_dest allocates the output with malloc and leaves it to the caller, and
    // jpeg_destroy_compress does not release it.
    std::free(buffer);
    return result;
}

}  // namespace engine
