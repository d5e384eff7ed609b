// The page as a web app: after its first visit it loads and calculates with no
// server at all, and it takes a new version once the server has one; the
// browser can install it (a manifest with its name, icons and start).
import { after, afterEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../serve.mjs';
import { env, noPageErrors, site, start, stop } from './setup.mjs';

after(stop);
afterEach(noPageErrors);

const closed = (server) => new Promise((ok) => {
  server.close(ok);
  server.closeAllConnections();
});

test('the page works offline after its first visit, and a new version served replaces it', async () => {
  await start();
  const folder = mkdtempSync(join(tmpdir(), 'pokoran-site-'));
  const v1 = join(folder, 'v1'), v2 = join(folder, 'v2');
  cpSync(site, v1, { recursive: true });
  cpSync(site, v2, { recursive: true });
  // The next version: another worker and a page that says which it is.
  for (const name of ['sw.js', 'index.html']) for (const e of ['.gz', '.br']) rmSync(join(v2, name + e));
  writeFileSync(join(v2, 'sw.js'), readFileSync(join(v2, 'sw.js'), 'utf8').replace(/const VERSION = "[0-9a-f]+"/, 'const VERSION = "next"'));
  writeFileSync(join(v2, 'index.html'), readFileSync(join(v2, 'index.html'), 'utf8').replace('<body>', '<body data-next="yes">'));
  let server = await serve(v1);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const page = await env.browser.newPage();
  try {
    await page.clearStorage([url.slice(0, -1)]);
    await page.open(url);
    await page.waitFor('navigator.serviceWorker.controller !== null', 10000);
    await page.waitFor(`caches.keys().then((k) => k.length === 1 && k[0].startsWith('pokoran-'))`);
    assert.equal(await page.evaluate(`pokoran.calculate('1+2').entry`), '1+2 =  3');

    // No server at all: the page, its module and its help come from the cache.
    await closed(server);
    await page.open(url);
    assert.equal(await page.evaluate(`pokoran.calculate('SIN(30度)*2+1').entry`), 'SIN(30度)*2+1 =  2');
    assert.equal(await page.evaluate(`fetch('mokuhelp.html').then((r) => r.ok)`), true);

    // The same address serves the next version: the page takes it.
    server = await serve(v2, Number(new URL(url).port));
    await page.open(url);
    await page.waitFor(`caches.keys().then((k) => k.length === 1 && k[0] === 'pokoran-next')`, 10000);
    await page.open(url);
    assert.equal(await page.evaluate('document.body.dataset.next'), 'yes');
  } finally {
    await page.close();
    await closed(server);
    rmSync(folder, { recursive: true, force: true });
  }
});

test('the manifest names the program, its icons and where it starts', async () => {
  await start();
  const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'ぽこらんvev');
  assert.equal(manifest.start_url, './');
  assert.equal(manifest.display, 'standalone');
  for (const icon of manifest.icons) readFileSync(join(site, icon.src)); // each one is in the site
  // The browser reads it as the page's and finds nothing wrong with it.
  const page = await env.browser.newPage();
  await page.open(env.url);
  const read = await page.manifest(); // where the browser tells how it reads it
  if (read) {
    assert.deepEqual(read.errors, []);
    assert.equal(JSON.parse(read.data).name, 'ぽこらんvev');
  }
  await page.close();
});
