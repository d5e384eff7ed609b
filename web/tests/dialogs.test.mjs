// The page's own message and input boxes: drawn by the page as the desktop's
// message box, modal, holding the run until they are closed, with the
// desktop's keys.
import { after, afterEach, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { env, noPageErrors, openPage, stop } from './setup.mjs';

after(stop);
afterEach(noPageErrors);

const shownBox = (page) => page.evaluate(`(() => {
  const open = ['MsgBox', 'InputBox'].find((id) => !document.getElementById(id).hidden);
  if (!open) return null;
  const box = document.getElementById(open);
  return { id: open, caption: box.querySelector('.caption').textContent, focus: document.activeElement.id,
    text: open === 'MsgBox' ? document.getElementById('MsgBox-text').textContent
      : document.getElementById('InputBox-prompt').textContent };
})()`);
// A run started in the page and left to end once its boxes are closed.
const start = (page, text) => page.evaluate(`(window.started = pokoran.run(${JSON.stringify(text)})), 0`);
const ended = (page) => page.evaluate('Promise.resolve(window.started)');

describe('the page\'s message and input boxes', () => {
  test('a failed calculation\'s report: the caption is the program\'s, the face fixed-width, Return closes it', async () => {
    const page = await openPage();
    page.holdDialogs = true;
    await page.click('#txtInp');
    await page.type('1/0');
    await page.key('Enter');
    const box = await shownBox(page);
    assert.equal(box.id, 'MsgBox');
    assert.equal(box.caption, 'ぽこらんvev');
    assert.match(box.text, /エラー番号 ?19：/);
    assert.equal(box.focus, 'MsgBox-ok');
    // Every character as wide as any other: the report's columns line up.
    const widths = await page.evaluate(`['iiiiiiii', 'WWWWWWWW', '........'].map((t) => {
      const s = document.createElement('span');
      s.textContent = t;
      document.getElementById('MsgBox-text').append(s);
      const w = s.getBoundingClientRect().width;
      s.remove();
      return w;
    })`);
    assert.ok(widths.every((w) => Math.abs(w - widths[0]) < 0.5), String(widths));
    // The Return that opened the box did not close it; the next one does.
    await page.key('Enter');
    assert.equal(await shownBox(page), null);
    assert.deepEqual(await page.evaluate(`[document.querySelector('#lisAns [role=option]').textContent,
      document.activeElement.id]`), ['1/0= <計算できません>', 'txtInp']);
  });

  test('the run waits for the box: what comes after a message runs once it is closed', async () => {
    const page = await openPage();
    page.holdDialogs = true;
    await start(page, '[SET/USR/1/a][MSG/first][SET/USR/1/b][MSG/[GET/USR/1]][GET/USR/1]');
    assert.equal((await shownBox(page)).text, 'first');
    // Nothing else runs meanwhile: the engine refuses, and the windows behind take no keys.
    assert.equal(await page.evaluate(`pokoran.run('[GET/USR/1]').refused`), true);
    await page.key('g', { modifiers: 2 });
    assert.equal(await page.evaluate(`document.getElementById('F_GRAFU').hidden`), true);
    await page.key('Escape');
    assert.equal((await shownBox(page)).text, 'b');
    await page.click('#MsgBox-ok');
    assert.equal((await ended(page)).text, 'b');
    assert.equal(await page.evaluate(`pokoran.run('[GET/USR/1]').text`), 'b');
  });

  test('an input box: Return gives the text, Escape and the close box cancel to the fallback', async () => {
    const page = await openPage();
    page.holdDialogs = true;
    const ask = '[INPUTBOX/名前は？/質問/Bob/nobody]';
    await start(page, ask);
    assert.deepEqual(await shownBox(page), { id: 'InputBox', caption: '質問', focus: 'InputBox-field', text: '名前は？' });
    assert.equal(await page.evaluate(`document.getElementById('InputBox-field').value`), 'Bob');
    await page.key('Enter');
    assert.equal((await ended(page)).text, 'Bob');
    for (const close of [() => page.key('Escape'), () => page.click('#InputBox .closebox'),
      () => page.click('#InputBox-cancel')]) {
      await start(page, ask);
      await close();
      assert.equal((await ended(page)).text, 'nobody');
    }
    // A text typed replaces the selected initial one.
    await start(page, ask);
    await page.type('Alice');
    await page.click('#InputBox-ok');
    assert.equal((await ended(page)).text, 'Alice');
  });

  test('Ctrl+C in a message copies its whole text, also where the box shows it shortened', async () => {
    const page = await openPage();
    await env.browser.grantClipboard(env.url.replace(/\/$/, ''));
    page.holdDialogs = true;
    const whole = Array.from({ length: 3000 }, (_, i) => `行${i}`).join('\r\n');
    await start(page, `[MSG/${whole}/報告]`);
    const box = await shownBox(page);
    assert.ok(box.text.includes('行省略）…') && box.text.length < whole.length, box.text.slice(0, 40));
    await page.key('c', { modifiers: 2 });
    assert.equal(await page.evaluate('navigator.clipboard.readText()'), whole.replace(/\r\n/g, '\n'));
    await page.key('Enter');
    await ended(page);
    // The engine's clipboard reads what was copied, once the run has ended.
    assert.equal(await page.evaluate(`pokoran.run('[GET/WIN/CLIPBOARD]').text`), whole.replace(/\r\n/g, '\n'));
  });

  test('a message deep in nested runs comes back to the run where it was', async () => {
    const page = await openPage();
    // 150 files, each running the next; the last shows a message.
    const ok = await page.evaluate(`(() => {
      let all = true;
      for (let i = 0; i < 150; i++)
        all = pokoran.putFile('d' + i + '.txt', i < 149 ? '[RUN/d' + (i + 1) + '.txt]' + i : '[MSG/deep]end') && all;
      return all;
    })()`);
    assert.ok(ok);
    const r = await page.evaluate(`pokoran.run('[RUN/d0.txt]')`);
    assert.equal(r.failed, false, r.report);
    assert.equal(r.text, 'end' + Array.from({ length: 149 }, (_, i) => 148 - i).join(''));
    assert.equal(page.dialogs.length, 1);
    assert.deepEqual(page.errors, []);
  });

  test('a formula\'s message holds the plot until it is closed', async () => {
    const page = await openPage();
    page.answers = ['X[MSG/点]'];
    await page.click('#comGrafu');
    // The auto-range met the message once, and paused the plot until a redraw.
    assert.deepEqual(page.dialogs.slice(1).map((d) => d.type), ['alert']);
    page.holdDialogs = true;
    await page.click('#ComCul');
    await page.waitFor(`!document.getElementById('MsgBox').hidden`);
    const held = await page.evaluate('pokoran.ticks');
    await new Promise((ok) => setTimeout(ok, 200));
    assert.equal(await page.evaluate('pokoran.ticks'), held);
    assert.equal((await shownBox(page)).text, '点');
    await page.key('Enter');
    assert.equal(await shownBox(page), null);
    await new Promise((ok) => setTimeout(ok, 200));
    assert.equal(page.dialogs.length, 3); // once per redraw
    assert.deepEqual(page.errors, []);
  });
});
