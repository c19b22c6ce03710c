// The worked examples the native tests use (tests/support/worked_examples.hpp),
// read from that one table so that every platform is held to the same rows.
import { readFileSync } from 'node:fs';

const header = readFileSync(new URL('../support/worked_examples.hpp', import.meta.url), 'utf8');
const row = /\{"([^"]*)", "([^"]*)", "([^"]*)", "([^"]*)", "([^"]*)", (\d+)\}/g;

export const workedExamples = [...header.matchAll(row)].map((m) => ({
  entry: m[1], calcHarm: m[2], baseHarm: m[3], transpose: m[4], detune: m[5], highlighted: Number(m[6]),
}));
if (workedExamples.length === 0) throw new Error('no worked examples read from worked_examples.hpp');
