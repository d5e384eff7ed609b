// Every example of the help document through the page's engine gives what the
// document shows and the native nkalo gives: the rows are the native test's
// (tests/cli/help_examples.tsv).
import { after, afterEach, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { dialogParts, errorNumbers, noPageErrors, openPage, root, stop } from './setup.mjs';

after(stop);
afterEach(noPageErrors);

function unescape(f) {
  return f.replace(/\\(.)/g, (_, c) => ({ t: '\t', n: '\n', r: '\r' })[c] ?? c);
}
const split = (s, sep) => s.split(new RegExp(`(?<!\\\\)\\${sep}`));

function table() {
  const lines = readFileSync(join(root, 'tests/cli/help_examples.tsv'), 'utf8').split('\n');
  const rows = [];
  let header = null;
  lines.forEach((line, i) => {
    if (!line || line.startsWith('#')) return;
    const f = split(line, '\t');
    if (!header) {
      header = f;
      return;
    }
    const r = Object.fromEntries(header.map((h, k) => [h, f[k] ?? '']));
    rows.push({
      line: i + 1, mode: r.mode, input: unescape(r.input), out: unescape(r.out),
      errors: r.errors ? r.errors.split(' ').map(Number) : [],
      before: r.before ? split(r.before, '|').map(unescape) : [],
      message: unescape(r.message), stdin: unescape(r.stdin), pattern: r.pattern === 'yes',
      pageErrors: r.page_errors ? r.page_errors.split(' ').map(Number) : null,
    });
  });
  return rows;
}

// What the calculator's list shows for a row (nkalo -c prints the same).
function entryOf(row) {
  if (!row.errors.length && row.mode === 'calc') {
    const shown = row.input.includes('[') ? `[CAL/${row.input}]` : row.input;
    return `${shown} = ${row.out}`;
  }
  if (row.errors.length && row.mode !== 'text') return `${row.input}= <計算できません>`;
  return row.out;
}
const quote = (s) => s.replace(/[\\^$.|?*+()[\]{}/]/g, '\\$&');

// The sample files of the document, in the page's in-memory folder.
const samples = `(() => {
  const put = (name, text) => pokoran.putFile(name, text);
  return put('memo.txt', 'a\\r\\nb\\r\\n') && put('keisan.txt', '[CAL/1+2]\\r\\n') &&
    put('sections.txt', '[CAL/1+1]\\r\\n[ZEI]税込み[CAL/TAXIN(1000)]\\r\\n') &&
    put('data/nikki.txt', '晴れ\\r\\n');
})()`;

let page;
before(async () => {
  page = await openPage();
  assert.equal(await page.evaluate(samples), true);
  page.cancelUnanswered = true;
});

test('every help example gives in the page what nkalo gives', async (t) => {
  const rows = table();
  assert.ok(rows.length > 0);
  for (const row of rows) {
    await t.test(`help_examples.tsv:${row.line} ${row.input}`, async () => {
      page.dialogs = [];
      page.answers = row.stdin ? row.stdin.replace(/\n$/, '').split('\n') : [];
      const got = await page.evaluate(`(async () => {
        pokoran.restart();
        for (const b of ${JSON.stringify(row.before)}) await pokoran.run(b);
        const input = ${JSON.stringify(row.input)};
        if (${JSON.stringify(row.mode)} === 'text') {
          const r = await pokoran.run(input);
          return { out: r.text, report: r.report };
        }
        const r = await pokoran.calculate(input);
        return { out: r.entry, report: r.report };
      })()`);
      const errors = row.pageErrors ?? row.errors;
      assert.deepEqual(errorNumbers(got.report), errors, got.report);
      const want = row.pageErrors ? '' : row.mode === 'text' && errors.length ? '' : entryOf(row);
      if (row.pattern) {
        const prefix = row.mode === 'text' ? '' : quote(entryOf({ ...row, out: '', pattern: false }));
        assert.match(got.out, new RegExp(`^${prefix}${row.out}$`));
      } else {
        assert.equal(got.out, want);
      }
      if (row.message) {
        // nkalo writes "[caption] text" for a message, "[caption] prompt (initial)" for a question.
        const shown = page.dialogs.map((d) => {
          const { caption, text } = dialogParts(d);
          const initial = d.type === 'prompt' && d.defaultPrompt ? ` (${d.defaultPrompt})` : '';
          return `[${caption}] ${text}${initial}\n`;
        }).join('');
        const lf = (s) => s.replace(/\r\n/g, '\n');
        assert.ok(lf(shown).includes(lf(row.message)), shown);
      }
    });
  }
});
