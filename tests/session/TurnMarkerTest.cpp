// The turn marker bobs for a few seconds when a turn comes to a side and then rests, rests
// at once while the game is paused, and bobs again when the game goes on: a game waiting
// for the person's turn comes to a still screen.

#include <algorithm>
#include <utility>

#include "session/SessionFixture.h"

namespace {

class TurnMarkerTest : public SessionFixture {
protected:
    float height() { return screen().TurnImg->object().transform().localPosition().y; }

    // The lowest and highest heights of the marker over the next `seconds`.
    std::pair<float, float> heightsOver(double seconds) {
        float low = height();
        float high = low;
        const auto steps = static_cast<int>(seconds * 60);
        for (int i = 0; i < steps; ++i) {
            backend->step();
            low = std::min(low, height());
            high = std::max(high, height());
        }
        return {low, high};
    }
    // Whether the marker moves up and down within half a second (two ways of a bob).
    bool bobs() {
        const auto [low, high] = heightsOver(0.5);
        return high > low + 1;
    }
};

}  // namespace

TEST_F(TurnMarkerTest, ItBobsAtANewTurnThenRestsAndTheScreenStaysStill) {
    enter("TWOPLAYER");
    const float rest = height();
    backend->run(0.2);
    EXPECT_TRUE(bobs());

    backend->run(3.0);
    const auto [low, high] = heightsOver(1.0);
    EXPECT_FLOAT_EQ(low, rest);
    EXPECT_FLOAT_EQ(high, rest);
    const platform::DrawList still = backend->lastFrame();
    backend->run(1.0);
    EXPECT_EQ(backend->lastFrame(), still) << "nothing on the screen moves";

    // The turn passes: the marker goes to the other header and bobs there.
    playFirstLegalTurn();
    EXPECT_TRUE(bobs());
}

TEST_F(TurnMarkerTest, APausedGameHasItRestUntilTheGameGoesOn) {
    enter("TWOPLAYER");
    const float rest = height();
    backend->run(0.3);  // on its way up
    ASSERT_GT(height(), rest);
    screen().onPause();
    backend->step();
    EXPECT_FLOAT_EQ(height(), rest);
    const auto [low, high] = heightsOver(1.0);
    EXPECT_FLOAT_EQ(low, high);

    manager().unpauseGame();
    EXPECT_TRUE(bobs());
}
