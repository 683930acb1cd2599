#pragma once
// The sheepdog's clips for its reactions and its sheep carrying (see dulo_reaction_clips.cpp), and
// its second carrying joint.
#include "tools/demo_models/model_spec.h"

namespace demo {

// The joints of the wolf-shaped body the clips move, by their index in the body's own order.
struct DuloBody {
    int pelvis, chest, neck, head, tail;
    int fl_up, fl_low, fr_up, fr_low, bl_up, bl_low, br_up, br_low;
    float root_y;
};

// "squash", "squash1", "squash2" (knocked out, lying, getting up), "hypnos1", "hypnos2", "walk2"
// (charmed, swaying, walking after the tune), "carry1a", "carry1b", "carry2a", "carry2b", "carry3a",
// "walk4", "walk5" (picking sheep up, lifting, putting down, carrying) and "default" (the portrait).
void add_dulo_reaction_clips(ModelSpec& dulo, const DuloBody& body);

// The sheep's "carry1b": carried in the guard's arms, it kicks its legs and looks about.
void add_sheep_held_by_dulo_clip(ModelSpec& sheep, int head, int fl, int fr, int bl, int br);

// Joint 20, the second carried sheep's, mirroring joint 14 on the other foreleg; called on the body
// in its final joint order, whose joint 13 is the other lower foreleg.
void add_dulo_carry_joint(ModelSpec& dulo);

}  // namespace demo
