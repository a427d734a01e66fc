// Draws the home-screen icons and the favicon from Mia's own pixel art (the built-in cast in
// src/content/PremadeCharacters.cpp), whole pixels scaled up on the app's colours:
//
//   node web/icons.mjs <PremadeCharacters.cpp> <output folder>
//
// Writes icon-192.png, icon-512.png, icon-maskable-192.png, icon-maskable-512.png (inside the
// round safe zone a launcher may cut to), apple-touch-icon.png (180) and favicon.png (32).
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';

const PRIMARY = 0x6c5ce7;  // src/content/Theme.h
const SUN = 0xffc93c;
const GRASS = 0x7bc96f;    // the loading picture's grass (web/index.html)
const GRASS_DARK = 0x5aa852;

// Mia's palette, top and legs as the cast lists them: {"Mia", "<guid>", "<palette>", R"(top)", R"(legs)", ...
export function readMia(source) {
  const m = /\{"Mia",\s*"[^"]*",\s*"([^"]*)",\s*R"\(([^)]*)\)",\s*R"\(([^)]*)\)"/.exec(source);
  if (!m) throw new Error('icons: Mia\'s art was not found in the cast');
  const palette = new Map(m[1].trim().split(/\s+/).map((entry) => {
    const [key, hex] = entry.split('=');
    return [key, parseInt(hex.slice(0, 6), 16)];
  }));
  const rows = (m[2] + '\n' + m[3]).split('\n').map((row) => row.trim()).filter(Boolean);
  if (rows.length !== 13 || rows.some((row) => row.length !== 13)) throw new Error('icons: Mia is not 13 x 13');
  return rows.map((row) => [...row].map((key) => {
    if (key === '.') return null;
    if (!palette.has(key)) throw new Error(`icons: Mia's key '${key}' is not in her palette`);
    return palette.get(key);
  }));
}

// A picture of `size` pixels: Mia on a grass line under a purple sky with two sparkles, one art
// pixel drawn as `scale` screen pixels. `across` is how many art pixels the width holds: 17 fills
// the square, 23 keeps everything in the middle 80 % circle a maskable icon is cut to.
function draw(mia, size, across) {
  const pixels = new Uint32Array(size * size).fill(PRIMARY);
  const scale = Math.floor(size / across);
  const left = Math.floor((size - 13 * scale) / 2);
  const top = Math.floor((size - 13 * scale) / 2) - scale;
  const block = (x, y, color) => {
    for (let dy = 0; dy < scale; ++dy) {
      for (let dx = 0; dx < scale; ++dx) {
        const px = left + x * scale + dx, py = top + y * scale + dy;
        if (px >= 0 && py >= 0 && px < size && py < size) pixels[py * size + px] = color;
      }
    }
  };
  const grass = top + 13 * scale;
  for (let y = grass; y < size; ++y) pixels.fill(y < grass + scale ? GRASS : GRASS_DARK, y * size, (y + 1) * size);
  for (const [x, y] of [[-1, 7], [13, 4]]) {  // two sparkles, little plus signs
    for (const [dx, dy] of [[0, 0], [1, 0], [-1, 0], [0, 1], [0, -1]]) block(x + dx, y + dy, SUN);
  }
  mia.forEach((row, y) => row.forEach((color, x) => { if (color !== null) block(x, y, color); }));
  return pixels;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

// An opaque 8-bit RGB PNG.
export function encodePng(pixels, size) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 2;  // RGB
  const raw = Buffer.alloc(size * (1 + size * 3));
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const color = pixels[y * size + x], at = y * (1 + size * 3) + 1 + x * 3;
      raw[at] = color >> 16;
      raw[at + 1] = (color >> 8) & 255;
      raw[at + 2] = color & 255;
    }
  }
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

export const ICONS = [
  ['icon-192.png', 192, 17],
  ['icon-512.png', 512, 17],
  ['icon-maskable-192.png', 192, 23],
  ['icon-maskable-512.png', 512, 23],
  ['apple-touch-icon.png', 180, 17],
  ['favicon.png', 32, 16],
];

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [source, output] = process.argv.slice(2);
  if (!source || !output) {
    console.error('usage: node web/icons.mjs <PremadeCharacters.cpp> <output folder>');
    process.exit(2);
  }
  const mia = readMia(readFileSync(source, 'utf8'));
  mkdirSync(output, { recursive: true });
  for (const [name, size, across] of ICONS) writeFileSync(join(output, name), encodePng(draw(mia, size, across), size));
}
