#pragma once
// The audio platform module: starts the sound device (null output when --headless or when no device
// opens) and closes it at the end of the run.
#include <memory>

#include "engine/platform/app_module.h"

namespace engine {

class ClassRegistry;

std::unique_ptr<AppModule> make_audio_module(const AppOptions& options);
// "AudioPlayer" and "AudioPlayer3D" for scene descriptions.
void register_audio_classes(ClassRegistry& registry);

}  // namespace engine
