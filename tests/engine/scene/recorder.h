/*
 * Counts and journals the hooks a node receives, so tests can compare call order across nodes
 * sharing one journal. Each hook appends a "name:hook" entry through one private helper, and the
 * update and physics hooks also keep public counters.
 */
#pragma once
// A test node that writes every hook it receives into a shared journal.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node3d.h"

namespace scene_test {

using Journal = std::vector<std::string>;

class Recorder : public engine::Node3D {
public:
    Recorder() : Recorder("Recorder", nullptr) {}
    Recorder(std::string name, std::shared_ptr<Journal> journal) : Node3D(std::move(name)), journal_(std::move(journal)) {}
    const char* type_name() const override { return "Recorder"; }

    void set_journal(std::shared_ptr<Journal> j) { journal_ = std::move(j); }
    int processed = 0;
    int physics_steps = 0;
    double last_delta = 0.0;

protected:
    void on_enter_tree() override { log("enter"); }
    void on_ready() override { log("ready"); }
    void on_exit_tree() override { log("exit"); }
    void process(double delta) override {
        ++processed;
        last_delta = delta;
        log("process");
    }
    void physics_process(double) override {
        ++physics_steps;
        log("physics");
    }

private:
    // A null journal drops the entry, while the counters still advance. Node A's physics step is
    // logged as "A:physics".
    void log(const char* what) {
        if (journal_) journal_->push_back(name() + ":" + what);
    }
    std::shared_ptr<Journal> journal_;
};

}  // namespace scene_test
