// Makes the one-file page of the split build: its page with the script in
// it, and the module's code in that script, deflated and in base64
// (unpack.js). The code barely compresses again as base64, so the page is
// smaller by far than with the code in plain base64, gzipped or not.
//
//   node pack_page.mjs unpack.js page.html page.js page.wasm out.html
import { readFileSync, writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';

const [unpackFile, pageFile, scriptFile, codeFile, outFile] = process.argv.slice(2);
if (!outFile) {
  console.error('usage: node pack_page.mjs unpack.js page.html page.js page.wasm out.html');
  process.exit(2);
}
const fail = (why) => {
  console.error(`pack_page: ${why}`);
  process.exit(1);
};

const page = readFileSync(pageFile, 'utf8');
const script = readFileSync(scriptFile, 'utf8');
const packed = deflateSync(readFileSync(codeFile), { level: 9 }).toString('base64');
// The unpacker's comments stay in the source; the page gets its code.
const unpack = readFileSync(unpackFile, 'utf8').split('\n')
  .filter((line) => !/^\s*\/\//.test(line)).map((line) => line.trim()).join('\n');
if (unpack.split('@PACKED_CODE@').length !== 2) fail(`${unpackFile} has no single place for the code`);

// Inside a script element these would end it or change how it is read.
for (const text of [unpack, script]) {
  if (/<\/script|<!--/i.test(text)) fail('the script holds text that would end its element');
}
const tag = `<script async type="text/javascript" src="${scriptFile.replace(/^.*\//, '')}"></script>`;
const parts = page.split(tag);
if (parts.length !== 2) fail(`${pageFile} does not load the script once by ${tag}`);
// Joined, not replaced: the script has $ signs of its own.
const inline = `<script>\n${unpack.replace('@PACKED_CODE@', () => packed)}\n${script}</script>`;
writeFileSync(outFile, parts[0] + inline + parts[1]);
