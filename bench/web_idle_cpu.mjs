// How much CPU the browser uses while the page sits idle at the menu bar:
// opens the page in headless Chromium (the test's launcher and flags), closes
// the About box with Enter, lets it settle, then reads the CPU time of the
// browser's whole process tree (utime + stime of every process descended
// from the browser, from /proc) over a span and prints it as a percentage of
// one core. For comparison it measures the same browser showing a blank page.
//
//   node bench/web_idle_cpu.mjs --page DIR --modules DIR [--settle S] [--span S] [--program demo|gallery]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';

import { openPage, waitSettled } from '../tests/host/web/browser.mjs';

function args() {
  const out = { settle: '3', span: '10', program: 'demo' };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) out[argv[i].replace(/^--/, '')] = argv[i + 1];
  if (!out.page || !out.modules) throw new Error('usage: web_idle_cpu.mjs --page DIR --modules DIR [--settle S] [--span S]');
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

async function main() {
  const a = args();
  const settle = Number(a.settle);
  const span = Number(a.span);

  const blank = await openPage({ pageDir: a.page, modulesDir: a.modules, query: '' });
  let blankResult;
  try {
    await blank.page.goto('about:blank');
    await blank.page.waitForTimeout(settle * 1000);
    blankResult = await measure(blank.child.pid, span);
  } finally {
    await blank.close();
  }

  const session = await openPage({ pageDir: a.page, modulesDir: a.modules, query: `?program=${a.program}` });
  let result;
  try {
    await waitSettled(session.page, 60000);
    await session.page.keyboard.press('Enter');  // closes the About box: the program waits at the menu bar
    await waitSettled(session.page, 60000);
    await session.page.waitForTimeout(settle * 1000);
    const presentsBefore = await session.page.evaluate(() => window.somarik.state.presents);
    result = await measure(session.child.pid, span);
    const presents = (await session.page.evaluate(() => window.somarik.state.presents)) - presentsBefore;
    if (!(await session.page.evaluate(() => window.somarik.settled())))
      throw new Error('the program was not waiting at the menu bar at the end of the span');
    result.presents = presents;
  } finally {
    await session.close();
  }

  report('Chromium with a blank page', blankResult);
  report(`the ${a.program} idle at the menu bar`, result);
  console.log(`frames presented while idle: ${result.presents}`);
  console.log(`web idle CPU: ${result.percent.toFixed(2)}% of one core (goal: under 2%)`);
  process.exitCode = result.percent < 2 ? 0 : 1;
}

main().catch((error) => {
  console.error(`web_idle_cpu: ${error.message}`);
  process.exitCode = 2;
});
