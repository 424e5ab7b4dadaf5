/*
 * Tracks the voices one source has started on the world's audio output: voice_ for the clip, where
 * 0 means none, and a list for the one-shots. Volume changes and stops are passed on to the
 * tracked voices. A voice that ends by itself stays tracked for a while, so isPlaying asks the
 * output instead of relying on the list.
 */
#include "platform/view/AudioSource.h"

#include <algorithm>

#include "platform/media/AudioOutput.h"
#include "platform/objects/World.h"

namespace platform {

AudioOutput& AudioSource::output() const {
    return world().audio();
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioOutput& out = output();
    if (voice_ != 0) out.setVolume(voice_, volume_);
    for (const OneShot& s : oneShots_)
        out.setVolume(s.voice, std::clamp(volume_ * s.scale, 0.0f, 1.0f));
}

void AudioSource::play() {
    if (!clip_ || !isActiveAndEnabled()) return;
    AudioOutput& out = output();
    if (voice_ != 0) out.stop(voice_);
    voice_ = out.play(*clip_, volume_, loop_);
}

void AudioSource::playOneShot(const AudioClipRef& clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    // Dropping ended voices before adding one keeps the list from growing with each shot played.
    forgetFinished();
    // The scale is kept apart from the volume so that setVolume can work out the product again: a
    // shot of scale 0.5 sounds at 0.4 under volume 0.8, and at 0.2 once the volume is 0.4. Scales
    // above 1 are kept, since only the product is clamped.
    const float scale = std::max(0.0f, volumeScale);
    const int voice = output().play(*clip, std::clamp(volume_ * scale, 0.0f, 1.0f), false);
    if (voice != 0) oneShots_.push_back({voice, scale});
}

void AudioSource::stop() {
    AudioOutput& out = output();
    if (voice_ != 0) out.stop(voice_);
    voice_ = 0;
    for (const OneShot& s : oneShots_) out.stop(s.voice);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    const AudioOutput& out = output();
    if (voice_ != 0 && out.isPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&out](const OneShot& s) { return out.isPlaying(s.voice); });
}

void AudioSource::forgetFinished() {
    const AudioOutput& out = output();
    std::erase_if(oneShots_, [&out](const OneShot& s) { return !out.isPlaying(s.voice); });
    if (voice_ != 0 && !out.isPlaying(voice_)) voice_ = 0;
}

void AudioSource::whenEnabled() {
    if (playWhenEnabled_) play();
}

void AudioSource::whenDisabled() {
    stop();
}

void AudioSource::whenDestroyed() {
    stop();
}

}  // namespace platform
