#pragma once
// The guard's test field with real sheep and lures: sheep made from the fixture rig, a flock that
// reads the guard's pen, and lures whose kind, strength and smell a test sets.
#include <functional>
#include <memory>

#include "actors/original_flock.h"
#include "actors/original_sheep.h"
#include "contracts/sheep_attractor.h"
#include "guard_fixture.h"

namespace guard_test {

using woolbane::OriginalFlock;
using woolbane::OriginalSheep;
using woolbane::SheepAttractor;
using Kind = woolbane::SheepAttractor::Kind;

inline constexpr const char* SHEEP_SCENE = "assets/models/sheep/worn";

class FakeLure : public engine::Node3D, public SheepAttractor {
public:
    FakeLure(Kind kind, float strength) : engine::Node3D("Lure"), strength_(strength), kind_(kind) {
        add_to_group(SheepAttractor::GROUP);
    }
    Kind attractor_kind() const override { return kind_; }
    engine::Vec3 scent_position() const override { return global_position(); }
    std::optional<float> scent_strength() const override { return strength_; }
    bool offers_eat() const override { return kind_ == Kind::LETTUCE; }
    bool eat(double) override {
        ++bites;
        return true;
    }
    bool held() const override { return is_held; }
    bool can_smell_from(const engine::Vec3& point) const override { return smell ? smell(point) : false; }
    void report_sheep(engine::Node&) override { ++reports; }

    float strength_;
    bool is_held = false;
    int bites = 0;
    int reports = 0;
    std::function<bool(const engine::Vec3&)> smell;

private:
    Kind kind_;
};

class SheepWorld : public GuardWorld {
protected:
    // The pen: x and z in [-5, 5], up to 3 m high.
    static json pen() { return json::array({box(Vec3(-5, -1, -5), Vec3(5, 3, 5))}); }
    static json pen_rules() {
        json rules = watching_rules();
        rules["orange"] = pen();
        return rules;
    }
    // The guard watching the pen; it needs a wolf to find, far off in the field.
    OriginalDulo* add_pen_guard(const Vec3& at = Vec3(-20, 0, -20)) {
        add_wolf(Vec3(-30, 0, 30));
        return add_guard(at, 0.0f, pen_rules());
    }
    OriginalSheep* add_real_sheep(const Vec3& at, const json& settings = json::object()) {
        auto made = std::make_unique<OriginalSheep>();
        made->visual_scene = SHEEP_SCENE;
        made->apply_settings(settings);
        made->set_meta("original_resource", int64_t(200 + level->child_count()));
        auto* s = static_cast<OriginalSheep*>(level->add_child(std::move(made)));
        s->set_position(at);   // placed after attaching, as the builders do
        return s;
    }
    OriginalFlock* add_flock() {
        flock = static_cast<OriginalFlock*>(level->add_child(std::make_unique<OriginalFlock>()));
        return flock;
    }
    FakeLure* add_lure(Kind kind, const Vec3& at, float strength = 6.0f) {
        auto* lure = static_cast<FakeLure*>(level->add_child(std::make_unique<FakeLure>(kind, strength)));
        lure->set_position(at);
        return lure;
    }
    OriginalFlock* flock = nullptr;
};

}  // namespace guard_test
