#pragma once
namespace engine { class ClassRegistry; }

namespace woolbane {

// The level mechanics: the climb zones of the climb file and the cover rocks of entity class 35.
void register_mechanics_classes(engine::ClassRegistry& registry);

}  // namespace woolbane
