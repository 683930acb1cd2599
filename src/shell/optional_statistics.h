#pragma once
// OptionalStatistics: the statistics consent, a child of LanguageMenu, member of
// "optional_statistics", drawn on layer 400. It asks once for consent to anonymous statistics,
// remembers the answer in privacy.cfg (section "statistics": `policy` 1 and `choice`), and with
// consent sends one session event per launch to the statistics server. Nothing is sent before the
// player accepts, the shipped game has no server address, and a decline or the end of the program
// calls off a request still on its way. While the dialog is open it holds the game (PausingDialog)
// and takes every event.
//
// The server's address is `endpoint` of config/statistics.json in the packaged content folder (no
// content pack can change it): an https address whose path ends in "/api/stats/events"; a debug
// build may use a plain-http test server on 127.0.0.1 with a port. The request carries the JSON
// event alone: no cookies, and a User-Agent that names only the game.
#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas/button.h"
#include "engine/net/http_transfer.h"
#include "engine/scene/node.h"
#include "shell/pausing_dialog.h"

namespace engine {
class HttpsClient;
}

namespace woolbane {

class OptionalStatistics : public engine::Node {
public:
    static constexpr const char* NODE_NAME = "OptionalStatistics";
    static constexpr const char* GROUP = "optional_statistics";
    static constexpr int LAYER = 400;

    // privacy.cfg
    static constexpr const char* CONFIG_PATH = "privacy.cfg";
    static constexpr const char* SECTION = "statistics";
    static constexpr const char* KEY_POLICY = "policy";
    static constexpr const char* KEY_CHOICE = "choice";
    static constexpr int POLICY = 1;   // a stored choice counts only under this policy
    static constexpr const char* UNKNOWN = "unknown";
    static constexpr const char* ACCEPTED = "accepted";
    static constexpr const char* DECLINED = "declined";

    // The server.
    static constexpr const char* SETTINGS_PATH = "config/statistics.json";
    static constexpr const char* KEY_ENDPOINT = "endpoint";
    static constexpr const char* EVENT_PATH = "/api/stats/events";
    static constexpr long REQUEST_TIMEOUT_MS = 8000;
    static constexpr size_t MAX_ANSWER_BYTES = 64 * 1024;   // the answer is not read

    // The dialog.
    static constexpr float COLUMN_MAX_WIDTH = 680.0f;
    static constexpr float SIDE_MARGIN = 24.0f;   // the column is min(680, window width - 48) wide
    static constexpr float SPACING = 20.0f;
    static constexpr float TITLE_SIZE = 28.0f;
    static constexpr float BODY_SIZE = 20.0f;
    static constexpr float BUTTON_SPACING = 20.0f;
    static constexpr engine::Vec2 BUTTON_MIN_SIZE{150.0f, 56.0f};

    // The consent's texts in one language.
    struct Words {
        std::string title;
        std::string body;
        std::string accept;
        std::string decline;
        std::string privacy;   // the pause menu's row
    };
    // "es", "en", "it" and "pt_BR" have their own; any other language gets English.
    static Words words_for(std::string_view language);
    // The texts of the current language.
    static Words words();

    OptionalStatistics();
    ~OptionalStatistics() override;
    const char* type_name() const override { return NODE_NAME; }

    // Opens the dialog when no choice is stored.
    void open_if_needed();
    // Opens the dialog whatever the stored choice (nothing when it is open).
    void open_preferences();
    // The buttons' action: stores the choice, closes the dialog, and on an accept sends this launch's
    // event; a decline calls off a request still on its way.
    void set_consent(bool accepted);
    // Sends this launch's event when the player has accepted and it has not been sent yet; nothing
    // from a headless display or the editor, except from a debug build to its test server.
    void send_session();

    const std::string& choice() const { return choice_; }
    bool session_sent() const { return session_sent_; }
    // The open dialog, or nullptr.
    engine::Node* dialog() const { return dialog_.dialog(); }
    engine::Button* accept_button() const { return accept_.get(); }
    engine::Button* decline_button() const { return decline_.get(); }
    // The statistics request on its way, or nullptr.
    std::shared_ptr<engine::HttpTransfer> request() const;
    // The checked server address, "" when there is none.
    const std::string& endpoint() const { return endpoint_; }
    // Takes a server address through the same checks as the packaged setting ("" for none).
    void set_endpoint(std::string_view address);
    const std::string& config_path() const { return config_path_; }
    // Set before it enters the tree (tests).
    void set_config_path(std::string path) { config_path_ = std::move(path); }

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;
    void process(double delta) override;

private:
    void read_choice();
    static std::string packaged_endpoint();
    bool sends_from_here() const;
    void cancel_request();

    PausingDialog dialog_;
    engine::WeakRef<engine::Button> accept_;
    engine::WeakRef<engine::Button> decline_;
    std::string config_path_ = CONFIG_PATH;
    std::string choice_ = UNKNOWN;
    std::string endpoint_;
    bool endpoint_read_ = false;
    bool session_sent_ = false;
    std::shared_ptr<engine::HttpTransfer> request_;
    std::unique_ptr<engine::HttpsClient> client_;
};

}  // namespace woolbane
