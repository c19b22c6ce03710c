// The page around the calculator as people use it, in headless Chromium:
// long pastes, copying, a screen reader, the browser's own keys, a phone, and
// a page that never dies or ends without saying so.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { colours, launch, pageSession, servingSplitBuild, singleFilePage } from './page_session.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

async function withPage(work, { url, viewport } = {}) {
  const s = await pageSession.open(browser, url, viewport);
  try {
    await work(s);
    assert.deepEqual(s.errors, []);
  } finally {
    await s.close();
  }
}

const resultAfter27 = '  Calc. Harm.:  2.70   Based on Harm.:  2   Transpose:  +5   Detune: +24';

describe('pastes', () => {
  test('a paste too long to type is cut, the page says so, and the calculator goes on', () => withPage(async (s) => {
    // Several times more than may wait: on its own this once ran the module
    // out of memory while the screen still looked alive.
    await s.paste('7'.repeat(4_000_000));
    assert.match(await s.page.textContent('#told'),
                 /^The paste was too long: only its first 1,048,576 characters are typed, the rest is left out\.$/);
    assert.ok(await s.page.isVisible('#told'));
    assert.equal(s.shown.text(3, 43, 80), '7'.repeat(38));
    await s.press('Escape');
    await s.enter('2.7');
    assert.equal(s.shown.rowText(5), resultAfter27);
    assert.equal(await s.page.evaluate(() => window.partialshift.failure), null);
  }));

  test('a paste of many lines is cut after its last whole line that fits', () => withPage(async (s) => {
    // 262 145 lines of 4 characters: the last one does not fit.
    await s.paste('2.7\n'.repeat(262_143) + '1.5\n40\n');
    assert.match(await s.page.textContent('#told'), /only its first 1,048,576 characters are typed/);
    assert.deepEqual(s.shown.cursor, { row: 3, column: 43 });
    assert.equal(s.shown.text(5, 15, 20), '  1.50');  // 1.5 typed, 40 left out
  }));

  test('a long paste gives the browser its turns, shows how far it is, and ends on the same screen', () => withPage(async (s) => {
    const seen = await s.page.evaluate(() => new Promise((resolve) => {
      const data = new DataTransfer();
      data.setData('text/plain', '31.99\n'.repeat(5000) + '2.7\n');
      const progress = document.getElementById('progress');
      const heard = { timerBeforeEnd: false, progress: [] };
      // Set after the paste: it fires only once the page has let go.
      setTimeout(() => {
        heard.timerBeforeEnd = !window.partialshift.idle();
        if (!progress.hidden) heard.progress.push(progress.textContent);
      }, 0);
      const watch = new MutationObserver(() => { if (!progress.hidden) heard.progress.push(progress.textContent); });
      watch.observe(progress, { attributes: true, childList: true, characterData: true, subtree: true });
      document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
      const done = () => (window.partialshift.idle() ? resolve(heard) : setTimeout(done, 20));
      done();
    }));
    assert.ok(seen.timerBeforeEnd, 'the browser ran a timer while the paste was being typed');
    assert.ok(seen.progress.length > 0, 'progress shown');
    assert.match(seen.progress[0], /^Typing the paste: \d+ %$/);
    await s.settle();
    assert.ok(!(await s.page.isVisible('#progress')));
    assert.equal(s.shown.rowText(5), resultAfter27);
    assert.deepEqual(s.shown.cursor, { row: 3, column: 43 });
  }));

  test('a CR LF line break is one Enter wherever a long paste is cut into slices', () => withPage(async (s) => {
    // Line breaks at every fifth character from the fifth on, CR first:
    // unless the slices are a multiple of five long, some CR falls last in
    // a slice. A lone LF after it would be a second Enter, an
    // empty entry, and the end.
    await s.paste('  ' + '2.7\r\n'.repeat(2000));
    assert.equal(await s.status(), null);
    assert.equal(s.shown.rowText(5), resultAfter27);
  }));

  test('keys pressed during a long paste come after it, in order', () => withPage(async (s) => {
    await s.page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text/plain', '5\n'.repeat(3000));
      document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
    });
    await s.page.keyboard.type('2.7');
    await s.press('Enter');
    assert.equal(s.shown.rowText(5), resultAfter27);
  }));
});

describe('the end of the program', () => {
  test('a module that fails says so on the page and offers to start again', () => withPage(async (s) => {
    // The module asked to take in more than its memory holds, as a paste once did.
    await s.page.evaluate(() => { window.partialshift.nextKeysSize = () => 0x7fffffff; });
    await s.page.keyboard.press('5');
    await s.page.waitForFunction(() => window.partialshift.failure !== null);
    assert.match(await s.page.textContent('#ended'), /The calculator has stopped with an error \(.+\)\./);
    assert.ok(await s.page.isVisible('#again'));
    assert.ok(!(await s.page.isVisible('#running')));
    assert.equal(await s.page.evaluate(() => window.partialshift.cursorAt()), null);
    s.errors.length = 0;  // the module's own report of its failure
    await Promise.all([s.page.waitForEvent('load'), s.page.click('#again')]);
    await s.settle();
    assert.equal(s.shown.text(3, 31, 42), ' Calculate: ');
  }));

  test('a browser that cannot unpack the one-file page says so on it', async () => {
    const page = await browser.newPage();
    try {
      await page.addInitScript(() => { delete window.DecompressionStream; });
      await page.goto(singleFilePage);
      await page.waitForFunction(() => window.partialshift.failure !== null);
      assert.equal((await page.textContent('#end-text')).trim(),
                   'The calculator has stopped with an error (Error: this browser cannot unpack the calculator: ' +
                   'it needs Chromium 80, Firefox 113, Safari 16.4 or later).');
      assert.ok(await page.isVisible('#again'));
    } finally {
      await page.close();
    }
  });

  test('the end bar says the program ended, and with which error', async () => {
    for (const [entries, said] of [
      [['2.7', ''], 'The calculator has ended.'],
      [['1E400'], /^The calculator has ended with Error 6 at pgm-ctr: [1-9][0-9]*\.$/],
    ]) {
      await withPage(async (s) => {
        for (const e of entries) await s.enter(e);
        const text = (await s.page.textContent('#end-text')).trim();
        if (typeof said === 'string') assert.equal(text, said);
        else assert.match(text, said);
        assert.doesNotMatch(await s.page.textContent('#status-line'), /status/);
      });
    }
  });

  test('an empty line in a paste ends the program, and the rest of the paste goes with it', () => withPage(async (s) => {
    await s.paste('2.7\n\n5\n');
    assert.equal(await s.status(), 0);
    assert.equal(await s.page.evaluate(() => window.partialshift.idle()), true);
    assert.equal(s.shown.rowText(5), '');
  }));

  test('holding Enter after the end starts again once, not at every repeat', () => withPage(async (s) => {
    let loads = 0;
    s.page.on('load', () => ++loads);
    await s.page.keyboard.down('Enter');  // the empty entry: the end
    await s.settle();
    assert.equal(await s.status(), 0);
    for (let i = 0; i < 10; ++i) await s.page.keyboard.down('Enter');  // the key's repeats
    await s.page.waitForTimeout(300);
    assert.equal(loads, 0);
    assert.equal(await s.status(), 0);
    await s.page.keyboard.up('Enter');
    await Promise.all([s.page.waitForEvent('load'), s.page.keyboard.press('Enter')]);
    await s.settle();
    assert.equal(await s.status(), null);
  }));
});

// The text a copy puts on the clipboard, as the page hands it over.
async function copied(s, keys) {
  await s.page.evaluate(() => {
    window.copiedText = null;
    document.addEventListener('copy', (e) => { window.copiedText = e.clipboardData.getData('text/plain'); }, { once: true });
  });
  await s.page.keyboard.press(keys);
  return s.page.evaluate(() => window.copiedText);
}

function rowBox(s, row) { return s.page.locator('#screen > div').nth(row - 1).boundingBox(); }

describe('copying from the screen', () => {
  test('a dragged selection stands and copies as rows of 80 characters', () => withPage(async (s) => {
    await s.enter('2.7');
    const first = await rowBox(s, 8);
    const last = await rowBox(s, 9);
    await s.page.mouse.move(first.x + 1, first.y + first.height / 2);
    await s.page.mouse.down();
    await s.page.mouse.move(last.x + last.width / 2, last.y + last.height / 2, { steps: 5 });
    await s.page.mouse.move(last.x + last.width - 1, last.y + last.height / 2, { steps: 5 });
    await s.page.mouse.up();
    const selected = await s.page.evaluate(() => window.getSelection().toString());
    assert.match(selected, /^ +1 +1\.35 +17 +22\.95/);
    const text = await copied(s, 'Control+Shift+C');
    assert.equal(text, `${s.shown.text(8)}\n${s.shown.text(9)}`);
    assert.equal(text.split('\n')[0].length, 80);
    // The keys still reach the calculator with the selection standing.
    await s.enter('3');
    assert.equal(s.shown.text(5, 15, 20), '  3.00');
  }));

  test('a double-click selects a number, and the copy is that number', () => withPage(async (s) => {
    await s.enter('2.7');
    const row = await rowBox(s, 8);
    const cell = row.width / 80;
    await s.page.mouse.dblclick(row.x + cell * 14.5, row.y + row.height / 2);  // column 15, in 1.35
    assert.equal(await s.page.evaluate(() => window.getSelection().toString()), '1.35');
    assert.equal(await copied(s, 'Control+Shift+C'), '1.35');
  }));

  test('with nothing selected the copy key copies the whole screen', () => withPage(async (s) => {
    await s.enter('2.7');
    const lines = (await copied(s, 'Control+Shift+C')).split('\n');
    assert.equal(lines.length, 25);
    for (let row = 1; row <= 25; ++row) assert.equal(lines[row - 1], s.shown.text(row), `row ${row}`);
  }));
});

// The page's accessibility tree as the browser gives it to assistive
// technology: each node's role, name, text and live setting.
async function accessibilityTree(s) {
  const cdp = await s.page.context().newCDPSession(s.page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const textOf = (n) => {
    if (n.role?.value === 'StaticText') return n.name?.value ?? '';
    return (n.childIds ?? []).map((id) => byId.get(id)).filter(Boolean).map(textOf).join('');
  };
  const property = (n, name) => n.properties?.find((p) => p.name === name)?.value?.value;
  return { nodes, byId, textOf, property };
}

async function screenLines(s) {
  const tree = await accessibilityTree(s);
  const region = tree.nodes.find((n) => n.role?.value === 'region' && n.name?.value === 'The calculator\'s screen');
  assert.ok(region, 'the screen is a region of the page');
  return (region.childIds ?? []).map((id) => tree.byId.get(id)).filter(Boolean).map(tree.textOf)
    .filter((line) => line !== '');
}

async function spoken(s) {
  const tree = await accessibilityTree(s);
  const live = tree.nodes.find((n) => tree.property(n, 'live') === 'polite' && n.role?.value === 'status');
  assert.ok(live, 'a polite live region');
  return tree.textOf(live);
}

describe('a screen reader', () => {
  test('reads the screen as its rows of text', () => withPage(async (s) => {
    await s.enter('2.7');
    const lines = await screenLines(s);
    const rowsShown = [];
    for (let row = 1; row <= 25; ++row) if (s.shown.rowText(row) !== '') rowsShown.push(s.shown.text(row));
    const trimmed = (list) => list.map((l) => l.trimEnd()).filter((l) => l !== '');
    assert.deepEqual(trimmed(lines), trimmed(rowsShown));
    assert.ok(lines.some((l) => l.trimEnd() === resultAfter27));
  }));

  test('hears each result, a refused entry and the end, politely', () => withPage(async (s) => {
    const cases = [
      ['2.7', 'Entry 2.7: Calc. Harm. 2.70, Based on Harm. 2, Transpose +5, Detune +24.'],
      ['2.7', 'Entry 2.7: Calc. Harm. 2.70, Based on Harm. 2, Transpose +5, Detune +24.'],
      ['40', 'Entry 40 not taken: the range is 0.25 to 31.99.'],
      ['1.5', 'Entry 1.5: Calc. Harm. 1.50, Based on Harm. 1, Transpose +7, Detune +2.'],
      ['', 'The calculator has ended.'],
    ];
    for (const [entry, said] of cases) {
      await s.enter(entry);
      assert.equal(await spoken(s), said, `after ${JSON.stringify(entry)}`);
    }
  }));

  test('hears the error report when a number ends the program', () => withPage(async (s) => {
    await s.enter('1E400');
    assert.match(await spoken(s), /^The calculator has ended with Error 6 at pgm-ctr: [1-9][0-9]*\.$/);
  }));

  test('hears when a paste was cut', () => withPage(async (s) => {
    await s.paste('1'.repeat(1_100_000));
    assert.match(await spoken(s), /^The paste was too long/);
  }));
});

// A key as the browser hands it to the page: whether the page kept it from
// the browser, and whether the calculator took it.
async function keyFate(s, init) {
  const before = await s.screen();
  const prevented = await s.page.evaluate((init) => {
    const e = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
    document.getElementById('keys').dispatchEvent(e);
    return e.defaultPrevented;
  }, init);
  await s.settle();
  return { prevented, typed: JSON.stringify(s.shown) !== JSON.stringify(before) };
}

describe('the keyboard', () => {
  test('the keys a browser user counts on reach the browser', () => withPage(async (s) => {
    for (const [name, init] of [
      ['F5 reloads', { key: 'F5', code: 'F5' }],
      ['Shift+F5 reloads', { key: 'F5', code: 'F5', shiftKey: true }],
      ['Ctrl+R reloads', { key: 'r', code: 'KeyR', ctrlKey: true }],
      ['Ctrl+Shift+R reloads', { key: 'R', code: 'KeyR', ctrlKey: true, shiftKey: true }],
      ['F6 goes to the address bar', { key: 'F6', code: 'F6' }],
      ['Ctrl+L goes to the address bar', { key: 'l', code: 'KeyL', ctrlKey: true }],
      ['F11 is full screen', { key: 'F11', code: 'F11' }],
      ['F12 opens the developer tools', { key: 'F12', code: 'F12' }],
      ['Ctrl+Shift+I opens the developer tools', { key: 'I', code: 'KeyI', ctrlKey: true, shiftKey: true }],
      ['Ctrl+F finds', { key: 'f', code: 'KeyF', ctrlKey: true }],
      ['Ctrl+P prints', { key: 'p', code: 'KeyP', ctrlKey: true }],
      ['Alt+Left goes back', { key: 'ArrowLeft', code: 'ArrowLeft', altKey: true }],
      ['Alt+Right goes forward', { key: 'ArrowRight', code: 'ArrowRight', altKey: true }],
      ['Ctrl+- zooms out', { key: '-', code: 'Minus', ctrlKey: true }],
      ['Ctrl+= zooms in', { key: '=', code: 'Equal', ctrlKey: true }],
      ['Ctrl+0 zooms back', { key: '0', code: 'Digit0', ctrlKey: true }],
      ['Ctrl+V pastes', { key: 'v', code: 'KeyV', ctrlKey: true }],
      ['Cmd+V pastes', { key: 'v', code: 'KeyV', metaKey: true }],
      ['Cmd+C copies', { key: 'c', code: 'KeyC', metaKey: true }],
      ['Cmd+R reloads', { key: 'r', code: 'KeyR', metaKey: true }],
      ['Cmd+Q is the system\'s', { key: 'q', code: 'KeyQ', metaKey: true }],
    ]) {
      assert.deepEqual(await keyFate(s, init), { prevented: false, typed: false }, name);
    }
  }));

  test('every other key stays the calculator\'s', () => withPage(async (s) => {
    for (const [name, init] of [
      ['a digit', { key: '5', code: 'Digit5' }],
      ['Ctrl+S', { key: 's', code: 'KeyS', ctrlKey: true }],
      ['Ctrl+Shift+S', { key: 'S', code: 'KeyS', ctrlKey: true, shiftKey: true }],
      ['Ctrl+C', { key: 'c', code: 'KeyC', ctrlKey: true }],
      ['F7', { key: 'F7', code: 'F7' }],
      ['Alt+F5', { key: 'F5', code: 'F5', altKey: true }],
      ['Alt+x', { key: 'x', code: 'KeyX', altKey: true }],
      ['Alt+Up', { key: 'ArrowUp', code: 'ArrowUp', altKey: true }],
      ['Tab', { key: 'Tab', code: 'Tab' }],
      ['Shift+Tab', { key: 'Tab', code: 'Tab', shiftKey: true }],
    ]) {
      const fate = await keyFate(s, init);
      assert.deepEqual(fate, { prevented: true, typed: true }, name);
      await s.press('Backspace');
    }
  }));

  test('Ctrl+V pastes the clipboard', () => withPage(async (s) => {
    await s.page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: 'null' }).catch(() => {});
    await s.page.evaluate(() => {
      const area = document.createElement('textarea');
      area.value = '2.7\n';
      document.body.append(area);
      area.select();
      document.execCommand('copy');
      area.remove();
      document.getElementById('keys').focus();
    });
    await s.press('Control+v');
    assert.equal(s.shown.rowText(5), resultAfter27);
  }));

  test('an input method\'s first key makes the key box writable for its text', () => withPage(async (s) => {
    assert.equal(await s.page.$eval('#keys', (e) => e.readOnly), true);  // no caret on an idle page
    await s.page.$eval('#keys', (e) => e.dispatchEvent(new KeyboardEvent('keydown', { key: 'Process', keyCode: 229, bubbles: true })));
    await s.page.fill('#keys', '2.7\n');
    await s.settle();
    assert.equal(s.shown.rowText(5), resultAfter27);
  }));

  test('Esc then Tab leaves the calculator, as the page says; a Tab on its own is the calculator\'s', () => withPage(async (s) => {
    assert.match(await s.page.textContent('#hint'), /Esc then Tab leaves the calculator/);
    const focused = () => s.page.evaluate(() => document.activeElement.id);
    assert.equal(await focused(), 'keys');
    await s.press('Tab');
    assert.equal(await focused(), 'keys');
    assert.deepEqual(s.shown.cursor, { row: 3, column: 44 });
    await s.press('Escape');
    await s.press('Tab');
    assert.notEqual(await focused(), 'keys');
    assert.deepEqual(s.shown.cursor, { row: 3, column: 43 });
    // and back by a click
    await s.page.click('#screen');
    assert.equal(await focused(), 'keys');
  }));
});

describe('a phone', () => {
  async function onPhone(viewport, work) {
    const context = await browser.newContext({ viewport, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
    try {
      const page = await context.newPage();
      const s = new pageSession(page);
      page.on('pageerror', (e) => s.errors.push(e.message));
      await page.goto(singleFilePage);
      await s.settle();
      await work(s);
      assert.deepEqual(s.errors, []);
    } finally {
      await context.close();
    }
  }

  test('upright, the grid takes the width, the page asks to turn, and the keyboard is for numbers', () => onPhone({ width: 390, height: 844 }, async (s) => {
    const grid = await s.page.locator('#screen').boundingBox();
    assert.ok(grid.width >= 0.95 * 390 && grid.width <= 390, `grid ${grid.width} px wide`);
    assert.ok(await s.page.isVisible('#turn'));
    const status = await s.page.locator('#status-line').boundingBox();
    assert.ok(status.height < grid.height, `status line ${status.height} px, grid ${grid.height} px`);
    assert.equal(await s.page.getAttribute('#keys', 'inputmode'), 'decimal');
    // The number keyboard may have no Enter: the page has one.
    await s.page.fill('#keys', '2.7');
    await s.settle();
    await s.page.tap('[data-key="enter"]');
    await s.settle();
    assert.equal(s.shown.rowText(5), resultAfter27);
  }));

  test('turned, the grid is larger and the page asks nothing', () => onPhone({ width: 844, height: 390 }, async (s) => {
    const grid = await s.page.locator('#screen').boundingBox();
    assert.ok(!(await s.page.isVisible('#turn')));
    assert.ok(grid.height >= 0.9 * (390 - 24), `grid ${grid.height} px high`);
    const fontSize = await s.page.$eval('#screen', (e) => parseFloat(getComputedStyle(e).fontSize));
    assert.ok(fontSize >= 11, `type of ${fontSize} px`);
  }));
});

describe('small things', () => {
  test('served over HTTP the page asks for nothing but its own files, an icon included', () => servingSplitBuild(async (url, asked) => {
    await withPage(async (s) => {
      await s.enter('2.7');
      await s.page.waitForTimeout(300);
    }, { url });
    assert.deepEqual([...new Set(asked)].sort(), ['/partialshift.html', '/partialshift.js', '/partialshift.wasm']);
  }));

  test('an idle page paints no frames', () => withPage(async (s) => {
    await s.enter('2.7');
    await s.page.waitForTimeout(200);
    const cdp = await s.page.context().newCDPSession(s.page);
    const events = [];
    cdp.on('Tracing.dataCollected', (d) => events.push(...d.value));
    const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
    await cdp.send('Tracing.start', { traceConfig: { includedCategories: ['devtools.timeline', 'blink', 'cc'] } });
    await s.page.waitForTimeout(2500);  // the caret blinks twice a second
    await cdp.send('Tracing.end');
    await done;
    await cdp.detach();
    const frames = events.filter((e) => e.name === 'ProxyMain::BeginMainFrame' ||
                                        e.name === 'LocalFrameView::RunPaintLifecyclePhase');
    assert.deepEqual(frames.map((e) => e.name), []);
  }));

  test('under forced colours the highlight, the panels and the cursor stay in sight', () => withPage(async (s) => {
    await s.page.emulateMedia({ forcedColors: 'active' });
    await s.enter('2.7');
    assert.equal(s.shown.cells(5, 2, 2)[0].background, colours.red);
    assert.equal(s.shown.cells(5, 23, 23)[0].background, colours.blue);
    assert.equal(s.shown.cells(9, 14, 14)[0].background, colours.red);  // harmonic 2
    const cursor = await s.page.$eval('#cursor', (e) => getComputedStyle(e).backgroundColor);
    assert.equal(cursor, colours.lightGrey);
  }));
});
