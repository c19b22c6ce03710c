// The web page in headless Chromium (Debian's, through playwright-core): how
// long from the page's start to its first screen, from a key to the screen it
// changes (an entry's Enter apart), what an idle page costs, how a long paste
// goes, and how large the page is. Figures only; nothing is asserted.
//
//   node bench/web/page_bench.mjs [page folder [baseline page folder]]
//
// The page folder defaults to build/web/page. With a baseline (the page of an
// earlier commit, built alike) every figure is taken of both, the loads of the
// two pages by turns, so that both meet the machine's load alike.
import { readFileSync, readdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';
import { launch, pageSession } from '../../tests/web/page_session.mjs';

const builds = [['this page', process.argv[2] ?? new URL('../../build/web/page', import.meta.url).pathname]];
if (process.argv[3]) builds.push(['baseline', process.argv[3]]);
const label = (name) => (builds.length > 1 ? `${name}: ` : '');
const loads = 20;
const keys = 200;

function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}
function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${quantile(sorted, 0.5).toFixed(2)} ms, p99 ${quantile(sorted, 0.99).toFixed(2)} ms ` +
         `(min ${sorted[0].toFixed(2)}, max ${sorted[sorted.length - 1].toFixed(2)}; ${sorted.length} samples)`;
}
function kilobytes(bytes) { return `${(bytes / 1000).toFixed(1)} kB`; }
function sizes(files) {
  let raw = 0;
  let gzipped = 0;
  for (const file of files) {
    const bytes = readFileSync(file);
    raw += bytes.length;
    gzipped += gzipSync(bytes, { level: 9 }).length;
  }
  return `${kilobytes(raw)} raw, ${kilobytes(gzipped)} gzipped`;
}

const browser = await launch();
try {
  // From the navigation's start to the first screen drawn, each load in a new
  // page (the browser itself already running).
  const firstScreens = builds.map(() => []);
  for (let i = 0; i < loads; ++i) {
    for (const [b, [, folder]] of builds.entries()) {
      const s = await pageSession.open(browser, pathToFileURL(`${folder}/partialshift.html`).href);
      firstScreens[b].push(await s.page.evaluate(() => window.partialshift.firstShow));
      await s.close();
    }
  }
  for (const [b, [name]] of builds.entries()) {
    console.log(`${label(name)}page load to first screen (single file from file://): ${summary(firstScreens[b])}`);
  }
  for (const [name, folder] of builds) await keysIdleAndPaste(label(name), pathToFileURL(`${folder}/partialshift.html`).href);
} finally {
  await browser.close();
}

for (const [name, folder] of builds) {
  const split = readdirSync(`${folder}/serve`).map((file) => `${folder}/serve/${file}`);
  console.log(`${label(name)}page size, single file: ${sizes([`${folder}/partialshift.html`])}`);
  console.log(`${label(name)}page size, split (.html + .js + .wasm): ${sizes(split)}`);
}

async function keysIdleAndPaste(label, singleFile) {
  // A key as the browser takes it (its event time) to the page's cells
  // changed: digits and Backspace by turns, so every key changes the screen.
  const s = await pageSession.open(browser, singleFile);
  const latencies = [];
  for (let i = 0; i < keys; ++i) {
    const shows = await s.page.evaluate(() => window.partialshift.shows);
    await s.page.keyboard.press(i % 2 === 0 ? '5' : 'Backspace');
    await s.page.waitForFunction((n) => window.partialshift.shows > n, shows);
    latencies.push(await s.page.evaluate(() => window.partialshift.lastShow - window.partialshift.given));
  }
  console.log(`${label}keydown to screen updated: ${summary(latencies)}`);

  // Enter after an entry: the transposition, its logarithm and the table of
  // 63 fields worked out and drawn. Ratios by turns, so every screen changes.
  const entries = [];
  for (let i = 0; i < keys / 4; ++i) {
    await s.page.keyboard.type(['2.7', '5', '31.99', '1.5'][i % 4]);
    await s.page.waitForFunction(() => window.partialshift.idle());
    const shows = await s.page.evaluate(() => window.partialshift.shows);
    await s.page.keyboard.press('Enter');
    await s.page.waitForFunction((n) => window.partialshift.shows > n && window.partialshift.idle(), shows);
    entries.push(await s.page.evaluate(() => window.partialshift.lastShow - window.partialshift.given));
  }
  console.log(`${label}Enter to result shown: ${summary(entries)}`);

  // What the page runs while it waits 5 s for a key, by the browser's counters.
  const cdp = await s.page.context().newCDPSession(s.page);
  await cdp.send('Performance.enable');
  const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
    .map((m) => [m.name, m.value]));
  const before = await metrics();
  const waitsBefore = await s.page.evaluate(() => window.partialshift.waits);
  await s.page.waitForTimeout(5000);
  const idle = await metrics();
  const waits = (await s.page.evaluate(() => window.partialshift.waits)) - waitsBefore;
  console.log(`${label}idle 5 s at the prompt: script ${((idle.ScriptDuration - before.ScriptDuration) * 1000).toFixed(1)} ms, ` +
              `all tasks ${((idle.TaskDuration - before.TaskDuration) * 1000).toFixed(1)} ms, ${waits} wake-ups`);
  await s.close();

  // A paste of 1 MB of "2.7" lines (262 144 entries): how long it takes to
  // be typed, and the longest task the browser ran meanwhile (the page is
  // unresponsive for as long as a task runs).
  const p = await pageSession.open(browser, singleFile);
  await p.page.evaluate(() => {
    window.benchPaste = new DataTransfer();
    window.benchPaste.setData('text/plain', '2.7\n'.repeat(262144));
  });
  const paste = await p.page.evaluate(() => new Promise((resolve) => {
    const tasks = [];
    const observer = new PerformanceObserver((list) => tasks.push(...list.getEntries().map((e) => e.duration)));
    observer.observe({ type: 'longtask' });
    let start = null;
    // The paste in a task of its own, as the browser's own paste would be.
    setTimeout(() => {
      start = performance.now();
      document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: window.benchPaste, bubbles: true }));
    }, 0);
    const done = () => {
      if (start === null || !window.partialshift.idle()) { setTimeout(done, 50); return; }
      const total = performance.now() - start;
      setTimeout(() => {  // the last long task's entry comes after it
        observer.disconnect();
        resolve({ total, longest: Math.max(0, ...tasks), over50: tasks.filter((t) => t > 50).length });
      }, 100);
    };
    setTimeout(done, 50);
  }));
  console.log(`${label}paste of 1 MB ("2.7" lines): typed in ${(paste.total / 1000).toFixed(1)} s, longest task ` +
              `${paste.longest.toFixed(1)} ms, ${paste.over50} tasks over 50 ms`);
  await p.close();
}
