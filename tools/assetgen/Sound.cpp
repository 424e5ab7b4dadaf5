/*
 * Synthesises sound by mixing tones and filtered noise into one sample buffer. Both add()
 * overloads turn seconds into sample indices, shape each sample with envelopeAt() and sum it onto
 * what is already there, so events may overlap; whatever runs past the end of the buffer is cut
 * off. lowPass() and finish() rework the whole buffer in place, so they belong after the last
 * add(), with finish() at the very end because it sets the peak.
 */
#include "assetgen/Sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Level of an envelope at time t into an event of the given length.
float envelopeAt(const Envelope& e, float t, float length, float decay) {
    float level = e.attack > 0 ? std::min(t / e.attack, 1.0f) : 1.0f;
    // Smoothstep eases both ends of the attack: a quarter of the way in, the level is about 0.16.
    level = level * level * (3 - 2 * level);
    if (decay > 0 && t > e.attack) level *= std::exp(-(t - e.attack) / decay);
    const float left = length - t;
    if (e.release > 0 && left < e.release) {
        const float r = std::max(left / e.release, 0.0f);
        level *= r * r * (3 - 2 * r);
    }
    return level;
}

}  // namespace

Sound::Sound(float seconds) : samples_(static_cast<std::size_t>(seconds * rate), 0.0f) {}

void Sound::add(const Tone& tone) {
    const auto first = static_cast<std::size_t>(tone.start * rate);
    const auto count = static_cast<std::size_t>(tone.length * rate);
    static const std::vector<Partial> kSine = {Partial{}};
    const std::vector<Partial>& partials = tone.partials.empty() ? kSine : tone.partials;
    // Each partial keeps its own phase so a glide or vibrato stays continuous.
    std::vector<double> phase(partials.size(), 0.0);
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        double f = tone.frequency;
        if (tone.frequencyEnd > 0) {
            // Equal times give equal pitch ratios: a glide from 520 to 170 Hz passes about 297 Hz
            // halfway, not 345.
            f *= std::pow(tone.frequencyEnd / tone.frequency, t / tone.length);
        }
        if (tone.vibratoHz > 0) {
            f *= 1 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        }
        double value = 0;
        for (std::size_t k = 0; k < partials.size(); ++k) {
            const Partial& partial = partials[k];
            const double pf = f * partial.ratio;
            // A partial at or above half the sample rate would fold back as a false lower pitch.
            // Its phase waits, so it resumes smoothly if a glide brings it down again.
            if (pf >= rate / 2.0) continue;
            phase[k] += kTwoPi * pf / rate;
            // With decay 0.2, damping 0.6 and ratio 3.01 this gives about 0.09 s. A decay of 0
            // stays 0, so held tones keep all their partials.
            const float decay =
                tone.envelope.decay / (1 + tone.partialDamping * (partial.ratio - 1));
            value += partial.level * envelopeAt(tone.envelope, t, tone.length, decay) *
                     std::sin(phase[k]);
        }
        samples_[first + i] += static_cast<float>(value) * tone.level;
    }
}

void Sound::add(const NoiseBurst& burst) {
    const auto first = static_cast<std::size_t>(burst.start * rate);
    const auto count = static_cast<std::size_t>(burst.length * rate);
    std::uint32_t state = burst.seed * 2654435761u + 12345u;
    float low = 0;
    float band = 0;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        float centre = burst.centre;
        if (burst.centreEnd > 0)
            centre *= std::pow(burst.centreEnd / burst.centre, t / burst.length);
        // A state-variable band-pass; its gain is about 1 at the centre for these settings.
        const float f = 2 * std::sin(static_cast<float>(std::numbers::pi) * centre / rate);
        const float damping = 1 / burst.q;
        // The order matters: low takes the previous sample's band, high takes the new low, and
        // band is updated last.
        low += f * band;
        const float high = white - low - damping * band;
        band += f * high;
        samples_[first + i] +=
            band * burst.level * envelopeAt(burst.envelope, t, burst.length, burst.envelope.decay);
    }
}

void Sound::lowPass(float cutoffHz) {
    // The share of the gap to the input closed per sample: about 0.51 for a 5000 Hz cutoff.
    const float a = 1 - std::exp(-static_cast<float>(kTwoPi) * cutoffHz / rate);
    float y = 0;
    for (float& s : samples_) {
        y += a * (s - y);
        s = y;
    }
}

void Sound::finish(float peak) {
    // A millisecond in and fifteen out: no click at the start or the end of the file.
    const std::size_t in = std::min<std::size_t>(rate / 1000, samples_.size());
    for (std::size_t i = 0; i < in; ++i)
        samples_[i] *= static_cast<float>(i) / static_cast<float>(in);
    const std::size_t out = std::min<std::size_t>(rate * 15 / 1000, samples_.size());
    for (std::size_t i = 0; i < out; ++i) {
        // Counts back from the end, so the last sample is multiplied by 0.
        samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
    // Measured after the fades, so the loudest sample that remains lands on the requested peak.
    float highest = 0;
    for (const float s : samples_) highest = std::max(highest, std::abs(s));
    // A silent buffer stays as it is, which avoids dividing by zero.
    if (highest > 0) {
        for (float& s : samples_) s *= peak / highest;
    }
}

}  // namespace assetgen
