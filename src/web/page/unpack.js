// The page in one file: the module's code comes deflated and in base64 (the
// packed code is in the placeholder below), and the browser inflates it before
// compiling it. A browser without DecompressionStream is told so on the page,
// through its failure path (the rejection below is nobody's to catch).
var Module = {
  instantiateWasm(imports, ready) {
    if (typeof DecompressionStream !== 'function') {
      Promise.reject(new Error('this browser cannot unpack the calculator: it needs Chromium 80, Firefox 113, ' +
                               'Safari 16.4 or later'));
      return {};
    }
    const text = atob('@PACKED_CODE@');
    const packed = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) packed[i] = text.charCodeAt(i);
    const code = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate'));
    new Response(code).arrayBuffer()
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((made) => ready(made.instance));
    return {};
  },
};
