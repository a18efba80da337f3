// The image files of bitmap export: PNG (libpng), JPEG (libjpeg), GIF (giflib, with a palette of our own) and BMP (ours).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The pixels of an image, row by row from the top, each 0x00RRGGBB.
struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Pixels per metre of a resolution in dots per inch, rounded (300 gives 11811).
uint32_t PixelsPerMetre(int dpi);

// Each writes the whole file and returns whether it was written; a failure
// leaves a partly written file or none and sets no error.
bool WritePngFile(const std::string& path, const ImagePixels& image, int dpi);
// JFIF with the resolution in dots per inch, quality 90.
bool WriteJpegFile(const std::string& path, const ImagePixels& image, int dpi);
// GIF89a of 256 colours at most: the image's own colours when they are no
// more, else a fixed 6 x 7 x 6 colour cube with four greys, each pixel taking
// the nearest entry.
bool WriteGifFile(const std::string& path, const ImagePixels& image);
// A 24-bit bottom-up BMP with BITMAPINFOHEADER and the resolution in
// pixels per metre.
bool WriteBmpFile(const std::string& path, const ImagePixels& image, int dpi);

// The palette and indices WriteGifFile uses (palette entries 0x00RRGGBB).
void QuantizeToPalette(const ImagePixels& image, std::vector<uint32_t>* palette, std::vector<uint8_t>* indices);
