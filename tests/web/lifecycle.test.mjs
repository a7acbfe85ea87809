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

// A reload is the calculator started again, as on a terminal after Esc and Y with the same home
// and folder: the colours, the rate, the rounding and the tape come back from the browser's
// storage. The keys after the reload show that they did: V takes the rate, S adds to the tape.
const tapeItem = 'quelbex:~/.local/state/quelbex/tape.csv';
const reloads = [
  { name: 'colours chosen', keys: ['Alt+c', 'D', 'J'] },
  { name: 'the monochrome face', keys: ['Alt+F10', 'y'] },
  { name: 'figures on the tape', keys: [...'12+3+'], then: [...'4+S'] },
  { name: 'a rate and the rounding', keys: [...'8.25', 'Alt+v', 'Alt+r'], then: [...'10/3=100V'] },
  { name: 'colours, a rate and a total', keys: ['Alt+c', 'D', 'J', ...'7', 'Alt+v', ...'12.5+3V+T',
                                                 'y'],
    then: [...'2V+'] },
];

for (const { name, keys, then = [] } of reloads) {
  test(`a reload after ${name} shows what a new start of the terminal build shows`, async () => {
    const page = await open(browser);
    await type(page, keys);
    await page.reload();
    await settled(page);
    const [first, again] = replay(scriptOf(keys), scriptOf(then));
    assert.deepEqual(cells(await screenOf(page)), again.screens[0]);
    assert.equal(await page.evaluate((item) => localStorage.getItem(item), tapeItem),
                 first.tape_file || null);
    await type(page, then);
    assert.deepEqual(cells(await screenOf(page)), again.screens[then.length]);
    assert.equal(await page.evaluate((item) => localStorage.getItem(item), tapeItem),
                 again.tape_file || first.tape_file || null);
    await page.context().close();
  });
}

// As a tape file that is no tape on a terminal, a stored tape that cannot be read is never written
// over; the page starts on an empty tape instead, and says why on the browser's console.
test('a stored tape that cannot be read as a tape is left as it is', async () => {
  const page = await open(browser);
  const broken = 'line,code,amount,decimals,shown\n1,XX,5,2,5.00\n';
  const said = [];
  page.on('console', (message) => said.push(message.text()));
  await page.evaluate(([item, text]) => localStorage.setItem(item, text), [tapeItem, broken]);
  await page.reload();
  await settled(page);
  await type(page, [...'12+3+T', 'y']);
  const [native] = replay(scriptOf([...'12+3+T', 'y']));
  assert.deepEqual(cells(await screenOf(page)), native.screens[native.screens.length - 1]);
  assert.equal(await page.evaluate((item) => localStorage.getItem(item), tapeItem), broken);
  assert.ok(said.some((text) => text.includes('cannot be read as a tape')), said.join('\n'));
  await page.context().close();
});

test('the journal of the day is kept in the browser\'s storage', async () => {
  const page = await open(browser);
  const keys = [...'12+3+', 'P'];
  await type(page, keys);
  const [native] = replay(scriptOf(keys));
  const journal = await page.evaluate(
      () => localStorage.getItem('quelbex:~/.local/state/quelbex/tape-2026-12-12.txt'));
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
