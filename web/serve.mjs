#!/usr/bin/env node
// A small static file server for the page, on 127.0.0.1 only: `make serve`,
// the browser test and the idle benchmark use it.
//
//   node web/serve.mjs DIR [PORT]      PORT 0 (the default) takes a free port
//
// It prints "serving http://127.0.0.1:PORT/" once it listens, and one line
// when the port cannot be had (status 1); Ctrl+C stops it. GET and HEAD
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

// One line for a port that cannot be had, instead of a stack trace.
function listenError(error, port) {
  const where = `127.0.0.1:${port}`;
  if (error.code === 'EADDRINUSE') return `serve: ${where} is in use by another program; choose another port (make serve WEB_PORT=${port + 1})`;
  if (error.code === 'EACCES') return `serve: this user may not listen on ${where}; choose a port above 1023 (make serve WEB_PORT=8000)`;
  return `serve: cannot listen on ${where}: ${error.message}`;
}

function parsePort(text) {
  const port = /^[0-9]+$/.test(text) ? Number(text) : NaN;
  return port >= 0 && port <= 65535 ? port : null;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root, portText = '0'] = process.argv.slice(2);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve: ${root || '(no folder given)'} holds no index.html; build the page with \`make web\``);
    process.exit(2);
  }
  const port = parsePort(portText);
  if (port === null) {
    console.error(`serve: ${portText} is not a port (0 to 65535; 0 takes a free one)`);
    process.exit(2);
  }
  let server;
  try {
    server = await serve(root, port);
  } catch (error) {
    console.error(listenError(error, port));
    process.exit(1);
  }
  // Ctrl+C (or a kill) ends the server quietly with status 0, so that make
  // reports no interrupted recipe.
  for (const signal of ['SIGINT', 'SIGTERM']) {
    process.on(signal, () => {
      server.close();
      console.log('\nserve: stopped');
      process.exit(0);
    });
  }
  console.log(`serving http://127.0.0.1:${server.address().port}/ (Ctrl+C stops it)`);
}
