// The page's speed and size, measured (not a test): node web/tests/measure.mjs,
// in the browser POKORAN_BROWSER names (Chromium by default, or firefox).
//   ready    from navigation to the page ready for the first calculation, as the
//            page marks it (performance mark "pokoran-ready"): a first visit
//            (nothing kept, no service worker) and a later one (the site from the
//            worker's cache); in Chromium also with the CPU slowed 4× (the
//            DevTools protocol's throttling, as a phone would be)
//   first    the first calculation's own time, right after ready
//   mix      the evaluator benchmark's mix (bench/eval_cases.h) through the
//            page's engine, "[CAL/" + input + "]" round after round, best of five
//   return   one Return in the calculator window (the calculation, the new row of
//            the list, the line cleared, the answers kept in the browser's
//            storage): 300 of them timed together, after 300 listed
//   ticks    graph ticks a second that the page's timer gives, over 5 seconds,
//            and in Chromium the script's time a tick (ScriptDuration over them)
//   size     what the server sends of the site: the brotli and gzip copies the
//            build writes, all of it and the first load (the page, its script,
//            style, module, manifest and icon)
import { existsSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { siteFiles } from '../finish_site.mjs';
import { browserKind, env, openPage, root, site, start, stop } from './setup.mjs';

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const chromium = browserKind === 'chromium';
console.log(`browser: ${browserKind}`);

await start();
// A site of an earlier build may have no worker and no compressed copies (POKORAN_SITE=FOLDER).
const worker = existsSync(join(site, 'sw.js'));
// One load: a page of its own (first visit) or the same page again (a later one).
async function readyAfter(page) {
  await page.open(env.url);
  return page.evaluate(`performance.getEntriesByName('pokoran-ready')[0].startTime`);
}
async function loads({ throttle = 1 } = {}) {
  const first = [], later = [], firstCalc = [];
  for (let i = 0; i < 15; i++) {
    const page = await env.browser.newPage();
    await page.clearStorage([env.url.replace(/\/$/, '')]);
    if (throttle > 1) await page.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    first.push(await readyAfter(page));
    firstCalc.push(await page.evaluate(`(() => { const t = performance.now(); pokoran.calculate('SIN(30度)*2+1');
      return performance.now() - t; })()`));
    if (worker) await page.waitFor('navigator.serviceWorker.controller !== null', 10000);
    later.push(await readyAfter(page));
    await page.close();
    // The next visit a second later: the worker that just cached the site is done by then.
    await new Promise((ok) => setTimeout(ok, 1000));
  }
  return { first: median(first), firstMax: Math.max(...first), later: median(later), laterMax: Math.max(...later),
    calc: median(firstCalc) };
}
const shown = (r) => `first visit ${r.first.toFixed(1)} (max ${r.firstMax.toFixed(1)}), later ${r.later.toFixed(1)} ` +
  `(max ${r.laterMax.toFixed(1)})`;
const plain = await loads();
console.log(`ready (ms after navigation, median of 15): ${shown(plain)}`);
if (chromium) console.log(`ready with the CPU slowed 4×: ${shown(await loads({ throttle: 4 }))}`);
console.log(`first calculation: ${plain.calc.toFixed(2)} ms`);

const page = await openPage();
// The mix's inputs, as the benchmark's header lists them.
const cases = Array.from(readFileSync(join(root, 'bench/eval_cases.h'), 'utf8').matchAll(/\{"(\w+)", u"((?:[^"\\]|\\.)*)"/g),
  (m) => m[2]);
const mix = await page.evaluate(`(() => {
  const texts = ${JSON.stringify(cases)}.map((c) => '[CAL/' + c + ']');
  let best = Infinity;
  for (let span = 0; span < 5; span++) {
    let rounds = 0;
    const t0 = performance.now();
    let t = t0;
    for (; t - t0 < 500; t = performance.now(), rounds++) for (const x of texts) pokoran.run(x);
    best = Math.min(best, ((t - t0) * 1e6) / rounds);
  }
  return best;
})()`);
console.log(`the evaluator's mix in the page: ${Math.round(mix)} ns a round of ${cases.length} inputs`);

const returns = await page.evaluate(`(() => {
  const input = document.getElementById('txtInp');
  const press = () => {
    input.value = 'SIN(30度)*2+1';
    input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
  };
  for (let i = 0; i < 300; i++) press();
  const t = performance.now();
  for (let i = 0; i < 300; i++) press();
  return { each: (performance.now() - t) / 300, entries: document.querySelectorAll('#lisAns [role=option]').length };
})()`);
console.log(`a Return in the window: ${returns.each.toFixed(3)} ms (300 timed together, ${returns.entries} entries listed)`);

page.answers = ['X^2'];
await page.click('#comGrafu');
await new Promise((ok) => setTimeout(ok, 500));
const scriptTime = async () => chromium
  ? (await page.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ScriptDuration').value : 0;
if (chromium) await page.send('Performance.enable');
const t0 = await page.evaluate('[pokoran.ticks, performance.now()]');
const s0 = await scriptTime();
await new Promise((ok) => setTimeout(ok, 5000));
const t1 = await page.evaluate('[pokoran.ticks, performance.now()]');
const s1 = await scriptTime();
console.log(`graph ticks a second (X^2): ${(((t1[0] - t0[0]) * 1000) / (t1[1] - t0[1])).toFixed(1)}` +
  (chromium ? `, script ${(((s1 - s0) * 1e6) / (t1[0] - t0[0])).toFixed(1)} µs a tick` : ''));

const firstLoad = new Set(['index.html', 'style.css', 'pokoran-page.js', 'pokoran.js', 'pokoran.wasm',
  'manifest.webmanifest', 'pokoran.svg']);
const sizes = { all: { raw: 0, gz: 0, br: 0 }, first: { raw: 0, gz: 0, br: 0 } };
const copy = (name, ending, make) => (existsSync(join(site, name + ending))
  ? statSync(join(site, name + ending)).size : make(readFileSync(join(site, name))).length);
for (const name of [...siteFiles(site), ...(worker ? ['sw.js'] : [])]) {
  const add = (s) => {
    s.raw += statSync(join(site, name)).size;
    s.gz += copy(name, '.gz', (b) => gzipSync(b, { level: 9 }));
    s.br += copy(name, '.br', (b) => brotliCompressSync(b, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }));
  };
  add(sizes.all);
  if (firstLoad.has(name)) add(sizes.first);
}
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
console.log(`site: ${kb(sizes.all.raw)}, gzip ${kb(sizes.all.gz)}, brotli ${kb(sizes.all.br)}; ` +
  `the first load ${kb(sizes.first.raw)}, gzip ${kb(sizes.first.gz)}, brotli ${kb(sizes.first.br)}`);
await stop();
