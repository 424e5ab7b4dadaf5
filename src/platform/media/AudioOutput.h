#pragma once

#include "platform/media/AudioClip.h"

namespace platform {

// Where audio sources send their sound: the desktop backend plays it, the headless one
// records it. A voice is one playing sound; ids are never reused.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts `clip` at `volume` (0 ... 1), looping or once; returns its voice id (0 when
    // nothing could be played).
    virtual int play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    virtual bool isPlaying(int voice) const = 0;
};

}  // namespace platform
