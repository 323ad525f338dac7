// Writes, beside each file named, its gzip (.gz) and brotli (.br) copy at
// the strongest level, for a server that sends a file's compressed copy as
// it is (nginx's gzip_static and brotli_static, say):
//   node compressed.cjs FILE...
'use strict';
const fs = require('node:fs');
const zlib = require('node:zlib');

for (const file of process.argv.slice(2)) {
  const bytes = fs.readFileSync(file);
  fs.writeFileSync(file + '.gz', zlib.gzipSync(bytes, { level: zlib.constants.Z_BEST_COMPRESSION }));
  fs.writeFileSync(file + '.br', zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
              [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
}
