// One peer library's table for the same instants as bench/peers_compare.sh gives the table
// tool: Julian Days FIRST, FIRST + 1, ... (one a day), written as the same 19-column CSV as
// `libration-cli table`, each column from the peer's own routines (where the peer has no such
// quantity, the nearest it offers; see bench/README.md). For measurement only; the libraries
// are not part of this project and are looked up in the directory given as the first argument.
// Usage: node bench/peers.cjs NODE_MODULES_PARENT (astronomy-engine|astronomia) COUNT [FIRST]
"use strict";
const { createRequire } = require("module");
const path = require("path");

const [where, which, countText, firstText] = process.argv.slice(2);
const load = createRequire(path.join(path.resolve(where), "package.json"));
const count = Number(countText);
const firstJd = firstText === undefined ? 2451545 : Number(firstText);
const deg = 180 / Math.PI;

const header =
  "jd,datetime_mez,libration_l,libration_b,optical_l,optical_b,physical_l,physical_b," +
  "position_angle,phase_angle,illuminated_fraction,bright_limb_angle,moon_ra,moon_dec,pole_x," +
  "pole_y,subsolar_l,subsolar_b,colongitude\n";

// The civil time in MEZ (UT + 1 h), to the second, as the table writes it.
function mez(jd) {
  return new Date(Math.round((jd - 2440587.5) * 86400000) + 3600000).toISOString().slice(0, 19);
}

function reduce360(x) {
  const r = x % 360;
  return r < 0 ? r + 360 : r;
}

// Position angle of the midpoint of the bright limb from the two apparent places (radians).
function brightLimb(ra, dec, ra0, dec0) {
  return Math.atan2(Math.cos(dec0) * Math.sin(ra0 - ra),
    Math.sin(dec0) * Math.cos(dec) - Math.cos(dec0) * Math.sin(dec) * Math.cos(ra0 - ra));
}

// The lunar pole from the ecliptic pole as the table gives it, from the total latitude
// libration b, the position angle P and the apparent place, turned by the mean obliquity eps.
function pole(b, P, ra, dec, eps) {
  // Unit vector (0, 0, 1) tilted by b about y, by -P about x, by dec about y, by -ra about z.
  let x = Math.sin(b), y = 0, z = Math.cos(b);
  [y, z] = [y * Math.cos(P) + z * Math.sin(P), -y * Math.sin(P) + z * Math.cos(P)];
  [x, z] = [x * Math.cos(dec) + z * Math.sin(dec), -x * Math.sin(dec) + z * Math.cos(dec)];
  [x, y] = [x * Math.cos(ra) + y * Math.sin(ra), -x * Math.sin(ra) + y * Math.cos(ra)];
  [y, z] = [y * Math.cos(eps) + z * Math.sin(eps), -y * Math.sin(eps) + z * Math.cos(eps)];
  return [x * deg, y * deg];
}

let row;
if (which === "astronomy-engine") {
  const A = load("astronomy-engine");
  const here = new A.Observer(0, 0, 0);
  const eqjToEcl = A.Rotation_EQJ_ECL();
  row = (jd) => {
    const t = A.MakeTime(jd - 2451545);
    const lib = A.Libration(t);  // optical and physical together
    const moon = A.Equator(A.Body.Moon, t, here, true, true);
    const moonJ2000 = A.Equator(A.Body.Moon, t, here, false, true);
    const sun = A.Equator(A.Body.Sun, t, here, true, true);
    const axis = A.RotationAxis(A.Body.Moon, t);
    const ill = A.Illumination(A.Body.Moon, t);
    const ra = moon.ra * 15 / deg, dec = moon.dec / deg;
    const raJ = moonJ2000.ra * 15 / deg, decJ = moonJ2000.dec / deg;
    const raP = axis.ra * 15 / deg, decP = axis.dec / deg;
    const P = brightLimb(raJ, decJ, raP, decP);  // the axis's position angle
    const limb = brightLimb(ra, dec, sun.ra * 15 / deg, sun.dec / deg);
    const north = A.RotateVector(eqjToEcl, axis.north);
    // The Sun seen from the Moon in the Moon's body frame: pole and prime meridian of the axis.
    const s = A.GeoVector(A.Body.Sun, t, true), m = A.GeoMoon(t);
    const v = { x: s.x - m.x, y: s.y - m.y, z: s.z - m.z };
    const cr = Math.cos(raP), sr = Math.sin(raP), cd = Math.cos(decP), sd = Math.sin(decP);
    const w = axis.spin / deg;
    // Into the frame with z on the pole and x at the node of the equator, then by the spin.
    const x1 = -sr * v.x + cr * v.y, y1 = -sd * cr * v.x - sd * sr * v.y + cd * v.z;
    const z1 = cd * cr * v.x + cd * sr * v.y + sd * v.z;
    const x2 = Math.cos(w) * x1 + Math.sin(w) * y1, y2 = -Math.sin(w) * x1 + Math.cos(w) * y1;
    const subL = Math.atan2(y2, x2) * deg, subB = Math.atan2(z1, Math.hypot(x2, y2)) * deg;
    return [lib.elon, lib.elat, lib.elon, lib.elat, 0, 0, P * deg, ill.phase_angle,
      ill.phase_fraction, reduce360(limb * deg), moon.ra * 15, moon.dec, -north.x * deg,
      north.y * deg, subL, subB, reduce360(90 - subL)];
  };
} else if (which === "astronomia") {
  const { moon, moonposition, nutation, coord, solar, base, moonillum, planetposition } =
    load("astronomia");
  const earth = new planetposition.Planet(load("astronomia/data/vsop87Bearth").default);
  row = (jd) => {
    const { lon, lat, range } = moonposition.position(jd);
    const m = new moon.Moon(jd);
    const [lo, bo, A] = m.optical(lon, lat);
    const [lp, bp] = m.physical(A, bo);
    const [l, b] = m.lib(lon, lat);
    const P = m.pa(lon, lat, b);
    const [l0, b0] = m.sun(lon, lat, range, earth);
    const [dpsi, deps] = nutation.nutation(jd);
    const eps0 = nutation.meanObliquity(jd);
    const eps = eps0 + deps;
    const equ = new coord.Ecliptic(lon + dpsi, lat).toEquatorial(eps);
    const sunEcl = solar.apparentVSOP87(earth, jd);
    const sunEqu = new coord.Ecliptic(sunEcl.lon, sunEcl.lat).toEquatorial(eps);
    const i = moonillum.phaseAngleEcliptic({ lon: lon + dpsi, lat, range: range / 149597870 },
      { lon: sunEcl.lon, range: sunEcl.range });
    const [px, py] = pole(b, P, equ.ra, equ.dec, eps0);
    return [l * deg, b * deg, lo * deg, bo * deg, lp * deg, bp * deg, P * deg, i * deg,
      base.illuminated(i), reduce360(base.limb(equ, sunEqu) * deg), equ.ra * deg,
      equ.dec * deg, px, py, l0 * deg, b0 * deg, reduce360(90 - l0 * deg)];
  };
} else {
  console.error(`unknown library ${which}`);
  process.exit(2);
}

// Rows go out in blocks, as the table tool writes them.
let out = header;
for (let k = 0; k < count; ++k) {
  const jd = firstJd + k;
  out += jd.toFixed(6) + "," + mez(jd) + "," + row(jd).map((v) => v.toFixed(6)).join(",") + "\n";
  if (out.length > 1 << 16) {
    process.stdout.write(out);
    out = "";
  }
}
process.stdout.write(out);
