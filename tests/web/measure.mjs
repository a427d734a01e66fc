// Measures the browser build (make bench-web): what a first visit downloads, raw and gzipped, and
// the time from navigation to the app's first frame in headless Chromium (median of 5 visits,
// each with a fresh profile, so nothing is cached).
//
//   node tests/web/measure.mjs [<build folder>]          (default: build-web)
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { startServer } from '../../web/serve.mjs';
import { launch, open } from './chromium.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const build = resolve(process.argv[2] || join(here, '../../build-web'));
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;

let raw = 0, packed = 0;
console.log('download        raw        gzipped');
for (const name of ['index.html', 'storystage.js', 'storystage.wasm', 'storystage.data']) {
  const bytes = readFileSync(join(build, name));
  const gz = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += gz;
  console.log(`${name.padEnd(16)}${kb(bytes.length).padStart(9)}${kb(gz).padStart(13)}`);
}
console.log(`${'all'.padEnd(16)}${kb(raw).padStart(9)}${kb(packed).padStart(13)}`);

const { server, url } = await startServer(build, 0);
const times = [];
for (let i = 0; i < 5; ++i) {
  const profile = mkdtempSync(join(tmpdir(), 'storystage-measure-'));
  const context = await launch(profile, { width: 1024, height: 768 });
  const page = await open(context, url);
  times.push(await page.evaluate(() => window.storyStageFirstFrame));
  await context.close();
  rmSync(profile, { recursive: true, force: true });
}
server.close();
times.sort((a, b) => a - b);
console.log(`first frame after navigation: median ${times[2].toFixed(0)} ms (${times.map((t) => t.toFixed(0)).join(', ')} ms)`);
