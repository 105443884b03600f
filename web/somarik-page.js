// The page's side of the browser host: it loads the chosen program (the
// demo or the gallery, built with emscripten), hands it the page as
// Module.somarikHost, and
//   - queues the keyboard, mouse and focus events of the screen for the
//     machine (host/web/web_machine.cpp), which takes them when it polls and
//     waits for the next one while the program has nothing to do;
//   - draws the frames it presents on the screen's canvas, what the input
//     method composes (drawn by the machine in the system's font) on a
//     canvas laid over it, and the mouse pointer on a third one above;
//   - keeps the keys the system uses from the browser while the screen has
//     the focus, and acts on its own keys: F12 saves a screenshot,
//     Ctrl+V / Shift+Insert types the clipboard's text (and keeps it for the program's Paste);
//   - takes text that comes as text (what an input method commits, and
//     what a keyboard inserts without a key of its own) through an invisible
//     text box that holds the focus for the screen and stands at the line
//     editor's caret, so the input method composes there; what it composes
//     goes to the machine, which shows it at the caret.
// window.somarik shows the page's state to its tests and benchmark.
'use strict';

(() => {
  const PROGRAMS = {
    demo: { title: 'demonstration', script: 'somarik-demo.js', factory: 'createSomarikDemo', name: 'somarik-demo' },
    gallery: { title: 'gallery', script: 'somarik-gallery.js', factory: 'createSomarikGallery', name: 'somarik-gallery' },
  };
  const MOD = { SHIFT: 1, CTRL: 2, ALT: 4, META: 8, ALT_GRAPH: 16 };  // host/web/web_keys.h
  const WAITS = ['idle', 'present-owed', 'delay', 'yield'];  // WaitReason in host/web/web_bridge.h
  const MAX_PASTE = 4096;  // characters typed from one paste
  const TIMER_FLOOR_MS = 4;  // browsers clamp nested timers to this
  const MAX_QUEUED_TONE_S = 10;

  const params = new URLSearchParams(location.search);
  const programKey = PROGRAMS[params.get('program')] ? params.get('program') : 'demo';
  const program = PROGRAMS[programKey];
  const requestedScale = Number.parseInt(params.get('scale') || '', 10);

  const screenBox = document.getElementById('screen');
  const frame = document.getElementById('frame');
  const overlay = document.getElementById('pointer');
  const composing = document.getElementById('composition');
  const typing = document.getElementById('typing');
  const frameCtx = frame.getContext('2d');
  const overlayCtx = overlay.getContext('2d');
  const composingCtx = composing.getContext('2d');
  const statusLine = document.getElementById('status');

  const state = {
    program: programKey,
    started: false,
    waiting: null,  // why the machine waits now, or null while the program runs
    forEvent: false,  // the wait now ends only with an event: the program is at rest
    idleWaits: 0,  // idle waits since the machine last took an event
    presents: 0,
    ended: null,  // the exit status once the run is over
    messages: [],  // what the program wrote to standard output and error
  };

  function setStatus(text) { statusLine.textContent = text; }

  // ---- events for the machine, and its waiting
  const queue = [];
  let wake = null;
  const channel = new MessageChannel();
  let channelTurn = null;
  channel.port1.onmessage = () => { if (channelTurn) channelTurn(); };

  function post(event) {
    queue.push(event);
    if (wake) wake();
  }

  let clipText = '';  // the clipboard as the program sees it (see clipboardText)
  const host = {
    take() {
      const e = queue.shift();
      if (!e) return null;
      state.idleWaits = 0;
      return e;
    },
    // Resolves once an event is queued or timeout ms have passed (a negative
    // timeout: only once an event is queued, with no timer meanwhile); a yield
    // (timeout 0) gives the page one turn. Waits shorter than the timers'
    // floor go through a message port, checking the time at each turn.
    wait(timeout, why) {
      state.waiting = WAITS[why] || 'idle';
      state.forEvent = timeout < 0;
      if (why === 0) state.idleWaits++;
      return new Promise((resolve) => {
        let timer = null;
        const done = () => {
          if (timer !== null) clearTimeout(timer);
          wake = null;
          channelTurn = null;
          state.waiting = null;
          state.forEvent = false;
          resolve();
        };
        if (timeout === 0) {
          timer = setTimeout(done, 0);
          return;
        }
        if (queue.length > 0) return done();
        wake = done;
        if (timeout < 0) return;
        if (timeout >= TIMER_FLOOR_MS) {
          timer = setTimeout(done, timeout);
          return;
        }
        const deadline = performance.now() + timeout;
        channelTurn = () => (performance.now() >= deadline ? done() : channel.port2.postMessage(0));
        channel.port2.postMessage(0);
      });
    },
    present(bytes, width, height) {
      if (frame.width !== width || frame.height !== height) resizeScreen(width, height);
      const image = frameCtx.createImageData(width, height);
      image.data.set(bytes);
      frameCtx.putImageData(image, 0, 0);
      state.presents++;
    },
    pointer(visible, left, top, bytes, size) {
      overlayCtx.clearRect(0, 0, overlay.width, overlay.height);
      if (!visible) return;
      const patch = overlayCtx.createImageData(size, size);
      patch.data.set(bytes);
      overlayCtx.putImageData(patch, left, top);
    },
    composition(visible, left, top, width, height, bytes) {
      composingCtx.clearRect(0, 0, composing.width, composing.height);
      if (!visible) return;
      const patch = composingCtx.createImageData(width, height);
      patch.data.set(bytes);
      composingCtx.putImageData(patch, left, top);
    },
    cursor(hidden) { screenBox.classList.toggle('no-cursor', hidden); },
    // The line editor's caret in screen pixels: the text box moves there.
    caret(shown, x, y, w, h) {
      if (!shown) return;
      const r = frame.getBoundingClientRect();
      const box = screenBox.getBoundingClientRect();
      typing.style.left = `${r.left - box.left + (x * r.width) / frame.width}px`;
      typing.style.top = `${r.top - box.top + (y * r.height) / frame.height}px`;
      typing.style.height = `${(h * r.height) / frame.height}px`;
    },
    tone(hz, ms) { playTone(hz, ms); },
    // The program's Copy: the page's clipboard, as far as the browser lets a
    // page write it; the text is kept for the program's Paste either way.
    clipboardWrite(text) {
      clipText = text;
      if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).catch(() => {});
    },
    // The program's Paste: what it copied last, or what was pasted into the
    // page since (a page reads the clipboard only from a paste event).
    clipboardText() { return clipText; },
    ended(status) {
      state.ended = status;
      const last = state.messages.length ? state.messages[state.messages.length - 1] : '';
      setStatus(`${program.name} ended with exit code ${status}. ${last}`.trim());
      addRestart();
    },
  };

  // ---- the screen's size: integer scale factors in device pixels; a
  // 200-line screen's pixels are twice as tall as wide (as on its monitor)
  function pixelAspect(height) { return height <= 200 ? 2 : 1; }

  // The room the window leaves for the screen: all of it but what the frame
  // around the screen takes.
  function fitScale(width, height) {
    if (requestedScale >= 1 && requestedScale <= 8) return requestedScale;
    const dpr = window.devicePixelRatio || 1;
    const content = document.querySelector('.machine').getBoundingClientRect();
    const around = Math.max(0, content.height - frame.getBoundingClientRect().height) + 8;
    const roomW = (document.documentElement.clientWidth - 64) * dpr;
    const roomH = (window.innerHeight - around) * dpr;
    const n = Math.floor(Math.min(roomW / width, roomH / (height * pixelAspect(height))));
    return Math.max(1, Math.min(8, n));
  }

  function layoutScreen() {
    const dpr = window.devicePixelRatio || 1;
    const n = fitScale(frame.width, frame.height);
    const cssW = (frame.width * n) / dpr;
    const cssH = (frame.height * pixelAspect(frame.height) * n) / dpr;
    for (const canvas of [frame, composing, overlay]) {
      canvas.style.width = `${cssW}px`;
      canvas.style.height = `${cssH}px`;
    }
    document.documentElement.style.setProperty('--frame-width', `${cssW + 20}px`);
  }

  function resizeScreen(width, height) {
    frame.width = composing.width = overlay.width = width;
    frame.height = composing.height = overlay.height = height;
    layoutScreen();
  }

  window.addEventListener('resize', layoutScreen);

  // ---- the mouse: screen pixels, kept inside the screen as the driver keeps
  // the pointer; one event per button change, in order
  function screenPoint(e) {
    const r = frame.getBoundingClientRect();
    const sx = Math.floor(((e.clientX - r.left) * frame.width) / r.width);
    const sy = Math.floor(((e.clientY - r.top) * frame.height) / r.height);
    const inside = sx >= 0 && sx < frame.width && sy >= 0 && sy < frame.height;
    return {
      x: Math.min(Math.max(sx, 0), frame.width - 1),
      y: Math.min(Math.max(sy, 0), frame.height - 1),
      inside,
    };
  }

  const DOM_BUTTONS = [[1, 0], [2, 2], [4, 1]];  // e.buttons bit, e.button number
  let buttonsDown = 0;

  function mouseEvent(e) {
    const p = screenPoint(e);
    const buttons = e.buttons & 7;
    let changed = false;
    for (const [bit, button] of DOM_BUTTONS) {
      if ((buttons & bit) === (buttonsDown & bit)) continue;
      post({ kind: buttons & bit ? 'mousedown' : 'mouseup', button, ...p, ms: e.timeStamp });
      changed = true;
    }
    buttonsDown = buttons;
    if (!changed) post({ kind: 'mousemove', ...p, ms: e.timeStamp });
  }

  // Browsers start sound only after the user has done something on the page.
  function wakeAudio() {
    if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
  }

  screenBox.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    wakeAudio();
    takeKeyboard();
    screenBox.setPointerCapture(e.pointerId);  // the release comes here even outside the screen
    mouseEvent(e);
  });
  screenBox.addEventListener('pointermove', mouseEvent);
  screenBox.addEventListener('pointerup', mouseEvent);
  screenBox.addEventListener('pointercancel', (e) => {
    buttonsDown = 0;
    post({ kind: 'mouseup', button: 0, ...screenPoint(e), ms: e.timeStamp });
  });
  screenBox.addEventListener('pointerleave', (e) => {
    if (!screenBox.hasPointerCapture(e.pointerId)) post({ kind: 'leave', ms: e.timeStamp });
  });
  screenBox.addEventListener('contextmenu', (e) => e.preventDefault());

  // ---- the keyboard
  function mods(e) {
    return (e.shiftKey ? MOD.SHIFT : 0) | (e.ctrlKey ? MOD.CTRL : 0) | (e.altKey ? MOD.ALT : 0) |
      (e.metaKey ? MOD.META : 0) | (e.getModifierState && e.getModifierState('AltGraph') ? MOD.ALT_GRAPH : 0);
  }
  function isPasteKey(e) {
    return (e.key === 'Insert' && e.shiftKey && !e.ctrlKey) || (e.code === 'KeyV' && e.ctrlKey && !e.altKey);
  }
  function isShotKey(e) { return e.key === 'F12' && !e.ctrlKey && !e.altKey && !e.metaKey; }
  // The system uses no Ctrl or Meta combinations: those stay the browser's,
  // and so do the paste keys, whose paste event brings the text.
  function pageKeeps(e) {
    if (isPasteKey(e) || e.metaKey) return false;
    return !e.ctrlKey || (mods(e) & MOD.ALT_GRAPH) !== 0;
  }

  // A key the input method is taking (it composes with it) is its own.
  function forInputMethod(e) { return e.isComposing || e.key === 'Process' || e.keyCode === 229; }

  screenBox.addEventListener('keydown', (e) => {
    if (forInputMethod(e)) return;
    wakeAudio();
    const shot = isShotKey(e);
    if (shot || pageKeeps(e)) e.preventDefault();
    if (shot && !e.repeat) saveScreenshot();
    post({ kind: 'keydown', key: e.key, code: e.code, mods: mods(e), repeat: e.repeat,
      hostKey: shot || isPasteKey(e), ms: e.timeStamp });
  });
  screenBox.addEventListener('keyup', (e) => {
    if (forInputMethod(e)) return;
    if (e.key === 'Alt' || pageKeeps(e)) e.preventDefault();  // no menu bar on Alt's release
    post({ kind: 'keyup', key: e.key, code: e.code, mods: mods(e), ms: e.timeStamp });
  });
  // The keyboard goes to the text box, for the screen: an input method
  // composes only in a place that takes text.
  // Focus moving between the screen and its box stays inside: only coming
  // from outside or going outside counts.
  // At rest the box holds one space, selected: a box with a selection shows
  // no caret, whose blinking would repaint the page twice a second while
  // nothing else changes. What is typed or composed replaces the space, which
  // comes back afterwards; a selection moved by a key the browser keeps is
  // put back.
  const RESTING = ' ';
  let inComposition = false;
  function rest() {
    typing.value = RESTING;
    typing.setSelectionRange(0, RESTING.length);
  }
  function atRest() {
    return typing.value === RESTING && typing.selectionStart === 0 && typing.selectionEnd === RESTING.length;
  }
  function takeKeyboard() {
    typing.focus({ preventScroll: true });
    if (!inComposition && !atRest()) rest();
  }
  screenBox.addEventListener('focus', takeKeyboard);
  const fromOutside = (e) => !screenBox.contains(e.relatedTarget);
  screenBox.addEventListener('focusin', (e) => { if (fromOutside(e)) post({ kind: 'focusin', ms: e.timeStamp }); });
  screenBox.addEventListener('focusout', (e) => { if (fromOutside(e)) post({ kind: 'focusout', ms: e.timeStamp }); });

  // Text, one event per character; the machine turns each into its keys.
  // The characters of one text (a commit, a paste) share a run number, so
  // that a field keeps the text's leading characters that fit.
  let textRuns = 0;
  function typeText(chars) {
    const run = ++textRuns;
    for (const ch of chars) post({ kind: 'char', codePoint: ch.codePointAt(0), run });
  }
  // What an input method commits; and text inserted without a key press the
  // page saw (the keys it saw it kept from the box).
  // What the input method composes, for the machine to show: the box holds
  // only the composition, and its selection is the segment being converted
  // (or, empty, the cursor). Counted in characters, not UTF-16 units.
  function postComposition() {
    const text = typing.value;
    const start = Array.from(text.slice(0, typing.selectionStart)).length;
    const end = Array.from(text.slice(0, typing.selectionEnd)).length;
    post({ kind: 'compose', text, cursor: start, segment: end - start });
  }
  typing.addEventListener('compositionstart', () => { inComposition = true; });
  document.addEventListener('selectionchange', () => {
    if (inComposition) postComposition();
    else if (document.activeElement === typing && !atRest()) rest();
  });
  typing.addEventListener('compositionend', (e) => {
    inComposition = false;
    post({ kind: 'compose', text: '' });
    typeText(Array.from(e.data || ''));
    rest();
  });
  typing.addEventListener('input', (e) => {
    if (e.isComposing) return postComposition();  // the composition is not text yet
    if (e.inputType === 'insertText' && e.data) typeText(Array.from(e.data));
    rest();
  });
  // The resting space is nothing to copy: the browser's Copy and Cut find no
  // selection and leave the clipboard as it was; the space is selected again
  // once they are done.
  for (const kind of ['copy', 'cut']) {
    typing.addEventListener(kind, () => {
      if (!atRest()) return;
      typing.setSelectionRange(RESTING.length, RESTING.length);
      setTimeout(() => { if (!inComposition && document.activeElement === typing) rest(); }, 0);
    });
  }

  document.addEventListener('paste', (e) => {
    if (!screenBox.contains(document.activeElement) || !e.clipboardData) return;
    e.preventDefault();
    clipText = e.clipboardData.getData('text/plain');
    const chars = Array.from(clipText);
    typeText(chars.slice(0, MAX_PASTE));
    if (chars.length > MAX_PASTE) setStatus(`paste: only the first ${MAX_PASTE} of ${chars.length} characters are typed`);
  });

  // ---- screenshots: the screen's own pixels as a PNG whose pHYs chunk
  // records the pixel aspect, named somarik-001.png, somarik-002.png ...
  let shotCount = 0;
  const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }
  function physChunk(aspect) {
    const chunk = new Uint8Array(21);
    const view = new DataView(chunk.buffer);
    view.setUint32(0, 9);
    chunk.set([0x70, 0x48, 0x59, 0x73], 4);  // "pHYs"
    view.setUint32(8, aspect);  // pixels per unit across: a tall pixel has more
    view.setUint32(12, 1);
    chunk[16] = 0;  // the unit is unknown: the numbers give the aspect only
    view.setUint32(17, crc32(chunk.subarray(4, 17)));
    return chunk;
  }
  // The browser's PNG starts with its signature and the IHDR chunk; the
  // pHYs chunk goes right after it. Anything else is not written at all.
  const IHDR_END = 8 + 25;
  function hasHeader(png) {
    const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
    const view = new DataView(png.buffer, png.byteOffset, png.byteLength);
    return png.length > IHDR_END && signature.every((b, i) => png[i] === b) && view.getUint32(8) === 13 &&
      String.fromCharCode(...png.subarray(12, 16)) === 'IHDR';
  }
  async function screenshotBlob() {
    const blob = await new Promise((resolve) => frame.toBlob(resolve, 'image/png'));
    if (!blob) throw new Error('the browser could not make a PNG');
    const png = new Uint8Array(await blob.arrayBuffer());
    if (!hasHeader(png)) throw new Error('the browser made a PNG of an unexpected shape');
    return new Blob([png.subarray(0, IHDR_END), physChunk(pixelAspect(frame.height)), png.subarray(IHDR_END)],
      { type: 'image/png' });
  }
  // The file itself is the browser's to write (its downloads): the page says
  // it handed the picture over, or why it could not make it.
  async function saveScreenshot() {
    let picture;
    try {
      picture = await screenshotBlob();
    } catch (error) {
      return setStatus(`screenshot not saved: ${error.message}`);
    }
    const name = `somarik-${String(++shotCount).padStart(3, '0')}.png`;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(picture);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    setStatus(`screenshot ${name} handed to the browser's downloads`);
  }
  document.getElementById('shot').addEventListener('click', () => {
    saveScreenshot();
    screenBox.focus();
  });
  // A close request, as a window's close box makes: the program answers it
  // with its own Quit (which may ask first).
  document.getElementById('close').addEventListener('click', () => {
    post({ kind: 'close' });
    screenBox.focus();
  });

  // ---- the speaker: square waves, queued one after the other
  let audio = null;
  let toneEnd = 0;
  function playTone(hz, ms) {
    try {
      audio = audio || new AudioContext();
      const start = Math.max(audio.currentTime, toneEnd);
      if (start - audio.currentTime > MAX_QUEUED_TONE_S) return;
      toneEnd = start + ms / 1000;
      if (hz <= 0 || hz >= audio.sampleRate / 2) return;  // silence of that length
      const osc = audio.createOscillator();
      const gain = audio.createGain();
      osc.type = 'square';
      osc.frequency.value = hz;
      gain.gain.value = 0.08;
      osc.connect(gain).connect(audio.destination);
      osc.start(start);
      osc.stop(toneEnd);
    } catch (error) {
      // No audio in this browser: the page stays silent.
    }
  }

  function addRestart() {
    if (document.getElementById('restart')) return;
    const button = document.createElement('button');
    button.id = 'restart';
    button.type = 'button';
    button.textContent = 'Start again';
    button.addEventListener('click', () => location.reload());
    statusLine.append(' ', button);
  }

  // ---- starting the program
  function note(text) {
    state.messages.push(text);
    setStatus(text);
  }

  function hostOptions() {
    const text = params.get('options') || '';
    return text.split(/\s+/).filter((word) => word.length > 0);
  }

  function start() {
    const factory = window[program.factory];
    if (typeof factory !== 'function') {
      setStatus(`${program.script} did not load: build the page with \`make web\``);
      return;
    }
    setStatus('');
    state.started = true;
    factory({
      somarikHost: host,
      arguments: hostOptions(),
      thisProgram: program.name,
      print: (text) => { console.log(text); note(text); },
      printErr: (text) => { console.warn(text); note(text); },
    }).catch((error) => setStatus(`${program.name} could not start: ${error}`));
  }

  document.title = `SOMARIK ${program.title}`;
  document.getElementById('program-title').textContent = program.title;
  document.getElementById(`choose-${programKey}`).setAttribute('aria-current', 'page');
  frameCtx.fillStyle = '#000';
  frameCtx.fillRect(0, 0, frame.width, frame.height);
  layoutScreen();
  screenBox.focus();

  const script = document.createElement('script');
  script.src = program.script;
  script.onload = start;
  script.onerror = () => setStatus(`${program.script} is missing: build the page with \`make web\``);
  document.body.append(script);

  window.somarik = {
    state,
    // The program waits for input, nothing is queued, and what it drew is
    // shown: it is at rest, or has waited for input twice since its last event.
    settled: () => state.started && state.waiting === 'idle' && queue.length === 0 &&
      (state.forEvent || state.idleWaits >= 2),
    queued: () => queue.length,
    queuedChars: () => queue.filter((e) => e.kind === 'char').length,  // typed characters among them
  };
})();
