// The disguises: a woolly sheep suit with the wolf's ears and tail poking out, a white sheet with two
// dark eyes, a ring of smoke balls that bursts out and sinks away, and a round leafy bush in two
// forms: standing (it parts for the wolf and shakes when it steps out or a fan blows) and worn (it
// rises over the wolf and waddles along with it).
#include "tools/demo_models/disguise_models.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

using engine::Vec3;

// The worn costumes face the way the wolf's own model faces: half round from the sheep's.
void face_as_the_wolf(ModelSpec& m) {
    auto turn = [](const Vec3& v) { return Vec3(-v.x, v.y, -v.z); };
    for (woolbane::RigJoint& j : m.joints) j.offset = turn(j.offset);
    for (Part& part : m.parts) part.center = turn(part.center);
    for (ClipSpec& clip : m.clips) {
        auto as_built = clip.pose;
        clip.pose = [as_built, turn](float ph, float t, Pose& p) {
            as_built(ph, t, p);
            for (Vec3& r : p.rotations) r = Vec3(-r.x, r.y, -r.z);
            p.root_position = turn(p.root_position);
        };
    }
}

// The sheep suit: the sheep's shape at the wolf's size.
ModelSpec sheep_costume() {
    enum { BODY, HEAD, LEG_FL, LEG_FR, LEG_BL, LEG_BR, TAIL, EAR_L, EAR_R };
    constexpr float ROOT_Y = 0.5f;
    ModelSpec m;
    m.folder = "assets/items/sheep_costume";
    m.scene_root = "SheepCostume";
    m.scene_type = "CostumeVisual";
    m.joints = {
        {-1, {0, ROOT_Y, 0}},           {BODY, {0, 0.14f, 0.34f}},       {BODY, {-0.14f, -0.12f, 0.2f}},
        {BODY, {0.14f, -0.12f, 0.2f}},  {BODY, {-0.14f, -0.12f, -0.2f}}, {BODY, {0.14f, -0.12f, -0.2f}},
        {BODY, {0, 0.06f, -0.34f}},     {HEAD, {-0.1f, 0.12f, 0.0f}},    {HEAD, {0.1f, 0.12f, 0.0f}},
    };
    const Vec3 wool(0.96f, 0.95f, 0.9f), tuft(1.0f, 1.0f, 0.96f), grey(0.46f, 0.44f, 0.46f), dark(0.16f, 0.14f, 0.15f),
        eye(0.95f, 0.8f, 0.15f);
    m.parts = {
        {BODY, {0, 0.04f, 0}, {0.52f, 0.42f, 0.7f}, wool},
        {BODY, {0, 0.27f, 0.14f}, {0.4f, 0.1f, 0.22f}, tuft},
        {BODY, {0, 0.27f, -0.14f}, {0.38f, 0.1f, 0.24f}, tuft},
        {BODY, {0.27f, 0.07f, 0}, {0.06f, 0.28f, 0.46f}, tuft},
        {BODY, {-0.27f, 0.07f, 0}, {0.06f, 0.28f, 0.46f}, tuft},
        {HEAD, {0, 0, 0.08f}, {0.22f, 0.22f, 0.26f}, grey},       // the wolf's own face looks out
        {HEAD, {0, -0.04f, 0.24f}, {0.12f, 0.1f, 0.1f}, grey},    // its muzzle
        {HEAD, {0, -0.02f, 0.3f}, {0.05f, 0.04f, 0.03f}, dark},
        {HEAD, {0, 0.12f, 0.04f}, {0.26f, 0.08f, 0.2f}, tuft},    // the hood
        {HEAD, {-0.06f, 0.04f, 0.21f}, {0.04f, 0.04f, 0.01f}, eye},
        {HEAD, {0.06f, 0.04f, 0.21f}, {0.04f, 0.04f, 0.01f}, eye},
        {EAR_L, {0, 0.05f, 0}, {0.06f, 0.12f, 0.04f}, grey},      // the wolf's ears through the hood
        {EAR_R, {0, 0.05f, 0}, {0.06f, 0.12f, 0.04f}, grey},
        {LEG_FL, {0, -0.16f, 0}, {0.09f, 0.32f, 0.09f}, dark},
        {LEG_FR, {0, -0.16f, 0}, {0.09f, 0.32f, 0.09f}, dark},
        {LEG_BL, {0, -0.16f, 0}, {0.09f, 0.32f, 0.09f}, dark},
        {LEG_BR, {0, -0.16f, 0}, {0.09f, 0.32f, 0.09f}, dark},
        {TAIL, {0, 0, -0.12f}, {0.08f, 0.08f, 0.24f}, grey},      // and its tail
    };
    auto walk = [=](float swing, float bob, float low) {
        return [=](float ph, float, Pose& p) {
            p.rotations[LEG_FL].x = p.rotations[LEG_BR].x = swing * std::sin(ph);
            p.rotations[LEG_FR].x = p.rotations[LEG_BL].x = -swing * std::sin(ph);
            p.rotations[HEAD].x = low * 2.0f + 0.06f * std::sin(2 * ph);
            p.rotations[TAIL].y = 0.4f * std::sin(ph);
            p.has_root_position = true;
            p.root_position = Vec3(0, ROOT_Y - low + bob * std::fabs(std::sin(ph)), 0);
        };
    };
    m.clips = {
        {"idle", 2.0f, {}, [](float ph, float, Pose& p) {
             p.rotations[HEAD].x = 0.05f * std::sin(ph);
             p.rotations[EAR_L].z = 0.2f * std::max(0.0f, std::sin(2 * ph));
             p.rotations[TAIL].y = 0.2f * std::sin(ph);
         }},
        {"walk", 0.7f, {}, walk(0.5f, 0.03f, 0.0f)},
        {"sneak", 1.0f, {}, walk(0.3f, 0.01f, 0.12f)},
        {"jump", 0.45f, {}, [](float, float t, Pose& p) {
             const float tuck = ease(t, 0.2f);
             p.rotations[LEG_FL].x = p.rotations[LEG_FR].x = -0.7f * tuck;
             p.rotations[LEG_BL].x = p.rotations[LEG_BR].x = 0.7f * tuck;
             p.rotations[BODY].x = -0.15f * tuck;
         }},
        {"fall", 0.5f, {}, [](float ph, float, Pose& p) {
             p.rotations[LEG_FL].x = p.rotations[LEG_FR].x = 0.4f + 0.1f * std::sin(2 * ph);
             p.rotations[LEG_BL].x = p.rotations[LEG_BR].x = -0.4f - 0.1f * std::sin(2 * ph);
             p.rotations[BODY].x = 0.12f;
         }},
        // The bleat: the head thrown up, the body rocking back.
        {"action", 0.9f, {}, [](float, float t, Pose& p) {
             const float up = std::sin(engine::PI * std::clamp(t / 0.9f, 0.0f, 1.0f));
             p.rotations[HEAD].x = -0.6f * up;
             p.rotations[BODY].x = -0.08f * up;
             p.rotations[EAR_L].z = 0.4f * up;
             p.rotations[EAR_R].z = -0.4f * up;
         }},
        // Carried by the guard: legs dangling and kicking.
        {"dulo_carried", 1.2f, {}, [](float ph, float, Pose& p) {
             p.rotations[LEG_FL].x = p.rotations[LEG_FR].x = 0.5f + 0.2f * std::sin(2 * ph);
             p.rotations[LEG_BL].x = p.rotations[LEG_BR].x = -0.5f - 0.2f * std::sin(2 * ph);
             p.rotations[TAIL].y = 0.5f * std::sin(3 * ph);
         }},
    };
    face_as_the_wolf(m);
    return m;
}

// The ghost: a sheet draped over the wolf, two arms lifting for the boo, its hem swaying.
ModelSpec ghost_costume() {
    enum { BODY, HEAD, ARM_L, ARM_R, HEM };
    constexpr float ROOT_Y = 0.55f;
    ModelSpec m;
    m.folder = "assets/items/ghost_costume";
    m.scene_root = "GhostCostume";
    m.scene_type = "CostumeVisual";
    m.joints = {{-1, {0, ROOT_Y, 0}}, {BODY, {0, 0.35f, 0.18f}}, {BODY, {-0.3f, 0.15f, 0.1f}},
                {BODY, {0.3f, 0.15f, 0.1f}}, {BODY, {0, -0.4f, 0}}};
    const Vec3 sheet(0.97f, 0.97f, 1.0f), shade(0.85f, 0.86f, 0.92f), eye(0.08f, 0.08f, 0.12f);
    m.parts = {
        {BODY, {0, 0.05f, 0}, {0.6f, 0.6f, 0.8f}, sheet},
        {HEAD, {0, 0.08f, 0.05f}, {0.42f, 0.42f, 0.42f}, sheet},
        {HEAD, {-0.09f, 0.12f, 0.27f}, {0.08f, 0.12f, 0.02f}, eye},
        {HEAD, {0.09f, 0.12f, 0.27f}, {0.08f, 0.12f, 0.02f}, eye},
        {HEAD, {0, -0.02f, 0.27f}, {0.1f, 0.08f, 0.02f}, eye},
        {ARM_L, {-0.08f, 0, 0.05f}, {0.16f, 0.12f, 0.3f}, shade},
        {ARM_R, {0.08f, 0, 0.05f}, {0.16f, 0.12f, 0.3f}, shade},
        {HEM, {0, 0.05f, 0}, {0.66f, 0.14f, 0.86f}, shade},
    };
    auto float_along = [](float sway, float bob) {
        return [=](float ph, float, Pose& p) {
            p.rotations[HEM].x = sway * std::sin(ph);
            p.rotations[ARM_L].z = 0.1f * std::sin(ph);
            p.rotations[ARM_R].z = -0.1f * std::sin(ph);
            p.has_root_position = true;
            p.root_position = Vec3(0, ROOT_Y + bob * std::sin(ph), 0);
        };
    };
    m.clips = {
        {"idle", 2.0f, {}, float_along(0.05f, 0.03f)},
        {"walk", 0.8f, {}, float_along(0.15f, 0.05f)},
        {"jump", 0.45f, {}, float_along(0.3f, 0.0f)},
        {"fall", 0.5f, {}, float_along(-0.3f, 0.0f)},
        // The boo: both arms flung up and out.
        {"action", 0.8f, {}, [](float, float t, Pose& p) {
             const float up = std::sin(engine::PI * std::clamp(t / 0.8f, 0.0f, 1.0f));
             p.rotations[ARM_L].z = 1.2f * up;
             p.rotations[ARM_R].z = -1.2f * up;
             p.rotations[HEAD].x = -0.25f * up;
         }},
    };
    face_as_the_wolf(m);
    return m;
}

// The change's puff: grey and white balls on arms that swing up out of the ground around the wolf
// ("appear", 0.85 s, fullest at its end) and fall back into it ("dappear", 0.35 s).
ModelSpec change_puff() {
    constexpr int BALLS = 10;
    constexpr float ARM = 0.75f, DOWN = 2.6f;   // an arm pointing down hides its ball under the floor
    ModelSpec m;
    m.folder = "assets/effects/censored";
    m.scene_root = "ChangePuff";
    m.joints.push_back({-1, {0, 0.5f, 0}});
    const Vec3 white(0.96f, 0.96f, 0.96f), grey(0.72f, 0.72f, 0.76f);
    for (int i = 0; i < BALLS; ++i) {
        m.joints.push_back({0, {0, 0, 0}});
        const float size = 0.45f + 0.12f * float(i % 3);
        m.parts.push_back({i + 1, Vec3(0, ARM, 0), Vec3(size), i % 2 ? grey : white});
    }
    m.parts.push_back({0, Vec3(0, 0.1f, 0), Vec3(0.7f), white});   // the heart of the puff
    auto spread = [=](float open) {
        return [=](Pose& p) {
            for (int i = 1; i <= BALLS; ++i) {
                const float around = engine::TAU * float(i - 1) / BALLS;
                // Open: leaning 0.9 rad out from upright; shut: pointing down into the ground.
                p.rotations[size_t(i)] = Vec3(0.0f, around, 0.9f + DOWN * (1.0f - open));
            }
            p.rotations[0].y = 0.8f * open;
            p.has_root_position = true;
            p.root_position = Vec3(0, 0.5f - 2.0f * (1.0f - open), 0);
        };
    };
    m.clips = {
        {"appear", 0.85f, {}, [=](float, float t, Pose& p) { spread(ease(t, 0.6f))(p); }},
        {"dappear", 0.35f, {}, [=](float, float t, Pose& p) { spread(1.0f - ease(t, 0.35f))(p); }},
    };
    return m;
}

// The bush: leaf clumps around a trunk joint, each on its own joint so the clips can part and shake
// them. `worn` makes the disguise, whose root rises out of the ground over the wolf.
ModelSpec bush(bool worn) {
    constexpr int CLUMPS = 7;
    constexpr float ROOT_Y = 0.45f;
    ModelSpec m;
    m.folder = worn ? "assets/items/bush_disguise" : "assets/items/bush_world";
    m.scene_root = worn ? "BushDisguise" : "Bush";
    m.joints.push_back({-1, {0, ROOT_Y, 0}});
    const Vec3 leaf(0.25f, 0.55f, 0.2f), deep(0.16f, 0.42f, 0.14f), light(0.38f, 0.66f, 0.26f), twig(0.36f, 0.25f, 0.14f);
    m.parts.push_back({0, Vec3(0, -0.3f, 0), Vec3(0.12f, 0.3f, 0.12f), twig});
    m.parts.push_back({0, Vec3(0, 0.1f, 0), Vec3(0.8f, 0.7f, 0.8f), deep});
    for (int i = 0; i < CLUMPS; ++i) {
        const float around = engine::TAU * float(i) / CLUMPS;
        const Vec3 out(0.38f * std::sin(around), 0.1f + 0.12f * float(i % 3), 0.38f * std::cos(around));
        m.joints.push_back({0, out});
        m.parts.push_back({i + 1, Vec3(0), Vec3(0.5f, 0.45f, 0.5f), i % 2 ? leaf : light});
    }
    m.joints.push_back({0, {0, 0.5f, 0}});   // the crown
    m.parts.push_back({CLUMPS + 1, Vec3(0), Vec3(0.55f, 0.35f, 0.55f), light});
    auto shake = [=](float amount, float speed) {
        return [=](float ph, float, Pose& p) {
            for (int i = 1; i <= CLUMPS + 1; ++i) p.rotations[size_t(i)] = Vec3(amount * std::sin(speed * ph + float(i)), 0, amount * std::cos(speed * ph + 2.0f * float(i)));
        };
    };
    auto waddle = [=](float lean, float bob) {
        return [=](float ph, float t, Pose& p) {
            shake(0.1f, 2.0f)(ph, t, p);
            p.rotations[0].z = lean * std::sin(ph);
            p.has_root_position = true;
            p.root_position = Vec3(0, ROOT_Y + bob * std::fabs(std::sin(ph)), 0);
        };
    };
    if (!worn) {
        m.clips = {
            {"stand1", 3.0f, {}, shake(0.03f, 1.0f)},
            // The bush parts for the wolf getting in.
            {"jump6", 1.0f, {}, [=](float, float t, Pose& p) {
                 const float part = std::sin(engine::PI * std::clamp(t / 1.0f, 0.0f, 1.0f));
                 for (int i = 1; i <= CLUMPS; ++i) p.rotations[size_t(i)] = Vec3(0.6f * part, engine::TAU * float(i - 1) / CLUMPS, 0);
             }},
            // It shakes: the wolf steps out, or a fan blows on it.
            {"out6", 1.2f, {}, shake(0.25f, 4.0f)},
        };
    } else {
        m.clips = {
            // Rising out of the ground over the wolf.
            {"head1", 0.6f, {}, [=](float, float t, Pose& p) {
                 p.has_root_position = true;
                 p.root_position = Vec3(0, ROOT_Y - 1.0f * (1.0f - ease(t, 0.6f)), 0);
             }},
            {"stand1", 3.0f, {}, shake(0.02f, 1.0f)},
            {"walk1", 1.0f, {}, waddle(0.05f, 0.02f)},
            {"walk2", 0.6f, {}, waddle(0.1f, 0.05f)},
            {"jump1", 0.45f, {}, shake(0.2f, 3.0f)},
            {"fall1", 0.5f, {}, shake(0.15f, 3.0f)},
        };
    }
    return m;
}

}  // namespace

std::vector<ModelSpec> disguise_models() { return {sheep_costume(), ghost_costume(), change_puff(), bush(false), bush(true)}; }

}  // namespace demo
