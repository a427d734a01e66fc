// Serves the browser build, on this machine only unless another address is given.
//
//   node web/serve.mjs [<folder> [<port> [<host>]]]   (default: build-web, 8080, 127.0.0.1; port 0
//                                                      picks a free one; host 0.0.0.0: every network)
//
// The smoke test (tests/web/smoke.mjs) starts it the same way through startServer().
//
// A file is sent as its compressed copy beside it (.br or .gz, written by web/pack.mjs) when the
// browser takes that encoding, with a strong ETag for each, and revalidated on every visit: an
// unchanged file costs a reload a 304 and no body.
import { createHash } from 'node:crypto';
import { createReadStream } from 'node:fs';
import { readFile, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.ttf': 'font/ttf',
};

// Best first.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The codings an Accept-Encoding header allows ("gzip, deflate, br", "br;q=0" refuses br).
function acceptedCodings(header) {
  const codings = new Set();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) codings.add(name);
  }
  return codings;
}

// The file to send for `file`: a compressed copy the request accepts and that is not older than
// the file itself (a stale copy is never sent), else the file.
async function variant(file, info, accepted) {
  for (const [coding, suffix] of ENCODINGS) {
    if (!accepted.has(coding) && !accepted.has('*')) continue;
    try {
      const packed = await stat(file + suffix);
      if (packed.isFile() && packed.mtimeMs >= info.mtimeMs) return { path: file + suffix, info: packed, coding };
    } catch {
      // no such copy
    }
  }
  return { path: file, info, coding: null };
}

// A strong ETag from the bytes sent, kept while the file's size and time stay the same.
const tags = new Map();
async function entityTag(path, info) {
  const known = tags.get(path);
  if (known && known.size === info.size && known.mtimeMs === info.mtimeMs) return known.tag;
  const tag = '"' + createHash('sha256').update(await readFile(path)).digest('base64url').slice(0, 27) + '"';
  tags.set(path, { size: info.size, mtimeMs: info.mtimeMs, tag });
  return tag;
}

// If-None-Match compares weakly: W/"x" matches "x".
function matches(header, tag) {
  if (!header) return false;
  if (header.trim() === '*') return true;
  return header.split(',').some((t) => t.trim().replace(/^W\//, '') === tag);
}

export function startServer(folder, port = 0, host = '127.0.0.1') {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();  // a malformed address: refused, and the server goes on
      return;
    }
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const info = await stat(file);
      if (!info.isFile()) throw new Error('not a file');
      const sent = await variant(file, info, acceptedCodings(request.headers['accept-encoding']));
      const tag = await entityTag(sent.path, sent.info);
      const headers = { 'Cache-Control': 'no-cache', ETag: tag, Vary: 'Accept-Encoding' };
      if (matches(request.headers['if-none-match'], tag)) {
        response.writeHead(304, headers).end();
        return;
      }
      headers['Content-Type'] = TYPES[extname(file)] || 'application/octet-stream';
      headers['Content-Length'] = sent.info.size;
      if (sent.coding) headers['Content-Encoding'] = sent.coding;
      response.writeHead(200, headers);
      if (request.method === 'HEAD') response.end();
      else createReadStream(sent.path).pipe(response);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      done({ server, url: `http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${server.address().port}/` });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] || 'build-web';
  const port = Number(process.argv[3] ?? 8080);
  const host = process.argv[4] || '127.0.0.1';
  const { server, url } = await startServer(folder, port, host);
  console.log(`Story Stage is at ${url} (Ctrl+C stops it)`);
  if (host === '0.0.0.0') {
    // What a tablet on the same network opens; plain HTTP there: no install, no offline.
    for (const address of Object.values(networkInterfaces()).flat()) {
      if (address.family === 'IPv4' && !address.internal) console.log(`  on this network: http://${address.address}:${server.address().port}/`);
    }
  }
}
