// After the browser build is linked: writes its service worker (web/sw.js) with the build's
// files, a hash of each and the build's version (a hash of them all), and gathers what a web
// host needs into <build>/dist:
//
//   node web/dist.mjs <build folder>
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { ICONS } from './icons.mjs';

export const APP_FILES = ['index.html', 'storystage.js', 'storystage.wasm', 'storystage.data',
  'manifest.webmanifest', ...ICONS.map(([name]) => name)];
export const WORKER = 'sw.js';

const digest = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 16);

// Writes <folder>/sw.js for the app's files in <folder>; returns the build's version.
export function writeWorker(folder) {
  const files = Object.fromEntries(APP_FILES.map((name) => [name, digest(readFileSync(join(folder, name)))]));
  const version = digest(JSON.stringify(files));
  const template = readFileSync(fileURLToPath(new URL(WORKER, import.meta.url)), 'utf8');
  const stamped = template.replace(/\/\*BUILD\*\/.*\/\*BUILD\*\//, () => `/*BUILD*/${JSON.stringify({ version, files })}/*BUILD*/`);
  if (stamped === template) throw new Error('dist: the worker has no /*BUILD*/ line to stamp');
  writeFileSync(join(folder, WORKER), stamped);
  return version;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const build = resolve(process.argv[2] || 'build-web');
  const version = writeWorker(build);
  const dist = join(build, 'dist');
  rmSync(dist, { recursive: true, force: true });
  mkdirSync(dist);
  for (const name of [...APP_FILES, WORKER]) {
    copyFileSync(join(build, name), join(dist, name));
    // The compressed copies web/pack.mjs wrote, for a host that sends them as they are.
    for (const packed of [`${name}.br`, `${name}.gz`]) {
      if (existsSync(join(build, packed))) copyFileSync(join(build, packed), join(dist, packed));
    }
  }
  console.log(`dist: build ${version} in ${dist}`);
}
