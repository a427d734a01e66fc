// Measures the browser build (make bench-web), each figure against its goal where it has one:
// - what a first visit downloads, raw and as sent (compressed), and what a second visit sends
//   (a reload with a warm cache: only revalidations), counted by Chromium itself, with the
//   service worker kept out (the browser's cache alone, as where no worker runs);
// - the time from navigation to the app's first frame in headless Chromium, on loopback (median
//   of 5 visits) and on emulated 3G (1.6 Mbit/s down, 150 ms latency; median of 3), each visit
//   with a fresh profile, so nothing is cached;
// - Lighthouse's mobile audit of the page, three times: every category's median score
//   (tests/web/lighthouse, which make bench-web installs; skipped, saying so, when it is not
//   there).
//
//   node tests/web/measure.mjs [<build folder>]          (default: build-web)
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { startServer } from '../../web/serve.mjs';
import { findChromium, launch } from './chromium.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const build = resolve(process.argv[2] || join(here, '../../build-web'));
const FILES = ['index.html', 'storystage.js', 'storystage.wasm', 'storystage.data'];
const GOALS = { secondVisit: 5 * 1024, firstFrame3g: 8000, lighthouse: 90 };
const THREE_G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

const kb = (bytes) => `${(bytes / 1024).toFixed(bytes < 10240 ? 1 : 0)} KB`;
const size = (file) => (existsSync(file) ? readFileSync(file).length : 0);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const against = (ok, goal) => `${ok ? 'meets' : 'MISSES'} the goal of ${goal}`;

console.log('file                  raw      brotli     gzip');
let raw = 0;
for (const name of FILES) {
  const file = join(build, name);
  raw += size(file);
  console.log(`${name.padEnd(16)}${kb(size(file)).padStart(9)}${kb(size(file + '.br')).padStart(11)}${kb(size(file + '.gz')).padStart(9)}`);
}

// One visit with a fresh profile; `reload` visits a second time with what the first cached.
// Returns the time of the first frame and the bytes each visit took off the network (headers
// and bodies as sent), as Chromium counts them.
async function visit(server, url, { network, reload = false } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'storystage-measure-'));
  const context = await launch(profile, { width: 1024, height: 768 }, { serviceWorkers: 'block' });
  try {
    const page = context.pages()[0] || (await context.newPage());
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    if (network) await cdp.send('Network.emulateNetworkConditions', network);
    let bytes = 0;
    cdp.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
    await page.goto(url);
    await page.waitForFunction(() => window.storyStageFirstFrame, null, { timeout: 120000 });
    const result = { firstFrame: await page.evaluate(() => window.storyStageFirstFrame), bytes };
    if (reload) {
      await page.waitForTimeout(500);
      bytes = 0;
      const answers = [];
      const note = (request, response) => response.on('finish', () => answers.push(response.statusCode));
      server.on('request', note);
      await page.reload();
      await page.waitForFunction(() => window.storyStageFirstFrame, null, { timeout: 120000 });
      await page.waitForTimeout(500);
      server.off('request', note);
      result.secondVisit = bytes;
      result.answers = answers;
    }
    return result;
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

// Three audits, as one varies with the machine's load; each category's median score (and the
// range) against the goal, with the audits that cost the median run points. Run beside the
// server in this process, so never synchronously.
async function lighthouse(url) {
  const cli = join(here, 'lighthouse/node_modules/.bin/lighthouse');
  if (!existsSync(cli)) {
    console.log('Lighthouse: not installed (make bench-web installs it in tests/web/lighthouse)');
    return;
  }
  const reports = [];
  for (let i = 0; i < 3; ++i) {
    const { stdout } = await promisify(execFile)(cli, [url, '--quiet', '--output=json', '--output-path=stdout',
      '--chrome-flags=--headless=new --no-sandbox --disable-gpu --enable-unsafe-swiftshader'], {
      env: { ...process.env, CHROME_PATH: findChromium() }, maxBuffer: 64 << 20,
    });
    const report = JSON.parse(stdout);
    if (report.runtimeError) console.log(`Lighthouse: ${report.runtimeError.code} ${report.runtimeError.message}`);
    reports.push(report);
  }
  console.log('Lighthouse, mobile (median of 3 runs, and their range):');
  for (const id of Object.keys(reports[0].categories)) {
    const runs = reports.map((report) => ({ report, score: report.categories[id].score }));
    const computed = runs.filter((run) => run.score !== null).sort((a, b) => a.score - b.score);
    const title = reports[0].categories[id].title;
    if (computed.length < runs.length) {
      console.log(`  ${title.padEnd(16)}not computed in ${runs.length - computed.length} of ${runs.length}   ` +
        against(false, `>= ${GOALS.lighthouse}`));
    }
    if (!computed.length) continue;
    const middle = computed[Math.floor(computed.length / 2)];
    const score = Math.round(middle.score * 100);
    const range = `${Math.round(computed[0].score * 100)}-${Math.round(computed.at(-1).score * 100)}`;
    console.log(`  ${title.padEnd(16)}${String(score).padStart(4)} (${range})   ` + against(score >= GOALS.lighthouse, `>= ${GOALS.lighthouse}`));
    for (const ref of middle.report.categories[id].auditRefs) {
      const audit = middle.report.audits[ref.id];
      if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
        console.log(`    ${audit.title}: ${audit.displayValue || Math.round(audit.score * 100)}`);
      }
    }
  }
}

const { server, url } = await startServer(build, 0);
try {
  const first = await visit(server, url, { reload: true });
  const revalidated = first.answers.filter((status) => status === 304).length;
  console.log(`first visit: ${kb(raw)} raw, ${kb(first.bytes)} as sent`);
  console.log(`second visit (a reload with a warm cache): ${kb(first.secondVisit)} as sent, ` +
    `${revalidated} of ${first.answers.length} requests answered 304 (unchanged)   ` +
    against(first.secondVisit <= GOALS.secondVisit, kb(GOALS.secondVisit)));

  const loopback = [first.firstFrame];
  for (let i = 1; i < 5; ++i) loopback.push((await visit(server, url)).firstFrame);
  console.log(`first frame on loopback: median ${median(loopback).toFixed(0)} ms ` +
    `(${loopback.map((t) => t.toFixed(0)).join(', ')} ms)`);

  const slow = [];
  for (let i = 0; i < 3; ++i) slow.push((await visit(server, url, { network: THREE_G })).firstFrame);
  console.log(`first frame on emulated 3G (1.6 Mbit/s, 150 ms): median ${(median(slow) / 1000).toFixed(1)} s ` +
    `(${slow.map((t) => (t / 1000).toFixed(1)).join(', ')} s)   ` + against(median(slow) <= GOALS.firstFrame3g, '8 s'));

  await lighthouse(url);
} finally {
  server.close();
}
