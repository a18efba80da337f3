// The encoders of the image export: PNG, JPEG, GIF with its palette, and BMP written field by field.
#include "graph/export/bitmap_encoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace {

// Encodes a grid of 24-bit pixels into an image file, row by row, and reports failure by returning
// false. The PNG and JPEG writers set a jump point to which their library returns on an error, and
// the objects that own memory or the file are created before it, so that the ordinary return
// releases them. The GIF writer first reduces the pixels to palette indices, while the BMP writer
// lays out its header byte by byte. The smart pointer closes the file on every way out, except for
// GIF, where giflib opens and closes its own.
struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file) std::fclose(file);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The narrowing cast drops everything above the wanted channel, so the unused top byte of a pixel
// never matters: 0x123456 splits into 0x12, 0x34 and 0x56.
uint8_t Red(uint32_t p) { return static_cast<uint8_t>(p >> 16); }
uint8_t Green(uint32_t p) { return static_cast<uint8_t>(p >> 8); }
uint8_t Blue(uint32_t p) { return static_cast<uint8_t>(p); }

// BMP fields are little-endian; writing the low byte first gives the same file on any host: 0x1234
// is stored as 34 12.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, static_cast<uint16_t>(v));
    PutU16(out, static_cast<uint16_t>(v >> 16));
}

// The manager must stay the first member, because JpegFail casts libjpeg's pointer to it back to
// the whole structure.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg's own error_exit ends the process, and a replacement must not return to the library, so
// this one jumps back into WriteJpegFile.
[[noreturn]] void JpegFail(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(error->jump, 1);
}

// The cube's levels: 6 of red and blue, 7 of green.
constexpr int kRedLevels = 6, kGreenLevels = 7, kBlueLevels = 6;

// Rounds to the nearest of the evenly spaced levels. With 6 levels, 25 gives 252 / 255 = 0 and 26
// gives 257 / 255 = 1.
int Level(int value, int levels) { return (value * (levels - 1) + 127) / 255; }
// The reverse of Level, cut to an integer: level 1 is 51 among 6 levels and 42 among 7, and the
// end levels are exactly 0 and 255.
int LevelValue(int level, int levels) { return level * 255 / (levels - 1); }

}  // namespace

// An inch is 0.0254 m; adding 0.5 before the cut rounds, so 96 dpi gives 3780.
uint32_t PixelsPerMetre(int dpi) { return static_cast<uint32_t>(dpi / 0.0254 + 0.5); }

bool WritePngFile(const std::string& path, const ImagePixels& image, int dpi) {
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    // With no handlers passed, libpng's default one prints its message and jumps to png_jmpbuf.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Created before setjmp, because a jump back over the construction of a vector would be
    // undefined.
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
    // setjmp gives 0 when first called and a nonzero value when libpng jumps back, so this block
    // runs only after an error in the calls below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const uint32_t ppm = PixelsPerMetre(dpi);
    png_set_pHYs(png, info, ppm, ppm, PNG_RESOLUTION_METER);
    // Graphs are mostly flat colour: the sub filter and a fast level keep
    // the files small at a fraction of the default's time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        // The pixel vector must hold width times height entries; neither this writer nor the
        // others check it.
        const uint32_t* source = &image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width)];
        for (int x = 0; x < image.width; ++x) {
            row[3 * static_cast<size_t>(x)] = Red(source[x]);
            row[3 * static_cast<size_t>(x) + 1] = Green(source[x]);
            row[3 * static_cast<size_t>(x) + 2] = Blue(source[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The last buffered bytes may fail to reach the disk only now, and FileCloser ignores the
    // result of fclose, so the flush is what reveals a full disk.
    return std::fflush(file.get()) == 0;
}

bool WriteJpegFile(const std::string& path, const ImagePixels& image, int dpi) {
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    jpeg_compress_struct info;
    JpegError error;
    // jpeg_std_error fills in the whole set of handlers, so the replacement of error_exit has to
    // follow it.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    // The component count and colour space must be set before jpeg_set_defaults, which chooses the
    // file's own colour space from them.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.write_JFIF_header = TRUE;
    info.density_unit = 1;  // dots per inch
    // JFIF stores densities in 16 bits, hence the cap at 65535.
    info.X_density = info.Y_density = static_cast<UINT16>(std::min(dpi, 65535));
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which serves as both the loop counter and the
    // source row.
    while (info.next_scanline < info.image_height) {
        const uint32_t* source = &image.pixels[static_cast<size_t>(info.next_scanline) * static_cast<size_t>(image.width)];
        for (int x = 0; x < image.width; ++x) {
            row[3 * static_cast<size_t>(x)] = Red(source[x]);
            row[3 * static_cast<size_t>(x) + 1] = Green(source[x]);
            row[3 * static_cast<size_t>(x) + 2] = Blue(source[x]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fflush(file.get()) == 0;
}

// Tries the image's own colours first and falls back to the fixed cube at the 257th distinct one.
// The fallback maps pixels one by one, without dithering.
void QuantizeToPalette(const ImagePixels& image, std::vector<uint32_t>* palette, std::vector<uint8_t>* indices) {
    palette->clear();
    indices->assign(image.pixels.size(), 0);
    std::unordered_map<uint32_t, uint8_t> exact;
    bool fits = true;
    for (uint32_t p : image.pixels) {
        p &= 0xFFFFFF;
        if (exact.count(p)) continue;
        // Tested before inserting, so the 256th colour still gets index 255, the largest a byte
        // can hold.
        if (exact.size() == 256) {
            fits = false;
            break;
        }
        // The map's size before the insertion is the new index, which matches the position the
        // colour takes in the palette.
        exact.emplace(p, static_cast<uint8_t>(exact.size()));
        palette->push_back(p);
    }
    if (fits) {
        for (size_t i = 0; i < image.pixels.size(); ++i) (*indices)[i] = exact[image.pixels[i] & 0xFFFFFF];
        return;
    }
    palette->clear();
    // Red varies slowest and blue fastest; the index formula below relies on this order. The cube
    // fills entries 0 to 251 and the greys follow from 252.
    for (int r = 0; r < kRedLevels; ++r)
        for (int g = 0; g < kGreenLevels; ++g)
            for (int b = 0; b < kBlueLevels; ++b)
                palette->push_back(static_cast<uint32_t>(LevelValue(r, kRedLevels) << 16 |
                                                         LevelValue(g, kGreenLevels) << 8 | LevelValue(b, kBlueLevels)));
    // Four greys between the cube's own (which are not on every level).
    for (int grey : {64, 96, 160, 192}) palette->push_back(static_cast<uint32_t>(grey << 16 | grey << 8 | grey));
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint32_t p = image.pixels[i];
        const int r = Red(p), g = Green(p), b = Blue(p);
        // Pure red has levels 5, 0, 0 and gives 5 * 7 * 6 = 210; white has 5, 6, 5 and gives 251.
        int index = (Level(r, kRedLevels) * kGreenLevels + Level(g, kGreenLevels)) * kBlueLevels + Level(b, kBlueLevels);
        // Only exact greys are compared with the extra entries. For 70 the cube offers red 51, 19
        // away, and the grey 64 is 6 away, so index 252 wins; a tie keeps the cube's entry.
        if (r == g && g == b) {
            const uint32_t cube = (*palette)[static_cast<size_t>(index)];
            int best = std::abs(static_cast<int>(Red(cube)) - r);
            for (int k = 0; k < 4; ++k) {
                const int d = std::abs(static_cast<int>(Red((*palette)[static_cast<size_t>(252 + k)])) - r);
                if (d < best) {
                    best = d;
                    index = 252 + k;
                }
            }
        }
        (*indices)[i] = static_cast<uint8_t>(index);
    }
}

bool WriteGifFile(const std::string& path, const ImagePixels& image) {
    std::vector<uint32_t> palette;
    std::vector<uint8_t> indices;
    QuantizeToPalette(image, &palette, &indices);
    // The colour table holds a power of two entries.
    int bits = 1;
    while ((1u << bits) < palette.size()) ++bits;
    // Five colours need 3 bits and so 8 entries, the last three staying zero. A single colour
    // still takes 1 bit and 2 entries.
    std::vector<GifColorType> colours(static_cast<size_t>(1) << bits);
    for (size_t i = 0; i < palette.size(); ++i)
        colours[i] = GifColorType{Red(palette[i]), Green(palette[i]), Blue(palette[i])};
    int error = 0;
    // The false lets giflib overwrite an existing file.
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif) return false;
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    // The palette goes in as the global map with the screen descriptor, which must precede the
    // image; the null below means the image has no map of its own.
    bool ok = map && EGifPutScreenDesc(gif, image.width, image.height, bits, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < image.height; ++y)
        ok = EGifPutLine(gif, &indices[static_cast<size_t>(y) * static_cast<size_t>(image.width)], image.width) == GIF_OK;
    // giflib keeps its own copy of the map, so this one is released here whether or not the
    // writing succeeded.
    if (map) GifFreeMapObject(map);
    // Closing writes the trailer, so its failure counts, and it must run after earlier failures
    // too because it frees the encoder.
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    return ok;
}

bool WriteBmpFile(const std::string& path, const ImagePixels& image, int dpi) {
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in 16.
    const uint64_t rowBytes = (static_cast<uint64_t>(image.width) * 3 + 3) / 4 * 4;
    const uint64_t imageBytes = rowBytes * static_cast<uint64_t>(image.height);
    // The size fields have 32 bits; 54 is the 14-byte file header plus the 40-byte info header.
    // Checking before the file is opened leaves an existing one untouched.
    if (imageBytes + 54 > UINT32_MAX) return false;
    std::vector<uint8_t> header;
    header.push_back('B');
    header.push_back('M');
    PutU32(header, static_cast<uint32_t>(imageBytes + 54));
    PutU16(header, 0);
    PutU16(header, 0);
    PutU32(header, 54);
    PutU32(header, 40);
    PutU32(header, static_cast<uint32_t>(image.width));
    // A positive height declares the rows bottom-up, which is why the loop below starts at the
    // last one.
    PutU32(header, static_cast<uint32_t>(image.height));
    PutU16(header, 1);
    PutU16(header, 24);
    PutU32(header, 0);
    PutU32(header, static_cast<uint32_t>(imageBytes));
    PutU32(header, PixelsPerMetre(dpi));
    PutU32(header, PixelsPerMetre(dpi));
    PutU32(header, 0);
    PutU32(header, 0);
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    if (std::fwrite(header.data(), 1, header.size(), file.get()) != header.size()) return false;
    // The zeros matter at the end of the row: the pixel loop never writes the padding bytes.
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes), 0);
    for (int y = image.height; y-- > 0;) {
        const uint32_t* source = &image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width)];
        for (int x = 0; x < image.width; ++x) {
            // BMP stores blue first, the reverse of the PNG and JPEG rows.
            row[3 * static_cast<size_t>(x)] = Blue(source[x]);
            row[3 * static_cast<size_t>(x) + 1] = Green(source[x]);
            row[3 * static_cast<size_t>(x) + 2] = Red(source[x]);
        }
        if (std::fwrite(row.data(), 1, row.size(), file.get()) != row.size()) return false;
    }
    return std::fflush(file.get()) == 0;
}
