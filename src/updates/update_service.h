#pragma once
// UpdateService: what the start gate uses of the content update service (ContentUpdates, the node
// "ContentUpdates" under the root). The gate finds the node by that name and probes it for this
// interface, so that it can be driven by a small stand-in in tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/http_transfer.h"
#include "engine/scene/signal.h"
#include "updates/update_result.h"
#include "updates/update_settings.h"

namespace engine {
class Node;
}

namespace woolbane {

class UpdateService {
public:
    static constexpr const char* NODE_NAME = "ContentUpdates";

    using Answer = std::function<void(const UpdateResult&)>;

    virtual ~UpdateService() = default;

    virtual bool supported() const = 0;
    // Asks for the server's manifest; the answer comes later (or at once when nothing is sent), is
    // dropped when `owner` has been freed by then, and never comes once the request is cancelled.
    virtual void check_update(engine::Node* owner, Answer answer) = 0;
    // Downloads, verifies and installs the offered pack for the next start.
    virtual void download_update(engine::Node* owner, Answer answer) = 0;
    // 0 to 1 while downloading.
    virtual double progress() const = 0;
    virtual void restart() = 0;
    // The mounted pack's start counts as good.
    virtual void confirm_boot() = 0;

    virtual const UpdateSettings& config() const = 0;
    virtual const std::string& state() const = 0;
    // "", "rollback" or "mount_failed": what happened to an installed pack at this start.
    virtual const std::string& recovery_message() const = 0;
    // The request running or last run; cancelling it stops a check for good.
    virtual const std::shared_ptr<engine::HttpTransfer>& request_node() const = 0;

    // Announces every state the service enters.
    engine::Signal<std::string> status_changed;
};

}  // namespace woolbane
