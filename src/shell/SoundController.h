#pragma once

#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/view/AudioSource.h"
#include "shell/MonoSingleton.h"

// The game's sound: short effects played once on the object's own audio source, looping
// background sounds on a pool of child sources, and the mute flag kept in the preferences.
// One per process, kept across scene changes; every screen reaches it through Instance().
class SoundController : public MonoSingleton<SoundController> {
public:
    // The class name used in log lines.
    static constexpr const char CLASS_NAME[] = "SoundController";
    // The preference key of the mute flag (1 = muted).
    static constexpr const char KEY_MUTE[] = "Mute";
    // Every sound, one-shot or looping, plays this loud.
    static constexpr float kVolume = 0.4f;

    // An empty pool, room for ten sources.
    SoundController();

    // True: the static play and stop operations do nothing. The settings screen writes it
    // directly.
    bool _isMute = false;

    // Plays the clip at resource path `sound` once, unless muted.
    static void PlayOneShot(const std::string& sound);
    // Starts the clip at `sound` looping on a pooled source, unless muted.
    static void Play(const std::string& sound);
    // Stops the looping clip `sound`, unless muted (so a loop started before muting keeps on).
    static void Stop(const std::string& sound);
    // Mutes or unmutes through the instance (stored and saved at once).
    static void SetMute(bool isMute);
    // The instance's mute flag; false when there is no instance.
    static bool IsMute();
    // The vibration flag; nothing sets it.
    static bool IsVibrate();

    // Sets the mute flag and saves it to the preference store at once; sounds already
    // playing carry on.
    void SetMuteSound(bool isMute);
    // Starts `sound` looping on a free pooled source, whose object is renamed to `sound`.
    void PlayBg(const std::string& sound);
    // Stops the first pooled source holding `sound`'s clip and deactivates its object,
    // which frees it for reuse; nothing when no source holds it.
    void StopBg(const std::string& sound);
    // Plays `sound` once on this object's own audio source (added when missing); one-shots
    // overlap.
    void PlaySound(const std::string& sound);

    // A free pooled source (stopped, object inactive), activated; a new one when none is
    // free.
    platform::AudioSource* GetUnuseAudio();
    // A new pooled source on its own inactive child object, appended to the pool.
    platform::AudioSource* CreateAudio();
    // The first pooled source whose clip is named like `sound`'s file name ("Sounds/click"
    // matches the clip click), or null. A source without a clip matches nothing.
    platform::AudioSource* GetAudio(const std::string& sound) const;
    // The pooled sources in pool order (read by tests and tools).
    const std::vector<platform::Handle<platform::AudioSource>>& soundObjectPools() const {
        return _soundObjectPools;
    }

    // Button and list commands, the back key, board clicks.
    void ClickPlaySound();
    // A lost game's window or dialog.
    void PlayLoseSound();
    // A won game's window or dialog.
    void PlayWinSound();
    // A piece moving along its path.
    void PlaySlideSound();
    // Crowning fanfare; kept for completeness, nothing plays it.
    void PlayQueenSound();
    // The two-player result dialog.
    void PlayWin2Sound();
    // A captured piece being removed.
    void PlayEatSound();
    // A piece being crowned.
    void PlayKingSound();
    // A board click that is not allowed.
    void PlayErrorSound();

    void CleanUp() override;

protected:
    void whenCreated() override;

private:
    std::vector<platform::Handle<platform::AudioSource>> _soundObjectPools;
    bool _isVirate = false;
};
