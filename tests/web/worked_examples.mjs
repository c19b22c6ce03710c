// The worked examples of every platform's tests (tests/support/worked_examples.json),
// so that the page is held to the same rows as the terminal and the plain text.
import { readFileSync } from 'node:fs';

const data = JSON.parse(readFileSync(new URL('../support/worked_examples.json', import.meta.url), 'utf8'));

export const workedExamples = data.examples.map((e) => ({
  entry: e.entry, calcHarm: e.calc_harm, baseHarm: e.base_harm, transpose: e.transpose, detune: e.detune,
  highlighted: e.highlighted,
}));
if (workedExamples.length === 0) throw new Error('no worked examples in worked_examples.json');
