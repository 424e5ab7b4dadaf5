#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// One partial of a tone: its frequency as a multiple of the fundamental and its level.
struct Partial {
    float ratio = 1;
    float level = 1;
};

// The loudness over time of one tone or noise burst, in seconds.
struct Envelope {
    float attack = 0.002f;  // rise from silence
    float decay = 0;        // time constant of the exponential fall after the attack; 0 = held
    float release = 0.01f;  // fade to silence at the end of the event
};

// A pitched event: partials over a fundamental that may glide, with vibrato.
struct Tone {
    float start = 0;
    float length = 0.1f;
    float frequency = 440;
    float frequencyEnd = 0;  // glide target (exponential); 0 = steady pitch
    float level = 0.5f;
    Envelope envelope;
    std::vector<Partial> partials;  // none = a pure sine at the fundamental
    float partialDamping = 0;  // higher partials fade faster: decay / (1 + damping × (ratio − 1))
    float vibratoHz = 0;
    float vibratoDepth = 0;  // relative pitch swing
};

// A burst of noise through a band-pass filter whose centre may sweep.
struct NoiseBurst {
    float start = 0;
    float length = 0.05f;
    float centre = 1000;
    float centreEnd = 0;  // sweep target; 0 = fixed
    float q = 1;          // band-pass quality: higher is narrower
    float level = 0.5f;
    Envelope envelope;
    std::uint32_t seed = 1;
};

// A mono sound being synthesised at 44.1 kHz, samples nominally −1 … 1.
class Sound {
public:
    static constexpr int rate = 44100;

    // Silence of the given length.
    explicit Sound(float seconds);

    float seconds() const { return static_cast<float>(samples_.size()) / rate; }
    const std::vector<float>& samples() const { return samples_; }

    // Mixes in a tone.
    void add(const Tone& tone);
    // Mixes in a noise burst.
    void add(const NoiseBurst& burst);
    // Softens everything above the cutoff (one-pole low-pass), taking the edge off synthesis.
    void lowPass(float cutoffHz);
    // Scales to the given peak level and makes both ends start and stop at silence.
    void finish(float peak);

private:
    std::vector<float> samples_;
};

}  // namespace assetgen
