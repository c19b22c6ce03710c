// The keys of a PC keyboard as the bytes a terminal (xterm, Alt sending Esc
// first) sends for them: the web platform reads them with the terminal's own
// key decoder, so the editor gets the same character and scan codes from both.
var partialshiftKeys = (function () {
  'use strict';
  const escape = '\x1b';
  // The bytes xterm sends for a key, or null for a key the page leaves to the
  // browser. The modifier parameter is 1 + Shift 1 + Alt 2 + Ctrl 4.
  const letterKeys = {ArrowUp: 'A', ArrowDown: 'B', ArrowRight: 'C', ArrowLeft: 'D', Home: 'H', End: 'F', Clear: 'E'};
  const functionKeys = {F1: 'P', F2: 'Q', F3: 'R', F4: 'S'};
  const tildeKeys = {Insert: 2, Delete: 3, PageUp: 5, PageDown: 6, F5: 15, F6: 17, F7: 18, F8: 19, F9: 20,
                     F10: 21, F11: 23, F12: 24};
  const controlOf = {'@': 0, ' ': 0, '2': 0, '[': 27, '\\': 28, ']': 29, '^': 30, '6': 30, '_': 31, '-': 31,
                     '?': 127, '/': 31};

  // The keys a browser user counts on, which the browser keeps although the
  // calculator would have them as PC keys: reload, the address bar, full
  // screen, developer tools, find, print, history and zoom. Letters by their
  // place on the keyboard, as below.
  function browserKey(e, ctrl, alt, letter) {
    const plain = !ctrl && !alt;
    switch (e.key) {
      case 'F5': return !alt;             // reload, Shift or Ctrl: without the cache
      case 'F6': return plain;            // the address bar and the browser's panes
      case 'F11': return plain && !e.shiftKey;  // full screen
      case 'F12': return plain && !e.shiftKey;  // developer tools
      case 'ArrowLeft': case 'ArrowRight': return alt && !ctrl && !e.shiftKey;  // back, forward
    }
    if (!ctrl || alt) return false;
    if (e.shiftKey) return letter === 'i' || letter === 'j' || letter === 'r';  // developer tools, reload
    // The address bar, find, print, reload, paste, and zoom out (zoom in and
    // back to 100 % are no control characters and go to the browser anyway).
    return ['l', 'f', 'p', 'r', 'v'].includes(letter) || e.key === '-';
  }

  // Ctrl+Shift+C copies the screen, or what is selected of it, as a terminal
  // does; Cmd+C, like every Cmd combination, is the browser's own.
  function isCopyKey(e) {
    return e.ctrlKey && e.shiftKey && !e.altKey && !e.metaKey && (e.code === 'KeyC' || e.key.toLowerCase() === 'c');
  }

  function keyBytes(e) {
    // Cmd (Meta) combinations are the browser's and the system's.
    if (e.metaKey) return null;
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    const alt = e.altKey && !altGraph;
    const ctrl = e.ctrlKey && !altGraph;
    const place = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(e.code || '');
    const letter = place && place[1] ? place[1].toLowerCase() : [...e.key].length === 1 ? e.key.toLowerCase() : '';
    if (browserKey(e, ctrl, alt, letter)) return null;
    const modifier = 1 + (e.shiftKey ? 1 : 0) + (alt ? 2 : 0) + (ctrl ? 4 : 0);
    const meta = alt ? escape : '';
    if (e.key in letterKeys) {
      return modifier > 1 ? escape + '[1;' + modifier + letterKeys[e.key] : escape + '[' + letterKeys[e.key];
    }
    if (e.key in functionKeys) {
      return modifier > 1 ? escape + '[1;' + modifier + functionKeys[e.key] : escape + 'O' + functionKeys[e.key];
    }
    if (e.key in tildeKeys) {
      // Shift+Insert pastes, as on a terminal: the browser's paste comes in below.
      if (e.key === 'Insert' && modifier === 2) return null;
      return escape + '[' + tildeKeys[e.key] + (modifier > 1 ? ';' + modifier : '') + '~';
    }
    switch (e.key) {
      case 'Enter': return meta + '\r';
      case 'Backspace': return meta + (ctrl ? '\b' : '\x7f');
      case 'Tab': return e.shiftKey ? escape + '[Z' : meta + '\t';
      case 'Escape': return meta + escape;
    }
    if ([...e.key].length !== 1) return null;  // Shift, Dead, Unidentified and the like
    // Letters and digits by their place on the keyboard, whatever the layout
    // makes of them with Ctrl or Alt held.
    let character = e.key;
    if ((ctrl || alt) && place) character = place[1] ? (e.shiftKey ? place[1] : place[1].toLowerCase()) : place[2];
    if (ctrl) {
      // Ctrl+Shift+C and V copy and paste, as on a terminal.
      if (e.shiftKey && /^[cv]$/i.test(character)) return null;
      const lower = character.toLowerCase();
      if (lower >= 'a' && lower <= 'z') return meta + String.fromCharCode(lower.charCodeAt(0) - 96);
      if (character in controlOf) return meta + String.fromCharCode(controlOf[character]);
      return null;
    }
    return meta + character;
  }

  // Pasted text is typed: a line break is Enter, a tab is Tab, and the other
  // control characters are left out (a paste presses no Esc).
  function typedText(text) {
    return text.replace(/\r\n?/g, '\n').replace(/[\x00-\x08\x0b-\x1f\x7f]/g, '').replace(/\n/g, '\r');
  }

  return {keyBytes, isCopyKey, typedText};
})();
