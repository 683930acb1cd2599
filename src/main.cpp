// Woolbane's entry point: the engine's application with the game's node types.
#include "engine/app/application.h"
#include "game/register_game_classes.h"

int main(int argc, char** argv) {
    engine::Application app(woolbane::register_game_classes);
    return app.run(argc, argv);
}
