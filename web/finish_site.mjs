// Finishes the built site: the service worker with this version's files and a
// version drawn from their bytes, and a gzip and a brotli copy beside each file
// at their strongest settings, for a server that sends a browser the smaller it
// accepts (serve.mjs does; so do nginx's gzip_static and brotli_static, Caddy's
// precompressed).
//   node web/finish_site.mjs SITE_FOLDER SERVICE_WORKER_TEMPLATE
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const COMPRESSED = ['.gz', '.br'];
const WORKER = 'sw.js';

// The site's own files, in order; not the copies, not the worker.
export function siteFiles(folder) {
  return readdirSync(folder).filter((name) => !COMPRESSED.some((e) => name.endsWith(e)) && name !== WORKER &&
    statSync(join(folder, name)).isFile()).sort();
}

export function finishSite(folder, template) {
  const files = siteFiles(folder);
  const hash = createHash('sha256');
  for (const name of files) hash.update(name).update('\0').update(readFileSync(join(folder, name)));
  const worker = readFileSync(template, 'utf8')
    .replace("'__VERSION__'", JSON.stringify(hash.digest('hex').slice(0, 16)))
    .replace("['__FILES__']", JSON.stringify(['./', ...files]));
  writeFileSync(join(folder, WORKER), worker);
  for (const name of [...files, WORKER]) {
    const file = join(folder, name);
    const bytes = readFileSync(file);
    writeFileSync(file + '.gz', gzipSync(bytes, { level: 9 }));
    writeFileSync(file + '.br', brotliCompressSync(bytes, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }));
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) finishSite(process.argv[2], process.argv[3]);
