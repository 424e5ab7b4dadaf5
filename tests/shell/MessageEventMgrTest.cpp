/*
 * Checks the order in which MessageEventMgr calls its listeners, which listeners it skips, and
 * what happens when the list changes while a broadcast is running. Three screens write into one
 * shared journal, so a single comparison shows who was called, with what, and in which order. A
 * screen can run extra work from inside a notification; the tests use this to register, unregister
 * or broadcast again in the middle of a broadcast. A change made then is reported as an error and
 * the broadcast carries on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/IMessageEventPauseGamePlay.h"
#include "shell/MessageEventMgr.h"

using namespace MessageEvent;

namespace {

// A screen base in the way the screen controllers have one: a listener by itself.
class ScreenBase : public virtual IMessageEventListener {};

// Writes every notification into a shared journal; can run extra work on onPlayAgainPlay.
class Screen : public ScreenBase, public IMessageEventPauseGamePlay {
public:
    // The journal is held by reference, so it must outlive the screen.
    Screen(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    // Runs after the note is written, so the screen's own entry comes before anything this work
    // causes. Empty means no extra work.
    std::function<void()> onPlayAgain;

    void onResumeGamePlay(bool shouldRestart) override {
        note(std::string("resume:") + (shouldRestart ? "restart" : "keep"));
    }
    void onSkinChange(std::int32_t skinIndex) override {
        note("skin:" + std::to_string(skinIndex));
    }
    void onPlayAgainPlay() override {
        note("again");
        if (onPlayAgain) onPlayAgain();
    }
    void onPlayNextStagePlay() override { note("next"); }
    void onGoToHome() override { note("home"); }

private:
    // An entry is the screen's name, a colon and the notification, such as "A:skin:3".
    void note(const std::string& what) { journal_.push_back(name_ + ":" + what); }
    std::vector<std::string>& journal_;
    std::string name_;
};

// A registered listener that takes no game notifications (the settings screen).
class PlainListener : public ScreenBase {};

// Uses a bus of its own and not the shared default, so listeners cannot leak from one test to
// another.
class MessageEventMgrTest : public ::testing::Test {
protected:
    void playAgain() {
        bus.BroadcastEvent<IMessageEventPauseGamePlay>(
            [](IMessageEventPauseGamePlay& l) { l.onPlayAgainPlay(); });
    }

    MessageEventMgr bus;
    // Has to stand before the screens, which take a reference to it when they are built.
    std::vector<std::string> journal;
    Screen a{journal, "A"}, b{journal, "B"}, c{journal, "C"};
};

// True puts a listener at the front and false at the back. The list grows as A, then B A, then C B
// A.
TEST_F(MessageEventMgrTest, HighPriorityListenersComeFirstMostRecentFirst) {
    bus.Register(&a, false);
    bus.Register(&b, true);
    bus.Register(&c, true);
    playAgain();
    EXPECT_EQ(journal, (std::vector<std::string>{"C:again", "B:again", "A:again"}));
}

// The list is B A after two calls. The later calls change nothing, even the one that asks for the
// front.
TEST_F(MessageEventMgrTest, RegisteringTwiceKeepsTheFirstPlace) {
    bus.Register(&b, false);
    bus.Register(&a, false);
    bus.Register(&a, true);
    bus.Register(&b, false);
    playAgain();
    EXPECT_EQ(journal, (std::vector<std::string>{"B:again", "A:again"}));
}

TEST_F(MessageEventMgrTest, UnRegisterRemovesAndIgnoresAbsentListeners) {
    bus.Register(&a, false);
    bus.Register(&b, false);
    bus.UnRegister(&c);
    bus.UnRegister(&a);
    bus.UnRegister(&a);
    playAgain();
    EXPECT_EQ(journal, (std::vector<std::string>{"B:again"}));
}

// The plain listener is on the list but does not implement the requested interface, so it is
// passed over without stopping the broadcast.
TEST_F(MessageEventMgrTest, ListenersWithoutTheInterfaceAreSkipped) {
    PlainListener settings;
    bus.Register(&a, false);
    bus.Register(&settings, false);
    bus.Register(&b, false);
    playAgain();
    EXPECT_EQ(journal, (std::vector<std::string>{"A:again", "B:again"}));
}

TEST_F(MessageEventMgrTest, OneBroadcastCanSendSeveralNotificationsToEachListener) {
    // What the settings screen sends when it closes.
    bus.Register(&a, false);
    bus.Register(&b, false);
    // The callback runs once per listener, so A hears both notifications before B hears the first.
    bus.BroadcastEvent<IMessageEventPauseGamePlay>([](IMessageEventPauseGamePlay& l) {
        l.onResumeGamePlay(true);
        l.onSkinChange(3);
    });
    EXPECT_EQ(journal, (std::vector<std::string>{"A:resume:restart", "A:skin:3", "B:resume:restart",
                                                 "B:skin:3"}));
}

TEST_F(MessageEventMgrTest, ChangingTheListDuringABroadcastLogsAnErrorAndGoesOn) {
    // B changes the list from inside its callback. The broadcast goes on with the listeners
    // it began with: none twice, none skipped but one that was removed; a newcomer hears
    // the next broadcast, where the list's new order holds.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> during;
        std::vector<std::string> next;
    };
    Screen newcomer{journal, "N"};
    // Each row starts with A, B, C on the list, and the change happens while B is being called,
    // after A has had its turn. In the first row C is removed before its turn and so is not
    // called, though the broadcast began with it.
    const Case cases[] = {
        {"unregister a later listener",
         [&] { bus.UnRegister(&c); },
         {"A:again", "B:again"},
         {"A:again", "B:again"}},
        {"unregister an earlier listener",
         [&] { bus.UnRegister(&a); },
         {"A:again", "B:again", "C:again"},
         {"B:again", "C:again"}},
        {"unregister itself",
         [&] { bus.UnRegister(&b); },
         {"A:again", "B:again", "C:again"},
         {"A:again", "C:again"}},
        {"register another",
         [&] { bus.Register(&newcomer, false); },
         {"A:again", "B:again", "C:again"},
         {"A:again", "B:again", "C:again", "N:again"}},
        {"register another first",
         [&] { bus.Register(&newcomer, true); },
         {"A:again", "B:again", "C:again"},
         {"N:again", "A:again", "B:again", "C:again"}},
        {"move a later listener to the front",
         [&] {
             // Removal has to come first, because registering a listener already on the list keeps
             // its place. C is back on the list by its turn, so it still hears this broadcast,
             // once.
             bus.UnRegister(&c);
             bus.Register(&c, true);
         },
         {"A:again", "B:again", "C:again"},
         {"C:again", "A:again", "B:again"}},
    };
    std::vector<std::string> errors;
    bus.SetErrorReporter([&errors](const std::string& text) { errors.push_back(text); });
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Clears what the previous row left, whichever listeners those are. Unregistering an
        // absent one does nothing, so all four can be named.
        for (auto* l : std::initializer_list<IMessageEventListener*>{&a, &b, &c, &newcomer})
            bus.UnRegister(l);
        bus.Register(&a, false);
        bus.Register(&b, false);
        bus.Register(&c, false);
        journal.clear();
        errors.clear();
        b.onPlayAgain = k.change;
        EXPECT_NO_THROW(playAgain());
        EXPECT_EQ(journal, k.during);
        // One error per broadcast, not per change: the last row changes the list twice and still
        // reports once.
        EXPECT_EQ(errors, std::vector<std::string>{MessageEventMgr::kChangeDuringBroadcast});

        // The next broadcast changes nothing and so logs nothing.
        b.onPlayAgain = nullptr;
        journal.clear();
        errors.clear();
        playAgain();
        EXPECT_EQ(journal, k.next);
        EXPECT_TRUE(errors.empty());
    }
}

// A hears "again" and starts the inner broadcast, where A and B hear "home" and B removes C. The
// outer one then goes on to B. Both broadcasts are running at the change, yet one error is
// reported.
TEST_F(MessageEventMgrTest, AChangeInsideANestedBroadcastIsLoggedOnce) {
    std::vector<std::string> errors;
    bus.SetErrorReporter([&errors](const std::string& text) { errors.push_back(text); });
    bus.Register(&a, false);
    bus.Register(&b, false);
    bus.Register(&c, false);
    // A's callback broadcasts again; inside that, B removes C, which neither broadcast calls.
    a.onPlayAgain = [this] {
        bus.BroadcastEvent<IMessageEventPauseGamePlay>([this](IMessageEventPauseGamePlay& l) {
            l.onGoToHome();
            // The comparison uses B's interface part, because l refers to that part and not to the
            // whole Screen.
            if (&l == static_cast<IMessageEventPauseGamePlay*>(&b)) bus.UnRegister(&c);
        });
    };
    EXPECT_NO_THROW(playAgain());
    a.onPlayAgain = nullptr;
    EXPECT_EQ(journal, (std::vector<std::string>{"A:again", "A:home", "B:home", "B:again"}));
    EXPECT_EQ(errors, std::vector<std::string>{MessageEventMgr::kChangeDuringBroadcast});
}

TEST_F(MessageEventMgrTest, WithoutAReporterTheErrorGoesToTheLog) {
    ::testing::internal::CaptureStderr();
    bus.Register(&a, false);
    // The listener removes itself while its own callback is still running.
    a.onPlayAgain = [this] { bus.UnRegister(&a); };
    EXPECT_NO_THROW(playAgain());
    a.onPlayAgain = nullptr;
    // An exact match, so the message must appear once, with its prefix and one line end, and
    // nothing else may be written.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("error: ") + MessageEventMgr::kChangeDuringBroadcast + "\n");
}

// The inner broadcast finishes before the outer one reaches B, so "B:home" comes before "B:again".
// It sends a different notification because sending "again" would enter A's callback once more,
// without end.
TEST_F(MessageEventMgrTest, ABroadcastFromInsideACallbackIsAllowed) {
    bus.Register(&a, false);
    bus.Register(&b, false);
    a.onPlayAgain = [this] {
        bus.BroadcastEvent<IMessageEventPauseGamePlay>(
            [](IMessageEventPauseGamePlay& l) { l.onGoToHome(); });
    };
    EXPECT_NO_THROW(playAgain());
    EXPECT_EQ(journal, (std::vector<std::string>{"A:again", "A:home", "B:home", "B:again"}));
}

// Unlike the buses above, this one is shared by the whole program, and Default has already
// initialised it when it hands it out.
TEST(MessageEventMgrDefaultTest, DefaultIsOneInitialisedBus) {
    MessageEventMgr& first = MessageEventMgr::Default();
    EXPECT_EQ(&first, &MessageEventMgr::Default());
    EXPECT_TRUE(first.HasInit());
}

}  // namespace
