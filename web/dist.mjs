// After the browser build is linked: writes its service worker (web/sw.js) with the build's
// version, a hash of the app's files, and gathers what a web host needs into <build>/dist:
//
//   node web/dist.mjs <build folder>
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { ICONS } from './icons.mjs';

export const APP_FILES = ['index.html', 'storystage.js', 'storystage.wasm', 'storystage.data',
  'manifest.webmanifest', ...ICONS.map(([name]) => name)];
export const WORKER = 'sw.js';

export function stampWorker(template, version, files) {
  const build = JSON.stringify({ version, files });
  const stamped = template.replace(/\/\*BUILD\*\/.*\/\*BUILD\*\//, `/*BUILD*/${build}/*BUILD*/`);
  if (stamped === template) throw new Error('dist: the worker has no /*BUILD*/ line to stamp');
  return stamped;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const build = resolve(process.argv[2] || 'build-web');
  const hash = createHash('sha256');
  for (const name of APP_FILES) hash.update(name).update('\0').update(readFileSync(join(build, name)));
  const version = hash.digest('hex').slice(0, 16);
  const template = readFileSync(fileURLToPath(new URL(WORKER, import.meta.url)), 'utf8');
  writeFileSync(join(build, WORKER), stampWorker(template, version, APP_FILES));

  const dist = join(build, 'dist');
  rmSync(dist, { recursive: true, force: true });
  mkdirSync(dist);
  for (const name of [...APP_FILES, WORKER]) copyFileSync(join(build, name), join(dist, name));
  console.log(`dist: build ${version} in ${dist}`);
}
