// The mailbox: a red box on a wooden post, with a lid at the front and a flag at the side. At rest
// ("stand1") its flag hangs down; struck ("letter1") it shakes, the lid flips open, a letter pops up
// and the flag swings up, where it stays. The delivery box: a cardboard crate whose four sides fall
// open outwards ("open1") from its closed pose ("stand0").
#include "tools/demo_models/mailbox_models.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

using engine::Vec3;

float ease_from(float t, float start, float length) {
    const float x = std::clamp((t - start) / length, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

constexpr float LETTER_LENGTH = 1.4f;
constexpr float OPEN_LENGTH = 0.8f;

ModelSpec mailbox() {
    ModelSpec m;
    m.folder = "assets/models/mailbox";
    m.scene_root = "Mailbox";
    // The post, the box on it, the lid hinged at the box's front bottom edge, the flag at its right
    // side, and the letter inside.
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 1.0f, 0}}, {1, {0, 0.02f, 0.22f}}, {1, {-0.2f, 0.2f, 0.05f}}, {1, {0, 0.1f, 0}}};
    const Vec3 red(0.8f, 0.15f, 0.12f), dark(0.55f, 0.1f, 0.08f), wood(0.45f, 0.3f, 0.17f), flag(0.95f, 0.8f, 0.15f),
        paper(0.97f, 0.96f, 0.9f);
    m.parts = {
        {0, {0, 0.5f, 0}, {0.12f, 1.0f, 0.12f}, wood},
        {0, {0, 0.03f, 0}, {0.4f, 0.06f, 0.4f}, wood},
        {1, {0, 0.17f, 0}, {0.38f, 0.34f, 0.44f}, red},
        {1, {0, 0.35f, 0}, {0.3f, 0.04f, 0.4f}, dark},
        {2, {0, 0.15f, 0.01f}, {0.34f, 0.3f, 0.02f}, dark},
        {3, {-0.01f, -0.12f, 0}, {0.02f, 0.24f, 0.03f}, wood},
        {3, {-0.01f, -0.2f, 0.06f}, {0.02f, 0.1f, 0.12f}, flag},
        {4, {0, 0.05f, 0}, {0.22f, 0.14f, 0.02f}, paper},
    };
    m.clips = {
        {"stand1", 2.0f, {}, [](float ph, float, Pose& p) { p.rotations[3].x = 0.05f * std::sin(ph); }},
        {"letter1", LETTER_LENGTH, {}, [](float, float t, Pose& p) {
             const float shake = t < 0.3f ? std::sin(t * 60.0f) * (0.3f - t) : 0.0f;
             p.rotations[1].z = 0.25f * shake;
             p.rotations[2].x = 1.6f * ease_from(t, 0.2f, 0.3f);
             p.rotations[3].x = engine::PI * ease_from(t, 0.8f, 0.4f);
             p.rotations[4].x = -0.4f * ease_from(t, 0.35f, 0.3f);   // the letter tips out of the open lid
         }},
    };
    return m;
}

ModelSpec delivery_box() {
    ModelSpec m;
    m.folder = "assets/models/delivery_box";
    m.scene_root = "DeliveryBox";
    constexpr float H = 0.5f, R = 0.25f;
    // The floor, then the four sides hinged at their bottom edges, and the lid on the back side.
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 0, R}}, {0, {0, 0, -R}}, {0, {R, 0, 0}}, {0, {-R, 0, 0}}, {2, {0, H, 0}}};
    const Vec3 card(0.78f, 0.6f, 0.36f), edge(0.62f, 0.45f, 0.25f), tape(0.9f, 0.85f, 0.7f);
    m.parts = {
        {0, {0, 0.01f, 0}, {2 * R, 0.02f, 2 * R}, edge},
        {1, {0, H / 2, 0}, {2 * R, H, 0.02f}, card},
        {2, {0, H / 2, 0}, {2 * R, H, 0.02f}, card},
        {3, {0, H / 2, 0}, {0.02f, H, 2 * R}, edge},
        {4, {0, H / 2, 0}, {0.02f, H, 2 * R}, edge},
        {5, {0, 0.01f, R}, {2 * R, 0.02f, 2 * R}, card},
        {5, {0, 0.025f, R}, {0.08f, 0.01f, 2 * R}, tape},
    };
    m.clips = {
        {"stand0", 1.0f, {}, [](float, float, Pose&) {}},
        {"open1", OPEN_LENGTH, {{0.0, BOX_OPEN_SOUND}}, [](float, float t, Pose& p) {
             const float lid = ease_from(t, 0.0f, 0.25f), sides = ease_from(t, 0.15f, 0.45f);
             p.rotations[5].x = -2.2f * lid;
             p.rotations[1].x = 1.5f * sides;
             p.rotations[2].x = -1.5f * sides;
             p.rotations[3].z = -1.5f * sides;
             p.rotations[4].z = 1.5f * sides;
         }},
    };
    return m;
}

}  // namespace

std::vector<ModelSpec> mailbox_models() { return {mailbox(), delivery_box()}; }

// The wolf rears up and swats the mailbox with a front paw ("mailbox_hit"), then drops back onto all
// fours ("mailbox_end"). Joints by the wolf's order: 1 the chest, 2 the neck, 12 and 13 the right
// front leg.
void add_mailbox_clips(ModelSpec& wolf) {
    constexpr int CHEST = 1, NECK = 2, FR_UP = 12, FR_LOW = 13;
    constexpr float HIT = 0.7f, END = 0.4f;
    if (wolf.joints.size() <= size_t(FR_LOW)) return;
    wolf.clips.push_back({"mailbox_hit", HIT, {}, [=](float, float t, Pose& p) {
                              const float rise = ease_from(t, 0.0f, 0.3f);
                              const float swat = ease_from(t, 0.35f, 0.15f);
                              p.rotations[CHEST].x = -0.35f * rise;
                              p.rotations[NECK].x = 0.2f * rise;
                              p.rotations[FR_UP].x = -1.3f * rise + 0.9f * swat;
                              p.rotations[FR_LOW].x = 0.6f * rise - 0.5f * swat;
                          }});
    wolf.clips.push_back({"mailbox_end", END, {}, [=](float, float t, Pose& p) {
                              const float back = 1.0f - ease_from(t, 0.0f, END);
                              p.rotations[CHEST].x = -0.35f * back;
                              p.rotations[NECK].x = 0.2f * back;
                              p.rotations[FR_UP].x = -0.4f * back;
                              p.rotations[FR_LOW].x = 0.1f * back;
                          }});
}

}  // namespace demo
