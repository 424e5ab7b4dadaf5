/*
 * Checks how an audio source turns play, one-shot and stop requests into voices of the headless
 * audio device. The device records the voices started, with their volume, looping and start frame,
 * and also a log of the calls it received. Stepping the backend advances time, which is what ends
 * a voice once its clip's length has passed. The tests therefore act on the source, step if time
 * matters, then read the device's records.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/media/Resources.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/view/AudioSource.h"
#include "support/TempAssets.h"

using namespace platform;

namespace {

// The length is handed in rather than read from a file, so a test can pick durations that frame
// steps hit exactly.
AudioClipRef clipOf(const std::string& name, float seconds) {
    return std::make_shared<const AudioClip>(
        AudioClip{"Sounds/" + name, name, "/nowhere/" + name + ".wav", seconds});
}

// The backend is a member, so it and its world exist before the constructor body creates the
// object, which names no world.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        object = SceneObject::create("Sound");
        source = object->addComponent<AudioSource>();
    }

    HeadlessAudio& audio() { return backend.audio(); }
    // Needs at least one started voice, since back() on an empty list is undefined.
    const HeadlessAudio::Voice& lastVoice() { return audio().voices().back(); }

    HeadlessBackend backend;
    SceneObject* object = nullptr;
    AudioSource* source = nullptr;
    AudioClipRef click = clipOf("click", 0.5f);
    AudioClipRef music = clipOf("music", 2.0f);
};

TEST_F(AudioSourceTest, PlayStartsTheClipWithTheSourcesVolumeAndLooping) {
    // Three frames pass first so that the start frame expected below, 3, differs from a counter
    // left at 0.
    backend.stepFrames(3);
    source->setClip(music);
    source->setVolume(0.4f);
    source->setLoop(true);
    EXPECT_FALSE(source->isPlaying());
    source->play();

    ASSERT_EQ(audio().voices().size(), 1u);
    const HeadlessAudio::Voice& v = lastVoice();
    EXPECT_EQ(v.clip, "music");
    EXPECT_EQ(v.path, "Sounds/music");
    EXPECT_FLOAT_EQ(v.volume, 0.4f);
    EXPECT_TRUE(v.loop);
    EXPECT_EQ(v.startFrame, 3);
    EXPECT_TRUE(source->isPlaying());
    // A looping clip outlasts its own length.
    backend.run(10);
    EXPECT_TRUE(source->isPlaying());

    // Playing again starts the clip over: the old voice stops, a new one begins.
    const int first = v.id;
    // The first voice's id was copied beforehand, because this call adds a voice and the reference
    // v may not survive the list growing.
    source->play();
    EXPECT_FALSE(audio().isPlaying(first));
    // The voice list keeps stopped voices, so it grows to 2, while playing() holds just the one
    // still sounding.
    EXPECT_EQ(audio().voices().size(), 2u);
    EXPECT_EQ(audio().playing().size(), 1u);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClip) {
    source->setVolume(0.5f);
    source->setClip(music);
    source->play();
    source->playOneShot(click);
    source->playOneShot(click, 0.5f);
    // A null clip is ignored: the counts below stay at two clicks and three voices.
    source->playOneShot(nullptr);

    EXPECT_EQ(audio().playCount("click"), 2);
    ASSERT_EQ(audio().playing().size(), 3u);
    EXPECT_FLOAT_EQ(audio().voices()[1].volume, 0.5f);
    // A one-shot's own factor multiplies the source's volume: 0.5 * 0.5 = 0.25. After the source
    // goes to 1.0 the same factor gives 0.5.
    EXPECT_FLOAT_EQ(audio().voices()[2].volume, 0.25f);
    EXPECT_FALSE(audio().voices()[1].loop);

    // Volume changes reach every voice, one-shots keeping their share.
    source->setVolume(1.0f);
    EXPECT_FLOAT_EQ(audio().voices()[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(audio().voices()[2].volume, 0.5f);
    source->setVolume(3.0f);
    // Volume is clamped at the top, so 3.0 is kept as 1.0.
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);

    // Stop silences the clip and the one-shots alike.
    source->stop();
    EXPECT_TRUE(audio().playing().empty());
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VoicesEndAfterTheirClipsLengthOrWhenTheTestEndsThem) {
    source->playOneShot(click);  // 0.5 s
    source->setClip(music);      // 2 s, once
    source->play();
    // Voices are listed in the order they started, the click first and the music second.
    const int clickVoice = audio().voices()[0].id;
    const int musicVoice = audio().voices()[1].id;

    backend.step(0.25f);
    EXPECT_TRUE(audio().isPlaying(clickVoice));
    // Two steps of 0.25 s reach the click's 0.5 s exactly, and a voice whose full length has
    // passed counts as ended.
    backend.step(0.25f);
    EXPECT_FALSE(audio().isPlaying(clickVoice));
    EXPECT_TRUE(source->isPlaying());

    audio().finish(musicVoice);
    EXPECT_FALSE(audio().isPlaying(musicVoice));
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, AnInactiveOrDisabledSourceIsSilent) {
    source->setClip(music);
    source->setLoop(true);
    source->play();
    source->playOneShot(click);
    object->setActive(false);
    EXPECT_TRUE(audio().playing().empty());

    source->play();
    source->playOneShot(click);
    // Requests made while inactive are dropped, not queued. The count also stays at 2 after
    // reactivation below, so the looping clip does not resume by itself.
    EXPECT_EQ(audio().voices().size(), 2u);

    object->setActive(true);
    source->setEnabled(false);
    source->play();
    EXPECT_EQ(audio().voices().size(), 2u);

    // Without a clip nothing plays either.
    source->setEnabled(true);
    source->setClip(nullptr);
    source->play();
    EXPECT_EQ(audio().voices().size(), 2u);
}

TEST_F(AudioSourceTest, APlayWhenEnabledSourceStartsOnActivationAndADestroyedOneStops) {
    SceneObject* pooled = SceneObject::create("Pooled");
    // Deactivated before the component is added, so the clip and the flag are both in place when
    // the first activation happens.
    pooled->setActive(false);
    auto* s = pooled->addComponent<AudioSource>();
    s->setClip(music);
    s->setPlayWhenEnabled(true);
    EXPECT_TRUE(audio().voices().empty());
    pooled->setActive(true);
    ASSERT_EQ(audio().playing().size(), 1u);

    pooled->destroy();
    // The silence is checked after a frame has run, not straight after destroy().
    backend.step();
    EXPECT_TRUE(audio().playing().empty());
}

TEST_F(AudioSourceTest, ClipsLoadedFromWaveFilesPlayForTheirLength) {
    TempAssets assets;
    assets.writeWav("Sounds/eat.wav", 2000, 8000);  // 0.25 s
    backend.world().resources().setRoot(assets.root());
    source->playOneShot(backend.world().resources().loadAudio("Sounds/eat"));
    ASSERT_EQ(audio().playCount("eat"), 1);
    backend.step(0.125f);
    // Only a one-shot was started and no clip is set, so isPlaying() covers one-shots too.
    EXPECT_TRUE(source->isPlaying());
    backend.step(0.125f);
    EXPECT_FALSE(source->isPlaying());

    // The recorded calls, in order.
    source->playOneShot(click);
    source->stop();
    const auto& calls = audio().calls();
    // Two plays and one stop. The first sound ran out by itself, which records no call, and the
    // stop names only the click's voice.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, HeadlessAudio::Call::Kind::Play);
    EXPECT_EQ(calls[0].clip, "eat");
    EXPECT_EQ(calls[1].clip, "click");
    EXPECT_EQ(calls[1].frame, 2);
    EXPECT_EQ(calls[2].kind, HeadlessAudio::Call::Kind::Stop);
    EXPECT_EQ(calls[2].voice, calls[1].voice);
}

}  // namespace
