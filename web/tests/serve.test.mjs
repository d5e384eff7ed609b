// The site as a server sends it: each file's gzip and brotli copies are the file
// itself, and serve.mjs sends the one the browser accepts, brotli first.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { serve } from '../serve.mjs';
import { siteFiles } from '../finish_site.mjs';
import { site } from './setup.mjs';

let server;
before(async () => {
  server = await serve(site);
});
after(() => new Promise((ok) => server.close(ok)));

const get = (path, encoding) => new Promise((ok, fail) => {
  const headers = encoding === undefined ? {} : { 'Accept-Encoding': encoding };
  request({ host: '127.0.0.1', port: server.address().port, path, headers }, (res) => {
    const chunks = [];
    res.on('data', (c) => chunks.push(c));
    res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
  }).on('error', fail).end();
});

test('every file of the site has gzip and brotli copies that are the file', () => {
  const files = [...siteFiles(site), 'sw.js'];
  assert.ok(files.includes('pokoran.wasm') && files.includes('manifest.webmanifest'), files.join());
  for (const name of files) {
    const bytes = readFileSync(join(site, name));
    assert.deepEqual(gunzipSync(readFileSync(join(site, name + '.gz'))), bytes, name);
    assert.deepEqual(brotliDecompressSync(readFileSync(join(site, name + '.br'))), bytes, name);
  }
});

test('the server sends the copy the browser accepts, and the file to one that accepts none', async () => {
  const wasm = readFileSync(join(site, 'pokoran.wasm'));
  const rows = [
    { accept: 'gzip, deflate, br', encoding: 'br', read: brotliDecompressSync },
    { accept: 'gzip', encoding: 'gzip', read: gunzipSync },
    { accept: undefined, encoding: undefined, read: (b) => b },
    { accept: 'identity', encoding: undefined, read: (b) => b },
  ];
  for (const row of rows) {
    const r = await get('/pokoran.wasm', row.accept);
    assert.equal(r.status, 200);
    assert.equal(r.headers['content-type'], 'application/wasm');
    assert.equal(r.headers['content-encoding'], row.encoding, String(row.accept));
    assert.equal(Number(r.headers['content-length']), r.body.length);
    assert.deepEqual(row.read(r.body), wasm, String(row.accept));
  }
  // The folder's page, and nothing outside the folder.
  assert.equal((await get('/', 'br')).headers['content-type'], 'text/html; charset=utf-8');
  assert.equal((await get('/../CMakeLists.txt')).status, 404);
});
