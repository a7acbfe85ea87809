// What the browser tests share: Debian's Chromium, the calculator's page opened in it with the
// clock standing still, the screen read as a user sees it (texts and computed colours), and the
// same keys replayed on the native scripted console for comparison.

import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const pageFile = path.resolve(root, process.env.QUELBEX_PAGE ?? 'build-web/quelbex.html');
export const pageUrl = pathToFileURL(pageFile).href;
const replayProgram = path.resolve(root, process.env.QUELBEX_REPLAY ?? 'build/tests/quelbex_replay');

// The moment the clock stands at, in the page and in the replay: 12 December 2026, 09:30 UTC.
export const clockAt = Date.UTC(2026, 11, 12, 9, 30, 0);

// Chromium as root needs --no-sandbox; the rest keep it from reaching for the network, which is
// closed here.
export function launch() {
  return chromium.launch({
    executablePath: process.env.QUELBEX_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// Records what the page does outside itself: each tone (its pitch and length in seconds), each
// print dialog opened, which in a test opens nothing, and the timers it sets.
function recorder() {
  window.quelbexTest = { tones: [], prints: 0, timeouts: [], intervals: 0, frames: 0 };
  const setTimeout = window.setTimeout;
  window.setTimeout = (call, ms, ...args) => {
    window.quelbexTest.timeouts.push(ms);
    return setTimeout(call, ms, ...args);
  };
  const setInterval = window.setInterval;
  window.setInterval = (...args) => {
    window.quelbexTest.intervals += 1;
    return setInterval(...args);
  };
  const requestAnimationFrame = window.requestAnimationFrame;
  window.requestAnimationFrame = (...args) => {
    window.quelbexTest.frames += 1;
    return requestAnimationFrame(...args);
  };
  const create = AudioContext.prototype.createOscillator;
  AudioContext.prototype.createOscillator = function () {
    const oscillator = create.call(this);
    const audio = this;
    let started = 0;
    const start = oscillator.start;
    const stop = oscillator.stop;
    oscillator.start = function (when, ...args) {
      started = when ?? audio.currentTime;
      return start.call(this, when, ...args);
    };
    oscillator.stop = function (when, ...args) {
      window.quelbexTest.tones.push([oscillator.frequency.value, when - started]);
      return stop.call(this, when, ...args);
    };
    return oscillator;
  };
  window.print = () => { window.quelbexTest.prints += 1; };
}

// A new browser context (its storage empty) with the calculator's page open and waiting for a key.
export async function open(browser, { viewport = { width: 1024, height: 768 }, scale = 1,
                                      url = pageUrl, fixedClock = true } = {}) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: scale, timezoneId: 'UTC' });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await context.addInitScript(recorder);
  const page = await context.newPage();
  if (fixedClock) await page.clock.setFixedTime(clockAt);
  await page.goto(url);
  await settled(page);
  return page;
}

// Until the calculator has read every key and paste given to it and waits for the next.
export async function settled(page) {
  await page.waitForFunction(() => {
    const state = Module.quelbexPage && Module.quelbexPage.page;
    return state && state.waiting !== null && state.queued === 0;
  }, null, { polling: 5 });
}

export async function press(page, key) {
  await page.keyboard.press(key);
  await settled(page);
}

export async function type(page, keys) {
  for (const key of keys) await press(page, key);
}

// A paste of the text, as the browser delivers one (Ctrl-V or the menu).
export async function paste(page, text) {
  await page.evaluate((pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true,
                                                         cancelable: true }));
  }, text);
  await settled(page);
}

// The screen as the page shows it: each row's text, its cells' attributes (PC colour numbers from
// the computed colours, in the replay's hexadecimal), the cursor, and every way in which the rows
// break their form (a run split in two spans, a colour off the palette, a second cursor).
export function screenOf(page) {
  return page.evaluate(() => {
    const palette = ['0,0,0', '0,0,170', '0,170,0', '0,170,170', '170,0,0', '170,0,170',
                     '170,85,0', '170,170,170', '85,85,85', '85,85,255', '85,255,85', '85,255,255',
                     '255,85,85', '255,85,255', '255,255,85', '255,255,255'];
    const colour = (css) => palette.indexOf(css.replace(/^rgba?\(|\)$|\s/g, ''));
    const faults = [];
    const rows = [...document.querySelectorAll('#screen > .row')];
    if (rows.length !== 25) faults.push(`${rows.length} rows`);
    const screen = { rows: [], attrs: [], cursor: null, faults };
    const cursors = document.querySelectorAll('.cursor');
    if (cursors.length > 1) faults.push(`${cursors.length} cursors`);
    rows.forEach((row, r) => {
      let attrs = '';
      let before = '';
      for (const run of row.children) {
        const style = getComputedStyle(run);
        const fg = colour(style.color);
        const bg = colour(style.backgroundColor);
        if (run.tagName !== 'SPAN' || fg < 0 || bg < 0 || bg > 7) {
          faults.push(`row ${r + 1}: a run in ${style.color} on ${style.backgroundColor}`);
        }
        const attr = (fg | (bg << 4)).toString(16).padStart(2, '0');
        if (attr === before) faults.push(`row ${r + 1}: two spans of one colour pair side by side`);
        before = attr;
        const cursor = run.querySelector('.cursor');
        if (cursor) {
          if (cursor.textContent.length !== 1) faults.push('the cursor holds more than a cell');
          const cells = document.createRange();
          cells.setStart(row, 0);
          cells.setEndBefore(cursor);
          screen.cursor = [r + 1, cells.toString().length + 1];
        }
        attrs += attr.repeat(run.textContent.length);
      }
      if (row.textContent.length !== 80) faults.push(`row ${r + 1} holds ${row.textContent.length}`);
      screen.rows.push(row.textContent);
      screen.attrs.push(attrs);
    });
    return screen;
  });
}

// The tones sounded so far, as [hertz, clock ticks of 1/18.2 s], and the print dialogs opened.
export async function tonesOf(page) {
  const tones = await page.evaluate(() => window.quelbexTest.tones);
  return tones.map(([hertz, seconds]) => [hertz, Math.round(seconds * 18.2 * 1000) / 1000]);
}
export function printsOf(page) {
  return page.evaluate(() => window.quelbexTest.prints);
}

// A text, or a key text, in hexadecimal: a line of the replay's script.
export function hex(text) {
  return Buffer.from(text, 'latin1').toString('hex');
}

// The key texts of the named keys that the tests press by name.
const namedKeys = {
  Enter: '\r', Escape: '\x1b', F8: '\0\x42', F9: '\0\x43', F10: '\0\x44', ArrowUp: '\0\x48',
  'Alt+c': '\0\x2e', 'Alt+F10': '\0\x71', 'Alt+v': '\0\x2f', 'Alt+r': '\0\x13',
};

// Keys as Playwright presses them, as lines of the replay's script.
export function scriptOf(keys) {
  return keys.map((key) => hex(namedKeys[key] ?? key));
}

// Runs the replay on the native scripted console: one run for each list of script lines (a key
// text in hexadecimal, or "paste HEX"), each started again in the same directory.
export function replay(...runs) {
  const script = runs.map((lines) => lines.join('\n')).join('\nrestart\n') + '\n';
  const result = spawnSync(replayProgram, [String(clockAt / 1000)], { input: script,
                                                                      maxBuffer: 1 << 30 });
  if (result.status !== 0) throw new Error(`${replayProgram}: ${result.stderr}`);
  return JSON.parse(result.stdout.toString('utf8')).runs;
}

// The screen without what the page alone can tell: the replay's screens have no faults.
export function cells({ rows, attrs, cursor }) {
  return { rows, attrs, cursor };
}
