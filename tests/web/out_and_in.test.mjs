// What leaves the page and what comes into it besides keys: the printout and the print dialog, the
// clipboard, pastes, tones.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { cells, hex, launch, open, paste, press, printsOf, replay, screenOf, scriptOf, settled,
         tonesOf, type } from './page.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const printout = (page) => page.evaluate(() => document.getElementById('printout').textContent);

// Seventy figures fill more than a page: the printout has a form feed.
const longColumn = Array.from({ length: 70 }, (_, i) => `${i + 1}.25`).join('\n');

const printings = [
  { name: 'a few lines and a total', keys: [...'12.5+3-7*2=+T', 'y', 'P'] },
  { name: 'more than a page', pasted: longColumn, keys: ['P'] },
];

for (const { name, pasted, keys } of printings) {
  test(`P prints the text the terminal build prints: ${name}`, async () => {
    const page = await open(browser);
    if (pasted) await paste(page, pasted);
    await type(page, keys);
    const [native] = replay([...(pasted ? [`paste ${hex(pasted)}`] : []), ...scriptOf(keys)]);
    assert.ok(native.printed.length > 0);
    const text = await printout(page);
    assert.equal(text, native.printed);
    // Plain line ends, and a form feed between the pages.
    assert.ok(!text.includes('\r'));
    assert.equal(text.split('\f').length, pasted ? 2 : 1);
    assert.equal(await printsOf(page), 1);
    // A page of paper for each page of the job.
    const sheets = await page.evaluate(() => document.querySelectorAll('#printout .page').length);
    assert.equal(sheets, native.printed.split('\f').length);
    // On the screen the printout is hidden; printed, it is all there is.
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('printout')).display),
                 'none');
    await page.emulateMedia({ media: 'print' });
    assert.deepEqual(await page.evaluate(() => ['screen', 'printout'].map(
                       (id) => getComputedStyle(document.getElementById(id)).display)),
                     ['none', 'block']);
    await page.context().close();
  });
}

test('P on an empty tape prints nothing and opens no dialog, the screen unchanged', async () => {
  const page = await open(browser);
  const before = await screenOf(page);
  await press(page, 'P');
  assert.equal(await printout(page), '');
  assert.equal(await printsOf(page), 0);
  assert.deepEqual(cells(await screenOf(page)), cells(before));
  await page.context().close();
});

test('Y copies the entry and W the tape to the clipboard, as the terminal build copies them',
     async () => {
  const page = await open(browser);
  const keys = [...'12.5+3+1234.5', 'Y', 'W'];
  await type(page, keys);
  const [native] = replay(scriptOf(keys));
  assert.deepEqual(native.copied.length, 2);
  assert.equal(native.copied[0], '1234.5');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), native.copied[1]);
  await press(page, 'Y');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '1234.5');
  await page.context().close();
});

// A paste goes the way of a terminal's bracketed paste: a column of figures is added, anything
// else changes nothing and beeps.
const pastes = [
  { name: 'a column of figures', text: '12.50\n3\n1,234.50-\n', tones: 0 },
  { name: 'figures in a row', text: '7\t8 9', tones: 0 },
  { name: 'words', text: 'twelve pounds', tones: 1 },
  { name: 'a figure while one is keyed', keys: [...'5'], text: '3', tones: 1 },
];

for (const { name, keys = [], text, tones } of pastes) {
  test(`a paste of ${name}`, async () => {
    const page = await open(browser);
    await type(page, keys);
    await paste(page, text);
    const [native] = replay([...scriptOf(keys), `paste ${hex(text)}`]);
    assert.deepEqual(cells(await screenOf(page)), native.screens[native.screens.length - 1]);
    assert.equal(native.tones.length, tones);
    assert.deepEqual(await tonesOf(page), native.tones);
    await page.context().close();
  });
}

test('Ctrl-V pastes what the clipboard holds', async () => {
  const page = await open(browser);
  await page.evaluate(() => navigator.clipboard.writeText('40\n2\n'));
  await page.keyboard.press('Control+V');
  await settled(page);
  const [native] = replay([`paste ${hex('40\n2\n')}`]);
  assert.deepEqual(cells(await screenOf(page)), native.screens[native.screens.length - 1]);
  await page.context().close();
});

// Web Audio lets a page sound once the user has done something on it, and the calculator beeps
// only for something the user did: each tone at the terminal build's pitch and length, from a
// source of its own.
test('tones sound at the pitch and length of the terminal build, each its own', async () => {
  const page = await open(browser);
  const keys = [...'..', 'F9', ...'=='];
  await type(page, keys);
  const [native] = replay(scriptOf(keys));
  assert.deepEqual(native.tones, [[600, 0.3], [600, 0.3]]);
  assert.deepEqual(await tonesOf(page), native.tones);
  await page.context().close();
});
