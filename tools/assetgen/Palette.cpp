#include "assetgen/Palette.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace assetgen {

namespace {

constexpr std::size_t kColours = 256;
// Rounds of k-means after the median cut: each moves the colours to the middle of the
// pixels they stand for; past a few the picture no longer changes much.
constexpr int kRefinements = 4;

// One distinct colour of the picture: where it lies in the space the distances are taken
// in, and how many pixels have it.
struct Entry {
    std::array<float, 4> at{};
    std::uint32_t colour = 0;
    std::uint32_t count = 0;
};

// Colours are compared premultiplied by their alpha: two colours that are almost
// transparent look alike whatever their RGB, as they do once laid over the screen.
std::array<float, 4> place(std::uint32_t colour) {
    const float a = static_cast<float>(colour & 0xFF);
    const float weight = a / 255.0f;
    return {static_cast<float>(colour >> 24) * weight,
            static_cast<float>((colour >> 16) & 0xFF) * weight,
            static_cast<float>((colour >> 8) & 0xFF) * weight, a};
}

std::uint32_t colourAt(const std::array<double, 4>& at) {
    const double a = std::clamp(std::round(at[3]), 0.0, 255.0);
    if (a <= 0) return 0;
    auto channel = [&](double premultiplied) {
        return static_cast<std::uint32_t>(
            std::clamp(std::round(premultiplied * 255.0 / a), 0.0, 255.0));
    };
    return channel(at[0]) << 24 | channel(at[1]) << 16 | channel(at[2]) << 8 |
           static_cast<std::uint32_t>(a);
}

float distance(const std::array<float, 4>& a, const std::array<float, 4>& b) {
    float sum = 0;
    for (std::size_t c = 0; c < 4; ++c) sum += (a[c] - b[c]) * (a[c] - b[c]);
    return sum;
}

// A run of entries that one palette colour will stand for, with its spread.
struct Box {
    std::size_t begin = 0;
    std::size_t end = 0;
    double spread = 0;  // the pixels' summed squared distance from the box's mean
    int axis = 0;       // the channel along which they spread most
    std::array<double, 4> mean{};
};

Box measure(const std::vector<Entry>& entries, std::size_t begin, std::size_t end) {
    Box box{begin, end, 0, 0, {}};
    std::array<double, 4> sum{};
    std::array<double, 4> squares{};
    double count = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const double n = entries[i].count;
        for (std::size_t c = 0; c < 4; ++c) {
            sum[c] += entries[i].at[c] * n;
            squares[c] += static_cast<double>(entries[i].at[c]) * entries[i].at[c] * n;
        }
        count += n;
    }
    double widest = -1;
    for (std::size_t c = 0; c < 4; ++c) {
        box.mean[c] = sum[c] / count;
        const double variance = std::max(0.0, squares[c] - sum[c] * sum[c] / count);
        box.spread += variance;
        if (variance > widest) {
            widest = variance;
            box.axis = static_cast<int>(c);
        }
    }
    // A box of one colour cannot be split.
    if (end - begin < 2) box.spread = 0;
    return box;
}

}  // namespace

PalettePicture Palette::reduce(const std::vector<std::uint32_t>& pixels) {
    // The distinct colours with their counts, in colour order (so the result never depends
    // on the order of a hash table).
    std::vector<std::uint32_t> sorted = pixels;
    std::sort(sorted.begin(), sorted.end());
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
        entries.push_back({place(sorted[i]), sorted[i], static_cast<std::uint32_t>(j - i)});
        i = j;
    }
    std::vector<std::uint32_t> distinct(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) distinct[i] = entries[i].colour;

    PalettePicture out;
    std::vector<std::uint8_t> chosen(entries.size(), 0);
    if (entries.size() <= kColours) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            out.colours.push_back(entries[i].colour);
            chosen[i] = static_cast<std::uint8_t>(i);
        }
    } else {
        // Median cut: split the box whose pixels spread most, across its widest channel, at
        // the pixel that halves it, until there are as many boxes as colours.
        std::vector<Box> boxes{measure(entries, 0, entries.size())};
        while (boxes.size() < kColours) {
            const auto widest =
                std::max_element(boxes.begin(), boxes.end(),
                                 [](const Box& a, const Box& b) { return a.spread < b.spread; });
            if (widest->spread <= 0) break;
            const Box box = *widest;
            const auto first = entries.begin() + static_cast<std::ptrdiff_t>(box.begin);
            const auto last = entries.begin() + static_cast<std::ptrdiff_t>(box.end);
            std::stable_sort(first, last, [axis = box.axis](const Entry& a, const Entry& b) {
                return a.at[axis] < b.at[axis];
            });
            double total = 0;
            for (auto it = first; it != last; ++it) total += it->count;
            double below = 0;
            std::size_t split = box.begin + 1;
            for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
                below += entries[i].count;
                split = i + 1;
                if (below >= total / 2) break;
            }
            *widest = measure(entries, box.begin, split);
            boxes.push_back(measure(entries, split, box.end));
        }
        std::vector<std::array<float, 4>> centres;
        for (const Box& box : boxes) {
            for (std::size_t i = box.begin; i < box.end; ++i)
                chosen[i] = static_cast<std::uint8_t>(centres.size());
            centres.push_back({static_cast<float>(box.mean[0]), static_cast<float>(box.mean[1]),
                               static_cast<float>(box.mean[2]), static_cast<float>(box.mean[3])});
        }
        // k-means: each colour goes to its nearest centre, each centre to the middle of its
        // colours; the last round's choice is the pixels'.
        for (int round = 0; round <= kRefinements; ++round) {
            std::vector<std::array<double, 4>> sums(centres.size(), {0, 0, 0, 0});
            std::vector<double> counts(centres.size(), 0);
            for (std::size_t i = 0; i < entries.size(); ++i) {
                std::size_t best = chosen[i];
                float bestDistance = distance(entries[i].at, centres[best]);
                for (std::size_t k = 0; k < centres.size() && bestDistance > 0; ++k) {
                    const float d = distance(entries[i].at, centres[k]);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = k;
                    }
                }
                chosen[i] = static_cast<std::uint8_t>(best);
                for (std::size_t c = 0; c < 4; ++c)
                    sums[best][c] += static_cast<double>(entries[i].at[c]) * entries[i].count;
                counts[best] += entries[i].count;
            }
            for (std::size_t k = 0; k < centres.size(); ++k) {
                if (counts[k] <= 0) continue;
                for (std::size_t c = 0; c < 4; ++c)
                    centres[k][c] = static_cast<float>(sums[k][c] / counts[k]);
            }
        }
        for (std::size_t k = 0; k < centres.size(); ++k) {
            out.colours.push_back(
                colourAt({centres[k][0], centres[k][1], centres[k][2], centres[k][3]}));
        }
        // Back to colour order, for the look-up of each pixel below.
        std::vector<std::uint8_t> byColour(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto at = std::lower_bound(distinct.begin(), distinct.end(), entries[i].colour);
            byColour[static_cast<std::size_t>(at - distinct.begin())] = chosen[i];
        }
        chosen = std::move(byColour);
    }

    out.indices.reserve(pixels.size());
    for (const std::uint32_t pixel : pixels) {
        const auto at = std::lower_bound(distinct.begin(), distinct.end(), pixel);
        out.indices.push_back(chosen[static_cast<std::size_t>(at - distinct.begin())]);
    }
    return out;
}

PaletteError Palette::error(const std::vector<std::uint32_t>& pixels, int width,
                            const PalettePicture& reduced) {
    // Differences of what is seen: premultiplied colour and alpha, per pixel and averaged
    // over a neighbourhood of kBlur pixels a side. Noise averages out there; bands and
    // shifted colours stay.
    constexpr int kBlur = 5;
    PaletteError e;
    const std::size_t w = static_cast<std::size_t>(std::max(width, 1));
    const std::size_t h = pixels.size() / w;
    std::vector<std::array<float, 4>> difference(pixels.size());
    double squares = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::array<float, 4> was = place(pixels[i]);
        const std::array<float, 4> now = place(reduced.colours[reduced.indices[i]]);
        for (std::size_t c = 0; c < 4; ++c) {
            const float d = now[c] - was[c];
            difference[i][c] = d;
            squares += static_cast<double>(d) * d;
            e.largest = std::max(e.largest, std::abs(d));
        }
    }
    const double mean = squares / (static_cast<double>(pixels.size()) * 4);
    e.peakSignalToNoise =
        mean <= 0 ? std::numeric_limits<double>::infinity() : 10 * std::log10(255.0 * 255.0 / mean);
    // Summed-area table of the differences, for every neighbourhood's mean at once.
    std::vector<std::array<double, 4>> sums((w + 1) * (h + 1), {0, 0, 0, 0});
    for (std::size_t y = 0; y < h; ++y) {
        std::array<double, 4> row{0, 0, 0, 0};
        for (std::size_t x = 0; x < w; ++x) {
            for (std::size_t c = 0; c < 4; ++c) {
                row[c] += difference[y * w + x][c];
                sums[(y + 1) * (w + 1) + x + 1][c] = sums[y * (w + 1) + x + 1][c] + row[c];
            }
        }
    }
    if (w >= kBlur && h >= kBlur) {
        for (std::size_t y = 0; y + kBlur <= h; ++y) {
            for (std::size_t x = 0; x + kBlur <= w; ++x) {
                for (std::size_t c = 0; c < 4; ++c) {
                    const double total = sums[(y + kBlur) * (w + 1) + x + kBlur][c] -
                                         sums[y * (w + 1) + x + kBlur][c] -
                                         sums[(y + kBlur) * (w + 1) + x][c] +
                                         sums[y * (w + 1) + x][c];
                    e.largestBlurred =
                        std::max(e.largestBlurred, std::abs(total) / (kBlur * kBlur));
                }
            }
        }
    }
    return e;
}

}  // namespace assetgen
