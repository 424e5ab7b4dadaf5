#pragma once

#include <string>
#include <vector>

#include "platform/sdl/SdlBackend.h"

// Frame times of a run, for `checkers --stats`: the work of each frame (events, step,
// drawing, presenting; sleeping to the frame rate left out), summarised as medians.
class FrameStats {
public:
    void add(const platform::FrameTiming& t) { frames_.push_back(t); }
    std::size_t count() const { return frames_.size(); }
    // One line per figure: median and 95th percentile of the whole frame, and the median
    // of each part, in microseconds. The first frames (loading, first textures) are left
    // out when there are enough others, and so are still frames (not drawn), which a line
    // of their own counts.
    std::string report(const std::string& rendererName) const;

    // The median of `values` (the mean of the middle two for an even count; 0 for none).
    static double median(std::vector<double> values);
    // The value below which `share` (0 … 1) of `values` lie, nearest rank.
    static double percentile(std::vector<double> values, double share);

private:
    std::vector<platform::FrameTiming> frames_;
};
