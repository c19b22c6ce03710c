// Types of the partialshift ES module.

export type Status = 'accepted' | 'out_of_range' | 'no_value' | 'too_large';
export type Stop = 'end' | 'character' | 'entry_length';

export interface Reading {
  /** 'accepted' when a number was read; the range is not tested here. */
  status: 'accepted' | 'no_value' | 'too_large';
  /** The number rounded to a double; 0 for none or too large. */
  value: number;
  /** Byte offsets (UTF-8) of the number in the text. */
  numberStart: number;
  numberEnd: number;
  stop: Stop;
}

export interface AcceptedSettings {
  status: 'accepted';
  ratio: number;
  /** Based on Harm.: 1, 2, 4, 8 or 16. */
  baseHarm: number;
  /** -24 .. +12 semitones. */
  transpose: number;
  /** -63 .. +62 steps of 50/63 cent. */
  detune: number;
  /** ratio / baseHarm: harmonic h lands at h * shift. */
  shift: number;
}

export interface RefusedSettings {
  status: Exclude<Status, 'accepted'>;
}

export type Settings = AcceptedSettings | RefusedSettings;

export interface Partialshift {
  readonly version: string;
  readonly interfaceVersion: number;
  readRatio(text: string): Reading;
  settingsForText(text: string): Settings;
  settingsForRatio(ratio: number): Settings;
  /** Harmonics 1 to 63 after the shift; throws RangeError for refused settings. */
  positions(settings: AcceptedSettings): number[];
  /** Throws RangeError for settings outside their ranges. */
  soundsAt(baseHarm: number, transpose: number, detune: number): number;
}

export const harmonics: 63;
export const entryLength: 255;
export function load(): Promise<Partialshift>;
export default load;
