#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/AudioOutput.h"

namespace platform {

class FrameClock;

// The sound of the headless backend: nothing is heard, every call is written down. A voice
// plays from the frame it starts until it is stopped, the test ends it (finish), or, when
// it does not loop, the clip's length in real time has passed on the world's clock.
class HeadlessAudio : public AudioOutput {
public:
    // One voice, as it was started.
    struct Voice {
        int id = 0;
        // The clip's name (the file name's stem: "click") and resource path.
        std::string clip;
        std::string path;
        float volume = 0;
        bool loop = false;
        std::int64_t startFrame = 0;
        double startTime = 0;
        // The clip's length in seconds.
        double seconds = 0;
        // Stopped by a source or ended by the test.
        bool ended = false;
    };
    // One call from an audio source, in order.
    struct Call {
        enum class Kind { Play, Stop, SetVolume };
        Kind kind = Kind::Play;
        int voice = 0;
        std::string clip;
        float volume = 0;
        bool loop = false;
        std::int64_t frame = 0;
    };

    // Voices age by `clock`'s real time; it must outlive this output.
    explicit HeadlessAudio(const FrameClock& clock);

    int play(const AudioClip& clip, float volume, bool loop) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isPlaying(int voice) const override;

    // Every voice ever started, oldest first, and every call.
    const std::vector<Voice>& voices() const { return voices_; }
    const std::vector<Call>& calls() const { return calls_; }
    // The voice with this id, or null.
    const Voice* voice(int id) const;
    // The voices sounding now.
    std::vector<const Voice*> playing() const;
    // How many voices of the clip named `clip` were started.
    int playCount(std::string_view clip) const;
    // Ends a voice as if its sound had run out.
    void finish(int voice);
    // Forgets the record of voices and calls (ids keep counting up).
    void clear();

private:
    Voice* find(int id);

    const FrameClock* clock_;
    std::vector<Voice> voices_;
    std::vector<Call> calls_;
    int nextId_ = 1;
};

}  // namespace platform
