// The calculator's web page as a player meets it, in headless Chromium: the
// same screens, keys and numbers as on the terminal, read back from the page.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { colours, launch, pageSession, servingSplitBuild } from './page_session.mjs';
import { workedExamples } from './worked_examples.mjs';
import { redCells, startScreenDifferences, workedExampleDifferences } from './screen_check.mjs';

const screenshot = new URL('../../doc/web-2.7.png', import.meta.url).pathname;

// Every cell in the range has this background and light grey text.
function assertBackground(screen, row, first, last, background) {
  for (const cell of screen.cells(row, first, last)) {
    assert.deepEqual({ color: cell.color, background: cell.background },
                     { color: colours.lightGrey, background }, `row ${row}, columns ${first}..${last}`);
  }
}

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

// A fresh page for each test; no test may leave a script error behind.
async function withPage(work, url) {
  const s = await pageSession.open(browser, url);
  try {
    await work(s);
    assert.deepEqual(s.errors, []);
  } finally {
    await s.close();
  }
}

test('the start screen shows the title, hints and prompt, with the cursor after the prompt', () => withPage(async (s) => {
  assert.deepEqual(startScreenDifferences(s.shown), []);
}));

describe('worked examples', () => {
  for (const e of workedExamples) {
    test(`${e.entry} shows its panel, the table and one red cell`, () => withPage(async (s) => {
      await s.enter(e.entry);
      assert.deepEqual(workedExampleDifferences(s.shown, e), []);
    }));
  }
});

test('the table after 2.7, photographed for the documentation', () => withPage(async (s) => {
  await s.enter('2.7');
  assert.equal(s.shown.rowText(8), '        1    1.35        17   22.95        33   44.55        49   66.15');
  assert.equal(s.shown.rowText(23), '       16   21.60        32   43.20        48   64.80');
  assertBackground(s.shown, 8, 12, 17, colours.black);
  await s.page.screenshot({ path: screenshot });
}));

test('a rejected entry leaves the last result as it was', () => withPage(async (s) => {
  await s.enter('2.7');
  const before = [];
  for (let row = 5; row <= 23; ++row) before.push(s.shown.rowText(row));
  await s.enter('40');
  for (let row = 5; row <= 23; ++row) assert.equal(s.shown.rowText(row), before[row - 5], `row ${row}`);
  assert.deepEqual(redCells(s.shown), [2]);
  assert.deepEqual(s.shown.cursor, { row: 3, column: 43 });
}));

describe('the edit keys', () => {
  test('Esc clears the entry, Backspace and Left take back one character', () => withPage(async (s) => {
    await s.type('12.5');
    assert.deepEqual(s.shown.cursor, { row: 3, column: 47 });
    await s.press('Escape');  // at once: a key event is whole, there is no sequence to wait for
    assert.equal(s.shown.text(3, 43, 46), '    ');
    assert.deepEqual(s.shown.cursor, { row: 3, column: 43 });
    await s.type('2.77');
    await s.press('Backspace');
    await s.type('8');
    await s.press('ArrowLeft');
    await s.enter('');
    assert.equal(s.shown.text(5, 15, 20), '  2.70');
  }));

  test('Ctrl+letter is its control character, echoed as its glyph and kept in the entry', () => withPage(async (s) => {
    await s.press('Control+c');
    assert.equal(s.shown.text(3, 43, 43), '\u2665');
    assert.deepEqual(s.shown.cursor, { row: 3, column: 44 });
    await s.press('Backspace');
    await s.enter('5');
    assert.equal(s.shown.text(5, 15, 20), '  5.00');
  }));

  test('F-keys and Alt+key are keys without a character: a blank in the entry, taken back by Backspace', () => withPage(async (s) => {
    for (const key of ['F1', 'F10', 'Alt+x', 'Shift+F7', 'ArrowUp']) {
      await s.press(key);
      assert.equal(s.shown.text(3, 43, 43), ' ', key);
      assert.deepEqual(s.shown.cursor, { row: 3, column: 44 }, key);
      await s.press('Backspace');
      assert.deepEqual(s.shown.cursor, { row: 3, column: 43 }, key);
    }
  }));

  test('pasted text is typed: its line break is Enter', () => withPage(async (s) => {
    await s.paste('2.7\r\n');
    assert.equal(s.shown.text(5, 15, 20), '  2.70');
    await s.paste('1.5\n5\n');
    assert.deepEqual(redCells(s.shown), [4]);
  }));

  test('what an on-screen keyboard types into the page is typed', () => withPage(async (s) => {
    // The keyboard comes up at a touch.
    await s.page.dispatchEvent('#screen', 'pointerdown', { pointerType: 'touch' });
    await s.page.fill('#keys', '5\n');
    await s.settle();
    assert.equal(s.shown.text(5, 15, 20), '  5.00');
  }));

  test('a long entry wraps onto the next row', () => withPage(async (s) => {
    await s.type('12345678901234567890123456789012345678ABCDE');
    assert.equal(s.shown.text(3, 43, 80), '12345678901234567890123456789012345678');
    assert.equal(s.shown.text(4, 1, 5), 'ABCDE');
    assert.deepEqual(s.shown.cursor, { row: 4, column: 6 });
  }));
});

test('an empty entry quits: the final screen stays, and Enter starts again', () => withPage(async (s) => {
  await s.enter('2.7');
  await s.enter('');
  assert.equal(await s.status(), 0);
  for (let row = 1; row <= 25; ++row) assert.equal(s.shown.rowText(row), '', `row ${row}`);
  assertBackground(s.shown, 12, 1, 80, colours.black);
  assert.equal(s.shown.cursor, null);
  assert.ok(await s.page.isVisible('#again'));
  await Promise.all([s.page.waitForEvent('load'), s.page.keyboard.press('Enter')]);
  await s.settle();
  assert.equal(await s.status(), null);
  assert.equal(s.shown.text(3, 31, 42), ' Calculate: ');
}));

test('a number too large ends with the error report, which stays on the page', () => withPage(async (s) => {
  await s.enter('1E400');
  assert.equal(await s.status(), 0);
  const report = s.shown.rowText(5);
  assert.match(report, /^Error 6 at pgm-ctr: 90$/);
  assert.equal(s.shown.text(3, 31, 47), ' Calculate: 1E400');
  assertBackground(s.shown, 5, 1, report.length, colours.black);
}));

test('an idle page waits for a key without running anything', () => withPage(async (s) => {
  const waits = () => s.page.evaluate(() => [window.partialshift.waits, window.partialshift.shows]);
  const before = await waits();
  await s.page.waitForTimeout(300);
  assert.deepEqual(await waits(), before);
}));

describe('a window too small for legible cells', () => {
  // Its size in pixels, the advice, and type that reads at that size.
  for (const viewport of [{ width: 300, height: 180 }, { width: 319, height: 224 }, { width: 1000, height: 150 }]) {
    test(`at ${viewport.width}x${viewport.height} shows a legible size notice, and the grid again once it grows`, () => withPage(async (s) => {
      await s.page.setViewportSize(viewport);
      await s.settle();
      const notice = await s.page.textContent('#notice');
      assert.match(notice, new RegExp(`needs 320x224 pixels, and this one has ${viewport.width}x${viewport.height}\\.`));
      assert.match(notice, /Zoom out .* or make the window larger\.$/);
      assert.ok(!(await s.page.isVisible('#screen')));
      const box = await s.page.locator('#notice').boundingBox();
      assert.ok(box.x >= 0 && box.x + box.width <= viewport.width, `notice within the width: ${JSON.stringify(box)}`);
      const fontSize = await s.page.$eval('#notice', (e) => parseFloat(getComputedStyle(e).fontSize));
      assert.ok(fontSize >= 12, `type of ${fontSize} px`);
      await s.page.setViewportSize({ width: 800, height: 500 });
      await s.settle();
      assert.ok(await s.page.isVisible('#screen'));
      assert.equal(s.shown.text(3, 31, 42), ' Calculate: ');
    }));
  }
});

// The split build, as a server hands it out.
test('the split build served over HTTP runs the same calculator', () => servingSplitBuild((url) => withPage(async (s) => {
  await s.enter('2.7');
  assert.equal(s.shown.text(5, 2, 21), ' Calc. Harm.:  2.70 ');
}, url)));
