// The page's side of the web platform (web_platform.cpp, page_bridge.cpp):
// the 25x80 grid of cells, the cursor, the keys and pastes the player gives,
// and the size notice. Keys are handed over as the bytes a terminal sends for
// them (keys.js), so the program's own key decoder makes the same PC keys of
// them.
// Nothing here runs between events: the program sleeps on input() until a key
// or a new window size wakes it.
(function () {
  'use strict';
  const columns = 80;
  const rows = 25;
  // Below this cell width (the height is twice it) the grid is not legible and
  // the program shows its size notice instead.
  const smallestCell = 4;
  const blinkBit = 1 << 24;

  const screen = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const cursor = document.getElementById('cursor');
  const keys = document.getElementById('keys');
  const endBar = document.getElementById('ended');
  const cells = [];
  const foregrounds = new Array(columns * rows).fill('#aaaaaa');
  for (let i = 0; i < columns * rows; ++i) {
    const cell = document.createElement('div');
    cell.textContent = ' ';
    cells.push(cell);
  }
  screen.prepend(...cells);

  const queue = [];  // pieces of bytes, each a whole key or a whole paste
  let newSize = null;
  let lastSize = null;
  let wake = null;
  let cursorAt = null;
  const encoder = new TextEncoder();

  function wakeUp() {
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

  // `when`: the time the browser took the key, on the clock of performance.now().
  function give(text, when = performance.now()) {
    if (page.status !== null || text === '') return;
    page.given = when;
    queue.push(encoder.encode(text));
    wakeUp();
  }

  function colour(word) {
    return '#' + (word & 0xffffff).toString(16).padStart(6, '0');
  }

  function placeCursor() {
    if (!cursorAt || page.status !== null) {
      cursor.hidden = true;
      return;
    }
    cursor.hidden = false;
    cursor.style.left = 'calc(var(--cw) * ' + (cursorAt.column - 1) + ')';
    cursor.style.top = 'calc(var(--ch) * ' + (cursorAt.row - 1) + ')';
    cursor.style.backgroundColor = foregrounds[(cursorAt.row - 1) * columns + cursorAt.column - 1];
  }

  // Whole cells of legible size the window has room for, told to the program
  // when that changes; the grid itself always scales to fit.
  function layout() {
    const width = window.innerWidth;
    const height = Math.max(0, window.innerHeight - document.getElementById('status-line').offsetHeight);
    const cw = Math.max(1, Math.floor(Math.min(width / columns, height / (2 * rows))));
    const style = document.documentElement.style;
    style.setProperty('--cw', cw + 'px');
    style.setProperty('--ch', 2 * cw + 'px');
    style.setProperty('--fs', (cw / 0.6).toFixed(2) + 'px');
    const size = {columns: Math.floor(width / smallestCell), rows: Math.floor(height / (2 * smallestCell))};
    if (!lastSize || size.columns !== lastSize.columns || size.rows !== lastSize.rows) {
      lastSize = size;
      newSize = size;
      wakeUp();
    }
  }

  document.addEventListener('keydown', (e) => {
    if (page.status !== null) {
      if (e.key === 'Enter') location.reload();
      return;
    }
    if (e.isComposing) return;
    const bytes = partialshiftKeys.keyBytes(e);
    if (bytes === null) return;
    e.preventDefault();
    give(bytes, e.timeStamp);
  });
  document.addEventListener('paste', (e) => {
    e.preventDefault();
    give(partialshiftKeys.typedText(e.clipboardData ? e.clipboardData.getData('text/plain') : ''));
  });
  // What an on-screen keyboard types arrives as input, not as keys.
  // An input method's text counts once it is composed.
  function takeTyped() {
    give(partialshiftKeys.typedText(keys.value));
    keys.value = '';
  }
  keys.addEventListener('input', (e) => { if (!e.isComposing) takeTyped(); });
  keys.addEventListener('compositionend', takeTyped);
  document.addEventListener('click', () => keys.focus());
  document.getElementById('again').addEventListener('click', () => location.reload());
  window.addEventListener('resize', layout);

  const page = {
    shows: 0,
    firstShow: null,  // milliseconds from the page's start to its first screen
    lastShow: null,
    given: null,      // when the browser took the last key or paste
    status: null,     // the exit status once the program has ended
    onShow: null,     // called after each screen, for the benchmark and tests

    waits: 0,         // how often the program has waited for input

    input() {
      ++page.waits;
      return new Promise((resolve) => {
        if (page.hasInput()) resolve();
        else wake = resolve;
      });
    },
    hasInput() { return queue.length > 0 || newSize !== null; },
    nextKeysSize() { return queue.length > 0 ? queue[0].length : -1; },
    takeKeys(into) { HEAPU8.set(queue.shift(), into); },
    takeNewSize(columnsAt, rowsAt) {
      if (newSize === null) return false;
      HEAP32[columnsAt >> 2] = newSize.columns;
      HEAP32[rowsAt >> 2] = newSize.rows;
      newSize = null;
      return true;
    },
    showCells(at, count, row, column, visible) {
      const words = HEAPU32.subarray(at >> 2, (at >> 2) + 4 * count);
      for (let i = 0; i < 4 * count; i += 4) {
        const index = words[i];
        const cell = cells[index];
        const character = String.fromCodePoint(words[i + 1]);
        if (cell.textContent !== character) cell.textContent = character;
        foregrounds[index] = colour(words[i + 2]);
        cell.style.color = foregrounds[index];
        cell.style.backgroundColor = colour(words[i + 3]);
        cell.classList.toggle('blink', (words[i + 2] & blinkBit) !== 0);
      }
      cursorAt = visible ? {row, column} : null;
      placeCursor();
      page.lastShow = performance.now();
      if (page.firstShow === null) page.firstShow = page.lastShow;
      ++page.shows;
      if (page.onShow) page.onShow();
    },
    showNotice(text) {
      notice.textContent = text;
      notice.hidden = text === '';
      screen.hidden = text !== '';
    },
    ended(status) {
      page.status = status;
      placeCursor();
      document.getElementById('status').textContent = String(status);
      document.getElementById('running').hidden = true;
      endBar.hidden = false;
      if (page.onShow) page.onShow();
    },

    // For the tests: the cells as the player sees them.
    cellAt(row, column) {
      const cell = cells[(row - 1) * columns + column - 1];
      const style = getComputedStyle(cell);
      return {text: cell.textContent, color: style.color, background: style.backgroundColor};
    },
    cursorAt() { return cursor.hidden ? null : cursorAt; },
    // True when the program has taken every key and waits for more, or has ended.
    idle() { return queue.length === 0 && newSize === null && (wake !== null || page.status !== null); },
  };
  Module.page = page;
  window.partialshift = page;
  layout();
  keys.focus();
})();
