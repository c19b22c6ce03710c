// The calculator's web page as a player meets it, in headless Chromium: the
// same screens, keys and numbers as on the terminal, read back from the page.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { colours, launch, pageFolder, pageSession } from './page_session.mjs';
import { workedExamples } from './worked_examples.mjs';

const screenshot = new URL('../../doc/web-2.7.png', import.meta.url).pathname;

function valueRow(h) { return 8 + (h - 1) % 16; }
function valueColumn(h) { return 12 + 18 * Math.floor((h - 1) / 16); }

// Every cell in the range has this background and light grey text.
function assertBackground(screen, row, first, last, background) {
  for (const cell of screen.cells(row, first, last)) {
    assert.deepEqual({ color: cell.color, background: cell.background },
                     { color: colours.lightGrey, background }, `row ${row}, columns ${first}..${last}`);
  }
}

function redCells(screen) {
  const reds = [];
  for (let h = 1; h <= 63; ++h) {
    const [cell] = screen.cells(valueRow(h), valueColumn(h), valueColumn(h));
    if (cell.background === colours.red) reds.push(h);
  }
  return reds;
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
  assert.equal(s.shown.text(1, 21, 57), ' ORVEX Q7200 Partialverschiebung 0.3 ');
  assertBackground(s.shown, 1, 21, 57, colours.blue);
  assertBackground(s.shown, 1, 1, 20, colours.black);
  assert.equal(s.shown.text(3, 31, 42), ' Calculate: ');
  assert.equal(s.shown.text(3, 57, 77), '(Range: 0.25 - 31.99)');
  assert.equal(s.shown.text(4, 57, 72), '(No Value: Quit)');
  assertBackground(s.shown, 3, 1, 80, colours.black);
  assert.deepEqual(s.shown.cursor, { row: 3, column: 43 });
  for (let row = 5; row <= 25; ++row) assert.equal(s.shown.rowText(row), '', `row ${row}`);
}));

describe('worked examples', () => {
  for (const e of workedExamples) {
    test(`${e.entry} shows its panel, the table and one red cell`, () => withPage(async (s) => {
      await s.enter(e.entry);
      assert.equal(s.shown.text(5, 2, 21), ` Calc. Harm.:${e.calcHarm} `);
      assertBackground(s.shown, 5, 2, 21, colours.red);
      assert.equal(s.shown.text(5, 23, 42), ` Based on Harm.: ${e.baseHarm} `);
      assert.equal(s.shown.text(5, 44, 59), ` Transpose: ${e.transpose} `);
      assert.equal(s.shown.text(5, 61, 73), ` Detune: ${e.detune} `);
      assertBackground(s.shown, 5, 23, 42, colours.blue);
      assertBackground(s.shown, 5, 44, 59, colours.blue);
      assertBackground(s.shown, 5, 61, 73, colours.blue);
      assertBackground(s.shown, 5, 43, 43, colours.black);
      assert.equal(s.shown.rowText(7), '      Harm.  New        Harm.  New        Harm.  New        Harm.  New');
      assert.deepEqual(redCells(s.shown), [e.highlighted]);
      const h = e.highlighted;
      assert.equal(s.shown.text(valueRow(h), valueColumn(h), valueColumn(h) + 5), e.calcHarm);
      assert.deepEqual(s.shown.cursor, { row: 3, column: 43 });
      assert.equal(s.shown.text(3, 43, 56), ' '.repeat(14));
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
    for (const key of ['F1', 'F10', 'Alt+x', 'Shift+F5', 'ArrowUp']) {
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
  assert.match(report, /^Error 6 at pgm-ctr: [1-9][0-9]*$/);
  assert.equal(s.shown.text(3, 31, 47), ' Calculate: 1E400');
  assertBackground(s.shown, 5, 1, report.length, colours.black);
}));

test('an idle page waits for a key without running anything', () => withPage(async (s) => {
  const waits = () => s.page.evaluate(() => [window.partialshift.waits, window.partialshift.shows]);
  const before = await waits();
  await s.page.waitForTimeout(300);
  assert.deepEqual(await waits(), before);
}));

test('a window too small for legible cells shows the size notice, and the grid again once it grows', () => withPage(async (s) => {
  await s.page.setViewportSize({ width: 300, height: 180 });
  await s.settle();
  assert.match(await s.page.textContent('#notice'), /^Needs a window of at least 80x25 \(this one is 75x19\)$/);
  assert.ok(!(await s.page.isVisible('#screen')));
  await s.page.setViewportSize({ width: 800, height: 500 });
  await s.settle();
  assert.ok(await s.page.isVisible('#screen'));
  assert.equal(s.shown.text(3, 31, 42), ' Calculate: ');
}));

// Whoever is handed the page, in either build, is handed its licence with it.
test('both builds carry the licence in full in their source and name it on the bar', async () => {
  const licence = await readFile(new URL('../../LICENSE', import.meta.url), 'utf8');
  for (const page of ['partialshift.html', 'serve/partialshift.html']) {
    const source = await readFile(`${pageFolder}/${page}`, 'utf8');
    assert.ok(source.includes(`<!--\npartialshift 0.3.0\n\n${licence}-->`), page);
  }
  // On the bar, in a window wide enough for it, which it does not make taller.
  await withPage(async (s) => {
    assert.ok(await s.page.isVisible('#licence'));
    assert.match(await s.page.textContent('#licence'), /^partialshift 0\.3\.0, © 2026 the partialshift developers,\s+MIT License$/);
    assert.equal(await s.page.evaluate(() => document.getElementById('status-line').scrollHeight), 24);
  });
});

// The split build, as a server hands it out.
test('the split build served over HTTP runs the same calculator', async () => {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = createServer(async (request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.replace(/^\/$/, '/partialshift.html');
    try {
      const body = await readFile(`${pageFolder}/serve${name}`);
      response.writeHead(200, { 'Content-Type': types[name.slice(name.lastIndexOf('.'))] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    await withPage(async (s) => {
      await s.enter('2.7');
      assert.equal(s.shown.text(5, 2, 21), ' Calc. Harm.:  2.70 ');
    }, `http://127.0.0.1:${server.address().port}/`);
  } finally {
    server.close();
  }
});
