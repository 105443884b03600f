#!/usr/bin/env node
// A small static file server for the page, on 127.0.0.1 only: `make serve`,
// the browser test and the idle benchmark use it.
//
//   node web/serve.mjs DIR [PORT]      PORT 0 (the default) takes a free port
//
// It prints "serving http://127.0.0.1:PORT/" once it listens. GET and HEAD
// only; a path outside DIR is refused; .wasm goes out as application/wasm so
// that the browser compiles it while it arrives.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.json': 'application/json',
};

function answer(res, status, text) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
  res.end(text + '\n');
}

function fileFor(root, url) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(url, 'http://127.0.0.1').pathname);
  } catch {
    return null;
  }
  if (pathname.endsWith('/')) pathname += 'index.html';
  const file = path.resolve(root, '.' + pathname);
  return file.startsWith(root + path.sep) ? file : null;
}

// Starts serving root; resolves to the server once it listens.
export function serve(root, port = 0) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') return answer(res, 405, 'only GET and HEAD');
    const file = fileFor(base, req.url);
    if (file === null) return answer(res, 403, 'outside the page');
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) return answer(res, 404, 'not found');
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-cache',
      });
      if (req.method === 'HEAD') return res.end();
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root, port = '0'] = process.argv.slice(2);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve: ${root || '(no folder given)'} holds no index.html; build the page with \`make web\``);
    process.exit(2);
  }
  const server = await serve(root, Number(port));
  console.log(`serving http://127.0.0.1:${server.address().port}/ (Ctrl+C stops it)`);
}
