#include <cstdio>
#include <string_view>

#include "app/configuration.h"
#include "app/program.h"
#include "frame/fenster_graf.h"

namespace {

constexpr const char* Usage =
    "Aufruf: libration [PARAMETERDATEI]\n"
    "        libration --help | --version\n"
    "\n"
    "Zeigt die Libration des Mondes als wachsende Kurve auf dem ganzen Bildschirm.\n"
    "\n"
    "PARAMETERDATEI  fünf Zeilen: Tag, Monat, Jahr, Uhrzeit (hh.mm MEZ) und Zeitschritt in\n"
    "                Tagen, Zahlen mit Dezimalpunkt. Gesucht zuerst im Verzeichnis des\n"
    "                Programms, sonst wie angegeben. Ohne sie fragt das Programm die Werte ab.\n"
    "--help          diesen Text zeigen\n"
    "--version       die Version zeigen\n"
    "\n"
    "Tasten im Lauf: Cursor links/rechts langsamer/schneller, p Pause, e Einzelschritt,\n"
    "s Bild speichern (libration01.gif, ... im aktuellen Verzeichnis), Esc neuer Lauf,\n"
    "Strg+C Ende. Mehr in \"man libration\".\n";

// Writes the text to standard output; false when it could not be written.
bool Print(const char* text) {
  return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Only these two first arguments are options; any other names the parameter file.
  if (argc > 1) {
    const std::string_view first = argv[1];
    if (first == "--version") return Print("libration " LIBRATION_VERSION "\n") ? 0 : 1;
    if (first == "--help") return Print(Usage) ? 0 : 1;
  }
  // The files of the build or install, and this very program. The tick owns the display's
  // state for the whole life of the program.
  return frame::RunProgram(argc, argv,
                           [program = app::Program(app::ProgramConfiguration())](
                               graphics::Screen& screen, frame::KeyBuffer& keys) mutable {
                             app::ProgramTick(program, screen, keys);
                           });
}
