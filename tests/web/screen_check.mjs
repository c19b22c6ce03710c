// The screen checks every platform's tests share (tests/support/screen_checks.json),
// applied to the page's cells as the tests read them back.
import { readFileSync } from 'node:fs';
import { colours } from './page_session.mjs';

const checks = JSON.parse(readFileSync(new URL('../support/screen_checks.json', import.meta.url), 'utf8'));

function filled(text, example) {
  if (!example) return text;
  return text.replaceAll('{calc_harm}', example.calcHarm).replaceAll('{base_harm}', example.baseHarm)
    .replaceAll('{transpose}', example.transpose).replaceAll('{detune}', example.detune);
}

// Light grey on one of the calculator's backgrounds, or another colour.
function colourName(cell) {
  if (cell.color !== colours.lightGrey) return 'another colour';
  for (const name of ['black', 'blue', 'red']) if (cell.background === colours[name]) return name;
  return 'another colour';
}

function differencesOf(shown, screen, example) {
  const differences = [];
  for (const c of screen.cells) {
    for (let row = c.row; row <= (c.last_row ?? c.row); ++row) {
      const where = `row ${row}, columns ${c.first}..${c.last}`;
      if (c.text !== undefined) {
        const wanted = filled(c.text, example);
        const text = shown.text(row, c.first, c.last);
        if (text !== wanted) differences.push(`${where}: "${text}", not "${wanted}"`);
      }
      if (c.colour === undefined) continue;
      const cells = shown.cells(row, c.first, c.last);
      const wrong = cells.findIndex((cell) => colourName(cell) !== c.colour);
      if (wrong >= 0) differences.push(`${where}: column ${c.first + wrong} is ${colourName(cells[wrong])}, not ${c.colour}`);
    }
  }
  // The page has no cursor while it is hidden.
  const cursor = shown.cursor ? { row: shown.cursor.row, column: shown.cursor.column, visible: true } : { visible: false };
  const wanted = screen.cursor.visible ? screen.cursor : { visible: false };
  if (JSON.stringify(cursor) !== JSON.stringify(wanted)) {
    differences.push(`the cursor ${JSON.stringify(cursor)}, not ${JSON.stringify(wanted)}`);
  }
  return differences;
}

const table = checks.table;
function valueRow(h) { return table.first_row + (h - 1) % table.rows; }
function valueColumn(h) { return table.first_column + table.column_step * Math.floor((h - 1) / table.rows); }

export function redCells(shown) {
  const reds = [];
  for (let h = 1; h <= table.harmonics; ++h) {
    const [cell] = shown.cells(valueRow(h), valueColumn(h), valueColumn(h));
    if (cell.background === colours.red) reds.push(h);
  }
  return reds;
}

// What is wrong with the screen, one line a difference; empty when it shows what it must.
export function startScreenDifferences(shown) {
  return differencesOf(shown, checks.start);
}

export function workedExampleDifferences(shown, example) {
  const differences = differencesOf(shown, checks.worked_example, example);
  const reds = redCells(shown);
  if (JSON.stringify(reds) !== JSON.stringify([example.highlighted])) {
    differences.push(`red cells: ${reds.join(' ') || 'none'}, not ${example.highlighted}`);
  }
  const h = example.highlighted;
  const value = shown.text(valueRow(h), valueColumn(h), valueColumn(h) + table.width - 1);
  if (value !== example.calcHarm) differences.push(`harmonic ${h} shows "${value}", not "${example.calcHarm}"`);
  return differences;
}
