// One peer library's libration for the same instants as bench/peers_compare.sh gives the table
// tool: Julian Days 2451545, 2451546, ... (one a day). Prints microseconds per instant and a
// checksum, so that nothing is optimised away. For measurement only; the libraries are not
// part of this project and are looked up in the directory given as the first argument.
// Usage: node bench/peers.cjs NODE_MODULES_PARENT (astronomy-engine|astronomia) COUNT
"use strict";
const { createRequire } = require("module");
const path = require("path");

const [where, which, countText] = process.argv.slice(2);
const load = createRequire(path.join(path.resolve(where), "package.json"));
const count = Number(countText);
const firstJd = 2451545;

let run;
if (which === "astronomy-engine") {
  const Astronomy = load("astronomy-engine");
  // Its Libration takes days since J2000 (UT): optical and physical libration, no position angle.
  run = (jd) => Astronomy.Libration(jd - 2451545).elon;
} else if (which === "astronomia") {
  const { moon, planetposition } = load("astronomia");
  const earth = new planetposition.Planet(load("astronomia/data/vsop87Bearth").default);
  // Meeus's physical ephemeris: librations, position angle, the Sun from VSOP87, nutation.
  run = (jd) => {
    const [selenographic, positionAngle] = moon.physical(jd, earth);
    return selenographic.lon + positionAngle;
  };
} else {
  console.error(`unknown library ${which}`);
  process.exit(2);
}

let sum = 0;
const start = process.hrtime.bigint();
for (let k = 0; k < count; ++k) sum += run(firstJd + k);
const ns = Number(process.hrtime.bigint() - start);
console.log(`${which}: ${(ns / 1000 / count).toFixed(2)} us per instant (checksum ${sum.toFixed(6)})`);
