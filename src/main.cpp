// Woolbane's entry point: the engine's application with the game's node types and singletons.
#include "engine/app/application.h"
#include "game/game_singletons.h"
#include "game/register_game_classes.h"

int main(int argc, char** argv) {
    engine::Application app(woolbane::register_game_classes, {}, woolbane::create_game_singletons);
    return app.run(argc, argv);
}
