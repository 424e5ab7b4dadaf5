#pragma once

#include <utility>
#include <vector>

#include "platform/media/AudioClip.h"
#include "platform/objects/Component.h"

namespace platform {

class AudioOutput;

// Something in the scene that makes sound through the world's audio output: its own clip
// (played once or looping), and any number of one-shots on top, which overlap each other
// and the clip. A source sounds only while it is active and enabled: deactivating,
// disabling or destroying it stops everything it plays.
class AudioSource : public Component {
public:
    // The clip play() starts; changing it leaves a clip already playing alone.
    const AudioClipRef& clip() const { return clip_; }
    void setClip(AudioClipRef clip) { clip_ = std::move(clip); }

    // 0 to 1 (clamped); applies at once to everything the source is playing, one-shots
    // keeping their own share of it.
    float volume() const { return volume_; }
    void setVolume(float volume);

    // Whether play() repeats the clip until stopped; read when play() starts it.
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }

    // Whether the clip starts by itself each time the source becomes active and enabled.
    bool playWhenEnabled() const { return playWhenEnabled_; }
    void setPlayWhenEnabled(bool on) { playWhenEnabled_ = on; }

    // Starts the clip from its beginning (stopping it first if it plays); one-shots carry
    // on. Nothing happens without a clip or while the source is inactive or disabled.
    void play();
    // Plays `clip` once at volume x `volumeScale`, on top of whatever already plays. Null
    // clips play nothing.
    void playOneShot(const AudioClipRef& clip, float volumeScale = 1);
    // Stops the clip and every one-shot.
    void stop();
    // Whether the clip or some one-shot still sounds.
    bool isPlaying() const;

protected:
    void whenEnabled() override;
    void whenDisabled() override;
    void whenDestroyed() override;

private:
    struct OneShot {
        int voice;
        float scale;
    };

    AudioOutput& output() const;
    void forgetFinished();

    AudioClipRef clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playWhenEnabled_ = false;
    int voice_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace platform
