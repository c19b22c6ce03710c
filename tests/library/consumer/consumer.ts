// The module's declarations as a TypeScript program uses them (type-checked
// only, never run).
import { load, type Settings, harmonics } from 'partialshift';

async function main(): Promise<void> {
  const ps = await load();
  const s: Settings = ps.settingsForText('2.7');
  if (s.status === 'accepted') {
    const detune: number = s.detune;
    const landed: number[] = ps.positions(s);
    console.log(detune, landed.length === harmonics, ps.soundsAt(s.baseHarm, s.transpose, s.detune));
  }
  const version: string = ps.version;
  console.log(version, ps.readRatio('2,7').stop);
}
void main();
