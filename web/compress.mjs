// Writes a gzip and a brotli copy beside each file of the site, at their
// strongest settings, for a server that sends a browser the smaller it accepts
// (serve.mjs does; nginx's gzip_static and brotli_static, Caddy's precompressed).
//   node web/compress.mjs FOLDER
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

export const COMPRESSED = ['.gz', '.br'];

export function compressSite(folder) {
  for (const name of readdirSync(folder)) {
    const file = join(folder, name);
    if (COMPRESSED.some((e) => name.endsWith(e)) || !statSync(file).isFile()) continue;
    const bytes = readFileSync(file);
    writeFileSync(file + '.gz', gzipSync(bytes, { level: 9 }));
    writeFileSync(file + '.br', brotliCompressSync(bytes, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }));
  }
}

if (process.argv[2]) compressSite(process.argv[2]);
