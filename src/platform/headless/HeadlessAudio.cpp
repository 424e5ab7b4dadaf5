/*
 * Stands in for a sound device by recording voices and calls. play() adds a voice stamped with the
 * clock's frame and real time, and isPlaying() later works out from that stamp whether it still
 * sounds. Ended voices stay in the record until clear().
 */
#include "platform/headless/HeadlessAudio.h"

#include "platform/core/FrameClock.h"

namespace platform {

HeadlessAudio::HeadlessAudio(const FrameClock& clock) : clock_(&clock) {}

int HeadlessAudio::play(const AudioClip& clip, float volume, bool loop) {
    Voice v;
    v.id = nextId_++;
    v.clip = clip.name;
    v.path = clip.path;
    v.volume = volume;
    v.loop = loop;
    v.startFrame = clock_->frameCount();
    v.startTime = clock_->realTime();
    v.seconds = clip.seconds;
    // Growing the vector may move its voices, so pointers from voice() or playing() must not be
    // held across a play().
    voices_.push_back(v);
    calls_.push_back({Call::Kind::Play, v.id, v.clip, volume, loop, v.startFrame});
    return v.id;
}

void HeadlessAudio::stop(int voice) {
    Voice* v = find(voice);
    // A stop for an unknown id is still recorded, with an empty clip name and volume 0.
    calls_.push_back({Call::Kind::Stop, voice, v != nullptr ? v->clip : std::string(),
                      v != nullptr ? v->volume : 0.0f, v != nullptr && v->loop,
                      clock_->frameCount()});
    if (v != nullptr) v->ended = true;
}

void HeadlessAudio::setVolume(int voice, float volume) {
    Voice* v = find(voice);
    calls_.push_back({Call::Kind::SetVolume, voice, v != nullptr ? v->clip : std::string(), volume,
                      v != nullptr && v->loop, clock_->frameCount()});
    if (v != nullptr) v->volume = volume;
}

bool HeadlessAudio::isPlaying(int voice) const {
    const Voice* v = this->voice(voice);
    if (v == nullptr || v->ended) return false;
    // Real time ignores the time scale: a 2 second clip started at 10 has ended at 12.
    return v->loop || clock_->realTime() - v->startTime < v->seconds;
}

const HeadlessAudio::Voice* HeadlessAudio::voice(int id) const {
    for (const Voice& v : voices_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

HeadlessAudio::Voice* HeadlessAudio::find(int id) {
    return const_cast<Voice*>(static_cast<const HeadlessAudio*>(this)->voice(id));
}

std::vector<const HeadlessAudio::Voice*> HeadlessAudio::playing() const {
    std::vector<const Voice*> out;
    for (const Voice& v : voices_) {
        if (isPlaying(v.id)) out.push_back(&v);
    }
    return out;
}

int HeadlessAudio::playCount(std::string_view clip) const {
    int n = 0;
    // Counts ended voices too, back to the last clear().
    for (const Voice& v : voices_) n += v.clip == clip ? 1 : 0;
    return n;
}

void HeadlessAudio::finish(int voice) {
    // Unlike stop(), adds no entry to the calls.
    if (Voice* v = find(voice)) v->ended = true;
}

void HeadlessAudio::clear() {
    // nextId_ stays as it is, so an old id can't match a later voice.
    voices_.clear();
    calls_.clear();
}

}  // namespace platform
