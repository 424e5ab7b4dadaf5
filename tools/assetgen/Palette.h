#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace assetgen {

// A picture reduced to at most 256 colours: one byte a pixel instead of three or four, which
// is what makes the big textures small on disk. Colours are RGBA bytes with straight alpha,
// packed as 0xRRGGBBAA.
struct PalettePicture {
    std::vector<std::uint32_t> colours;  // at most 256
    std::vector<std::uint8_t> indices;   // one a pixel, row by row
};

// How far a palette picture lies from the picture it was made from, in 8-bit levels.
struct PaletteError {
    double peakSignalToNoise = 0;  // PSNR in dB over the four channels (infinite: exact)
    float largest = 0;             // the largest difference of any channel of any pixel
    double largestBlurred = 0;     // the same of the pictures' 5 x 5 pixel averages
};

class Palette {
public:
    // The 256 colours that stand best for the pixels (median cut, then refined by k-means),
    // and each pixel's nearest one. A picture of at most 256 colours comes back exact. The
    // same pixels always give the same result.
    static PalettePicture reduce(const std::vector<std::uint32_t>& pixels);

    // How far `reduced` is from `pixels` (rows of `width`) to the eye: the differences of
    // premultiplied colour, pixel by pixel and averaged over 5 x 5 pixels (where noise
    // averages out and bands or shifted colours stay).
    static PaletteError error(const std::vector<std::uint32_t>& pixels, int width,
                              const PalettePicture& reduced);
};

}  // namespace assetgen
