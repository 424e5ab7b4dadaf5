/*
 * Runs SoundController on a headless backend, which records started sounds as voices, and checks
 * what would be heard. One-shots go through an AudioSource on the controller's own object; loops
 * go through pooled sources on child objects, which Stop deactivates and Play takes up again. The
 * stored mute setting gates both routes and outlives a restart. A case may call start() midway,
 * which replaces the World, so pointers taken from the earlier one must not be used afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/media/Resources.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/view/AudioSource.h"
#include "shell/SoundController.h"
#include "support/TempAssets.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Each case gets a fresh data folder and asset folder; start() is one launch of the game
// on them, so calling it again is a restart.
class SoundControllerTest : public ::testing::Test {
protected:
    SoundControllerTest() {
        for (const char* name :
             {"click", "lose", "winmaster", "slide", "queen2", "win", "eat", "king", "error"})
            folder.writeWav("assets/Sounds/" + std::string(name) + ".wav", 800);
        folder.writeWav("assets/Sounds/music.wav", 16000);
        start();
    }
    // The game lets go of its data folder before the folder goes.
    ~SoundControllerTest() override { backend.reset(); }

    void start() {
        // The old World must go first: its end takes the controller with it and can set the quit
        // flag that the next line clears. It also releases the old preference store before a new
        // one opens the same folder.
        backend.reset();
        SoundController::resetApplicationQuitForTests();
        backend = std::make_unique<HeadlessBackend>();
        world().setPrefs(std::make_unique<PreferenceStore>((root / "data").string()));
        world().resources().setRoot(root / "assets");
    }

    World& world() { return backend->world(); }
    HeadlessAudio& audio() { return backend->audio(); }
    std::vector<std::string> playingClips() {
        std::vector<std::string> out;
        for (const HeadlessAudio::Voice* v : audio().playing()) out.push_back(v->clip);
        return out;
    }

    TempAssets folder;
    // Reads `folder`, so it must stay declared after it: members are initialised in declaration
    // order.
    const fs::path root = folder.root();
    std::unique_ptr<HeadlessBackend> backend;
};

TEST_F(SoundControllerTest, NamedSoundsPlayTheirClipOnceAtFourTenthsOnTheOwnSource) {
    struct Case {
        void (SoundController::*play)();
        const char* path;
    };
    const Case cases[] = {
        {&SoundController::ClickPlaySound, "Sounds/click"},
        {&SoundController::PlayLoseSound, "Sounds/lose"},
        {&SoundController::PlayWinSound, "Sounds/winmaster"},
        {&SoundController::PlaySlideSound, "Sounds/slide"},
        {&SoundController::PlayQueenSound, "Sounds/queen2"},
        {&SoundController::PlayWin2Sound, "Sounds/win"},
        {&SoundController::PlayEatSound, "Sounds/eat"},
        {&SoundController::PlayKingSound, "Sounds/king"},
        {&SoundController::PlayErrorSound, "Sounds/error"},
    };
    SoundController* sound = SoundController::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(&sound->object().scene(), &world().keptScene());
    EXPECT_EQ(sound->component<AudioSource>(), nullptr) << "nothing is added before use";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Taken anew each round, so that each call is held to adding exactly one voice, whatever
        // the earlier rounds left.
        const std::size_t before = audio().voices().size();
        (sound->*c.play)();
        ASSERT_EQ(audio().voices().size(), before + 1);
        const HeadlessAudio::Voice& v = audio().voices().back();
        EXPECT_EQ(v.path, c.path);
        EXPECT_FLOAT_EQ(v.volume, 0.4f);
        EXPECT_FALSE(v.loop);
    }
    // Every one-shot went through the one source on the controller's own object.
    AudioSource* own = sound->component<AudioSource>();
    ASSERT_NE(own, nullptr);
    EXPECT_FLOAT_EQ(own->volume(), 0.4f);
    // One-shots make no child objects and leave the pool alone; only Play uses those.
    EXPECT_EQ(sound->object().childCount(), 0u);
    EXPECT_TRUE(sound->soundObjectPools().empty());
}

TEST_F(SoundControllerTest, OneShotsInTheSameFrameOverlap) {
    backend->step();
    SoundController::PlayOneShot("Sounds/click");
    SoundController::PlayOneShot("Sounds/click");
    SoundController::PlayOneShot("Sounds/eat");

    // The same clip started twice gives two voices: the second neither replaces nor cuts off the
    // first.
    EXPECT_EQ(playingClips(), (std::vector<std::string>{"click", "click", "eat"}));
    backend->step();
    EXPECT_EQ(audio().playing().size(), 3u);
}

TEST_F(SoundControllerTest, AMissingClipPlaysNothing) {
    SoundController::PlayOneShot("Sounds/nothing");
    SoundController::Play("Sounds/nothing");
    backend->step();

    EXPECT_TRUE(audio().voices().empty());
    SoundController* sound = SoundController::Instance();
    // The one entry comes from Play, which takes a pooled source even though its clip cannot be
    // loaded; PlayOneShot adds none.
    ASSERT_EQ(sound->soundObjectPools().size(), 1u);
    // A pooled source whose clip failed to load has no name to match.
    EXPECT_EQ(sound->GetAudio("Sounds/nothing"), nullptr);
    SoundController::Stop("Sounds/nothing");
    // Stop found no match, so the pooled object was not deactivated.
    EXPECT_TRUE(sound->soundObjectPools()[0]->object().activeSelf());
}

TEST_F(SoundControllerTest, StoredMuteSilencesTheStaticOperationsFromTheStart) {
    // Written straight to the preferences before the controller is first used, so the silence
    // comes from the stored value and not from a call to SetMute.
    world().prefs().setInt("Mute", 1);

    EXPECT_TRUE(SoundController::IsMute());
    SoundController::PlayOneShot("Sounds/click");
    SoundController::Instance()->PlayErrorSound();
    SoundController::Play("Sounds/music");
    backend->step();

    EXPECT_TRUE(audio().voices().empty());
    // While muted, Play does not even take a pooled source, unlike the case of a missing clip.
    EXPECT_TRUE(SoundController::Instance()->soundObjectPools().empty());
    EXPECT_FALSE(SoundController::IsVibrate());
}

TEST_F(SoundControllerTest, MuteIsSavedAtOnceAndKeepsTheGameSilentAfterARestart) {
    EXPECT_FALSE(SoundController::IsMute()) << "an absent key reads as not muted";
    SoundController::Instance()->SetMuteSound(true);

    // Already on disk while this run goes on.
    {
        // A second store on the same folder sees only what has been written out. The default of -1
        // is neither 0 nor 1, so an absent key could not pass for a saved value.
        PreferenceStore reader((root / "data").string());
        EXPECT_EQ(reader.getInt("Mute", -1), 1);
    }

    start();
    EXPECT_TRUE(SoundController::IsMute());
    SoundController::PlayOneShot("Sounds/click");
    EXPECT_TRUE(audio().voices().empty());

    SoundController::SetMute(false);
    EXPECT_EQ(world().prefs().getInt("Mute", -1), 0);
    start();
    EXPECT_FALSE(SoundController::IsMute());
    SoundController::PlayOneShot("Sounds/click");
    // start() made a new backend, so the count covers this launch only.
    EXPECT_EQ(audio().playCount("click"), 1);
}

TEST_F(SoundControllerTest, MutingLeavesPlayingLoopsAloneAndStopDoesNothingWhileMuted) {
    SoundController::Play("Sounds/music");
    // Mute gates later calls and does not touch running loops. A loop that should end has to be
    // stopped before muting, because Stop is ignored from here on.
    SoundController::SetMute(true);
    SoundController::Stop("Sounds/music");
    backend->step();

    EXPECT_EQ(playingClips(), (std::vector<std::string>{"music"}));
    SoundController::SetMute(false);
    SoundController::Stop("Sounds/music");
    EXPECT_TRUE(audio().playing().empty());
}

TEST_F(SoundControllerTest, PoolStopsTheFirstMatchOnlyAndReusesStoppedSources) {
    SoundController* sound = SoundController::Instance();
    SoundController::Play("Sounds/music");
    // The first source is still playing, so the same clip gets a second source instead of sharing
    // it.
    SoundController::Play("Sounds/music");

    // A reference, so the later size check reads the live pool; `first` and `second` keep pointing
    // at the same sources while their clips change.
    const auto& pool = sound->soundObjectPools();
    ASSERT_EQ(pool.size(), 2u);
    AudioSource* first = pool[0].get();
    AudioSource* second = pool[1].get();
    for (AudioSource* s : {first, second}) {
        EXPECT_EQ(s->object().parent(), &sound->object());
        EXPECT_EQ(s->object().name(), "Sounds/music");
        EXPECT_TRUE(s->loop());
        EXPECT_FLOAT_EQ(s->volume(), 0.4f);
        EXPECT_FALSE(s->playWhenEnabled());
        EXPECT_TRUE(s->isPlaying());
    }
    ASSERT_EQ(audio().voices().size(), 2u);
    EXPECT_TRUE(audio().voices()[0].loop);
    EXPECT_FLOAT_EQ(audio().voices()[0].volume, 0.4f);

    // Both sources hold the clip, and the one earlier in the pool is taken. Its object is also
    // deactivated, and it is the one the next Play reuses.
    SoundController::Stop("Sounds/music");
    EXPECT_FALSE(first->isPlaying());
    EXPECT_FALSE(first->object().activeSelf());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_EQ(audio().playing().size(), 1u);

    // The stopped source is taken again rather than a new one made.
    SoundController::Play("Sounds/click");
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_TRUE(first->object().activeSelf());
    EXPECT_EQ(first->object().name(), "Sounds/click");
    EXPECT_EQ(sound->GetAudio("Sounds/click"), first);
    // Matching goes by the last part of the path without its extension: "Other/folder/music.wav"
    // becomes "music". The first source now holds "click", so the second is the match.
    EXPECT_EQ(sound->GetAudio("Other/folder/music.wav"), second);

    // A clip that is in no pooled source: nothing changes.
    SoundController::Stop("Sounds/eat");
    // The two are the music on the second source and the click loop on the first.
    EXPECT_EQ(audio().playing().size(), 2u);
}

TEST_F(SoundControllerTest, ADuplicateInALaterScenePurgesItselfAndTheFirstPlaysOn) {
    // The scene brings a controller of its own, so loading it creates a second instance beside the
    // kept one.
    world().scenes().registerScene("GameScene", [](Scene& scene) {
        SceneObject::createIn(scene, "Sound")->addComponent<SoundController>();
    });
    SoundController* sound = SoundController::Instance();
    SoundController::Play("Sounds/music");

    world().scenes().load("GameScene", SceneLoadMode::Single);
    // Gives the scene change and the removal of the purged object time to finish before the
    // checks.
    backend->stepFrames(2);

    EXPECT_EQ(SoundController::Instance(), sound);
    EXPECT_EQ(world().findComponents<SoundController>(true),
              (std::vector<SoundController*>{sound}));
    EXPECT_EQ(world().activeScene().find("Sound"), nullptr);
    // The pooled sources are children of the kept controller, so the loop survives the change of
    // scene.
    EXPECT_EQ(playingClips(), (std::vector<std::string>{"music"}));
    // Purging a duplicate does not end the singleton.
    sound->ClickPlaySound();
    EXPECT_EQ(audio().playCount("click"), 1);
}

}  // namespace
