// The web page's figures, in Debian's Chromium: its size, plain and gzipped; the time from the
// start of the navigation to the face (median of 30 loads, each in a new context); the time from
// a keydown to the updated rows (median of 200 keys: figures, + and the tape window scrolling); and
// 10 s at rest: redraws, the shortest timer, the processor's busy time.
//
// Usage: node bench/web_bench.mjs [build-web/quelbex.html]

import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

import { launch } from '../tests/web/page.mjs';

const file = path.resolve(process.argv[2] ?? 'build-web/quelbex.html');
const url = pathToFileURL(file).href;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

const bytes = readFileSync(file);
const gzipped = gzipSync(bytes, { level: 9 }).length;
console.log(`page size           ${kb(bytes.length)} (goal 400 KB), gzipped ${kb(gzipped)} (goal 150 KB)`);

const browser = await launch();
const waiting = () => Module.quelbexPage.page.waiting !== null;

const faces = [];
for (let i = 0; i < 30; ++i) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(waiting);
  faces.push(await page.evaluate(() => Module.quelbexPage.page.faceAt));
  await context.close();
}
console.log(`navigation to face  median ${median(faces).toFixed(1)} ms, ` +
            `${Math.min(...faces).toFixed(1)}-${Math.max(...faces).toFixed(1)} (goal 150 ms)`);

// Each key dispatched as the browser dispatches a keydown; the calculator reads it and updates the
// rows before the page next runs a task.
const context = await browser.newContext();
const page = await context.newPage();
await page.goto(url);
await page.waitForFunction(waiting);
const keys = await page.evaluate(async () => {
  const times = [];
  const keys = [...'1234.56+789+'];
  for (let i = 0; i < 200; ++i) {
    const key = keys[i % keys.length];
    const start = performance.now();
    document.dispatchEvent(new KeyboardEvent('keydown', { key, code: '', bubbles: true,
                                                           cancelable: true }));
    await new Promise((resolve) => { setTimeout(resolve, 0); });
    times.push(Module.quelbexPage.page.shownAt - start);
  }
  return times;
});
console.log(`keydown to rows     median ${median(keys).toFixed(2)} ms over 200 keys, ` +
            `slowest ${Math.max(...keys).toFixed(2)} (goal 1 ms)`);

const cdp = await context.newCDPSession(page);
await cdp.send('Performance.enable');
const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value;
await page.evaluate(() => {
  window.timers = [];
  const setTimeout = window.setTimeout;
  window.setTimeout = (call, ms, ...args) => {
    window.timers.push(ms);
    return setTimeout(call, ms, ...args);
  };
});
const before = [await busy(), await page.evaluate(() => Module.quelbexPage.page.shown)];
await new Promise((resolve) => { setTimeout(resolve, 10_000); });
const after = [await busy(), await page.evaluate(() => Module.quelbexPage.page.shown)];
const timers = await page.evaluate(() => window.timers);
console.log(`at rest for 10 s    ${after[1] - before[1]} redraws, ${timers.length} timers, the ` +
            `shortest ${Math.min(...timers)} ms, busy ${((after[0] - before[0]) * 1000).toFixed(1)} ms`);
await browser.close();
