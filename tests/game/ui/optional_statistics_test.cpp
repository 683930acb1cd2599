// The statistics consent: what a stored choice counts for, the dialog, the one session event per
// launch against a loopback server, where it may be sent from, and the server address rules.
#include "overlay_fixture.h"

#include <chrono>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/canvas/widget_screen.h"
#include "contracts/game_info.h"
#include "shell/session_event.h"
#include "support/loopback_http_server.h"

namespace woolbane::overlay_test {
namespace {

using nlohmann::json;

// With the 2 ms sleep in each round, 3000 rounds wait at least 6 seconds, so an event that never
// arrives ends as a failed assertion and not as a test that hangs.
constexpr int PUMP_FRAMES = 3000;   // bounded waits for the loopback server

// A statistics server on the loopback interface that records every event it is sent.
class StatsServer {
public:
    // The handler captures this and writes the members below, so a server must stay where it was
    // built. It records a request before it looks at stall_, which lets a test wait for the
    // arrival of an event that will get no answer. The lock is given up before the stall, or
    // seen() would block with it.
    StatsServer()
        : server_([this](const testing_support::SeenRequest& r, testing_support::HttpConnection& c) {
              {
                  std::lock_guard lock(mutex_);
                  seen_.push_back(r);
              }
              if (stall_) {
                  c.stall();
                  if (!c.stopping()) hung_up_ = true;   // the client went away
                  return;
              }
              c.reply(204, "No Content", "");
          }) {}
    std::string endpoint() const { return server_.url(OptionalStatistics::EVENT_PATH); }
    std::vector<testing_support::SeenRequest> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::atomic<bool> stall_{false};
    std::atomic<bool> hung_up_{false};

private:
    mutable std::mutex mutex_;
    std::vector<testing_support::SeenRequest> seen_;
    testing_support::LoopbackHttpServer server_;   // last: stopped before the rest goes
};

// The server is a member, so each test starts with an empty list of events. The base TearDown()
// drops the tree, and with it the client, before this member is destroyed.
class ConsentTest : public OverlayTest {
public:
    // The base installs a platform override of its own, so this one has to follow it. Tests start
    // as a debug build because the plain http address of the loopback server is refused in a
    // release build.
    void SetUp() override {
        OverlayTest::SetUp();
        debug_build(true);
    }
    // Fills a new set of overrides on each call, so a flag that is left out goes back to false:
    // debug_build(true) after debug_build(true, true) is no longer headless.
    void debug_build(bool on, bool headless = false, bool editor = false) {
        engine::PlatformOverrides o;
        o.debug_build = on;
        o.headless = headless;
        o.editor = editor;
        engine::Platform::override_for_tests(o);
    }
    // A launch whose consent sends to `endpoint` (set before its first frame, as the packaged
    // setting would be).
    void launch_sending_to(const std::string& endpoint) {
        // Each launch builds a new LanguageMenu, and the consent is reached through it, so an
        // address set before this call would not carry over. launch() runs no frame, which leaves
        // time to set it.
        launch();
        consent().set_endpoint(endpoint);
    }
    // Tests the condition before the first frame, so a wait that is already met runs none. The
    // frames move the client on and the sleeps give the server time. Running out of rounds is no
    // failure here; the caller asserts on the result.
    bool pump_until(const std::function<bool()>& done) {
        for (int i = 0; i < PUMP_FRAMES && !done(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Frames until the client is idle again, for tests that expect nothing more to arrive.
    void settle() { pump_until([this] { return consent().request() == nullptr; }); }
    void store(const std::string& choice) {
        write_user_file(OptionalStatistics::CONFIG_PATH, "[statistics]\nchoice=\"" + choice + "\"\npolicy=1\n");
    }
    StatsServer server;
};

TEST_F(ConsentTest, AStoredChoiceCountsOnlyUnderPolicyOneAndTheAnswerIsStoredUnderIt) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
        const char* choice;
    };
    const Case cases[] = {
        {"no file", std::nullopt, "unknown"},
        {"declined", "[statistics]\nchoice=\"declined\"\npolicy=1\n", "declined"},
        {"accepted", "[statistics]\nchoice=\"accepted\"\npolicy=1\n", "accepted"},
        {"accepted under another policy", "[statistics]\nchoice=\"accepted\"\npolicy=2\n", "unknown"},
        {"no policy", "[statistics]\nchoice=\"declined\"\n", "unknown"},
        {"a policy that is text", "[statistics]\nchoice=\"declined\"\npolicy=\"1\"\n", "unknown"},
        {"a choice of its own", "[statistics]\nchoice=\"maybe\"\npolicy=1\n", "unknown"},
        {"a file that cannot be read", std::string(engine::DataLimits::SETTINGS_BYTES + 1, '#'), "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(user_.file(OptionalStatistics::CONFIG_PATH));
        if (c.file) write_user_file(OptionalStatistics::CONFIG_PATH, *c.file);
        launch();
        EXPECT_EQ(consent().choice(), c.choice);
        consent().open_if_needed();
        const bool asks = std::string(c.choice) == OptionalStatistics::UNKNOWN;
        EXPECT_EQ(consent().dialog() != nullptr, asks);
        if (!asks) continue;
        consent().set_consent(false);
        // Compared as a whole file, so the answer must replace what was there: the case with
        // policy=2 ends with policy=1, and the oversized file is gone.
        EXPECT_EQ(user_file(OptionalStatistics::CONFIG_PATH), "[statistics]\nchoice=\"declined\"\npolicy=1\n");
    }
}

TEST_F(ConsentTest, TheDialogHoldsTheGameTakesEveryEventAndDeclineHasTheFocus) {
    launch();
    // Captured first, so that the later checks can tell a restored mode from a default one: it
    // goes from Captured to Visible with the dialog and back to Captured after the answer.
    tree_->service<engine::Input>().set_mouse_mode(engine::MouseMode::Captured);
    consent().open_if_needed();
    ASSERT_NE(consent().dialog(), nullptr);
    EXPECT_TRUE(tree_->paused());
    EXPECT_EQ(mouse(), engine::MouseMode::Visible);
    EXPECT_TRUE(consent().decline_button()->has_focus());
    EXPECT_EQ(consent().accept_button()->text(), "Aceptar");
    frames(1);
    // Accept first, decline second, side by side.
    EXPECT_LT(consent().accept_button()->rect().position.x, consent().decline_button()->rect().position.x);
    for (engine::Button* b : {consent().accept_button(), consent().decline_button()})
        EXPECT_TRUE(b->rect().size.x >= 150.0f && b->rect().size.y >= 56.0f);

    press(engine::Key::H);   // left to the dialog, which does nothing with it
    EXPECT_FALSE(help().is_open());
    press(engine::Key::Enter);
    EXPECT_EQ(consent().choice(), OptionalStatistics::DECLINED);
    EXPECT_EQ(consent().dialog(), nullptr);
    EXPECT_FALSE(tree_->paused());
    EXPECT_EQ(mouse(), engine::MouseMode::Captured);
    EXPECT_TRUE(tree_->group_members(TouchControls::SUSPENDING_GROUP).empty());
    EXPECT_FALSE(consent().session_sent());
}

TEST_F(ConsentTest, AnAcceptedLaunchSendsOneEventOfFiveKeysAtStartAndNoMore) {
    store(OptionalStatistics::ACCEPTED);
    std::vector<std::string> events;
    // The server keeps its list over both launches, so the expected total is launches + 1: one
    // event after the first and two after the second.
    for (int launches = 0; launches < 2; ++launches) {
        launch_sending_to(server.endpoint());
        ASSERT_TRUE(pump_until([&] { return server.seen().size() == size_t(launches + 1); }));
        EXPECT_EQ(consent().dialog(), nullptr);   // sent before any dialog
        // Accepting again from the preferences sends nothing more.
        consent().open_preferences();
        consent().set_consent(true);
        // A second event could still be on its way at this point. settle() lets a started request
        // finish and the 20 frames give a late one its chance, and then the count is checked
        // again.
        settle();
        frames(20);
        ASSERT_EQ(server.seen().size(), size_t(launches + 1));

        const testing_support::SeenRequest request = server.seen().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, OptionalStatistics::EVENT_PATH);
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_EQ(request.header("Cookie"), "");
        EXPECT_EQ(request.header("User-Agent"), std::string("Woolbane/") + game_version());
        const json body = json::parse(request.body, nullptr, false);
        ASSERT_TRUE(body.is_object());
        EXPECT_EQ(body.size(), 5u);
        EXPECT_EQ(body.value("kind", ""), "session");
        EXPECT_EQ(body.value("platform", ""), "windows");   // a desktop that is neither the web nor Android
        EXPECT_EQ(body.value("version", ""), game_version());
        EXPECT_EQ(body.value("consent", ""), "v1");
        const std::string event = body.value("event", "");
        EXPECT_EQ(event.size(), 32u);
        EXPECT_EQ(event.find_first_not_of("0123456789abcdef"), std::string::npos);
        events.push_back(event);
    }
    EXPECT_NE(events[0], events[1]);   // fresh for every event
}

TEST_F(ConsentTest, NothingIsSentBeforeAcceptAndAMountedContentVersionIsReported) {
    write_file(content_.file("assets/updates/content_release.json"), R"({"version": "1.7", "sequence": 7})");
    ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
    launch_sending_to(server.endpoint());
    consent().open_if_needed();
    frames(30);
    EXPECT_TRUE(server.seen().empty());
    consent().set_consent(true);
    ASSERT_TRUE(pump_until([&] { return server.seen().size() == 1; }));
    EXPECT_EQ(json::parse(server.seen()[0].body).value("version", ""), "1.7");
}

TEST_F(ConsentTest, ADeclineOrTheEndOfTheProgramCallsOffAnEventOnItsWay) {
    server.stall_ = true;
    for (const bool by_decline : {true, false}) {
        SCOPED_TRACE(by_decline ? "decline" : "quit");
        server.hung_up_ = false;
        launch_sending_to(server.endpoint());
        consent().set_consent(true);
        // A copy of the shared pointer keeps the transfer alive after the consent has let go of
        // it, so cancelled() can still be asked at the end, even with the tree gone.
        const std::shared_ptr<engine::HttpTransfer> request = consent().request();
        ASSERT_NE(request, nullptr);
        // The list runs on over both rounds, hence 1 and then 2. The second round starts from the
        // stored decline of the first, so its event, too, comes from set_consent(true).
        ASSERT_TRUE(pump_until([&] { return server.seen().size() == (by_decline ? 1u : 2u); }));
        if (by_decline) {
            consent().open_preferences();
            consent().set_consent(false);
            EXPECT_EQ(consent().request(), nullptr);
        } else {
            // From here to the next launch, consent() and the other helpers point into a destroyed
            // tree. The checks below use just the kept transfer and the server, and the wait
            // sleeps without running frames.
            tree_.reset();   // the program ends
        }
        EXPECT_TRUE(request->cancelled());
        for (int i = 0; i < PUMP_FRAMES && !server.hung_up_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_TRUE(server.hung_up_);
    }
}

TEST_F(ConsentTest, AHeadlessDisplayOrTheEditorSendsNothingButADebugBuildToItsTestServer) {
    // An address that passes the https rule but does not lead to the test server. session_sent()
    // then tells whether a send was begun, not whether it was received.
    const std::string closed_https = "https://127.0.0.1:" + std::to_string(testing_support::LoopbackHttpServer::free_port()) +
                                     OptionalStatistics::EVENT_PATH;
    struct Case {
        const char* what;
        bool debug, headless, editor;
        bool https;   // else the loopback test server
        bool sends;
    };
    const Case cases[] = {
        {"a window, release, https", false, false, false, true, true},
        {"a window, debug, test server", true, false, false, false, true},
        {"headless, debug, test server", true, true, false, false, true},
        {"headless, release, https", false, true, false, true, false},
        {"headless, debug, https", true, true, false, true, false},
        {"the editor, debug, https", true, false, true, true, false},
        {"the editor, debug, test server", true, false, true, false, true},
        {"a window, release, test server", false, false, false, false, false},   // refused address
    };
    store(OptionalStatistics::ACCEPTED);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the address is set: whether the loopback address is taken depends on
        // the build at that moment.
        debug_build(c.debug, c.headless, c.editor);
        launch_sending_to(c.https ? closed_https : server.endpoint());
        frames(1);
        EXPECT_EQ(consent().session_sent(), c.sends);
        // The next launch destroys this tree, which cancels a transfer that is still running;
        // waiting here lets the events for the test server arrive and be counted.
        settle();
    }
    // Four cases send, but the release window sends to the https port, so 4 - 1 = 3 events reach
    // the server.
    EXPECT_EQ(server.seen().size(), 3u);
}

TEST_F(ConsentTest, OnlyAnHttpsEventAddressOrADebugTestServerIsTaken) {
    struct Case {
        const char* address;
        bool in_release, in_debug;
    };
    // A path in front of the event path is allowed, but nothing may follow it. In the address with
    // @, the part before it is user information, so the real host comes after it although the text
    // starts like the test server's.
    const Case cases[] = {
        {"https://stats.example.com/api/stats/events", true, true},
        {"https://stats.example.com:8443/woolbane/api/stats/events", true, true},
        {"http://127.0.0.1:8080/api/stats/events", false, true},
        {"http://127.0.0.1/api/stats/events", false, false},
        {"http://127.0.0.1:@stats.example.com/api/stats/events", false, false},
        {"https://user:pw@stats.example.com/api/stats/events", false, false},
        {"http://stats.example.com/api/stats/events", false, false},
        {"https://stats.example.com/api/stats", false, false},
        {"https://stats.example.com/api/stats/events?id=1", false, false},
        {"https://stats.example.com/api/stats/events#x", false, false},
        {"stats.example.com/api/stats/events", false, false},
        {"", false, false},
    };
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // One consent object takes the whole table, so a refusal must also clear what was set
        // before: the second address is accepted in the debug round, and the third must then leave
        // the endpoint empty in release.
        debug_build(false);
        consent().set_endpoint(c.address);
        EXPECT_EQ(consent().endpoint().empty(), !c.in_release);
        debug_build(true);
        consent().set_endpoint(c.address);
        EXPECT_EQ(consent().endpoint().empty(), !c.in_debug);
    }
}

TEST_F(ConsentTest, TheAddressComesFromThePackagedSettingsAndTheShippedOneIsEmpty) {
    write_file(content_.file(OptionalStatistics::SETTINGS_PATH), R"({"endpoint": "https://stats.example.com/api/stats/events"})");
    launch();
    EXPECT_EQ(consent().endpoint(), "https://stats.example.com/api/stats/events");

    // Mounts the source tree in place of the test's folder and launches again, so the address now
    // comes from the settings kept there.
    ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
    launch();
    EXPECT_EQ(consent().endpoint(), "");
}

TEST(SessionPlatform, TheWebAndAndroidAreNamedAndEveryOtherPlatformIsWindows) {
    const std::pair<const char*, const char*> cases[] = {
        {"Web", "web"},         {"Android", "android"}, {"Windows", "windows"},
        {"Linux", "windows"},   {"macOS", "windows"},   {"iOS", "windows"},
    };
    for (const auto& [os, named] : cases) {
        SCOPED_TRACE(os);
        engine::PlatformOverrides platform;
        platform.os_name = os;
        engine::Platform::override_for_tests(platform);
        EXPECT_EQ(SessionEvent::platform_name(), named);
    }
    // There is no fixture here to undo the override, and it would reach into the tests that run
    // next in this process.
    engine::Platform::clear_overrides_for_tests();
}

TEST(ConsentWords, EachLanguageHasItsOwnAndAnyOtherGetsEnglish) {
    EXPECT_EQ(OptionalStatistics::words_for("es").decline, "Rechazar");
    EXPECT_EQ(OptionalStatistics::words_for("it").title, "Statistiche facoltative");
    EXPECT_EQ(OptionalStatistics::words_for("pt_BR").privacy, "Privacidade");
    // The match is exact: "ES" in capitals gets English, where "es" gets Spanish.
    for (const char* other : {"de", "", "ES"}) {
        const OptionalStatistics::Words w = OptionalStatistics::words_for(other);
        EXPECT_EQ(w.title, "Optional statistics");
        EXPECT_EQ(w.body, OptionalStatistics::words_for("en").body);
        EXPECT_EQ(w.privacy, "Privacy");
    }
}

}  // namespace
}  // namespace woolbane::overlay_test
