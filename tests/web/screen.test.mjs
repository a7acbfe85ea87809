// The page's screen: the face and its boxes as the native scripted console has the same cells, the
// rows in their form, the page alone with no request beyond itself, and the screen fitting the
// window without seams.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { after, before, test } from 'node:test';

import { cells, launch, open, pageFile, pageUrl, press, replay, screenOf, scriptOf } from './page.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const states = [
  { name: 'the face', keys: [] },
  { name: 'figures on the tape', keys: [...'12.5+3+'] },
  { name: 'a total taken', keys: [...'12+7-T', 'y'] },
  { name: 'the maximum-decimals box', keys: ['F10'] },
  { name: 'the tape editor', keys: [...'5+7+', 'F9', 'ArrowUp'] },
  { name: 'the colour dialog', keys: ['Alt+c', 'D'] },
  { name: 'the error box', keys: [...'1/0='] },
  { name: 'hexadecimal mode', keys: [...'HFF+'] },
  { name: 'the exit question', keys: ['Escape'] },
];

for (const { name, keys } of states) {
  test(`${name}: the same cells as the terminal build's`, async () => {
    const page = await open(browser);
    for (const key of keys) await press(page, key);
    const shown = await screenOf(page);
    const [native] = replay(scriptOf(keys));
    assert.deepEqual(shown.faults, []);
    assert.deepEqual(cells(shown), native.screens[native.screens.length - 1]);
    await page.context().close();
  });
}

// One file, served by any static server or opened from the disk, that asks for nothing more.
test('the page works from a static server and from the disk, asking for nothing beyond itself',
     async () => {
  const server = createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html' });
    response.end(readFileSync(pageFile));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const served = `http://127.0.0.1:${server.address().port}/quelbex.html`;
  try {
    for (const url of [served, pageUrl]) {
      const context = await browser.newContext();
      const requests = [];
      context.on('request', (request) => requests.push(request.url()));
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => Module.quelbexPage.page.shown > 0);
      await press(page, '7');
      assert.match((await screenOf(page)).rows[6], /7 {3}│/);
      assert.deepEqual(requests, [url]);
      await context.close();
    }
  } finally {
    server.close();
  }
});

// The font: the largest whole pixel size at which 80 x 25 cells fit, never below 10 px, where the
// page scrolls instead; the screen in the middle of the window.
test('the screen takes the largest whole-pixel font that fits the window, centred', async () => {
  const windows = [[1024, 768], [1920, 1080], [800, 600], [1366, 500], [300, 200]];
  for (const [width, height] of windows) {
    const page = await open(browser, { viewport: { width, height } });
    const fit = await page.evaluate(() => {
      const screen = document.getElementById('screen');
      const size = parseFloat(getComputedStyle(screen).fontSize);
      const box = screen.getBoundingClientRect();
      // The screen one pixel larger: 80 cells of whole pixels, 25 rows no taller than its glyphs.
      const probe = document.createElement('span');
      probe.style.cssText =
          `position:absolute;white-space:pre;line-height:normal;letter-spacing:0;font-size:${size + 1}px`;
      probe.textContent = '\u2550'.repeat(40) + 'M'.repeat(40);
      screen.appendChild(probe);
      const larger = probe.getBoundingClientRect();
      probe.remove();
      return { size, box: box.toJSON(),
               fitted: box.width <= innerWidth && box.height <= innerHeight,
               largerFits: 80 * Math.floor(larger.width / 80) <= innerWidth &&
                           25 * Math.floor(larger.height) <= innerHeight,
               scrolls: document.scrollingElement.scrollWidth > innerWidth };
    });
    const where = `${width}x${height}: ${fit.size}px`;
    assert.equal(fit.size, Math.round(fit.size), where);
    if (fit.size > 10) {
      assert.ok(fit.fitted && !fit.largerFits, where);
      assert.ok(Math.abs(fit.box.left - (width - fit.box.right)) <= 1, where);
      assert.ok(Math.abs(fit.box.top - (height - fit.box.bottom)) <= 1, where);
    } else {
      assert.ok(fit.scrolls, where);
    }
    await page.context().close();
  }
});

// A box's blue background runs over several rows: at any zoom, every pixel of a blank part of it
// is that blue, with no line of the page's black between its rows.
test('no seams between rows at any zoom', async () => {
  for (const scale of [1, 1.25, 1.5, 1.75, 2.5]) {
    const page = await open(browser, { scale });
    for (const key of [...'5+7+', 'F9']) await press(page, key);  // the editor's box, rows 12-19
    const strip = await page.evaluate(() => {
      const rows = document.querySelectorAll('#screen > .row');
      const top = rows[15].getBoundingClientRect();
      const bottom = rows[17].getBoundingClientRect();
      const cell = top.width / 80;
      return { x: top.left + cell * 66, y: top.top, width: cell * 6, height: bottom.bottom - top.top };
    });
    const shot = await page.screenshot({ clip: strip });
    const colours = await page.evaluate(async (png) => {
      const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      const seen = new Set();
      for (let i = 0; i < pixels.length; i += 4) seen.add(`${pixels[i]},${pixels[i + 1]},${pixels[i + 2]}`);
      return [...seen];
    }, shot.toString('base64'));
    assert.deepEqual(colours, ['0,0,170'], `at ${scale}x`);
    await page.context().close();
  }
});

// The runs of one colour end at different cells in different rows; each cell is a whole number of
// pixels wide, so a run's edge is where its cell is in every row and a box's upright line does not
// step sideways from one row to the next.
test('every cell starts on a whole pixel, at the same place in every row', async () => {
  for (const viewport of [{ width: 800, height: 600 }, { width: 1024, height: 768 },
                          { width: 1366, height: 768 }, { width: 1920, height: 1080 }]) {
    const page = await open(browser, { viewport });
    await press(page, 'F10');  // a box beside the keys: runs that end at many cells
    const edges = await page.evaluate(() => [...document.querySelectorAll('#screen > .row')].map((row) => {
      const left = row.getBoundingClientRect().left;
      let cells = 0;
      return [...row.children].map((run) => {
        cells += [...run.textContent].length;
        return [cells, run.getBoundingClientRect().right - left];
      });
    }));
    const cell = edges[0].at(-1)[1] / 80;
    assert.equal(cell, Math.round(cell), `cell width at ${viewport.width}x${viewport.height}`);
    for (const [cells, x] of edges.flat()) {
      assert.equal(x, cells * cell, `the run ending at cell ${cells} at ${viewport.width}x${viewport.height}`);
    }
    await page.context().close();
  }
});
