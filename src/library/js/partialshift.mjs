// partialshift as an ES module: the calculator's own routines, compiled to
// WebAssembly (inlined in partialshift-core.mjs), giving plain objects.
//
//   import { load } from 'partialshift';
//   const ps = await load();
//   ps.settingsForText('2.7')  // { status: 'accepted', ratio: 2.7, baseHarm: 2,
//                              //   transpose: 5, detune: 24, shift: 1.35 }
import createPartialshiftCore from './partialshift-core.mjs';

const statuses = ['accepted', 'out_of_range', 'no_value', 'too_large', 'bad_argument'];
const stops = ['end', 'character', 'entry_length'];
export const harmonics = 63;
export const entryLength = 255;

// The C structs as wasm32 lays them out (size_t and int are 4 bytes, doubles
// aligned to 8).
const reading = { size: 24, value: 0, numberStart: 8, numberEnd: 12, stop: 16, status: 20 };
const settings = { size: 40, status: 0, ratio: 8, baseHarm: 16, transpose: 20, detune: 24, shift: 32 };

export async function load() {
  const core = await createPartialshiftCore();
  const encoder = new TextEncoder();
  const view = () => new DataView(core.HEAPU8.buffer);

  // Runs body(textPointer, length, scratchPointer) with the text's UTF-8 bytes
  // and a scratch area in the module's memory, freed after.
  function withMemory(text, scratchSize, body) {
    const bytes = encoder.encode(String(text));
    const textPointer = core._malloc(bytes.length + 1);
    const scratch = core._malloc(scratchSize);
    try {
      core.HEAPU8.set(bytes, textPointer);
      return body(textPointer, bytes.length, scratch);
    } finally {
      core._free(textPointer);
      core._free(scratch);
    }
  }

  function settingsAt(pointer) {
    const v = view();
    const status = statuses[v.getInt32(pointer + settings.status, true)];
    if (status !== 'accepted') return { status };
    return {
      status,
      ratio: v.getFloat64(pointer + settings.ratio, true),
      baseHarm: v.getInt32(pointer + settings.baseHarm, true),
      transpose: v.getInt32(pointer + settings.transpose, true),
      detune: v.getInt32(pointer + settings.detune, true),
      shift: v.getFloat64(pointer + settings.shift, true),
    };
  }

  return {
    version: core.UTF8ToString(core._partialshift_version()),
    interfaceVersion: core._partialshift_interface_version(),

    readRatio(text) {
      return withMemory(text, reading.size, (pointer, length, out) => {
        core._partialshift_read_ratio(pointer, length, out);
        const v = view();
        return {
          status: statuses[v.getInt32(out + reading.status, true)],
          value: v.getFloat64(out + reading.value, true),
          numberStart: v.getUint32(out + reading.numberStart, true),
          numberEnd: v.getUint32(out + reading.numberEnd, true),
          stop: stops[v.getInt32(out + reading.stop, true)],
        };
      });
    },

    settingsForText(text) {
      return withMemory(text, settings.size, (pointer, length, out) => {
        core._partialshift_settings_for_text(pointer, length, out);
        return settingsAt(out);
      });
    },

    settingsForRatio(ratio) {
      return withMemory('', settings.size, (_pointer, _length, out) => {
        core._partialshift_settings_for_ratio(Number(ratio), out);
        return settingsAt(out);
      });
    },

    // Where harmonics 1 to 63 land: element h - 1 for harmonic h.
    positions(accepted) {
      if (!accepted || accepted.status !== 'accepted') throw new RangeError('positions need accepted settings');
      return withMemory('', settings.size + 8 * harmonics, (_pointer, _length, out) => {
        const v = view();
        v.setInt32(out + settings.status, 0, true);
        v.setFloat64(out + settings.shift, accepted.shift, true);
        const positions = out + settings.size;
        core._partialshift_positions(out, positions);
        return Array.from(new Float64Array(core.HEAPU8.buffer, positions, harmonics));
      });
    },

    // The ratio harmonic baseHarm sounds at with these settings.
    soundsAt(baseHarm, transpose, detune) {
      return withMemory('', 8, (_pointer, _length, out) => {
        if (core._partialshift_sounds_at(baseHarm, transpose, detune, out) !== 0)
          throw new RangeError('settings outside their ranges: base 1, 2, 4, 8 or 16; transpose -24..+12; detune -63..+62');
        return view().getFloat64(out, true);
      });
    },
  };
}

export default load;
