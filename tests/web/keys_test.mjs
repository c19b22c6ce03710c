// The page's keys as the bytes a terminal sends for them (src/web/page/keys.js).
// The web platform reads these bytes with the terminal's key decoder, whose own
// tests hold each sequence to its PC key: here each browser key must give the
// sequence a terminal gives for it, modifiers included.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import vm from 'node:vm';

const script = readFileSync(new URL('../../src/web/page/keys.js', import.meta.url), 'utf8');
const { keyBytes, isCopyKey, typedText } = vm.runInNewContext(`${script}; partialshiftKeys`);

// A keydown as the browser gives it: key, code and the modifiers held.
function keydown(key, code = '', { shift = false, ctrl = false, alt = false, altGraph = false, meta = false } = {}) {
  return { key, code, shiftKey: shift, ctrlKey: ctrl, altKey: alt, metaKey: meta,
           getModifierState: (name) => name === 'AltGraph' && altGraph };
}

test('each key gives the bytes a terminal sends for it', () => {
  const cases = [
    ['digit', keydown('7', 'Digit7'), '7'],
    ['letter with Shift', keydown('E', 'KeyE', { shift: true }), 'E'],
    ['a character above ASCII, as UTF-8 for the decoder', keydown('\u00e4', 'Quote'), '\u00e4'],
    ['Enter', keydown('Enter', 'Enter'), '\r'],
    ['Backspace', keydown('Backspace', 'Backspace'), '\x7f'],
    ['Ctrl+Backspace', keydown('Backspace', 'Backspace', { ctrl: true }), '\b'],
    ['Esc', keydown('Escape', 'Escape'), '\x1b'],
    ['Tab', keydown('Tab', 'Tab'), '\t'],
    ['Shift+Tab', keydown('Tab', 'Tab', { shift: true }), '\x1b[Z'],
    ['Left', keydown('ArrowLeft', 'ArrowLeft'), '\x1b[D'],
    ['Ctrl+Left', keydown('ArrowLeft', 'ArrowLeft', { ctrl: true }), '\x1b[1;5D'],
    ['Home', keydown('Home', 'Home'), '\x1b[H'],
    ['Delete', keydown('Delete', 'Delete'), '\x1b[3~'],
    ['Alt+PageDown', keydown('PageDown', 'PageDown', { alt: true }), '\x1b[6;3~'],
    ['F1', keydown('F1', 'F1'), '\x1bOP'],
    ['Shift+F4', keydown('F4', 'F4', { shift: true }), '\x1b[1;2S'],
    ['F7', keydown('F7', 'F7'), '\x1b[18~'],
    ['Ctrl+F12', keydown('F12', 'F12', { ctrl: true }), '\x1b[24;5~'],
    ['Ctrl+C', keydown('c', 'KeyC', { ctrl: true }), '\x03'],
    ['Ctrl+Z on a layout that puts it elsewhere', keydown('y', 'KeyZ', { ctrl: true }), '\x1a'],
    ['Ctrl+@', keydown('@', 'Digit2', { ctrl: true, shift: true }), '\0'],
    ['Ctrl+[', keydown('[', 'BracketLeft', { ctrl: true }), '\x1b'],
    ['Alt+x', keydown('x', 'KeyX', { alt: true }), '\x1bx'],
    ['Alt+x where the layout makes another character of it', keydown('\u2248', 'KeyX', { alt: true }), '\x1bx'],
    ['Alt+1', keydown('1', 'Digit1', { alt: true }), '\x1b1'],
    ['Alt+Enter', keydown('Enter', 'Enter', { alt: true }), '\x1b\r'],
    ['AltGr makes a character, not Ctrl+Alt', keydown('@', 'KeyQ', { ctrl: true, alt: true, altGraph: true }), '@'],
  ];
  for (const [name, event, bytes] of cases) assert.equal(keyBytes(event), bytes, name);
});

test('keys the browser keeps give nothing: modifiers alone, and copy and paste', () => {
  for (const [name, event] of [
    ['Shift alone', keydown('Shift', 'ShiftLeft', { shift: true })],
    ['a dead key', keydown('Dead', 'BracketRight')],
    ['Ctrl+Shift+V pastes', keydown('V', 'KeyV', { ctrl: true, shift: true })],
    ['Ctrl+Shift+C copies', keydown('C', 'KeyC', { ctrl: true, shift: true })],
    ['Shift+Insert pastes', keydown('Insert', 'Insert', { shift: true })],
    ['Ctrl+V pastes', keydown('v', 'KeyV', { ctrl: true })],
    ['Cmd+V pastes', keydown('v', 'KeyV', { meta: true })],
    ['Cmd+C copies', keydown('c', 'KeyC', { meta: true })],
    ['F5 reloads', keydown('F5', 'F5')],
    ['Ctrl+R reloads on a layout that puts R elsewhere', keydown('p', 'KeyR', { ctrl: true })],
    ['Ctrl+- zooms out', keydown('-', 'Minus', { ctrl: true })],
    ['Alt+Left goes back', keydown('ArrowLeft', 'ArrowLeft', { alt: true })],
    ['F11 is full screen', keydown('F11', 'F11')],
  ]) {
    assert.equal(keyBytes(event), null, name);
  }
});

test('Ctrl+Shift+C is the page\'s copy key, Ctrl+C the calculator\'s', () => {
  for (const [name, event, copies] of [
    ['Ctrl+Shift+C', keydown('C', 'KeyC', { ctrl: true, shift: true }), true],
    ['Ctrl+C', keydown('c', 'KeyC', { ctrl: true }), false],
    ['Cmd+C is the browser\'s own', keydown('c', 'KeyC', { meta: true }), false],
    ['Ctrl+Shift+V', keydown('V', 'KeyV', { ctrl: true, shift: true }), false],
  ]) {
    assert.equal(isCopyKey(event), copies, name);
  }
});

test('pasted text is typed: line breaks are Enter, other control characters are left out', () => {
  assert.equal(typedText('2.7\r\n1.5\n5\r'), '2.7\r1.5\r5\r');
  assert.equal(typedText('1\t2\x1b[D\x07'), '1\t2[D');
  assert.equal(typedText('\u00e4\u00df'), '\u00e4\u00df');
});
