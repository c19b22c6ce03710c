// The packed npm module, imported as a web tool would import it: each line of
// standard input as the plain-text mode's TSV shows it (entry, base_harm,
// transpose, detune), as consumer.c does.
import { readFileSync } from 'node:fs';
import { load } from 'partialshift';

const ps = await load();
const out = [];
for (const line of readFileSync(0, 'latin1').split('\n')) {
  if (line === '') continue;
  const s = ps.settingsForText(line);
  if (s.status !== 'accepted') continue;
  const signed = (n) => (n < 0 ? `${n}` : `+${n}`);
  out.push(`${line}\t${s.baseHarm}\t${signed(s.transpose)}\t${signed(s.detune)}\n`);
}
process.stdout.write(out.join(''));
