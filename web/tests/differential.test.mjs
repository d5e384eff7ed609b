// The page computes what the desktop computes: a generated corpus (corpus.mjs,
// a fixed seed) runs through the native nkalo and through the page's engine in
// headless Chromium, whose Shift_JIS decoder is the page's own, and every
// output must be the same text. The one difference allowed is a value one unit
// apart in its 15th digit, where the two C libraries round a function's last
// binary place differently, and the values that such a function value carries
// on through an expression; those are listed.
//   DIFFERENTIAL_COUNT=N  the corpus's size (default 50000)
import { after, afterEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { callsOf, corpus } from './corpus.mjs';
import { dialogParts, nkalo, noPageErrors, openPage, stop } from './setup.mjs';

after(stop);
afterEach(noPageErrors);

const count = Number(process.env.DIFFERENTIAL_COUNT || 50000);

// A report without its first line, the date and time of the run.
const undated = (out) => out.replace(/^ {4}\[\d{4}\/\d\d\/\d\d \d\d?:\d\d:\d\d\]\r?\n/m, '');

// The native side: one nkalo, one run per line, each followed by a marker line
// that comes back as it is; answers and reports share one stream in order.
async function native(items, folder) {
  const input = items.map((it, i) => `${it.text}\n@@ ${i}\n`).join('');
  const child = spawn('sh', ['-c', 'exec "$0" 2>&1', nkalo], { cwd: folder, stdio: ['pipe', 'pipe', 'inherit'] });
  const chunks = [];
  child.stdout.on('data', (d) => chunks.push(d));
  child.stdin.end(input);
  await new Promise((ok) => child.on('close', ok));
  const all = Buffer.concat(chunks).toString('utf8');
  const outs = [];
  let from = 0;
  for (let i = 0; i < items.length; i++) {
    const marker = `@@ ${i}\n`;
    const at = all.indexOf(marker, from);
    if (at < 0) throw new Error(`nkalo stopped before item ${i}: ${items[i].text}`);
    outs.push(undated(all.slice(from, at)));
    from = at + marker.length;
  }
  return outs;
}

// The page's side: its engine's runs, a batch at a time; a text that shows a
// dialog runs alone so that its dialogs are its own.
async function page(items, files) {
  const p = await openPage();
  const put = await p.evaluate(`(() => {
    pokoran.restart();
    const files = ${JSON.stringify(Object.fromEntries(Object.entries(files).map(([n, b]) => [n, [...b]])))};
    return Object.entries(files).every(([name, bytes]) => pokoran.putFile(name, Uint8Array.from(bytes)));
  })()`);
  if (!put) throw new Error('the page did not take the corpus files');
  // One after another: a run that shows a dialog ends when the dialog is closed.
  const run = (texts) => p.evaluate(`(async () => {
    const outs = [];
    for (const t of ${JSON.stringify(texts)}) {
      const r = await pokoran.run(t);
      outs.push(r.failed ? r.report : r.text);
    }
    return outs;
  })()`);
  const outs = [];
  for (let i = 0; i < items.length;) {
    if (items[i].dialog) {
      p.dialogs = [];
      const [out] = await run([items[i].text]);
      const shown = p.dialogs.map((d) => {
        const { caption, text } = dialogParts(d);
        return `[${caption}] ${text}\n`;
      });
      outs.push(undated(shown.join('') + out + '\n'));
      i++;
      continue;
    }
    let j = i;
    while (j < items.length && j - i < 500 && !items[j].dialog) j++;
    for (const out of await run(items.slice(i, j).map((it) => it.text))) outs.push(undated(out + '\n'));
    i = j;
  }
  return outs;
}

// Numbers of a text in order, and the text between them.
const NUMBER = /\d+(?:\.\d*)?|\.\d+/g;
const parts = (s) => ({ numbers: s.match(NUMBER) ?? [], rest: s.split(NUMBER) });
// A decimal text as [digits without the point as a BigInt, places after the point].
function decimal(t) {
  const point = t.indexOf('.');
  const places = point < 0 ? 0 : t.length - point - 1;
  return [BigInt(t.replace('.', '') || '0'), places];
}
// Whether a and b differ by at most one unit in the 15th significant digit.
function oneUnitApart(a, b) {
  let [x, px] = decimal(a);
  let [y, py] = decimal(b);
  while (px < py) (x *= 10n), px++;
  while (py < px) (y *= 10n), py++;
  const big = x > y ? x : y;
  const diff = x > y ? x - y : y - x;
  const figures = big.toString().length;
  return figures >= 15 && diff * 10n ** 14n <= 10n ** BigInt(figures - 1);
}
// The outputs differ only in numbers one unit apart in the 15th digit.
function nearlyEqual(a, b) {
  const pa = parts(a), pb = parts(b);
  if (pa.numbers.length !== pb.numbers.length) return false;
  if (pa.rest.some((t, i) => t !== pb.rest[i])) return false;
  return pa.numbers.every((n, i) => n === pb.numbers[i] || oneUnitApart(n, pb.numbers[i]));
}

// Whether two outputs differ only in their numbers.
const sameWords = (a, b) => {
  const pa = parts(a), pb = parts(b);
  return pa.numbers.length === pb.numbers.length && pa.rest.every((t, i) => t === pb.rest[i]);
};

test(`the page gives what nkalo gives for ${count} generated texts`, async (t) => {
  const { items, files } = corpus(count);
  const folder = mkdtempSync(join(tmpdir(), 'pokoran-differential-'));
  const both = async (list) => [await native(list, folder), await page(list, files)];
  try {
    for (const [name, bytes] of Object.entries(files)) writeFileSync(join(folder, name), bytes);
    const [mine, theirs] = await both(items);
    const shown = (o) => JSON.stringify(o.replace(/\n$/, ''));
    const line = (text, a, b) => `${text}: nkalo ${shown(a)}, page ${shown(b)}`;
    const apart = [], carried = [], wrong = [], suspects = [];
    items.forEach((it, i) => {
      if (mine[i] === theirs[i]) return;
      if (nearlyEqual(mine[i], theirs[i])) apart.push(line(it.text, mine[i], theirs[i]));
      else if (sameWords(mine[i], theirs[i]) && it.text.includes('[CAL/')) suspects.push(i);
      else wrong.push(line(it.text, mine[i], theirs[i]));
    });
    // A value of an expression may differ by more where a function's value one
    // unit apart was spliced in and carried on: each function call is run alone,
    // and a call explains the difference when its value is one unit apart, or
    // when the same holds for the calls inside it.
    if (suspects.length) {
      const trees = suspects.map((i) => callsOf(items[i].text.slice(items[i].text.indexOf('[CAL/') + 5)));
      const calls = [...new Set(trees.flat(Infinity).flatMap(function all(c) { return [c.text, ...c.inner.flatMap(all)]; }))];
      const [a, b] = await both(calls.map((c) => ({ text: `[SET/NKALO/CalFormat/NKALO][CAL/${c}]` })));
      const value = new Map(calls.map((c, k) => [c, [a[k], b[k]]]));
      const explains = (c) => {
        const [x, y] = value.get(c.text);
        return x !== y && (nearlyEqual(x, y) || (sameWords(x, y) && c.inner.some(explains)));
      };
      suspects.forEach((i, k) => {
        const found = trees[k].flatMap(function all(c) { return [c, ...c.inner.flatMap(all)]; }).find(explains);
        const l = line(items[i].text, mine[i], theirs[i]);
        if (found) carried.push(`${l} (from ${found.text}: nkalo ${shown(value.get(found.text)[0])}, page ${shown(value.get(found.text)[1])})`);
        else wrong.push(l);
      });
    }
    t.diagnostic(`${items.length} texts: ${items.length - apart.length - carried.length - wrong.length} the same, ` +
      `${apart.length} one unit apart in the 15th digit, ${carried.length} carrying a function's value one unit apart, ` +
      `${wrong.length} different`);
    for (const l of apart) t.diagnostic(`one unit apart: ${l}`);
    for (const l of carried) t.diagnostic(`carried: ${l}`);
    assert.equal(wrong.length, 0, wrong.slice(0, 20).join('\n'));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

// The page's RND is seeded once per engine, from the clock and the browser's
// randomness: draws in one millisecond differ, and so do two engines started
// at one instant.
test('RND in the page draws independent values', async () => {
  const p = await openPage();
  const got = await p.evaluate(`(() => {
    const same = [];
    for (let i = 0; i < 2000; i++) same.push(pokoran.run('[CAL/RND(1000000)-RND(1000000)]').text === ' 0');
    const firsts = [];
    for (let i = 0; i < 20; i++) {
      pokoran.restart();
      firsts.push(pokoran.run('[CAL/RND(1000000)]').text);
    }
    return { ties: same.filter(Boolean).length, firsts: new Set(firsts).size };
  })()`);
  assert.ok(got.ties < 3, `${got.ties} of 2000 differences were 0`);
  assert.ok(got.firsts >= 18, `20 engines started together drew ${got.firsts} different first values`);
});
