/*
 * Turns the recorded timings of a run into a short text report. Timings are stored as they come,
 * and the work is done when the report is asked for: warm-up and still frames are filtered out,
 * then one column per timing field goes through the median or percentile.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Frames at the start that load pictures and fonts for the first time.
constexpr std::size_t kWarmUpFrames = 10;

}  // namespace

// Takes a copy because sorting would disturb the caller's order. Values 4, 1, 3, 2 sort to 1, 2,
// 3, 4 and give (2 + 3) / 2 = 2.5.
double FrameStats::median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double FrameStats::percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // For 50 values and a share of 0.95, 47.5 rounds up to rank 48, which is index 47. A share of
    // 0 gives rank 0, raised to 1 below so that the index does not wrap around.
    const auto rank =
        static_cast<std::size_t>(std::ceil(std::clamp(share, 0.0, 1.0) * values.size()));
    return values[std::max<std::size_t>(rank, 1) - 1];
}

std::string FrameStats::report(const std::string& rendererName) const {
    // With 20 frames or fewer nothing is skipped; with 21, ten are skipped and 11 measured.
    const std::size_t skip = frames_.size() > kWarmUpFrames * 2 ? kWarmUpFrames : 0;
    // The figures are of frames drawn; a still frame (the screen as it was) costs next to
    // nothing and is only counted.
    std::size_t still = 0;
    for (std::size_t i = skip; i < frames_.size(); ++i) still += frames_[i].drawn ? 0 : 1;
    // If no measured frame was drawn, the still ones are kept, so the columns are not empty.
    auto column = [&](double platform::FrameTiming::*part) {
        std::vector<double> v;
        for (std::size_t i = skip; i < frames_.size(); ++i)
            if (frames_[i].drawn || still == frames_.size() - skip) v.push_back(frames_[i].*part);
        return v;
    };
    char text[640];
    std::snprintf(text, sizeof text,
                  "frames: %zu measured (%zu warm-up left out), renderer %s\n"
                  "frame time: median %.0f us, 95th percentile %.0f us\n"
                  "  median parts: events %.0f us, step %.0f us, build %.0f us, paint %.0f us, "
                  "present %.0f us\n",
                  frames_.size() - skip, skip, rendererName.c_str(),
                  median(column(&platform::FrameTiming::total)),
                  percentile(column(&platform::FrameTiming::total), 0.95),
                  median(column(&platform::FrameTiming::events)),
                  median(column(&platform::FrameTiming::step)),
                  median(column(&platform::FrameTiming::build)),
                  median(column(&platform::FrameTiming::paint)),
                  median(column(&platform::FrameTiming::present)));
    // Copied out first, since the buffer is reused below.
    std::string report = text;
    if (still > 0) {
        std::snprintf(text, sizeof text,
                      "still frames: %zu not drawn (the screen showed what it showed), left out "
                      "of the figures above\n",
                      still);
        report += text;
    }
    return report;
}
