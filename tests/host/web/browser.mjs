// Headless Chromium for the browser host's test and benchmark: the installed
// browser started with a fresh profile and only the flags named here, the
// page served from 127.0.0.1, and playwright-core (from the npm packages the
// scripts install next to the build) attached over the DevTools protocol.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

import { serve } from '../../../web/serve.mjs';

export const CHROMIUM_FLAGS = [
  '--headless',
  '--disable-gpu',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

const CHROMIUM_NAMES = ['chromium', 'chromium-browser'];

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of CHROMIUM_NAMES) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

// playwright-core from the folder the scripts installed it into.
export function loadPlaywright(modulesDir) {
  const require = createRequire(path.join(path.resolve(modulesDir), 'package.json'));
  return require('playwright-core');
}

// Starts Chromium and resolves once its DevTools endpoint is known. Its
// profile and its own temporary files (org.chromium.Chromium.* folders) go
// into the session folder, which the caller removes.
function startChromium(executable, session, width, height) {
  const profile = path.join(session, 'profile');
  const tmp = path.join(session, 'tmp');
  fs.mkdirSync(profile);
  fs.mkdirSync(tmp);
  const flags = [...CHROMIUM_FLAGS, `--user-data-dir=${profile}`, '--remote-debugging-port=0',
    `--window-size=${width},${height}`];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');  // its sandbox refuses root
  // In a process group of its own, so that its helper processes end with it.
  const env = { ...process.env, TMPDIR: tmp, HOME: session };
  const child = spawn(executable, [...flags, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'], detached: true, env });
  const endGroup = () => {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      // the group has ended already
    }
  };
  // However this script ends, the browser ends too; once it has ended, the
  // handlers go (a benchmark opens many browsers one after the other).
  const onSignal = () => { endGroup(); process.exit(1); };
  process.once('exit', endGroup);
  for (const signal of ['SIGINT', 'SIGTERM']) process.once(signal, onSignal);
  child.once('exit', () => {
    process.off('exit', endGroup);
    for (const signal of ['SIGINT', 'SIGTERM']) process.off(signal, onSignal);
  });
  return new Promise((resolve, reject) => {
    let log = '';
    const timer = setTimeout(() => fail(new Error('Chromium did not open its DevTools endpoint in 30 s')), 30000);
    function fail(error) {
      clearTimeout(timer);
      endGroup();
      reject(new Error(`${error.message}\n${log.slice(-2000)}`));
    }
    child.on('error', fail);
    const endedEarly = (code) => fail(new Error(`Chromium ended at start-up (exit ${code})`));
    child.on('exit', endedEarly);
    child.stderr.on('data', (chunk) => {
      log += chunk;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(log);
      if (m) {
        clearTimeout(timer);
        child.off('exit', endedEarly);
        resolve({ child, endpoint: m[1] });
      }
    });
  });
}

// Serves pageDir, starts Chromium, opens the page at query. Returns what the
// caller needs and a close() that ends all of it.
export async function openPage({ pageDir, modulesDir, query = '', width = 1400, height = 1000 }) {
  const executable = findChromium();
  if (!executable) throw new Error('no chromium found (scripts/deps.sh installs it)');
  const { chromium } = loadPlaywright(modulesDir);
  const server = await serve(pageDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/index.html${query}`;
  const session = fs.mkdtempSync(path.join(os.tmpdir(), 'somarik-chromium-'));
  let child = null;
  let browser = null;
  const close = async () => {
    if (browser) await browser.close().catch(() => {});
    if (child && child.exitCode === null) {
      child.kill('SIGTERM');
      await new Promise((resolve) => {
        const timer = setTimeout(() => { child.kill('SIGKILL'); resolve(); }, 5000);
        child.once('exit', () => { clearTimeout(timer); resolve(); });
      });
    }
    if (child) {
      try {
        process.kill(-child.pid, 'SIGKILL');  // what is left of its process group
      } catch {
        // the group has ended already
      }
    }
    server.close();
    // The browser's helper processes may still be writing to the profile for a moment.
    try {
      fs.rmSync(session, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (error) {
      console.error(`note: the browser's session folder ${session} could not be removed: ${error.message}`);
    }
  };
  try {
    ({ child } = await startChromium(executable, session, width, height).then((started) => {
      child = started.child;
      return started;
    }).then(async (started) => {
      browser = await chromium.connectOverCDP(started.endpoint);
      return started;
    }));
    const context = browser.contexts()[0];
    const page = context.pages()[0] || (await context.newPage());
    await page.setViewportSize({ width, height });
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.goto(url);
    return { page, browser, child, url, errors, close };
  } catch (error) {
    await close();
    throw error;
  }
}

// Waits until the program waits for input with nothing queued and the frame
// shown, then a little longer to be sure it stays so.
export async function waitSettled(page, timeoutMs = 20000) {
  await page.waitForFunction(() => window.somarik && window.somarik.settled(), null, { timeout: timeoutMs, polling: 20 });
}
