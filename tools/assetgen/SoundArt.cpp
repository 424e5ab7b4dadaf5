#include "assetgen/SoundArt.h"

#include <cmath>
#include <vector>

namespace assetgen {

namespace {

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float note(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

constexpr int C4 = 60, E4 = 64, F4 = 65, Fs4 = 66, G4 = 67, C5 = 72, D5 = 74, E5 = 76, G5 = 79,
              A5 = 81, C6 = 84, D6 = 86, E6 = 88, G6 = 91, A6 = 93, B6 = 95, C7 = 96, E7 = 100,
              G7 = 103;

// A struck bell or glockenspiel bar: slightly stretched partials that die away fast.
Tone bell(float start, int midi, float level, float decay) {
    Tone t;
    t.start = start;
    t.length = decay * 4;
    t.frequency = note(midi);
    t.level = level;
    t.envelope = {0.002f, decay, 0.03f};
    t.partials = {{1, 1}, {2.0f, 0.35f}, {3.01f, 0.12f}, {4.2f, 0.07f}};
    t.partialDamping = 0.6f;
    return t;
}

// A mellow plucked or blown voice with a few harmonics.
Tone voice(float start, float length, int midi, float level, float decay) {
    Tone t;
    t.start = start;
    t.length = length;
    t.frequency = note(midi);
    t.level = level;
    t.envelope = {0.006f, decay, 0.05f};
    t.partials = {{1, 1}, {2, 0.35f}, {3, 0.15f}, {4, 0.05f}};
    t.partialDamping = 0.4f;
    return t;
}

// A soft brass-like voice for the fanfare: many harmonics, slow attack.
Tone brass(float start, float length, int midi, float level) {
    Tone t;
    t.start = start;
    t.length = length;
    t.frequency = note(midi);
    t.level = level;
    t.envelope = {0.02f, length * 1.5f, 0.06f};
    t.partials.clear();
    for (int n = 1; n <= 8; ++n) {
        t.partials.push_back({static_cast<float>(n), 1.0f / std::pow(static_cast<float>(n), 1.3f)});
    }
    t.partialDamping = 0.3f;
    return t;
}

Sound click() {
    // A light wooden tick: two short pitched knocks over a tiny noise transient.
    Sound s(0.045f);
    Tone knock;
    knock.length = 0.045f;
    knock.frequency = 2300;
    knock.frequencyEnd = 1700;
    knock.level = 0.5f;
    knock.envelope = {0.0005f, 0.006f, 0.01f};
    knock.partials = {{1, 1}, {2.1f, 0.3f}};
    s.add(knock);
    Tone body = knock;
    body.frequency = 880;
    body.frequencyEnd = 760;
    body.level = 0.4f;
    body.envelope.decay = 0.009f;
    body.partials.clear();
    s.add(body);
    NoiseBurst tick;
    tick.length = 0.02f;
    tick.centre = 3200;
    tick.q = 1.5f;
    tick.level = 0.6f;
    tick.envelope = {0.0003f, 0.003f, 0.005f};
    s.add(tick);
    s.finish(0.7f);
    return s;
}

Sound slide() {
    // A piece gliding over the board: brushed noise that falls in pitch, with a soft body.
    Sound s(0.16f);
    NoiseBurst brush;
    brush.length = 0.16f;
    brush.centre = 1500;
    brush.centreEnd = 700;
    brush.q = 0.8f;
    brush.level = 1.0f;
    brush.envelope = {0.035f, 0.0f, 0.08f};
    brush.seed = 3;
    s.add(brush);
    NoiseBurst rumble = brush;
    rumble.centre = 260;
    rumble.centreEnd = 200;
    rumble.q = 0.7f;
    rumble.level = 0.6f;
    rumble.seed = 4;
    s.add(rumble);
    s.lowPass(5000);
    s.finish(0.5f);
    return s;
}

Sound eat() {
    // A captured piece pops off: a falling knock, a click, then a small rising bloop.
    Sound s(0.26f);
    Tone pop;
    pop.length = 0.22f;
    pop.frequency = 520;
    pop.frequencyEnd = 170;
    pop.level = 0.9f;
    pop.envelope = {0.002f, 0.055f, 0.03f};
    pop.partials = {{1, 1}, {2, 0.25f}, {3, 0.1f}};
    s.add(pop);
    NoiseBurst snap;
    snap.length = 0.03f;
    snap.centre = 1800;
    snap.level = 0.45f;
    snap.envelope = {0.0005f, 0.007f, 0.01f};
    snap.seed = 7;
    s.add(snap);
    Tone bloop;
    bloop.start = 0.05f;
    bloop.length = 0.2f;
    bloop.frequency = 700;
    bloop.frequencyEnd = 1250;
    bloop.level = 0.3f;
    bloop.envelope = {0.004f, 0.05f, 0.04f};
    s.add(bloop);
    s.finish(0.8f);
    return s;
}

Sound king() {
    // Crowning: a bright two-note chime, a fifth up, over a soft low bell.
    Sound s(0.75f);
    s.add(bell(0.0f, E6, 0.6f, 0.2f));
    s.add(bell(0.13f, B6, 0.6f, 0.2f));
    Tone under = bell(0.0f, E5, 0.25f, 0.28f);
    under.partials = {{1, 1}, {2, 0.2f}};
    s.add(under);
    s.finish(0.75f);
    return s;
}

Sound queen2() {
    // A sparkling run up the pentatonic scale ending on a shimmer.
    Sound s(0.8f);
    const int run[] = {C6, D6, E6, G6, A6, C7};
    for (int i = 0; i < 6; ++i) s.add(bell(0.055f * static_cast<float>(i), run[i], 0.45f, 0.1f));
    s.add(bell(0.34f, C7, 0.35f, 0.2f));
    s.add(bell(0.34f, E7, 0.25f, 0.18f));
    s.add(voice(0.0f, 0.8f, C5, 0.15f, 0.35f));
    s.finish(0.75f);
    return s;
}

Sound win() {
    // A happy arpeggio landing on a held major chord.
    Sound s(1.1f);
    const int steps[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        s.add(voice(0.11f * static_cast<float>(i), 0.32f, steps[i], 0.5f, 0.18f));
    }
    for (const int n : {C5, E5, G5, C6}) {
        Tone t = voice(0.44f, 0.66f, n, 0.3f, 0.4f);
        t.vibratoHz = 5.5f;
        t.vibratoDepth = 0.003f;
        s.add(t);
    }
    s.add(bell(0.44f, C7, 0.2f, 0.15f));
    s.lowPass(7000);
    s.finish(0.8f);
    return s;
}

Sound winMaster() {
    // A little fanfare for beating the computer, finished with sparkles.
    Sound s(1.45f);
    s.add(brass(0.00f, 0.10f, G4, 0.45f));
    s.add(brass(0.12f, 0.10f, C5, 0.45f));
    s.add(brass(0.24f, 0.10f, E5, 0.45f));
    s.add(brass(0.36f, 0.22f, G5, 0.5f));
    s.add(brass(0.60f, 0.10f, E5, 0.45f));
    for (const int n : {C5, E5, G5}) {
        Tone t = brass(0.72f, 0.7f, n, 0.32f);
        t.vibratoHz = 5;
        t.vibratoDepth = 0.004f;
        s.add(t);
    }
    s.add(bell(1.0f, C7, 0.25f, 0.12f));
    s.add(bell(1.08f, G7, 0.2f, 0.1f));
    s.add(bell(1.16f, E7, 0.18f, 0.1f));
    s.lowPass(6000);
    s.finish(0.85f);
    return s;
}

Sound lose() {
    // Four falling notes, the last one drooping and wavering: sorry, not this time.
    Sound s(1.22f);
    // Every note is reedier than a plain voice: stronger upper harmonics.
    const std::vector<Partial> kReedy = {{1, 1}, {2, 0.5f}, {3, 0.3f}, {4, 0.15f}, {5, 0.08f}};
    const int steps[] = {G4, Fs4, F4};
    for (int i = 0; i < 3; ++i) {
        Tone t = voice(0.27f * static_cast<float>(i), 0.25f, steps[i], 0.5f, 0.6f);
        t.envelope.attack = 0.02f;
        t.partials = kReedy;
        s.add(t);
    }
    Tone last = voice(0.81f, 0.41f, E4, 0.5f, 0.5f);
    last.envelope = {0.02f, 0.6f, 0.15f};
    last.partials = kReedy;
    last.frequencyEnd = note(E4) * 0.97f;
    last.vibratoHz = 6;
    last.vibratoDepth = 0.012f;
    s.add(last);
    s.add(voice(0.81f, 0.41f, C4, 0.2f, 0.5f));
    s.lowPass(2500);
    s.finish(0.75f);
    return s;
}

Sound error() {
    // Two short, low, rounded buzzes: not allowed.
    Sound s(0.21f);
    for (const float start : {0.0f, 0.11f}) {
        Tone t;
        t.start = start;
        t.length = 0.085f;
        t.frequency = 196;
        t.level = 0.5f;
        t.envelope = {0.004f, 0.0f, 0.025f};
        t.partials = {{1, 1}, {3, 0.33f}, {5, 0.2f}, {7, 0.14f}};
        s.add(t);
        t.frequency = 199;  // a second voice beating against the first gives the buzz
        t.level = 0.35f;
        s.add(t);
    }
    s.lowPass(3000);
    s.finish(0.65f);
    return s;
}

}  // namespace

Sound SoundArt::make(SoundEffect effect) {
    switch (effect) {
        case SoundEffect::Click:
            return click();
        case SoundEffect::Lose:
            return lose();
        case SoundEffect::WinMaster:
            return winMaster();
        case SoundEffect::Slide:
            return slide();
        case SoundEffect::Queen2:
            return queen2();
        case SoundEffect::Win:
            return win();
        case SoundEffect::Eat:
            return eat();
        case SoundEffect::King:
            return king();
        case SoundEffect::Error:
            return error();
    }
    return Sound(0.05f);
}

}  // namespace assetgen
