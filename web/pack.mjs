// The build's last step for the page (CMakeLists.txt): writes the page with the sizes of what it
// downloads, so that its loading picture can show the whole download, and beside every file
// the compressed copies a server sends instead (.br and .gz, web/serve.mjs).
//
//   node web/pack.mjs <page source> <build folder> <program name>
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { brotliCompress, constants, gzip } from 'node:zlib';

const [source, folder, name] = process.argv.slice(2);
const downloads = [`${name}.js`, `${name}.wasm`, `${name}.data`];

const sizes = {};
for (const file of downloads) sizes[file] = readFileSync(join(folder, file)).length;
const page = readFileSync(source, 'utf8');
const marker = 'var SIZES = {};';
if (!page.includes(marker)) throw new Error(`${source} has no "${marker}" for the download sizes`);
writeFileSync(join(folder, 'index.html'), page.replace(marker, `var SIZES = ${JSON.stringify(sizes)};`));

const brotli = promisify(brotliCompress);
const gzipped = promisify(gzip);
await Promise.all(['index.html', ...downloads].map(async (file) => {
  const bytes = readFileSync(join(folder, file));
  const [br, gz] = await Promise.all([
    brotli(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }),
    gzipped(bytes, { level: 9 }),
  ]);
  writeFileSync(join(folder, `${file}.br`), br);
  writeFileSync(join(folder, `${file}.gz`), gz);
}));
