/*
 * Encodes a block of RGBA rows into an 8-bit PNG through libpng. WritePngFile checks its
 * arguments, makes the parent folder, opens the file and then writes header, rows and end in the
 * order libpng requires. The file handle belongs to a unique_ptr made before the jump point, so
 * each later return closes it.
 */
#include "engine/backend/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace escape {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool WritePngFile(const std::filesystem::path& file, const std::uint8_t* rgba, int width, int height, int pitch) {
    // Rows may carry padding, so the pitch can exceed the row: a width of 100 needs at least 400
    // bytes.
    if (!rgba || width <= 0 || height <= 0 || pitch < width * 4) return false;
    std::error_code ec;
    // The error_code overload does not throw on a failed creation; if the folder is still missing,
    // fopen fails and logs.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
    if (!out) {
        Log::Error("frame: cannot write " + file.string());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        Log::Error("frame: cannot start the PNG encoder for " + file.string());
        return false;
    }
    // libpng reports failures by jumping back here; nothing with a destructor lives between.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        Log::Error("frame: cannot write " + file.string());
        return false;
    }
    png_init_io(png, out.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgba + static_cast<std::ptrdiff_t>(y) * pitch);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at this flush, so a full disk can show up here after
    // libpng has finished without complaint.
    if (std::fflush(out.get()) != 0 || std::ferror(out.get())) {
        Log::Error("frame: cannot write " + file.string());
        return false;
    }
    return true;
}

}  // namespace escape
