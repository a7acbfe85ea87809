// The page's life: the keys it takes from the browser, what a reload brings back from the
// browser's storage, the end and starting again, and the page at rest.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { cells, launch, open, press, replay, screenOf, scriptOf, settled, type } from './page.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

// Each key, as the browser hands it to the page, and whether the page keeps the browser from
// acting on it (help, reload, the menu, scrolling, moving the focus).
const defaults = [
  { key: 'F1', code: 'F1', taken: true },
  { key: 'F5', code: 'F5', taken: true },
  { key: 'F10', code: 'F10', taken: true },
  { key: 'F10', code: 'F10', altKey: true, taken: true },
  { key: 'c', code: 'KeyC', altKey: true, taken: true },
  { key: 'v', code: 'KeyV', altKey: true, taken: true },
  { key: 'r', code: 'KeyR', altKey: true, taken: true },
  { key: ' ', code: 'Space', taken: true },
  { key: '/', code: 'Slash', taken: true },
  { key: 'Tab', code: 'Tab', taken: true },
  { key: 'Backspace', code: 'Backspace', taken: true },
  { key: 'PageDown', code: 'PageDown', taken: true },
  { key: 'End', code: 'End', taken: true },
  { key: 'Escape', code: 'Escape', taken: true },
  { key: 'r', code: 'KeyR', ctrlKey: true, taken: false },
  { key: 'v', code: 'KeyV', ctrlKey: true, taken: false },
  { key: 'F11', code: 'F11', taken: false },
  { key: 'F12', code: 'F12', taken: false },
  { key: 'Tab', code: 'Tab', shiftKey: true, taken: false },
  { key: 'Delete', code: 'Delete', taken: false },
];

test('the keys the calculator takes keep the browser from acting on them; the others do not',
     async () => {
  const page = await open(browser);
  for (const { taken, ...event } of defaults) {
    const prevented = await page.evaluate((init) => !document.dispatchEvent(
        new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true })), event);
    assert.equal(prevented, taken, JSON.stringify(event));
    await settled(page);
  }
  await page.context().close();
});

// A reload is the calculator started again, as on a terminal after Esc and Y in the same folder:
// the colours come back from the browser's storage.
const reloads = [
  { name: 'colours chosen', keys: ['Alt+c', 'D', 'J'] },
  { name: 'the monochrome face', keys: ['Alt+F10', 'y'] },
  { name: 'figures on the tape', keys: [...'12+3+'] },
];

for (const { name, keys } of reloads) {
  test(`a reload after ${name} shows what a new start of the terminal build shows`, async () => {
    const page = await open(browser);
    await type(page, keys);
    await page.reload();
    await settled(page);
    const [, again] = replay(scriptOf(keys), []);
    assert.deepEqual(cells(await screenOf(page)), again.screens[0]);
    await page.context().close();
  });
}

test('the journal of the day is kept in the browser\'s storage', async () => {
  const page = await open(browser);
  const keys = [...'12+3+', 'P'];
  await type(page, keys);
  const [native] = replay(scriptOf(keys));
  const journal = await page.evaluate(
      () => localStorage.getItem('quelbex:journal/tape-2026-12-12.txt'));
  assert.equal(journal, `-- 2026-12-12 09:30:00 --\n${native.printed}`);
  await page.context().close();
});

test('Esc, Y leaves a page that says the calculator has ended; its button starts it again',
     async () => {
  const page = await open(browser);
  await type(page, [...'12+', 'Escape']);
  await page.keyboard.press('y');
  await page.waitForSelector('#ended:not([hidden])');
  assert.equal(await page.isVisible('#screen'), false);
  assert.match(await page.textContent('#ended'), /Quelbex Calculator has ended\./);
  await page.keyboard.press('F1');  // nothing takes keys now
  await page.click('text=Start again');
  await page.waitForSelector('#ended', { state: 'hidden' });
  await settled(page);
  const [, again] = replay(scriptOf([...'12+', 'Escape', 'y']), []);
  assert.deepEqual(cells(await screenOf(page)), again.screens[0]);
  await page.context().close();
});

// At rest the page wakes once a second, to show the clock, and then only to show it: one timer
// at a time, no faster one, no animation frames, and the processor all but idle.
test('at rest for 10 s: a redraw a second, no faster timer, the processor idle', async () => {
  const page = await open(browser, { fixedClock: false });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
      .find((metric) => metric.name === 'TaskDuration').value;
  const start = await page.evaluate(() => [Module.quelbexPage.page.shown,
                                           window.quelbexTest.timeouts.length]);
  const busyBefore = await busy();
  await new Promise((resolve) => { setTimeout(resolve, 10_000); });
  const busyAfter = await busy();
  const end = await page.evaluate(() => [Module.quelbexPage.page.shown,
                                         window.quelbexTest.timeouts.slice(-10),
                                         window.quelbexTest.timeouts.length,
                                         window.quelbexTest.intervals, window.quelbexTest.frames]);
  const redraws = end[0] - start[0];
  assert.ok(redraws >= 9 && redraws <= 11, `${redraws} redraws`);
  assert.ok(end[2] - start[1] <= 11, `${end[2] - start[1]} timers`);
  assert.ok(end[1].every((ms) => ms >= 1 && ms <= 1001), `timers of ${end[1]} ms`);
  assert.deepEqual(end.slice(3), [0, 0]);
  const busySeconds = busyAfter - busyBefore;
  assert.ok(busySeconds < 0.5, `busy ${busySeconds} s of 10`);
  await page.context().close();
});
