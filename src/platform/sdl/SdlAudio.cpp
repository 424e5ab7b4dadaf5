/*
 * Plays sound files on mixer channels and gives callers voice numbers instead of channels. Playing
 * finds or decodes the sound, picks an idle channel or adds more, and records the new voice in two
 * tables, one by channel and one by voice. Stopping, volume changes and queries go back through
 * those tables, so a number whose channel has since gone to another sound does nothing.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/sdl/SdlFiles.h"

namespace platform {

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 256;

// Full volume is MIX_MAX_VOLUME (128), so 0.5 becomes 64; values outside 0 to 1 are clamped first.
int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.warning(std::string("no audio: ") + SDL_GetError() + "; the game runs silent");
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log.warning(std::string("no audio device: ") + Mix_GetError() + "; the game runs silent");
        // No object exists yet whose destructor would do this.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto audio = std::unique_ptr<SdlAudio>(new SdlAudio(log));
    // The table has one slot per mixer channel, so its size doubles as the channel count in
    // play().
    audio->channelVoice_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    return audio;
}

SdlAudio::SdlAudio(Log& log) : log_(&log) {}

SdlAudio::~SdlAudio() {
    // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [file, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const AudioClip& clip) {
    if (auto it = chunks_.find(clip.file); it != chunks_.end()) return it->second;
    std::string why;
    SDL_RWops* stream = openSdlReading(clip.file, why);
    Mix_Chunk* c = stream != nullptr ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (c == nullptr)
        log_->error("cannot load the sound " + clip.path + " (" + clip.file +
                    "): " + (stream != nullptr ? std::string(Mix_GetError()) : why));
    chunks_.emplace(clip.file, c);
    return c;
}

int SdlAudio::play(const AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* c = chunk(clip);
    if (c == nullptr) return 0;
    // A free channel, else more channels (up to a bound: past it the sound is dropped).
    int channel = -1;
    for (std::size_t i = 0; i < channelVoice_.size(); ++i) {
        if (Mix_Playing(static_cast<int>(i)) == 0) {
            channel = static_cast<int>(i);
            break;
        }
    }
    if (channel < 0 && channelVoice_.size() < static_cast<std::size_t>(kMostChannels)) {
        // The first new channel has the old count as its index: with 16 busy, the sound takes
        // channel 16 and the mixer is asked for 32. Doubling from 16 reaches the bound of 256
        // after four rounds.
        channel = static_cast<int>(channelVoice_.size());
        channelVoice_.resize(static_cast<std::size_t>(
                                 Mix_AllocateChannels(static_cast<int>(channelVoice_.size()) * 2)),
                             0);
    }
    if (channel < 0) return 0;
    // The volume is set before the sound starts, so its first samples are right.
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
        log_->error("cannot play the sound " + clip.path + ": " + Mix_GetError());
        return 0;
    }
    const int voice = nextVoice_++;
    auto& previous = channelVoice_[static_cast<std::size_t>(channel)];
    // The ended voice's entry goes, so the map holds at most one voice per channel and does not
    // grow with each sound played.
    if (previous != 0) voiceChannel_.erase(previous);
    previous = voice;
    voiceChannel_[voice] = channel;
    return voice;
}

int SdlAudio::channelOf(int voice) const {
    // A voice that has ended keeps its entry until its channel is reused, which is why isPlaying()
    // also asks the mixer. The 0 that play() returns on failure is not in the map, since numbering
    // starts at 1, so stop() and setVolume() ignore it.
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end()) return -1;
    return channelVoice_[static_cast<std::size_t>(it->second)] == voice ? it->second : -1;
}

void SdlAudio::stop(int voice) {
    const int channel = channelOf(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudio::setVolume(int voice, float volume) {
    const int channel = channelOf(voice);
    if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

bool SdlAudio::isPlaying(int voice) const {
    const int channel = channelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace platform
