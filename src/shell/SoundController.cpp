/*
 * Plays short effects through one source on the controller's own object, and looping sounds
 * through a pool of child objects with a source each. Play and PlayOneShot look up the single
 * controller and do nothing when it is gone or muted. A pooled source is free once it is neither
 * playing nor on an active object, so stopping a loop also deactivates its object.
 */
#include "shell/SoundController.h"

#include <filesystem>
#include <string_view>

#include "persistence/PrefsExtra.h"
#include "persistence/PrefsKeys.h"
#include "platform/media/Resources.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "ui_util/ExtensionMethods.h"

using platform::AudioSource;
using platform::SceneObject;

// The key is spelled in two places; the build stops if they ever differ, since the mute setting
// would then be split over two keys.
static_assert(std::string_view(SoundController::KEY_MUTE) == PrefsKeys::Mute);

namespace {

// "Sounds/click" -> "click": what a loaded clip calls itself.
std::string clipNameOf(const std::string& sound) {
    return std::filesystem::path(sound).stem().string();
}

}  // namespace

SoundController::SoundController() {
    // Room for ten handles up front; the pool still grows beyond that.
    _soundObjectPools.reserve(10);
}

void SoundController::whenCreated() {
    // A controller brought in by a later scene finds the first one and removes itself.
    if (Instance() != this) {
        // Purged marks this copy first, so its CleanUp leaves the quit flag alone and the first
        // controller stays reachable through Instance().
        Purged();
        return;
    }
    object().keepAcrossScenes();
    _isMute = PrefsExtra::GetBool(object().world().prefs(), KEY_MUTE);
}

void SoundController::CleanUp() {
    // Unless this is a purged duplicate, Instance() yields null from here on, and later sound
    // requests return without playing.
    MonoSingleton<SoundController>::CleanUp();
    // The pooled objects are our children and go with us.
    _soundObjectPools.clear();
}

void SoundController::PlayOneShot(const std::string& sound) {
    SoundController* self = Instance();
    if (self == nullptr || self->_isMute) return;
    self->PlaySound(sound);
}

void SoundController::Play(const std::string& sound) {
    SoundController* self = Instance();
    if (self == nullptr || self->_isMute) return;
    self->PlayBg(sound);
}

void SoundController::Stop(const std::string& sound) {
    SoundController* self = Instance();
    if (self == nullptr || self->_isMute) return;
    self->StopBg(sound);
}

void SoundController::SetMute(bool isMute) {
    if (SoundController* self = Instance()) self->SetMuteSound(isMute);
}

// Without a controller the answer is false, the same as for sound switched on.
bool SoundController::IsMute() {
    SoundController* self = Instance();
    return self != nullptr && self->_isMute;
}

bool SoundController::IsVibrate() {
    SoundController* self = Instance();
    return self != nullptr && self->_isVirate;
}

void SoundController::SetMuteSound(bool isMute) {
    _isMute = isMute;
    platform::PreferenceStore& prefs = object().world().prefs();
    PrefsExtra::SetBool(prefs, KEY_MUTE, isMute);
    // Saved now: the player may close the game right after touching the toggle.
    prefs.save();
}

void SoundController::PlayBg(const std::string& sound) {
    AudioSource* source = GetUnuseAudio();
    platform::AudioClipRef clip = object().world().resources().loadAudio(sound);
    source->setVolume(kVolume);
    // Only a label here: StopBg finds the source by its clip's name, not by the object's.
    source->object().setName(sound);
    source->setClip(std::move(clip));
    source->setLoop(true);
    source->play();
}

void SoundController::StopBg(const std::string& sound) {
    AudioSource* source = GetAudio(sound);
    if (source == nullptr) return;
    source->stop();
    // Without this the source would never be reused, because GetUnuseAudio skips active objects
    // even when they are silent.
    source->object().setActive(false);
}

void SoundController::PlaySound(const std::string& sound) {
    // This source is not put in the pool, so StopBg never finds it and loops never take it over.
    AudioSource* source = ExtensionMethods::GetOrAddComponent<AudioSource>(*this);
    platform::AudioClipRef clip = object().world().resources().loadAudio(sound);
    source->setVolume(kVolume);
    source->playOneShot(clip);
}

// Returns a source whose object is already active, growing the pool only when none is free. After
// Play of a and b and Stop of a, a Play of c takes over a's object and the pool stays at two.
AudioSource* SoundController::GetUnuseAudio() {
    for (const platform::Handle<AudioSource>& handle : _soundObjectPools) {
        AudioSource* source = handle.get();
        // A pooled object someone else destroyed cannot be reused.
        if (source == nullptr) continue;
        if (!source->isPlaying() && !source->object().activeSelf()) {
            source->object().setActive(true);
            return source;
        }
    }
    AudioSource* source = CreateAudio();
    source->object().setActive(true);
    return source;
}

AudioSource* SoundController::CreateAudio() {
    SceneObject* child = SceneObject::create("", &object());
    AudioSource* source = child->addComponent<AudioSource>();
    child->setActive(false);
    child->keepAcrossScenes();
    // GetUnuseAudio activates the object before PlayBg has set a clip, so playing has to wait for
    // the explicit play().
    source->setPlayWhenEnabled(false);
    _soundObjectPools.emplace_back(source);
    return source;
}

// Compares file names without folder or extension, so looping sounds need distinct file names even
// in different folders. Gives null when no pooled source holds such a clip.
AudioSource* SoundController::GetAudio(const std::string& sound) const {
    const std::string name = clipNameOf(sound);
    for (const platform::Handle<AudioSource>& handle : _soundObjectPools) {
        AudioSource* source = handle.get();
        if (source != nullptr && source->clip() && source->clip()->name == name) return source;
    }
    return nullptr;
}

// Like the other named effects below, this goes through PlayOneShot, so the mute check applies and
// callers need none of their own.
void SoundController::ClickPlaySound() {
    PlayOneShot("Sounds/click");
}
void SoundController::PlayLoseSound() {
    PlayOneShot("Sounds/lose");
}
void SoundController::PlayWinSound() {
    PlayOneShot("Sounds/winmaster");
}
void SoundController::PlaySlideSound() {
    PlayOneShot("Sounds/slide");
}
void SoundController::PlayQueenSound() {
    PlayOneShot("Sounds/queen2");
}
void SoundController::PlayWin2Sound() {
    PlayOneShot("Sounds/win");
}
void SoundController::PlayEatSound() {
    PlayOneShot("Sounds/eat");
}
void SoundController::PlayKingSound() {
    PlayOneShot("Sounds/king");
}
void SoundController::PlayErrorSound() {
    PlayOneShot("Sounds/error");
}
