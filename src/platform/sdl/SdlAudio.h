#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/media/AudioOutput.h"

namespace platform {

class Log;

// Sound through SDL2_mixer: each voice plays on a mixer channel of its own (more channels
// are made when all are busy) and sound files are decoded once and kept by file name.
// It owns the audio device: open() starts it, the destructor closes it.
class SdlAudio : public AudioOutput {
public:
    // The mixer on the default audio device, or null (with a log line) when none opens;
    // the game then runs silent.
    static std::unique_ptr<SdlAudio> open(Log& log);
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio() override;

    int play(const AudioClip& clip, float volume, bool loop) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isPlaying(int voice) const override;

private:
    explicit SdlAudio(Log& log);
    Mix_Chunk* chunk(const AudioClip& clip);
    // The channel `voice` plays on, or -1 once it has ended or been replaced.
    int channelOf(int voice) const;

    Log* log_;
    // Null for files that could not be decoded, so each is tried and logged once.
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    // The voice each channel was last given (0: none).
    std::vector<int> channelVoice_;
    std::unordered_map<int, int> voiceChannel_;
    int nextVoice_ = 1;
};

}  // namespace platform
