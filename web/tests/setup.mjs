// What every page test shares: the built site served on a free port of
// 127.0.0.1, one headless Chromium, and the native nkalo to compare with.
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../serve.mjs';
import { Browser, INSECURE_HOST } from './browser.mjs';
import { FirefoxBrowser } from './firefox.mjs';

// The browser the tests run in: POKORAN_BROWSER=firefox, or Chromium.
export const browserKind = process.env.POKORAN_BROWSER === 'firefox' ? 'firefox' : 'chromium';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const site = resolve(process.env.POKORAN_SITE || join(root, 'build-web/site'));
export const nkalo = resolve(process.env.NKALO_EXE || join(root, 'build/bin/nkalo'));

export const env = { url: '', browser: null };

let started = null;
// Serves the site and starts the browser, once for the file's tests.
export function start() {
  started ??= (async () => {
    if (!existsSync(join(site, 'index.html'))) throw new Error(`no site at ${site} (bash tools/web.sh --build)`);
    env.server = await serve(site);
    env.url = `http://127.0.0.1:${env.server.address().port}/`;
    env.browser = browserKind === 'firefox' ? await FirefoxBrowser.launch() : await Browser.launch();
  })();
  return started;
}

// Ends the browser and the server once the file's tests are done.
export async function stop() {
  if (env.browser) await env.browser.close();
  if (env.server) await new Promise((ok) => env.server.close(ok));
  env.browser = env.server = null;
  started = null;
}

// A page of its own with the site open; `insecure` serves it under a name
// other than 127.0.0.1, where the browser gives it no secure context.
let last = null;
// Each test's page replaces the one before, which it closes, and is in front.
export async function openPage({ insecure = false } = {}) {
  await start();
  if (last) await last.close();
  const page = await env.browser.newPage();
  await page.bringToFront();
  // Each test's page starts as on a first visit: nothing kept from the one before.
  await page.clearStorage([env.url, env.url.replace('127.0.0.1', INSECURE_HOST)].map((o) => o.replace(/\/$/, '')));
  await page.open(insecure ? env.url.replace('127.0.0.1', INSECURE_HOST) : env.url);
  last = page;
  return page;
}

// Each test fails on an exception its page did not catch or a promise rejection
// nobody handled (the browser reports both), from the test's page: afterEach(noPageErrors).
export function noPageErrors() {
  if (!last || !last.errors.length) return;
  const said = last.errors.map((d) => d.exception?.description || d.text).join('\n');
  last.errors = [];
  throw new Error('the page threw:\n' + said);
}

// Dialog texts as the page shows them: the caption, a blank line, the text.
export function dialogParts(d) {
  const i = d.message.indexOf('\n\n');
  return { caption: d.message.slice(0, i), text: d.message.slice(i + 2) };
}

// The error numbers of a report, in order.
export function errorNumbers(report) {
  return Array.from(report.matchAll(/エラー番号 ?(-?[0-9]+)：/g), (m) => Number(m[1]));
}

// The calculator's answer list as the page shows it.
export const entries = (page) => page.evaluate(
  `Array.from(document.querySelectorAll('#lisAns [role=option]'), (r) => r.textContent)`);

// An input typed into the calculator's line, and Return.
export async function calculate(page, input) {
  await page.click('#txtInp');
  await page.evaluate(`document.getElementById('txtInp').value = ''`);
  await page.type(input);
  await page.key('Enter');
}
