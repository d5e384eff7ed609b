// The page's speed and size, measured (not a test): node web/tests/measure.mjs
//   ready    from navigation to the page ready for the first calculation, as the
//            page marks it (performance mark "pokoran-ready"), uncached and cached
//   first    the first calculation's own time, right after ready
//   return   one Return in the calculator window (the calculation, the new row of
//            the list, the line cleared): 300 of them timed together, after 300 listed
//   ticks    graph ticks a second that the page's timer gives, over 5 seconds, and
//            the script's time a tick (the browser's ScriptDuration over them)
//   size     the site's files compressed (gzip -9 and brotli), as a server would send them
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { env, openPage, site, stop } from './setup.mjs';

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];

const page = await openPage();
const loads = async (cached) => {
  await page.send('Network.enable');
  await page.send('Network.setCacheDisabled', { cacheDisabled: !cached });
  const ready = [], first = [];
  for (let i = 0; i < 15; i++) {
    await page.open(env.url);
    ready.push(await page.evaluate(`performance.getEntriesByName('pokoran-ready')[0].startTime`));
    first.push(await page.evaluate(`(() => { const t = performance.now(); pokoran.calculate('SIN(30度)*2+1');
      return performance.now() - t; })()`));
  }
  return { ready: median(ready), readyMax: Math.max(...ready), first: median(first) };
};
const uncached = await loads(false);
const cached = await loads(true);
console.log(`ready (ms after navigation, median of 15): uncached ${uncached.ready.toFixed(1)} ` +
  `(max ${uncached.readyMax.toFixed(1)}), cached ${cached.ready.toFixed(1)} (max ${cached.readyMax.toFixed(1)})`);
console.log(`first calculation: ${uncached.first.toFixed(2)} ms`);

await page.open(env.url);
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
await page.send('Performance.enable');
const scriptTime = async () =>
  (await page.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ScriptDuration').value;
const t0 = await page.evaluate('[pokoran.ticks, performance.now()]');
const s0 = await scriptTime();
await new Promise((ok) => setTimeout(ok, 5000));
const t1 = await page.evaluate('[pokoran.ticks, performance.now()]');
const s1 = await scriptTime();
console.log(`graph ticks a second (X^2): ${(((t1[0] - t0[0]) * 1000) / (t1[1] - t0[1])).toFixed(1)}, ` +
  `script ${(((s1 - s0) * 1e6) / (t1[0] - t0[0])).toFixed(1)} µs a tick`);

let raw = 0, gz = 0, br = 0;
for (const name of readdirSync(site)) {
  const file = join(site, name);
  if (!statSync(file).isFile()) continue;
  const bytes = readFileSync(file);
  raw += bytes.length;
  gz += gzipSync(bytes, { level: 9 }).length;
  br += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
}
console.log(`site: ${raw} bytes, gzip -9 ${gz}, brotli ${br}`);
await stop();
