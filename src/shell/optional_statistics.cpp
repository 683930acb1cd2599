// OptionalStatistics: the consent's texts, privacy.cfg, the dialog and the session request.
#include "shell/optional_statistics.h"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/canvas/row_box.h"
#include "engine/canvas/wrapped_label.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/io/settings_file.h"
#include "engine/net/https_client.h"
#include "engine/net/url.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_tree.h"
#include "text/game_localization.h"
#include "shell/session_event.h"

namespace woolbane {

namespace {

// The rows below are filled by position, so the order of these fields matters. The views point at
// string literals, which live as long as the program.
struct ConsentTable {
    std::string_view language;
    std::string_view title;
    std::string_view body;
    std::string_view accept;
    std::string_view decline;
    std::string_view privacy;
};

constexpr std::array CONSENT = {
    ConsentTable{"es", "Estadísticas opcionales",
                 "¿Quieres ayudar a mejorar el juego? Si aceptas, enviaremos una vez por apertura la plataforma (PC, "
                 "Android o web) y la versión. No enviamos nombres, partidas, IP ni identificadores del dispositivo "
                 "en estas estadísticas. No contamos personas únicas. Puedes cambiar esta decisión en Pausa > "
                 "Opciones > Privacidad. Rechazar no afecta al juego ni a sus actualizaciones.",
                 "Aceptar", "Rechazar", "Privacidad"},
    ConsentTable{"en", "Optional statistics",
                 "Help improve the game? If you agree, each launch sends your platform (PC, Android or web) and game "
                 "version. These statistics contain no names, saves, IP addresses or device IDs. We do not count "
                 "unique people. Change your choice in Pause > Options > Privacy. Declining does not affect gameplay "
                 "or updates.",
                 "Accept", "Decline", "Privacy"},
    ConsentTable{"it", "Statistiche facoltative",
                 "Vuoi aiutarci a migliorare il gioco? Con il tuo consenso inviamo piattaforma (PC, Android o web) e "
                 "versione una volta per avvio. Le statistiche non includono nomi, salvataggi, IP o identificativi del "
                 "dispositivo. Non contiamo persone uniche. Puoi cambiare scelta in Pausa > Opzioni > Privacy. "
                 "Rifiutare non modifica il gioco o gli aggiornamenti.",
                 "Accetta", "Rifiuta", "Privacy"},
    ConsentTable{"pt_BR", "Estatísticas opcionais",
                 "Quer ajudar a melhorar o jogo? Ao aceitar, enviamos a plataforma (PC, Android ou web) e a versão uma "
                 "vez por abertura. Estas estatísticas não incluem nomes, partidas, IP ou identificadores do "
                 "dispositivo. Não contamos pessoas únicas. Altere em Pausa > Opções > Privacidade. Recusar não afeta "
                 "o jogo nem suas atualizações.",
                 "Aceitar", "Recusar", "Privacidade"},
};
// Chosen by position: English must stay the second row, or another language becomes the fallback.
constexpr const ConsentTable& FALLBACK = CONSENT[1];

void warn(const std::string& what) { engine::Log::warning("OptionalStatistics: " + what); }

}  // namespace

// Only an exact code matches: "pt_BR" finds its row, while "pt" gets the English one. The texts
// are copied, so the caller owns them.
OptionalStatistics::Words OptionalStatistics::words_for(std::string_view language) {
    const ConsentTable* table = &FALLBACK;
    for (const ConsentTable& t : CONSENT)
        if (t.language == language) table = &t;
    return Words{std::string(table->title), std::string(table->body), std::string(table->accept),
                 std::string(table->decline), std::string(table->privacy)};
}

OptionalStatistics::Words OptionalStatistics::words() {
    // The localization must be set up before its language is read.
    GameLocalization::ensure();
    return words_for(GameLocalization::locale);
}

OptionalStatistics::OptionalStatistics() : engine::Node(NODE_NAME) {
    // The dialog and the polling of the transfer have to go on while the game is paused.
    set_process_mode(engine::ProcessMode::Always);
    add_to_group(GROUP);
}

OptionalStatistics::~OptionalStatistics() = default;

// ---------------------------------------------------------------------------------------------
// [SECTION] start and the stored choice

void OptionalStatistics::on_enter_tree() {
    // An address set before the node entered the tree is kept, and entering again does not read
    // the package again. The choice, by contrast, is read from the file on each entry.
    if (!endpoint_read_) set_endpoint(packaged_endpoint());
    read_choice();
    // A choice made at an earlier launch sends this launch's event at the end of the first frame.
    if (choice_ == ACCEPTED) tree()->call_deferred(this, [this] { send_session(); });
}

// session_sent_ stays set, so a request cut off here is not repeated when the node comes back
// within the same launch.
void OptionalStatistics::on_exit_tree() { cancel_request(); }

// The stored answer counts only together with the current policy number. Raising POLICY therefore
// turns old answers into UNKNOWN, and open_if_needed asks again.
void OptionalStatistics::read_choice() {
    const engine::SettingsFile settings = engine::SettingsFile::load_user(config_path_);
    const nlohmann::json* policy = settings.get(SECTION, KEY_POLICY);
    const nlohmann::json* stored = settings.get(SECTION, KEY_CHOICE);
    choice_ = UNKNOWN;
    if (!policy || engine::JsonAccess::as_int(*policy) != POLICY || !stored) return;
    const std::optional<std::string> value = engine::JsonAccess::as_string(*stored);
    // Any other text, or a value that is not a text, leaves the choice UNKNOWN, which sends
    // nothing.
    if (value == ACCEPTED || value == DECLINED) choice_ = *value;
}

// Every problem ends in an empty string, which set_endpoint takes as "no server". A missing file
// or key is normal and gets no warning here; an entry of the wrong type does.
std::string OptionalStatistics::packaged_endpoint() {
    const std::optional<std::string> text =
        engine::ResourceFS::read_packaged_text(SETTINGS_PATH, engine::DataLimits::SETTINGS_BYTES);
    if (!text) return "";
    const std::optional<nlohmann::json> settings =
        engine::JsonAccess::parse(*text, SETTINGS_PATH, engine::DataLimits::SETTINGS_BYTES);
    if (!settings || !settings->is_object()) return "";
    const auto it = settings->find(KEY_ENDPOINT);
    if (it == settings->end()) return "";
    const std::optional<std::string> endpoint = engine::JsonAccess::as_string(*it);
    if (!endpoint) warn(std::string(SETTINGS_PATH) + ": '" + KEY_ENDPOINT + "' is not a text; nothing is sent");
    return endpoint.value_or("");
}

void OptionalStatistics::set_endpoint(std::string_view address) {
    // Set even for an empty or refused address, so that on_enter_tree does not replace it with the
    // packaged one.
    endpoint_read_ = true;
    // Cleared before the checks: a refused address leaves no endpoint at all, not the previous
    // one.
    endpoint_.clear();
    if (address.empty()) return;
    const std::optional<engine::Url> url = engine::Url::parse(address);
    // The address must parse, be reachable under the rules for this kind of build, carry no query
    // or fragment and have a path that ends in EVENT_PATH. Anything else turns sending off.
    if (!url || !url->reachable(engine::Platform::is_debug_build()) || url->query || url->fragment ||
        !url->path.ends_with(EVENT_PATH)) {
        warn("the server address '" + std::string(address) + "' is refused; nothing is sent");
        return;
    }
    endpoint_ = std::string(address);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] the dialog

void OptionalStatistics::open_if_needed() {
    // An answer of either kind keeps the dialog closed; open_preferences opens it regardless, so
    // the choice can be changed.
    if (choice_ == UNKNOWN) open_preferences();
}

void OptionalStatistics::open_preferences() {
    // A second call while the dialog is open changes nothing. The texts are taken once at opening,
    // so an open dialog keeps its language.
    if (dialog() || !tree()) return;
    const Words texts = words();
    PlainScreen::Parts parts = dialog_.open(*this, "ConsentDialog", LAYER, SPACING, true);
    engine::ColumnBox* column = parts.column;
    column->margin = SIDE_MARGIN;
    column->max_width = COLUMN_MAX_WIDTH;

    auto* title = column->add_new_child<engine::WrappedLabel>("Title", texts.title);
    title->set_font_size(TITLE_SIZE);
    auto* body = column->add_new_child<engine::WrappedLabel>("Body", texts.body);
    body->set_font_size(BODY_SIZE);
    body->set_wraps(true);
    auto* row = column->add_new_child<engine::RowBox>("Buttons");
    row->spacing = BUTTON_SPACING;
    row->set_fills_width(false);
    const auto add_button = [&](const char* name, const std::string& text, bool accepted) {
        auto* button = row->add_new_child<engine::Button>(name, text);
        button->set_min_size(BUTTON_MIN_SIZE);
        // `accepted` is captured by value, because the button is pressed long after this function
        // and its helper have returned.
        button->pressed.connect(this, [this, accepted] { set_consent(accepted); });
        return button;
    };
    accept_ = add_button("Accept", texts.accept, true);
    decline_ = add_button("Decline", texts.decline, false);
    // The refusal has the focus at first, so confirming without moving it declines.
    decline_->grab_focus();
}

void OptionalStatistics::set_consent(bool accepted) {
    // The choice in memory changes first and does not depend on the file, so sending and
    // cancelling below follow the new answer even if saving fails.
    choice_ = accepted ? ACCEPTED : DECLINED;
    engine::SettingsFile settings;
    // The policy number is stored next to the answer, because read_choice ignores an answer
    // without it.
    settings.set(SECTION, KEY_POLICY, POLICY);
    settings.set(SECTION, KEY_CHOICE, choice_);
    // A file that cannot be written is not reported: the answer holds for this launch.
    if (!settings.save_user(config_path_)) warn("cannot write '" + config_path_ + "'");
    // Declining also stops an event that is still on its way.
    if (!accepted) cancel_request();
    // The choice may be set without a dialog, so there may be nothing to close. The button
    // references are dropped along with it.
    if (dialog()) {
        dialog_.close(*this);
        accept_.reset();
        decline_.reset();
    }
    // Accepting again in the same launch sends no second event; send_session checks that itself.
    if (accepted) send_session();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] the session event

std::shared_ptr<engine::HttpTransfer> OptionalStatistics::request() const {
    // A transfer that has ended counts as none, even while request_ still holds it.
    return request_ && request_->running() ? request_ : nullptr;
}

// A headless display or the editor sends nothing, unless a debug build points at its test server.
bool OptionalStatistics::sends_from_here() const {
    if (!engine::Platform::is_headless() && !engine::Platform::is_editor()) return true;
    const std::optional<engine::Url> url = engine::Url::parse(endpoint_);
    return engine::Platform::is_debug_build() && url && url->plain_http();
}

void OptionalStatistics::send_session() {
    // The choice is tested here and not only by the callers: the call deferred at the start runs
    // later, and a refusal made in between must win.
    if (choice_ != ACCEPTED || session_sent_ || endpoint_.empty() || !sends_from_here()) return;
    // Set before the attempt, so a launch has one try: a missing random source or a failed
    // transfer uses it up.
    session_sent_ = true;
    const std::optional<SessionEvent> event = SessionEvent::make();
    if (!event) {
        warn("no secure random source; the event is not sent");
        return;
    }
    engine::HttpRequest post;
    post.method = "POST";
    post.url = endpoint_;
    post.body = engine::JsonAccess::dump(event->to_json());
    post.headers = {{"Content-Type", "application/json"}};
    post.timeout_ms = REQUEST_TIMEOUT_MS;
    // Connecting may not take longer than the whole request; a shorter connect limit is kept.
    post.connect_timeout_ms = std::min(post.connect_timeout_ms, REQUEST_TIMEOUT_MS);
    post.max_body_bytes = MAX_ANSWER_BYTES;
    // The parse result is used unchecked because set_endpoint stores only addresses that parse. An
    // https address thus restricts the request to https; a plain http one lifts that restriction.
    post.https_only = !engine::Url::parse(endpoint_)->plain_http();
    // Made at the first event, so a launch without consent creates no client and process has
    // nothing to poll.
    if (!client_) client_ = std::make_unique<engine::HttpsClient>();
    // The answer is not read; a failure is not retried within the launch.
    request_ = client_->send(std::move(post), [self = engine::WeakRef<OptionalStatistics>(this)](const engine::HttpResponse&) {
        // The callback holds a weak reference, so an answer that arrives after this node is gone
        // finds nullptr and touches nothing.
        if (OptionalStatistics* statistics = self.get()) statistics->request_.reset();
    });
}

void OptionalStatistics::cancel_request() {
    // The transfer is shared, so letting go of the pointer alone need not stop it; it is cancelled
    // first.
    if (request_) request_->cancel();
    request_.reset();
}

void OptionalStatistics::process(double) {
    // The client is driven from here once per frame.
    if (client_) client_->poll();
}

}  // namespace woolbane
