#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/DesktopWebPageOpener.h"
#include "platform/services/RecordingWebPageOpener.h"

using namespace platform;

namespace {

std::string errorLines(const Log& log) {
    std::string out;
    for (const auto& line : log.lines()) {
        if (line.level == Log::Level::Error) out += line.text + "\n";
    }
    return out;
}

class ServiceWebPageOpenerTest : public ::testing::Test {
protected:
    ServiceWebPageOpenerTest() {
        log.keepLines(true);
        log.setSink([](Log::Level, const std::string&) {});
        dir = std::filesystem::temp_directory_path() /
              ("checkers-opener-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    ~ServiceWebPageOpenerTest() override { std::filesystem::remove_all(dir); }

    Log log;
    std::filesystem::path dir;
};

TEST(ServiceWebAddressTest, OnlyHttpAndHttpsAddressesWithoutBlanksOrControlsPass) {
    struct Case {
        const char* address;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.org/store/apps/details?id=com.example.checkers", true},
        {"http://example.org/privacy", true},
        {"https://", false},
        {"ftp://example.org/", false},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"-https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nsecond", false},
        {"https://example.org/\x7f", false},
        {"", false},
        {"HTTPS://example.org", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebPageOpener::isWebAddress(c.address), c.ok) << c.address;

    RecordingWebPageOpener recorder;
    EXPECT_FALSE(recorder.open("file:///etc/passwd"));
    EXPECT_TRUE(recorder.opened().empty());
}

TEST_F(ServiceWebPageOpenerTest, TheAddressReachesTheLauncherAsOneUntouchedArgument) {
    // A stand-in launcher that writes its first argument to a file. The address is full of
    // characters a shell would act on; none of them may have been interpreted.
    const std::string out = (dir / "argument").string();
    const std::string canary = (dir / "canary").string();
    DesktopWebPageOpener opener(log, "sh", {"-c", "printf '%s' \"$1\" > \"$0\"", out});
    const std::string address =
        "https://example.org/?q=$(touch%20" + canary + ")&a=`id`;touch$IFS" + canary;
    ASSERT_TRUE(opener.open(address));
    opener.waitForLaunchers();

    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), address);
    EXPECT_FALSE(std::filesystem::exists(canary));
    EXPECT_EQ(errorLines(log), "");
    EXPECT_EQ(opener.running(), 0u);
}

TEST_F(ServiceWebPageOpenerTest, FailuresAreLoggedAndNeverThrown) {
    // A launcher that is not there fails at once.
    DesktopWebPageOpener missing(log, (dir / "no-such-launcher").string());
    EXPECT_FALSE(missing.open("https://example.org/"));
    EXPECT_NE(errorLines(log).find("could not open https://example.org/"), std::string::npos);
    log.clearLines();

    // A launcher that starts but fails is reported when it is reaped.
    DesktopWebPageOpener failing(log, "false");
    EXPECT_TRUE(failing.open("https://example.org/privacy"));
    failing.waitForLaunchers();
    EXPECT_NE(errorLines(log).find("exited with status 1"), std::string::npos) << errorLines(log);
    log.clearLines();

    // Something that is not a web address is refused before anything starts.
    DesktopWebPageOpener refusing(log, "true");
    EXPECT_FALSE(refusing.open("--version"));
    EXPECT_EQ(refusing.running(), 0u);
    EXPECT_NE(errorLines(log).find("not a web address"), std::string::npos);
}

// Whoever asked for a page hears, once, when it is not shown: at once when nothing could be
// started, when the launcher is reaped when it failed, never when it worked.
TEST_F(ServiceWebPageOpenerTest, TheCallerHearsOnceOfAPageThatIsNotShown) {
    struct Case {
        const char* launcher;
        const char* address;
        bool started;
        int failures;
    };
    const std::string missing = (dir / "no-such-launcher").string();
    const Case cases[] = {
        {missing.c_str(), "https://example.org/", false, 1},
        {"true", "--version", false, 1},
        {"false", "https://example.org/", true, 1},
        {"true", "https://example.org/", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.launcher) + " " + c.address);
        DesktopWebPageOpener opener(log, c.launcher);
        int failures = 0;
        EXPECT_EQ(opener.open(c.address, [&failures] { ++failures; }), c.started);
        if (c.started) {
            EXPECT_EQ(failures, 0) << "not before the launcher has ended";
        }
        opener.waitForLaunchers();
        opener.tick();
        EXPECT_EQ(failures, c.failures);
    }
}

TEST_F(ServiceWebPageOpenerTest, TickReapsFinishedLaunchersWithoutWaiting) {
    DesktopWebPageOpener opener(log, "true");
    ASSERT_TRUE(opener.open("https://example.org/"));
    EXPECT_EQ(opener.running(), 1u);
    // However long the launcher takes, a tick returns at once; keep ticking until it is
    // reaped (bounded, so a broken reaper fails instead of hanging).
    for (int i = 0; i < 2000 && opener.running() > 0; ++i) {
        opener.tick();
        if (opener.running() > 0) ::usleep(1000);
    }
    EXPECT_EQ(opener.running(), 0u);
    EXPECT_EQ(errorLines(log), "");
}

}  // namespace
