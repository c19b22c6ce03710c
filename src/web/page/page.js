// The page's side of the web platform (web_platform.cpp, page_bridge.cpp):
// the 25x80 grid, the cursor, the keys and pastes the player gives, the size
// notice, and what the page tells a screen reader. Keys are handed over as the
// bytes a terminal sends for them (keys.js), so the program's own key decoder
// makes the same PC keys of them.
// Nothing here runs between events: the program sleeps on input() until a key
// or a new window size wakes it, or until the next turn of a long paste.
(function () {
  'use strict';
  const columns = 80;
  const rows = 25;
  // Below this cell width (the height is twice it) the grid is not legible and
  // the program has the page show its size notice instead.
  const smallestCell = 4;
  // A portrait window whose cells come out narrower than this asks to be
  // turned: the grid is twice as large the other way round.
  const turnBelow = 7;
  const blinkBit = 1 << 24;
  // The most pasted text that may wait to be typed, in UTF-16 units; a
  // paste beyond it is cut, and the page says so.
  const pasteRoom = 1 << 20;
  // A paste goes to the program in slices of this many UTF-16 units, and the
  // program takes slices for this long before the browser has its turn again:
  // the page stays responsive and shows how far a long paste has come.
  const pasteSlice = 64;
  const turnLength = 16;
  // The status line's height, as the style sheet has it.
  const statusHeight = 24;

  const screen = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const cursor = document.getElementById('cursor');
  const keys = document.getElementById('keys');
  const said = document.getElementById('said');
  const running = document.getElementById('running');
  const progress = document.getElementById('progress');
  const told = document.getElementById('told');
  const turn = document.getElementById('turn');
  const endBar = document.getElementById('ended');
  const endText = document.getElementById('end-text');

  // The screen as the program last drew it, and its rows as the page shows
  // them: runs of cells of one colour, each a span, in one block a row, so that
  // a selection copies and a screen reader reads the rows as lines of text.
  const characters = new Array(columns * rows).fill(' ');
  const foregrounds = new Uint32Array(columns * rows).fill(0xaaaaaa);
  const backgrounds = new Uint32Array(columns * rows);
  const rowElements = [];
  for (let r = 0; r < rows; ++r) {
    const row = document.createElement('div');
    row.textContent = ' '.repeat(columns);
    rowElements.push(row);
  }
  screen.prepend(...rowElements);
  const changedRows = new Set();

  // Pieces of input, in order: {bytes} for a key, {text, at} for a paste.
  const queue = [];
  let queuedPaste = 0;  // UTF-16 units of pasted text still to be typed
  let pasteTotal = 0;   // of the pastes since the queue was last empty
  let nextPiece = null;
  let newSize = null;
  let lastSize = null;
  let wake = null;
  let turnStart = 0;
  let cursorAt = null;
  let entry = null;     // the last entry taken, to be told once it is shown
  const encoder = new TextEncoder();
  const nextTurn = new MessageChannel();
  nextTurn.port1.onmessage = () => wakeUp();

  function wakeUp() {
    if (wake) {
      const w = wake;
      wake = null;
      turnStart = performance.now();
      w();
    }
  }

  function over() { return page.status !== null || page.failure !== null; }

  // `when`: the time the browser took the key, on the clock of performance.now().
  function giveKey(bytes, when = performance.now()) {
    if (over() || bytes === '') return;
    told.hidden = true;  // a note of the last paste, read by now
    page.given = when;
    queue.push({bytes: encoder.encode(bytes)});
    wakeUp();
  }

  // Pasted text as the browser hands it over; each slice is made typed text
  // (keys.js) as it goes to the program, so a long paste costs its event
  // nothing but the queueing.
  function givePaste(text) {
    if (over() || text === '') return;
    const room = pasteRoom - queuedPaste;
    if (text.length > room) {
      // Cut after the last whole line that fits, so no half entry is typed.
      const lineEnd = Math.max(text.lastIndexOf('\r', room - 1), text.lastIndexOf('\n', room - 1));
      let cut = lineEnd >= 0 ? lineEnd + 1 : room;
      if (cut > 0 && isHighSurrogate(text.charCodeAt(cut - 1))) --cut;
      tell('The paste was too long: only its first ' + cut.toLocaleString('en') +
           ' characters are typed, the rest is left out.');
      text = text.slice(0, cut);
      if (text === '') return;
    }
    page.given = performance.now();
    queue.push({text, at: 0});
    queuedPaste += text.length;
    pasteTotal += text.length;
    wakeUp();
  }

  function isHighSurrogate(unit) { return unit >= 0xd800 && unit <= 0xdbff; }

  // A message of the page itself, in sight and for a screen reader.
  function tell(text) {
    told.textContent = text;
    told.hidden = false;
    say(text);
  }

  // Read out politely by a screen reader: a new text node each time, so that
  // the same words said twice are said twice.
  function say(text) {
    said.replaceChildren(document.createTextNode(text));
  }

  function colour(word) {
    return '#' + (word & 0xffffff).toString(16).padStart(6, '0');
  }

  // A row as runs of cells of one look. A character outside ASCII stands in a
  // box of one cell's width of its own, so that a glyph from another font
  // cannot shift the rest of the row.
  function drawRow(r) {
    const runs = [];
    let c = 0;
    while (c < columns) {
      const first = r * columns + c;
      const wide = characters[first] > '~';
      let end = c + 1;
      if (!wide) {
        while (end < columns) {
          const i = r * columns + end;
          if (characters[i] > '~' || foregrounds[i] !== foregrounds[first] || backgrounds[i] !== backgrounds[first]) break;
          ++end;
        }
      }
      const span = document.createElement('span');
      let text = '';
      for (let k = c; k < end; ++k) text += characters[r * columns + k];
      span.textContent = text;
      span.style.color = colour(foregrounds[first]);
      span.style.backgroundColor = colour(backgrounds[first]);
      if (wide) span.className = 'glyph';
      if (foregrounds[first] & blinkBit) span.classList.add('blink');
      runs.push(span);
      c = end;
    }
    rowElements[r].replaceChildren(...runs);
  }

  function placeCursor() {
    if (!cursorAt || over()) {
      cursor.hidden = true;
      return;
    }
    cursor.hidden = false;
    cursor.style.left = (cursorAt.column - 1) + 'ch';
    cursor.style.top = 'calc(var(--ch) * ' + (cursorAt.row - 1) + ')';
    cursor.style.backgroundColor = colour(foregrounds[(cursorAt.row - 1) * columns + cursorAt.column - 1]);
  }

  // The grid scales to fill the window; whole cells of legible size the
  // window has room for are told to the program when that changes. Nothing
  // here asks the browser for a layout.
  function layout() {
    const width = window.innerWidth;
    const height = Math.max(0, window.innerHeight - statusHeight);
    const cw = Math.max(1, Math.min(width / columns, height / (2 * rows)));
    const style = document.documentElement.style;
    style.setProperty('--ch', (2 * cw).toFixed(3) + 'px');
    // DejaVu Sans Mono and its peers are 0.6 em wide; a little room to spare.
    style.setProperty('--fs', (cw / 0.61).toFixed(3) + 'px');
    turn.hidden = !(height > width && cw < turnBelow);
    const size = {columns: Math.floor(width / smallestCell), rows: Math.floor(height / (2 * smallestCell))};
    if (!lastSize || size.columns !== lastSize.columns || size.rows !== lastSize.rows) {
      lastSize = size;
      newSize = size;
      wakeUp();
    }
  }

  // The screen's text for a copy: the rows from the selection's first cell to
  // its last, 80 characters each, the first and last cut where it starts and
  // ends; the whole screen when nothing of it is selected.
  function cellOf(node, offset) {
    let row = node;
    while (row && row.parentNode !== screen) row = row.parentNode;
    const r = rowElements.indexOf(row);
    if (r < 0) return null;
    if (node === row) {
      let column = 0;
      for (let i = 0; i < offset; ++i) column += row.childNodes[i].textContent.length;
      return {r, c: column};
    }
    let column = node.nodeType === Node.TEXT_NODE ? offset : 0;
    let run = node;
    while (run.parentNode !== row) run = run.parentNode;
    for (let before = run.previousSibling; before; before = before.previousSibling) column += before.textContent.length;
    if (node.nodeType !== Node.TEXT_NODE && offset > 0) column += run.textContent.length;
    return {r, c: column};
  }

  function selectedCells() {
    const selection = window.getSelection();
    if (!selection || selection.rangeCount === 0 || selection.isCollapsed) return null;
    const range = selection.getRangeAt(0);
    if (!screen.contains(range.commonAncestorContainer) && !range.intersectsNode(screen)) return null;
    const start = screen.contains(range.startContainer) ? cellOf(range.startContainer, range.startOffset) : {r: 0, c: 0};
    const end = screen.contains(range.endContainer) ? cellOf(range.endContainer, range.endOffset)
                                                    : {r: rows - 1, c: columns};
    if (!start || !end) return null;
    return {start, end};
  }

  function screenText(part) {
    const whole = {start: {r: 0, c: 0}, end: {r: rows - 1, c: columns}};
    const start = (part || whole).start;
    const end = (part || whole).end;
    const lines = [];
    for (let r = start.r; r <= end.r; ++r) {
      const from = r === start.r ? start.c : 0;
      const to = r === end.r ? end.c : columns;
      lines.push(characters.slice(r * columns + from, r * columns + to).join(''));
    }
    return lines.join('\n');
  }

  let copyWhole = false;
  document.addEventListener('copy', (e) => {
    const part = selectedCells();
    if (!part && !copyWhole) return;  // not the screen's: the browser copies as it would
    e.preventDefault();
    e.clipboardData.setData('text/plain', screenText(part));
    copyWhole = false;
  });

  // Esc and then Tab (or Shift+Tab) leaves the calculator for the rest of the
  // page and the browser; Esc has cleared the entry as ever, and any other
  // Tab is the calculator's.
  let afterEscape = false;
  document.addEventListener('keydown', (e) => {
    if (over()) {
      // A held Enter repeats: only a new press starts again.
      if (e.key === 'Enter') {
        e.preventDefault();
        if (!e.repeat) location.reload();
      }
      return;
    }
    if (e.isComposing) return;
    const leaving = afterEscape && e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey;
    if (e.key !== 'Shift') afterEscape = e.key === 'Escape' && !e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey;
    if (leaving) return;
    if (partialshiftKeys.isCopyKey(e)) {
      e.preventDefault();
      copyWhole = selectedCells() === null;
      document.execCommand('copy');
      return;
    }
    const bytes = partialshiftKeys.keyBytes(e);
    if (bytes === null) return;
    e.preventDefault();
    giveKey(bytes, e.timeStamp);
  });
  document.addEventListener('paste', (e) => {
    e.preventDefault();
    givePaste(e.clipboardData ? e.clipboardData.getData('text/plain') : '');
  });
  // What an on-screen keyboard types arrives as input, not as keys.
  // An input method's text counts once it is composed.
  function takeTyped() {
    givePaste(keys.value);
    keys.value = '';
  }
  keys.addEventListener('input', (e) => { if (!e.isComposing) takeTyped(); });
  // With a keyboard the text box is read-only: keys and pastes still come in,
  // but there is no caret whose blinking would keep an idle page painting. A
  // touch makes it writable, for the on-screen keyboard.
  // An input method's first key (229, "Process") makes it writable too.
  keys.readOnly = !window.matchMedia('(pointer: coarse)').matches;
  document.addEventListener('pointerdown', (e) => { if (e.pointerType === 'touch') keys.readOnly = false; });
  keys.addEventListener('keydown', (e) => {
    if (e.keyCode === 229 || e.key === 'Process') keys.readOnly = false;
  }, true);
  keys.addEventListener('compositionend', takeTyped);
  // A click gives the keys back to the calculator, unless it made a selection
  // (a drag or a double-click), which stands until the next click.
  document.addEventListener('click', (e) => {
    if (e.target.closest('button')) return;
    const selection = window.getSelection();
    if (!over() && (!selection || selection.isCollapsed)) keys.focus({preventScroll: true});
  });
  // The touch keys: for phones whose number keyboard has no Enter.
  for (const button of document.querySelectorAll('[data-key]')) {
    button.addEventListener('click', () => {
      giveKey({enter: '\r', backspace: '\x7f', escape: '\x1b'}[button.dataset.key]);
      keys.focus({preventScroll: true});
    });
  }
  const again = document.getElementById('again');
  again.addEventListener('click', () => location.reload());
  window.addEventListener('resize', layout);

  function showEnd(text) {
    // What was still to be typed goes with the program.
    queue.length = 0;
    queuedPaste = 0;
    placeCursor();
    endText.textContent = text;
    running.hidden = true;
    progress.hidden = true;
    endBar.hidden = false;
    say(text);
    if (page.onShow) page.onShow();
  }

  // The module cannot go on (out of memory, a fault of its own): the page says
  // so rather than keep a screen that only looks alive.
  function failed(what) {
    if (over()) return;
    page.failure = String(what);
    showEnd('The calculator has stopped with an error (' + page.failure + ').');
  }
  Module.onAbort = failed;
  // The program's end stops the module by throwing this through it
  // (page_bridge.cpp); it reaches the page as an error nobody caught, which it
  // is not.
  const halt = {ended: 'the program has ended'};
  window.addEventListener('error', (e) => {
    if (e.error === halt) e.preventDefault();
    else failed(e.message);
  });
  window.addEventListener('unhandledrejection', (e) => {
    if (e.reason === halt) e.preventDefault();
    else failed(e.reason);
  });

  // What became of the last entry, once the program waits for the next.
  function tellEntry() {
    if (entry === null) return;
    // No destructuring here: the build's script minifier drops it.
    const text = entry.text;
    const outcome = entry.outcome;
    entry = null;
    if (outcome === 'refused') {
      say('Entry ' + text + ' not taken: the range is 0.25 to 31.99.');
      return;
    }
    if (outcome !== 'result') return;  // the end is told by itself
    const panel = characters.slice(4 * columns, 5 * columns).join('');
    const field = (label) => {
      const m = new RegExp(label + '\\s*(\\S+)').exec(panel);
      return m ? m[1] : '';
    };
    say('Entry ' + text + ': Calc. Harm. ' + field('Calc\\. Harm\\.:') + ', Based on Harm. ' +
        field('Based on Harm\\.:') + ', Transpose ' + field('Transpose:') + ', Detune ' + field('Detune:') + '.');
  }

  const page = {
    halt,
    shows: 0,
    firstShow: null,  // milliseconds from the page's start to its first screen
    lastShow: null,
    given: null,      // when the browser took the last key or paste
    status: null,     // the exit status once the program has ended
    failure: null,    // what stopped the module, if it did not end by itself
    onShow: null,     // called after each screen, for the benchmark and tests

    waits: 0,         // how often the program has waited for input
    turns: 0,         // how often a long paste gave the browser its turn

    input() {
      ++page.waits;
      return new Promise((resolve) => {
        wake = resolve;
        if (newSize !== null) {
          wakeUp();
        } else if (queue.length > 0) {
          // The turn is over with input left: on again once the browser has
          // had its own.
          ++page.turns;
          progress.textContent = 'Typing the paste: ' +
            Math.floor(100 * (1 - queuedPaste / Math.max(1, pasteTotal))) + ' %';
          progress.hidden = false;
          nextTurn.port2.postMessage(null);
        } else {
          if (!progress.hidden) progress.hidden = true;
          pasteTotal = 0;
          tellEntry();
        }
      });
    },
    hasInput() { return newSize !== null || (queue.length > 0 && performance.now() - turnStart < turnLength); },
    nextKeysSize() {
      if (queue.length === 0 || performance.now() - turnStart >= turnLength) return -1;
      const piece = queue[0];
      if (piece.bytes) {
        nextPiece = piece.bytes;
        queue.shift();
      } else {
        let end = Math.min(piece.text.length, piece.at + pasteSlice);
        if (end < piece.text.length && isHighSurrogate(piece.text.charCodeAt(end - 1))) --end;
        // A CR LF is one line break: its halves stay in one slice.
        if (end < piece.text.length && piece.text[end - 1] === '\r' && piece.text[end] === '\n') ++end;
        nextPiece = encoder.encode(partialshiftKeys.typedText(piece.text.slice(piece.at, end)));
        queuedPaste -= end - piece.at;
        piece.at = end;
        if (end === piece.text.length) queue.shift();
      }
      return nextPiece.length;
    },
    takeKeys(into) {
      HEAPU8.set(nextPiece, into);
      nextPiece = null;
    },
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
        characters[index] = String.fromCodePoint(words[i + 1]);
        foregrounds[index] = words[i + 2];
        backgrounds[index] = words[i + 3];
        changedRows.add(Math.floor(index / columns));
      }
      for (const r of changedRows) drawRow(r);
      changedRows.clear();
      cursorAt = visible ? {row, column} : null;
      placeCursor();
      page.lastShow = performance.now();
      if (page.firstShow === null) page.firstShow = page.lastShow;
      ++page.shows;
      if (page.onShow) page.onShow();
    },
    showSizeNotice(shown) {
      if (shown) {
        const needs = (columns * smallestCell) + 'x' + (2 * rows * smallestCell + statusHeight);
        notice.textContent = 'This window is too small for the calculator\u2019s screen: at this zoom it needs ' +
          needs + ' pixels, and this one has ' + window.innerWidth + 'x' + window.innerHeight +
          '. Zoom out (Ctrl+minus, or Cmd+minus on a Mac) or make the window larger.';
      }
      notice.hidden = !shown;
      screen.hidden = shown;
    },
    // The outcome as entry_outcome numbers it: a result, refused, the end.
    entryTaken(text, outcome) { entry = {text, outcome: ['result', 'refused', 'end'][outcome]}; },
    ended(status, report) {
      page.status = status;
      page.report = report;
      showEnd(report === '' ? 'The calculator has ended.' : 'The calculator has ended with ' + report + '.');
    },

    // For the tests: the cells as the player sees them, read from the page.
    cellAt(row, column) {
      let at = column - 1;
      for (const run of rowElements[row - 1].children) {
        const text = run.textContent;
        if (at < text.length) {
          const style = getComputedStyle(run);
          return {text: text[at], color: style.color, background: style.backgroundColor};
        }
        at -= text.length;
      }
      return null;
    },
    cursorAt() { return cursor.hidden ? null : cursorAt; },
    // True when the program has taken every key and waits for more, or has ended.
    idle() { return queue.length === 0 && newSize === null && (wake !== null || over()); },
  };
  Module.page = page;
  window.partialshift = page;
  layout();
  keys.focus({preventScroll: true});
})();
