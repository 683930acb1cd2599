// The pause menu's interface texts, merged into the interface table.
#include "tools/demo_shell/pause_menu_texts.h"

#include "tools/demo_shell/ui_text_table.h"

namespace demo_shell {

namespace {

// Rows run Spanish key, English, Italian, Portuguese, told apart by position alone. A translation
// must repeat the conversions of its key in the same order and type, since printf-style
// conversions take their arguments by position: "Ranura %d: %s" becomes "Espaço %d: %s", number
// first and string second. Keys that differ only in case, such as "Opciones" and "OPCIONES" or
// "Cargar" and "CARGAR", stay separate rows because their translations differ in case too. "PAUSA"
// keeps its Italian and Portuguese cells although they equal the key, so that each cell stays in
// its language's position.
const UiText PAUSE_TEXTS[] = {
    {"PAUSA", {"PAUSE", "PAUSA", "PAUSA"}},
    {"Opciones", {"Options", "Opzioni", "Opções"}},
    {"Guardar", {"Save", "Salva", "Salvar"}},
    {"Cargar", {"Load", "Carica", "Carregar"}},
    {"Reiniciar nivel", {"Restart level", "Ricomincia il livello", "Reiniciar fase"}},
    {"Salir del nivel", {"Leave level", "Esci dal livello", "Sair da fase"}},
    {"Salir del juego", {"Quit game", "Esci dal gioco", "Sair do jogo"}},
    {"Laboratorio", {"Laboratory", "Laboratorio", "Laboratório"}},
    {"GUARDAR CHECKPOINT", {"SAVE CHECKPOINT", "SALVA CHECKPOINT", "SALVAR CHECKPOINT"}},
    {"Guardar partida", {"Save game", "Salva partita", "Salvar jogo"}},
    {"Volver", {"Back", "Indietro", "Voltar"}},
    {"CARGAR", {"LOAD", "CARICA", "CARREGAR"}},
    {"Guardado automático", {"Autosave", "Salvataggio automatico", "Salvamento automático"}},
    {"Ranura %d: %s", {"Slot %d: %s", "Slot %d: %s", "Espaço %d: %s"}},
    {"Continuar desde checkpoint", {"Continue from checkpoint", "Continua dal checkpoint", "Continuar do checkpoint"}},
    {"Cargar partida en el plató", {"Load game in the studio", "Carica la partita nello studio", "Carregar jogo no estúdio"}},
    {"¿ESTÁS SEGURO?", {"ARE YOU SURE?", "SEI SICURO?", "TEM CERTEZA?"}},
    {"OPCIONES", {"OPTIONS", "OPZIONI", "OPÇÕES"}},
    {"Música: activar/desactivar", {"Music: on/off", "Musica: attiva/disattiva", "Música: ligar/desligar"}},
    {"Pantalla completa", {"Full screen", "Schermo intero", "Tela cheia"}},
    {"Texturas: original/visor", {"Textures: original/viewer", "Texture: originali/visore", "Texturas: original/visor"}},
    {"Estilo de carga: %s", {"Loading style: %s", "Stile di caricamento: %s", "Estilo de carregamento: %s"}},
    {"Clásico", {"Classic", "Classico", "Clássico"}},
    {"Moderno", {"Modern", "Moderno", "Moderno"}},
    {"Ayudas de cámara: %s", {"Camera assists: %s", "Aiuti della telecamera: %s", "Assistência de câmera: %s"}},
    {"Controles (H)", {"Controls (H)", "Comandi (H)", "Controles (H)"}},
    {"Guardado manual del último checkpoint",
     {"Manual save of the last checkpoint", "Salvataggio manuale dell'ultimo checkpoint", "Salvamento manual do último checkpoint"}},
    {"Ranura vacía o archivo no válido", {"Empty slot or invalid file", "Slot vuoto o file non valido", "Espaço vazio ou arquivo inválido"}},
    {"Primero debes alcanzar un checkpoint",
     {"You must reach a checkpoint first", "Devi prima raggiungere un checkpoint", "Primeiro você precisa alcançar um checkpoint"}},
    {"Guardado automático al completar un nivel",
     {"Saved automatically when a level is won", "Salvataggio automatico al completamento di un livello",
      "Salvo automaticamente ao completar uma fase"}},
    {"Checkpoint guardado", {"Checkpoint saved", "Checkpoint salvato", "Checkpoint salvo"}},
    {"Partida guardada", {"Game saved", "Partita salvata", "Jogo salvo"}},
    {"No se pudo guardar (%d)", {"Could not save (%d)", "Impossibile salvare (%d)", "Não foi possível salvar (%d)"}},
    {"ARRIBA/ABAJO: ELEGIR   ENTER: ACEPTAR",
     {"UP/DOWN: CHOOSE   ENTER: ACCEPT", "SU/GIÙ: SCEGLI   INVIO: ACCETTA", "CIMA/BAIXO: ESCOLHER   ENTER: ACEITAR"}},
    {"ESC: VOLVER", {"ESC: BACK", "ESC: INDIETRO", "ESC: VOLTAR"}},
};

}  // namespace

// The array goes in whole with no separate count, so a new row needs no change here. root is the
// directory that holds assets, and the bool from merge_ui_texts is handed back as it is, which
// leaves acting on a false to the caller. No state is kept here between calls: each one passes the
// full table again.
bool write_pause_menu_texts(const std::filesystem::path& root) { return merge_ui_texts(root, PAUSE_TEXTS); }

}  // namespace demo_shell
