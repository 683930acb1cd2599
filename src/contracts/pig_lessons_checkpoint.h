#pragma once
// PigLessonsCheckpoint: what the level snapshot keeps of level 01's pig director ("GrumboLessons"):
// which of its two lessons were played, and its salads (the items it reveals). Found by node name and
// dynamic_cast.
#include <string>

namespace woolbane {

class PigLessonsCheckpoint {
public:
    static constexpr const char* NODE_NAME = "GrumboLessons";
    virtual ~PigLessonsCheckpoint() = default;
    virtual bool without_sheep_played() const = 0;
    virtual bool with_sheep_played() const = 0;
    // Clears the movie in progress and sets both flags.
    virtual void restore_lessons(bool without_sheep, bool with_sheep) = 0;
    virtual int salad_count() const = 0;
    virtual std::string salad_item_id(int index) const = 0;
    virtual void set_salad_revealed(int index) = 0;
    virtual void show_salad(int index) = 0;
};

}  // namespace woolbane
