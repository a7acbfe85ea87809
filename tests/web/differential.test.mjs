// The page and the terminal build run the same code above the console, so random keys pressed in
// the browser must leave the page's 25 rows, text and colours, and its cursor exactly as the same
// keys leave the native scripted console's cells, after every key; and sound the same tones.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { drawKey, randomFrom } from './keys.mjs';
import { cells, hex, launch, open, paste, press, replay, screenOf, tonesOf } from './page.mjs';

const keysPerScript = Number(process.env.QUELBEX_WEB_KEYS ?? 250);
const exitQuestion = '  SURE YOU WISH TO EXIT (Y/N)?  N ';
const pastes = ['12.50\n3\n-1,234.50\n', '7 8 9', 'twelve'];

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

for (const seed of [1, 2, 3]) {
  test(`random keys, seed ${seed}: every screen as on the terminal`, async () => {
    const page = await open(browser);
    const random = randomFrom(seed);
    const script = [];
    const names = [];
    const shown = [await screenOf(page)];
    for (let i = 0; i < keysPerScript; ++i) {
      if (random() < 0.02) {
        const text = pastes[Math.floor(random() * pastes.length)];
        await paste(page, text);
        script.push(`paste ${hex(text)}`);
        names.push(`paste ${JSON.stringify(text)}`);
      } else {
        let key = drawKey(random);
        // The question whether to leave is never answered yes: the script would end there.
        const question = shown[shown.length - 1].rows[12].slice(9, 43);
        if (question === exitQuestion && key.text.toUpperCase() === 'Y') key = { press: 'n', text: 'n' };
        await press(page, key.press);
        script.push(hex(key.text));
        names.push(key.press);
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
  });
}
