// make-planet-files SOURCE OUTDIR: converts one VSOP87 distribution file into PLANETS.NDX and
// PLANETS.DAT in OUTDIR.
#include "planet_converter.h"

int main(int argc, char** argv) {
  return converter::Main(argc, argv);
}
