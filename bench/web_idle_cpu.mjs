// How much CPU the browser uses while the page sits idle at the menu bar:
// opens the page in headless Chromium (the test's launcher and flags), closes
// the About box with Enter, lets it settle, then reads the CPU time of the
// browser's whole process tree (utime + stime of every process descended
// from the browser, from /proc) over a span and prints it as a percentage of
// one core. Each run measures the same browser showing a blank page first,
// then the page; the runs alternate so that both see the same load of a
// shared machine, and the medians are compared: the idle page is to cost at
// most GOAL_ABOVE_BLANK points more than the blank page.
//
//   node bench/web_idle_cpu.mjs --page DIR --modules DIR [--runs N] [--settle S] [--span S] [--program demo|gallery]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';

import { openPage, waitSettled } from '../tests/host/web/browser.mjs';

const GOAL_ABOVE_BLANK = 0.3;  // percentage points of one core

function args() {
  const out = { settle: '3', span: '10', program: 'demo', runs: '3' };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) out[argv[i].replace(/^--/, '')] = argv[i + 1];
  if (!out.page || !out.modules) throw new Error('usage: web_idle_cpu.mjs --page DIR --modules DIR [--runs N] [--settle S] [--span S]');
  return out;
}

const TICKS_PER_SECOND = (() => {
  try {
    return Number(execFileSync('getconf', ['CLK_TCK']).toString().trim()) || 100;
  } catch {
    return 100;
  }
})();

// pid -> { ppid, ticks, type } for every process now.
function processes() {
  const table = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');  // from field 3 on
      const cmdline = fs.readFileSync(`/proc/${name}/cmdline`, 'utf8');
      const type = /--type=([\w-]+)/.exec(cmdline);
      table.set(Number(name), {
        ppid: Number(fields[1]),
        ticks: Number(fields[11]) + Number(fields[12]),
        type: type ? type[1] : 'browser',
      });
    } catch {
      // it ended meanwhile
    }
  }
  return table;
}

function tree(root) {
  const all = processes();
  const mine = new Map();
  const inTree = (pid) => {
    for (let p = pid, hops = 0; p > 1 && hops < 64; p = all.get(p)?.ppid ?? 0, hops++) if (p === root) return true;
    return false;
  };
  for (const [pid, info] of all) if (inTree(pid)) mine.set(pid, info);
  return mine;
}

async function measure(root, spanSeconds) {
  const before = tree(root);
  const start = process.hrtime.bigint();
  await new Promise((resolve) => setTimeout(resolve, spanSeconds * 1000));
  const after = tree(root);
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  const byType = {};
  let total = 0;
  for (const [pid, info] of after) {
    const used = info.ticks - (before.get(pid)?.ticks ?? 0);
    byType[info.type] = (byType[info.type] || 0) + used;
    total += used;
  }
  const percent = (ticks) => (100 * ticks) / TICKS_PER_SECOND / seconds;
  return {
    percent: percent(total),
    seconds,
    byType: Object.fromEntries(Object.entries(byType).map(([t, ticks]) => [t, percent(ticks)])),
  };
}

function report(label, m) {
  const parts = Object.entries(m.byType).sort((a, b) => b[1] - a[1]).map(([t, p]) => `${t} ${p.toFixed(2)}%`);
  console.log(`${label}: ${m.percent.toFixed(2)}% of one core over ${m.seconds.toFixed(1)} s (${parts.join(', ')})`);
}

async function measureBlank(a, settle, span) {
  const blank = await openPage({ pageDir: a.page, modulesDir: a.modules, query: '' });
  try {
    await blank.page.goto('about:blank');
    await blank.page.waitForTimeout(settle * 1000);
    return await measure(blank.child.pid, span);
  } finally {
    await blank.close();
  }
}

async function measureIdlePage(a, settle, span) {
  const session = await openPage({ pageDir: a.page, modulesDir: a.modules, query: `?program=${a.program}` });
  try {
    await waitSettled(session.page, 60000);
    await session.page.keyboard.press('Enter');  // closes the About box: the program waits at the menu bar
    await waitSettled(session.page, 60000);
    await session.page.waitForTimeout(settle * 1000);
    const before = await session.page.evaluate(() => ({ ...window.somarik.state }));
    const result = await measure(session.child.pid, span);
    const after = await session.page.evaluate(() => ({ ...window.somarik.state }));
    if (!(await session.page.evaluate(() => window.somarik.settled())))
      throw new Error('the program was not waiting at the menu bar at the end of the span');
    result.presents = after.presents - before.presents;
    // A new idle wait means the program was woken.
    result.wakes = after.idleWaits - before.idleWaits;
    return result;
  } finally {
    await session.close();
  }
}

function median(values) {
  const sorted = [...values].sort((x, y) => x - y);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

async function main() {
  const a = args();
  const settle = Number(a.settle);
  const span = Number(a.span);
  const runs = Math.max(1, Number(a.runs) || 1);
  const blanks = [];
  const pages = [];
  for (let run = 1; run <= runs; run++) {
    blanks.push(await measureBlank(a, settle, span));
    pages.push(await measureIdlePage(a, settle, span));
    console.log(`run ${run} of ${runs}:`);
    report('  Chromium with a blank page', blanks[run - 1]);
    report(`  the ${a.program} idle at the menu bar`, pages[run - 1]);
    console.log(`  frames presented while idle: ${pages[run - 1].presents}; the program woken ${pages[run - 1].wakes} times`);
  }
  const blank = median(blanks.map((m) => m.percent));
  const page = median(pages.map((m) => m.percent));
  const above = Math.round((page - blank) * 100) / 100;  // the figures' own resolution
  console.log(`medians of ${runs} runs: the blank page ${blank.toFixed(2)}%, the ${a.program} idle ${page.toFixed(2)}% of one core`);
  console.log(`web idle CPU: ${above.toFixed(2)} points above the blank page (goal: at most ${GOAL_ABOVE_BLANK})`);
  process.exitCode = above <= GOAL_ABOVE_BLANK ? 0 : 1;
}

main().catch((error) => {
  console.error(`web_idle_cpu: ${error.message}`);
  process.exitCode = 2;
});
