// What the page keeps in the browser's storage: the answers with the selected
// one, the input line's history and the added files come back after a reload
// and in a new tab; the strip clears them; a storage that fails says so once
// and the open page loses nothing.
import { after, afterEach, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { calculate, entries, env, noPageErrors, openPage, stop } from './setup.mjs';

after(stop);
afterEach(noPageErrors);

const selected = (page) => page.evaluate(
  `Array.from(document.querySelectorAll('#lisAns [role=option]')).findIndex((r) => r.getAttribute('aria-selected') === 'true')`);
const fileNames = (page) => page.evaluate(
  `Array.from(document.querySelectorAll('#fileList li'), (li) => li.firstChild.textContent)`);
// Once the storage holds what the page says: the writes end after the event.
const storedHas = (page, text) => page.waitFor(`new Promise((ok) => {
  const req = indexedDB.open('pokoran');
  req.onsuccess = () => {
    const get = req.result.transaction('session').objectStore('session').get('calculator');
    get.onsuccess = () => { ok(String(get.result).includes(${JSON.stringify(text)})); req.result.close(); };
  };
})`);

describe('what the page keeps', () => {
  test('answers, the selected one, the history and the files come back after a reload and in a new tab', async () => {
    const page = await openPage();
    await calculate(page, '2^8');
    await calculate(page, '1/0');
    await calculate(page, '[RUN/keisan.txt]*2');
    assert.equal(await page.evaluate(`pokoran.putFile('keisan.txt', '[CAL/1+2]')`), true);
    await page.click('#lisAns [role=option]');
    await storedHas(page, 'S1:');
    const before = { entries: await entries(page), selected: await selected(page) };
    for (const again of [() => page.open(env.url), async () => {
      // A tab closed and another opened on the page.
      await page.close();
      const tab = await env.browser.newPage({ like: page });
      await tab.open(env.url);
      return tab;
    }]) {
      const p = (await again()) || page;
      assert.deepEqual({ entries: await entries(p), selected: await selected(p) }, before);
      assert.deepEqual(await fileNames(p), ['keisan.txt']);
      assert.equal(await p.evaluate(`pokoran.run('[RUN/keisan.txt]').text`), ' 3');
      // The history walks back from the newest.
      await p.click('#txtInp');
      await p.key('ArrowUp');
      assert.equal(await p.evaluate(`document.getElementById('txtInp').value`), '[RUN/keisan.txt]*2');
      await p.key('ArrowUp');
      assert.equal(await p.evaluate(`document.getElementById('txtInp').value`), '1/0');
      if (p !== page) await p.close();
    }
  });

  test('answers left for the graph window are kept too, and a removed file stays removed', async () => {
    const page = await openPage();
    await calculate(page, '3*3');
    await page.evaluate(`pokoran.putFile('a.txt', 'x')`);
    await page.click('#fileList li button:last-child'); // 削除
    page.answers = ['X'];
    await page.click('#comGrafu');
    await storedHas(page, '3*3 =  9');
    await page.open(env.url);
    assert.deepEqual(await entries(page), ['3*3 =  9']);
    assert.deepEqual(await fileNames(page), []);
  });

  test('保存した内容を消去 clears what is kept and starts the program afresh', async () => {
    const page = await openPage();
    await calculate(page, '1+1');
    await page.evaluate(`pokoran.putFile('b.txt', 'y')`);
    await page.click('#keptClear');
    await page.waitFor(`document.querySelectorAll('#lisAns [role=option]').length === 0`);
    assert.deepEqual(await fileNames(page), []);
    await page.open(env.url);
    assert.deepEqual(await entries(page), []);
    assert.deepEqual(await fileNames(page), []);
    await page.click('#txtInp');
    await page.key('ArrowUp');
    assert.equal(await page.evaluate(`document.getElementById('txtInp').value`), '');
  });

  test('a storage that refuses to write says so once; the page goes on with everything', async () => {
    const page = await openPage();
    await page.evaluate(`IDBObjectStore.prototype.put = function () {
      throw new DOMException('the quota is spent', 'QuotaExceededError');
    }`);
    await calculate(page, '1+2');
    await page.waitFor(`document.getElementById('keptNote').textContent !== ''`);
    const note = await page.evaluate(`document.getElementById('keptNote').textContent`);
    assert.match(note, /保存できませんでした（QuotaExceededError）/);
    await calculate(page, '2+3');
    await page.evaluate(`pokoran.putFile('c.txt', 'z')`);
    assert.equal(await page.evaluate(`document.getElementById('keptNote').textContent`), note);
    assert.deepEqual(await entries(page), ['1+2 =  3', '2+3 =  5']);
    assert.equal(await page.evaluate(`pokoran.run('[FILE/c.txt]').text`), 'z');
  });

  test('what another version left is not read: the page starts as on a first visit', async () => {
    const page = await openPage();
    await calculate(page, '1+2');
    await storedHas(page, '1+2');
    await page.evaluate(`new Promise((ok) => {
      const req = indexedDB.open('pokoran');
      req.onsuccess = () => {
        const tx = req.result.transaction('session', 'readwrite');
        tx.objectStore('session').put('pokoran-kept 9\\nwhatever', 'calculator');
        tx.oncomplete = () => { req.result.close(); ok(); };
      };
    })`);
    await page.open(env.url);
    assert.deepEqual(await entries(page), []);
  });
});
