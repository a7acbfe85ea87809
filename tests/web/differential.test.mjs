// The page and the terminal build run the same code above the console, so keys pressed in the
// browser must leave the page's 25 rows, text and colours, and its cursor exactly as the same keys
// leave the native scripted console's cells, after every key; and sound the same tones.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { drawKey, randomFrom } from './keys.mjs';
import { cells, hex, launch, open, paste, press, replay, screenOf, scriptOf,
         tonesOf } from './page.mjs';

const keysPerScript = Number(process.env.QUELBEX_WEB_KEYS ?? 250);
const exitQuestion = '  SURE YOU WISH TO EXIT (Y/N)?  N ';
const pastes = ['12.50\n3\n-1,234.50\n', '7 8 9', 'twelve'];

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

// Presses each step in the page ({ press } a key as Playwright names it, { paste } a text), then
// replays the same script natively ({ text } the key's text, or { line } its line of the script)
// and compares every screen, and the tones. `next` gives the
// steps one by one, seeing the screen the last one left; null ends them.
async function compare(next) {
  const page = await open(browser);
  const script = [];
  const names = [];
  const shown = [await screenOf(page)];
  for (let step = next(shown[0]); step; step = next(shown[shown.length - 1])) {
    if (step.paste !== undefined) {
      await paste(page, step.paste);
      script.push(`paste ${hex(step.paste)}`);
      names.push(`paste ${JSON.stringify(step.paste)}`);
    } else {
      await press(page, step.press);
      script.push(step.line ?? hex(step.text));
      names.push(step.press);
    }
    shown.push(await screenOf(page));
  }

  const [native] = replay(script);
  for (let i = 0; i < shown.length; ++i) {
    assert.deepEqual(shown[i].faults, [], `after ${names.slice(0, i).join(' ')}`);
    assert.deepEqual(cells(shown[i]), native.screens[i],
                     `after ${i} keys: ${names.slice(Math.max(0, i - 12), i).join(' ')}`);
  }
  assert.equal(native.screens.length, shown.length, 'the replay read every key');
  assert.deepEqual(await tonesOf(page), native.tones);
  await page.context().close();
}

for (const seed of [1, 2, 3]) {
  test(`random keys, seed ${seed}: every screen as on the terminal`, async () => {
    const random = randomFrom(seed);
    let left = keysPerScript;
    await compare((screen) => {
      if (left-- === 0) return null;
      if (random() < 0.02) return { paste: pastes[Math.floor(random() * pastes.length)] };
      const key = drawKey(random);
      // The question whether to leave is never answered yes: the script would end there.
      const question = screen.rows[12].slice(9, 43);
      if (question === exitQuestion && key.text.toUpperCase() === 'Y') return { press: 'n', text: 'n' };
      return key;
    });
  });
}

// Random keys seldom key a rate that Alt-V takes before V or U: the shop keys as a user keys them,
// with the rounding stepped through its three ways and the item count on and off.
test('tax, rounding and the item count: every screen as on the terminal', async () => {
  const keys = [...'V8.25', 'Alt+v', ...'100V', '+', ...'50u', '+', 'Alt+v', 'K', ...'7+5+S',
                'Alt+r', ...'10/3=', 'Alt+r', ...'10/3=+T', 'y', 'Alt+r', ...'2*.125=V', 'K',
                ...'T'];
  const steps = keys.map((key) => ({ press: key, line: scriptOf([key])[0] }));
  await compare(() => steps.shift() ?? null);
});
