// The browser host's end-to-end test: plays an input script in the page with
// real key and mouse events (through the DevTools protocol, as a user's
// would come) and at each `shot NAME` line reads the screen's canvas back and
// compares it, pixel for pixel, with NAME from the headless run of the same
// script. Before each line it waits until the program waits for input with
// nothing queued, as the headless host hands a scripted line out only once
// the program has been seen waiting.
//
//   node browser_test.mjs --page DIR --modules DIR --script FILE --expected DIR --out DIR
//
// On a mismatch it writes NAME.actual.pbm and NAME.diff.pbm (black where the
// two differ) to --out and names them. Exit status 0 when every shot matches.
import fs from 'node:fs';
import path from 'node:path';

import { openPage, waitSettled } from './browser.mjs';

const KEY_NAMES = {
  enter: 'Enter', esc: 'Escape', backspace: 'Backspace', tab: 'Tab', shifttab: 'Shift+Tab', space: 'Space',
  up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight',
  pgup: 'PageUp', pgdn: 'PageDown', home: 'Home', end: 'End', ins: 'Insert', del: 'Delete',
};

function args() {
  const out = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) out[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const name of ['page', 'modules', 'script', 'expected', 'out'])
    if (!out[name]) throw new Error(`--${name} is missing`);
  return out;
}

// The script's lines as actions; the same format the headless host reads.
function readScript(file) {
  const actions = [];
  let expectQuit = false;
  fs.readFileSync(file, 'utf8').split('\n').forEach((raw, index) => {
    const line = raw.trim();
    if (line.startsWith('# expect: quit')) expectQuit = true;
    if (line === '' || line.startsWith('#')) return;
    const [word, ...rest] = line.split(/\s+/);
    const numbers = rest.map(Number);
    const where = `${path.basename(file)}:${index + 1}`;
    const bad = (why) => { throw new Error(`${where}: ${why}`); };
    switch (word) {
      case 'key': {
        const name = rest[0] || bad('key needs a name');
        const key = KEY_NAMES[name.toLowerCase()] || (/^F([1-9]|10)$/i.test(name) ? name.toUpperCase() : null) ||
          (name.length === 1 ? name : bad(`key ${name}: not a key the browser test can press`));
        actions.push({ where, kind: 'key', key });
        break;
      }
      case 'type': actions.push({ where, kind: 'type', text: line.slice(5) }); break;
      case 'alt': actions.push({ where, kind: 'alt' }); break;
      case 'move':
        if (numbers.length !== 2) bad('move needs X Y');
        actions.push({ where, kind: 'move', x: numbers[0], y: numbers[1] });
        break;
      case 'press':
      case 'release':
        if (numbers.length !== 0 && numbers.length !== 2) bad(`${word} takes X Y or nothing`);
        actions.push({ where, kind: word, x: numbers[0], y: numbers[1] });
        break;
      case 'wait': actions.push({ where, kind: 'wait', ms: numbers[0] }); break;
      case 'shot': actions.push({ where, kind: 'shot', name: rest[0] }); break;
      default: bad(`${word}: not a line the browser test plays`);
    }
  });
  return { actions, expectQuit };
}

// P4 PBM: 1 is black. Returns one byte per pixel, 1 white.
function readPbm(file) {
  const data = fs.readFileSync(file);
  const header = /^P4\s+(\d+)\s+(\d+)\s/.exec(data.subarray(0, 32).toString('latin1'));
  if (!header) throw new Error(`${file}: not a P4 PBM`);
  const [text, w, h] = [header[0], Number(header[1]), Number(header[2])];
  const rowBytes = Math.ceil(w / 8);
  const pixels = new Uint8Array(w * h);
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++) {
      const byte = data[text.length + y * rowBytes + (x >> 3)];
      pixels[y * w + x] = (byte >> (7 - (x & 7))) & 1 ? 0 : 1;
    }
  return { width: w, height: h, pixels };
}

function writePbm(file, image, black) {
  const rowBytes = Math.ceil(image.width / 8);
  const body = Buffer.alloc(rowBytes * image.height);
  for (let y = 0; y < image.height; y++)
    for (let x = 0; x < image.width; x++)
      if (black(y * image.width + x)) body[y * rowBytes + (x >> 3)] |= 0x80 >> (x & 7);
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P4\n${image.width} ${image.height}\n`), body]));
}

// The screen's canvas, one byte per pixel, 1 white.
async function readCanvas(page) {
  const { width, height, bits } = await page.evaluate(() => {
    const canvas = document.getElementById('frame');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 4) text += data[i] >= 128 ? '1' : '0';
    return { width: canvas.width, height: canvas.height, bits: text };
  });
  return { width, height, pixels: Uint8Array.from(bits, (c) => (c === '1' ? 1 : 0)) };
}

function compare(name, actual, expected, outDir) {
  if (actual.width !== expected.width || actual.height !== expected.height)
    return `${name}: the canvas is ${actual.width}x${actual.height}, the headless screen ${expected.width}x${expected.height}`;
  let count = 0;
  let box = null;
  for (let i = 0; i < actual.pixels.length; i++) {
    if (actual.pixels[i] === expected.pixels[i]) continue;
    count++;
    const x = i % actual.width;
    const y = Math.floor(i / actual.width);
    box = box ? { l: Math.min(box.l, x), t: Math.min(box.t, y), r: Math.max(box.r, x), b: Math.max(box.b, y) }
      : { l: x, t: y, r: x, b: y };
  }
  if (count === 0) return null;
  const stem = path.join(outDir, name.replace(/\.pbm$/, ''));
  writePbm(`${stem}.actual.pbm`, actual, (i) => actual.pixels[i] === 0);
  writePbm(`${stem}.diff.pbm`, actual, (i) => actual.pixels[i] !== expected.pixels[i]);
  return `${name}: ${count} pixels differ within (${box.l},${box.t})-(${box.r},${box.b}); ` +
    `see ${stem}.actual.pbm and ${stem}.diff.pbm`;
}

async function screenPoint(page, x, y) {
  const r = await page.evaluate(() => {
    const c = document.getElementById('frame');
    const b = c.getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height, w: c.width, h: c.height };
  });
  return { x: r.left + ((x + 0.5) * r.width) / r.w, y: r.top + ((y + 0.5) * r.height) / r.h };
}

async function play(page, action) {
  switch (action.kind) {
    case 'key': return page.keyboard.press(action.key);
    case 'type': return page.keyboard.type(action.text);
    case 'alt':
      await page.keyboard.down('Alt');
      return page.keyboard.up('Alt');
    case 'move': {
      const p = await screenPoint(page, action.x, action.y);
      return page.mouse.move(p.x, p.y);
    }
    case 'press':
    case 'release': {
      if (action.x !== undefined) {
        const p = await screenPoint(page, action.x, action.y);
        await page.mouse.move(p.x, p.y);
      }
      return action.kind === 'press' ? page.mouse.down() : page.mouse.up();
    }
    case 'wait': return page.waitForTimeout(action.ms);
    default: throw new Error(`${action.where}: cannot play ${action.kind}`);
  }
}

// F12 saves the screen: a PNG of the screen's own size whose pHYs chunk
// records the pixel aspect, every chunk's CRC right. The page's download
// link is caught before it clicks.
async function checkScreenshotKey(page) {
  await page.evaluate(() => {
    window.savedShots = [];
    HTMLAnchorElement.prototype.click = function click() {
      window.savedShots.push({ name: this.download, href: this.href });
    };
  });
  await page.keyboard.press('F12');
  await page.waitForFunction(() => window.savedShots.length > 0, null, { timeout: 10000 });
  const shot = await page.evaluate(async () => {
    const { name, href } = window.savedShots[0];
    const bytes = new Uint8Array(await (await fetch(href)).arrayBuffer());
    return { name, bytes: Array.from(bytes) };
  });
  const png = Buffer.from(shot.bytes);
  const problems = [];
  if (shot.name !== 'somarik-001.png') problems.push(`named ${shot.name}`);
  if (!png.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]))) problems.push('no PNG signature');
  const chunks = {};
  for (let at = 8; at + 12 <= png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.subarray(at + 4, at + 8).toString('latin1');
    const data = png.subarray(at + 8, at + 8 + length);
    if (crc32(png.subarray(at + 4, at + 8 + length)) !== png.readUInt32BE(at + 8 + length)) problems.push(`${type}: bad CRC`);
    chunks[type] = data;
    at += 12 + length;
  }
  if (!chunks.IHDR || chunks.IHDR.readUInt32BE(0) !== 640 || chunks.IHDR.readUInt32BE(4) !== 200) problems.push('not 640x200');
  if (!chunks.pHYs || chunks.pHYs.readUInt32BE(0) !== 2 || chunks.pHYs.readUInt32BE(4) !== 1) problems.push('no pHYs of 2:1');
  if (!chunks.IEND) problems.push('no IEND');
  return problems.length ? `the F12 screenshot: ${problems.join('; ')}` : null;
}

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return (c ^ 0xffffffff) >>> 0;
}

// A paste while the screen has the focus queues one event per character.
async function checkPaste(page) {
  const queued = await page.evaluate(() => {
    const before = window.somarik.queued();
    const data = new DataTransfer();
    data.setData('text/plain', 'Ab\u6f221\u00e9');
    document.getElementById('screen').focus();
    document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    return window.somarik.queued() - before;
  });
  return queued === 5 ? null : `a paste of 5 characters queued ${queued} events`;
}

// Text that comes as text: inserted without a key press (as an on-screen
// keyboard does), and committed by an input method after composing. Each
// character is queued once, and nothing is queued while composing.
async function checkTextInput(page) {
  const problems = [];
  const queued = () => page.evaluate(() => window.somarik.queuedChars());
  await page.evaluate(() => document.getElementById('screen').focus());
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  if (focused !== 'typing') problems.push(`the screen's focus went to ${focused}, not its text box`);
  let before = await queued();
  await page.keyboard.insertText('\u6f22\u5b57');
  let got = (await queued()) - before;
  if (got !== 2) problems.push(`inserting 2 characters queued ${got} events`);
  const cdp = await page.context().newCDPSession(page);
  before = await queued();
  await cdp.send('Input.imeSetComposition', { text: '\u304b\u3093\u3058', selectionStart: 3, selectionEnd: 3 });
  got = (await queued()) - before;
  if (got !== 0) problems.push(`composing queued ${got} characters`);
  await cdp.send('Input.insertText', { text: '\u611f\u5b57' });
  got = (await queued()) - before;
  if (got !== 2) problems.push(`committing 2 characters queued ${got} events`);
  const left = await textBox(page);
  if (!left.atRest) problems.push(`the text box holds ${JSON.stringify(left)}, not its one space selected`);
  await cdp.detach();
  return problems.length ? `text input: ${problems.join('; ')}` : null;
}

// The screen's text box: what it holds and whether it is at rest (its one
// space selected, so that no caret blinks there).
function textBox(page) {
  return page.evaluate(() => {
    const t = document.getElementById('typing');
    const box = { focused: document.activeElement === t, value: t.value, start: t.selectionStart, end: t.selectionEnd };
    return { ...box, atRest: box.value === ' ' && box.start === 0 && box.end === 1 };
  });
}

// Idle at the menu bar the page does no work: the program waits for the next
// event with no timer (it starts no new wait), and the focused text box
// shows no caret. The browser's Copy and Cut there leave the clipboard as it
// was, and a key that moves the box's selection leaves it at rest.
async function checkIdle(page, url) {
  const problems = [];
  await page.evaluate(() => document.getElementById('screen').focus());
  const atRest = await page.waitForFunction(() => window.somarik.state.forEvent, null, { timeout: 5000, polling: 20 })
    .then(() => true, () => false);
  if (!atRest) return 'idle: the program never came to wait for the next event alone';
  const waits = await page.evaluate(() => window.somarik.state.idleWaits);
  await page.waitForTimeout(1000);
  const woken = (await page.evaluate(() => window.somarik.state.idleWaits)) - waits;
  if (woken !== 0) problems.push(`the idle program was woken ${woken} times in 1 s`);
  const box = await textBox(page);
  if (!box.focused || !box.atRest) problems.push(`the text box is not focused and at rest: ${JSON.stringify(box)}`);
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(url).origin });
  await page.evaluate(() => navigator.clipboard.writeText('kept'));
  for (const key of ['Control+c', 'Control+x', 'Control+Insert', 'Control+ArrowLeft']) {
    await page.keyboard.press(key);
    await waitSettled(page);
    const clip = await page.evaluate(() => navigator.clipboard.readText());
    if (clip !== 'kept') problems.push(`${key} put ${JSON.stringify(clip)} on the clipboard`);
    const after = await textBox(page);
    if (!after.atRest) problems.push(`after ${key} the text box holds ${JSON.stringify(after)}`);
  }
  return problems.length ? `idle: ${problems.join('; ')}` : null;
}

// The layer over the screen that shows what the input method composes: the
// box its opaque pixels fill, and their colours (1 white) inside it.
async function readComposition(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('composition');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let box = null;
    for (let i = 0; i < data.length / 4; i++) {
      if (data[i * 4 + 3] === 0) continue;
      const x = i % canvas.width;
      const y = Math.floor(i / canvas.width);
      box = box ? { l: Math.min(box.l, x), t: Math.min(box.t, y), r: Math.max(box.r, x), b: Math.max(box.b, y) }
        : { l: x, t: y, r: x, b: y };
    }
    if (!box) return null;
    const white = (x, y) => (data[(y * canvas.width + x) * 4] >= 128 ? 1 : 0);
    const rows = [];
    for (let y = box.t; y <= box.b; y++) {
      let row = '';
      for (let x = box.l; x <= box.r; x++) row += white(x, y) ? '.' : '#';
      rows.push(row);
    }
    return { ...box, rows };
  });
}

// What the input method composes shows at the caret (the demo shows none:
// at the bottom left) on its own layer, in the system's font, underlined,
// the segment being converted inverted; the screen's canvas is untouched,
// and once the composition is given up the layer is empty and nothing was
// typed.
async function checkComposition(page) {
  const problems = [];
  const before = await readCanvas(page);
  await page.evaluate(() => document.getElementById('screen').focus());
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.imeSetComposition', { text: '\u304b\u3093\u3058', selectionStart: 1, selectionEnd: 2 });
  await waitSettled(page);
  const shown = await readComposition(page);
  if (!shown) {
    problems.push('nothing is shown while composing');
  } else {
    const [w, h] = [shown.r - shown.l + 1, shown.b - shown.t + 1];
    if (shown.l !== 0 || shown.t !== 200 - 18 || w !== 48 || h !== 18)
      problems.push(`shown at (${shown.l},${shown.t}), ${w}x${h}, not at (0,182), 48x18`);
    const underline = shown.rows[h - 1];
    if (underline !== '#'.repeat(w)) problems.push(`the underline is ${underline}`);
    const gap = shown.rows[16];  // the row between the text and the underline
    if (gap !== `${'.'.repeat(16)}${'#'.repeat(16)}${'.'.repeat(16)}`)
      problems.push(`the row above the underline is ${gap}: not the second character alone inverted`);
    const ink = (from, to) => shown.rows.slice(0, 16).map((r) => r.slice(from, to)).join('').split('#').length - 1;
    if (ink(0, 16) < 20 || ink(32, 48) < 20) problems.push('the first and last characters show no text');
    if (256 - ink(16, 32) < 20) problems.push('the converting character shows no text');
  }
  const during = await readCanvas(page);
  if (during.pixels.some((v, i) => v !== before.pixels[i])) problems.push('the screen canvas changed while composing');
  await cdp.send('Input.imeSetComposition', { text: '', selectionStart: 0, selectionEnd: 0 });
  await waitSettled(page);
  if (await readComposition(page)) problems.push('the composition is still shown after it was given up');
  await cdp.detach();
  return problems.length ? `composition: ${problems.join('; ')}` : null;
}

async function main() {
  const a = args();
  const { actions, expectQuit } = readScript(a.script);
  fs.mkdirSync(a.out, { recursive: true });
  const session = await openPage({ pageDir: a.page, modulesDir: a.modules });
  const { page, errors, url } = session;
  const failures = [];
  let shots = 0;
  let passed = 0;
  try {
    await waitSettled(page);
    const shotProblem = await checkScreenshotKey(page);  // the program sees the press as no key
    if (shotProblem) failures.push(shotProblem);
    const compositionProblem = await checkComposition(page);  // types nothing: the path plays on as scripted
    if (compositionProblem) failures.push(compositionProblem);
    const idleProblem = await checkIdle(page, url);  // the keys it presses are none the program sees
    if (idleProblem) failures.push(idleProblem);
    for (const action of actions) {
      if (!(await waitSettled(page).then(() => true, () => false))) {
        const seen = await page.evaluate(() => ({ state: window.somarik.state, queued: window.somarik.queued() }));
        throw new Error(`${action.where}: the program did not come to wait for input: ${JSON.stringify(seen)}`);
      }
      if (action.kind !== 'shot') {
        await play(page, action);
        continue;
      }
      const expected = readPbm(path.join(a.expected, action.name));
      const failure = compare(action.name, await readCanvas(page), expected, a.out);
      shots++;
      if (failure) {
        failures.push(`${action.where}: ${failure}`);
      } else {
        passed++;
        console.log(`ok ${action.name}`);
      }
    }
    if (expectQuit) {
      await page.waitForFunction(() => window.somarik.state.ended !== null, null, { timeout: 20000 })
        .catch(() => failures.push('the program did not end after the script'));
      const status = await page.evaluate(() => window.somarik.state.ended);
      if (status !== null && status !== 0) failures.push(`the program ended with exit code ${status}`);
      const messages = await page.evaluate(() => window.somarik.state.messages);
      // A normal end says nothing; any other says how the program ended.
      if (messages.some((m) => m.includes('the program ended')))
        failures.push(`the program did not end normally: ${JSON.stringify(messages)}`);
    }
    const pasteProblem = await checkPaste(page);  // after the end, so the keys stay queued
    if (pasteProblem) failures.push(pasteProblem);
    const textProblem = await checkTextInput(page);
    if (textProblem) failures.push(textProblem);
    for (const error of errors) failures.push(`page error: ${error}`);
  } finally {
    await session.close();
  }
  if (shots === 0) failures.push('the script has no shot lines');
  for (const f of failures) console.error(`FAILED ${f}`);
  console.log(`${passed} passed, ${failures.length} failed`);
  process.exitCode = failures.length === 0 ? 0 : 1;
}

main().catch((error) => {
  console.error(`FAILED ${error.message}`);
  process.exitCode = 1;
});
