// The page in one file: the module's code comes deflated and in base64 (the
// packed code is in the placeholder below). The browser starts inflating it
// as the script starts, ahead of the rest of the page's script, and compiles
// it as it comes out. A browser without DecompressionStream is told so on the
// page, through its failure path (the rejection below is nobody's to catch).
var Module = (() => {
  if (typeof DecompressionStream !== 'function') {
    return {
      instantiateWasm() {
        Promise.reject(new Error('this browser cannot unpack the calculator: it needs Chromium 80, Firefox 113, ' +
                                 'Safari 16.4 or later'));
        return {};
      },
    };
  }
  const text = atob('@PACKED_CODE@');
  const packed = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) packed[i] = text.charCodeAt(i);
  const code = new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate')),
                            {headers: {'Content-Type': 'application/wasm'}});
  return {
    instantiateWasm(imports, ready) {
      WebAssembly.instantiateStreaming(code, imports).then((made) => ready(made.instance));
      return {};
    },
  };
})();
