// The page on any screen: menus wholly on the screen and never cut by a window,
// a narrow screen without sideways scrolling, a touch screen with controls a
// finger can use, and the pointer taken away from a scroll bar's arrow.
import { after, afterEach, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { browserKind, env, noPageErrors, openPage, stop } from './setup.mjs';

after(stop);
afterEach(noPageErrors);

// Whether the element lies wholly inside the viewport, and is what a pointer at its centre hits.
const reachable = (page, selector) => page.evaluate(`(() => {
  const el = document.querySelector(${JSON.stringify(selector)});
  const r = el.getBoundingClientRect();
  const inside = r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight;
  const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
  return inside && (hit === el || el.contains(hit));
})()`);

async function openGraph(page, formula = 'X') {
  page.answers = [formula];
  await page.click('#comGrafu');
}

describe('menus', () => {
  test('all 35 functions can be chosen: the menu lies over the windows, scrolled where the screen is short', async () => {
    const page = await openPage();
    await page.emulate({ width: 1024, height: 500 });
    await page.open(env.url);
    await page.click('#m_func .menutitle');
    const menu = await page.evaluate(`(() => { const r = document.getElementById('m_function').getBoundingClientRect();
      return { bottom: r.bottom, height: r.height, inner: innerHeight }; })()`);
    assert.ok(menu.bottom <= menu.inner, JSON.stringify(menu));
    const items = await page.evaluate(`document.querySelectorAll('#m_function button').length`);
    assert.equal(items, 35);
    for (const k of [1, 20, 35]) {
      const sel = `#m_function button:nth-child(${k})`;
      await page.evaluate(`document.querySelector('${sel}').scrollIntoView({ block: 'nearest' })`);
      assert.ok(await reachable(page, sel), `function ${k}`);
    }
    await page.key('Escape');
    await page.click('#m_func .menutitle');
    await page.evaluate(`document.querySelector('#m_function button:nth-child(35)').scrollIntoView({ block: 'nearest' })`);
    await page.click('#m_function button:nth-child(35)');
    assert.equal(await page.evaluate(`document.getElementById('txtInp').value`), 'TAXRM()');
  });

  test('the pop-up menu opened at the corner flips its submenus back onto the screen', async () => {
    const page = await openPage();
    await openGraph(page);
    const r = await page.evaluate(`JSON.parse(JSON.stringify(document.getElementById('PicDrow-canvas').getBoundingClientRect()))`);
    const at = { x: r.right - 3, y: r.bottom - 3 };
    await page.mouse('mouseMoved', at.x, at.y);
    await page.mouse('mousePressed', at.x, at.y, { button: 'right', buttons: 2 });
    await page.mouse('mouseReleased', at.x, at.y, { button: 'right' });
    assert.ok(await reachable(page, '#MnuMrbSample .subtitle'));
    await page.click('#MnuMrbSample .subtitle');
    for (let k = 1; k <= 10; k++) assert.ok(await reachable(page, `#MnuMrbSampleGrafu button:nth-child(${k})`), `sample ${k}`);
    await page.click('#MnuMrbSampleGrafu button:nth-child(10)');
    assert.equal(await page.evaluate(`document.getElementById('TexSiki').value`), 'Log(X)');
  });
});

describe('a narrow screen', () => {
  test('a window wider than the page is drawn smaller: nothing scrolls sideways, the first field is in view', async () => {
    const page = await openPage();
    await page.emulate({ width: 390, height: 844 });
    await page.open(env.url);
    await openGraph(page);
    const seen = await page.evaluate(`(() => {
      const w = document.getElementById('F_GRAFU').getBoundingClientRect();
      const f = document.getElementById('T_Left').getBoundingClientRect();
      const page = document.documentElement;
      return { scrollX, scrollY, sideways: page.scrollWidth > page.clientWidth,
        window: [w.left >= 0, w.right <= innerWidth], field: f.left >= 0 && f.right <= innerWidth && f.bottom <= innerHeight,
        focus: document.activeElement.id };
    })()`);
    assert.deepEqual(seen, { scrollX: 0, scrollY: 0, sideways: false, window: [true, true], field: true, focus: 'T_Left' });
    // Drawn smaller, it still draws and takes the pointer where it is.
    assert.ok(await reachable(page, '#ComCul'));
    await page.click('#ComCul');
  });
});

describe('a touch screen', { skip: browserKind === 'firefox' && 'WebDriver BiDi cannot make Firefox a touch screen' }, () => {
  test('every control of both windows is at least 44 pixels tall and none is covered', async () => {
    const page = await openPage();
    await page.emulate({ width: 390, height: 844, scale: 3, touch: true });
    await page.open(env.url);
    assert.equal(await page.evaluate(`matchMedia('(pointer: coarse)').matches`), true);
    const small = (win) => page.evaluate(`Array.from(document.querySelectorAll(
      '#${win} button, #${win} input[type=text]:not([hidden]), #${win} .check, #${win} .scrollbar .arrow, #${win} .scrollbar .thumb, #${win} [role=option]'))
      .filter((el) => el.offsetParent !== null && !el.closest('[hidden]'))
      .map((el) => { const r = el.getBoundingClientRect(); return [el.id || el.className || el.textContent, Math.round(r.width), Math.round(r.height)]; })
      .filter(([, w, h]) => h < 44 || w < 24)`);
    await page.click('#txtInp');
    await page.type('1+2');
    await page.key('Enter');
    assert.deepEqual(await small('Fmain'), []);
    for (const id of ['comCalSt', 'comToClipBoard', 'comIns', 'comGrafu', 'comExit', 'txtInp'])
      assert.ok(await reachable(page, '#' + id), id);
    await openGraph(page);
    assert.deepEqual(await small('F_GRAFU'), []);
    assert.equal(await page.evaluate('document.documentElement.scrollWidth'), 390);
    for (const id of ['T_Left', 'T_Width', 'T_TOP', 'T_SITA', 'ComAutoSize', 'TexSiki', 'ComCul', 'ComNormal'])
      assert.ok(await reachable(page, '#' + id), id);
    // The drawing area takes what the wrapped strips leave.
    const gap = await page.evaluate(`(() => {
      const v = document.getElementById('PicVal').getBoundingClientRect(), b = document.getElementById('Picture1').getBoundingClientRect();
      return Math.round(b.top - v.bottom); })()`);
    assert.equal(gap, 0);
  });
});

describe('the pointer', () => {
  test('a scroll bar\'s arrow stops repeating when the pointer is taken away', async () => {
    const page = await openPage();
    await openGraph(page);
    const before = await page.evaluate(`document.getElementById('T_Left').value`);
    // A press that the browser then takes (a touch that became a scroll does so).
    await page.evaluate(`(() => {
      const arrow = document.querySelector('#HScroll1 .arrow:nth-child(2)');
      arrow.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, pointerId: 7, isPrimary: true }));
      arrow.dispatchEvent(new PointerEvent('pointercancel', { bubbles: true, pointerId: 7 }));
    })()`);
    const once = await page.evaluate(`document.getElementById('T_Left').value`);
    await new Promise((ok) => setTimeout(ok, 700));
    assert.equal(await page.evaluate(`document.getElementById('T_Left').value`), once);
    assert.notEqual(once, before);
  });
});

describe('files', () => {
  test('a drop of files and a folder adds the files and says what it skipped', async () => {
    const page = await openPage();
    // What a drop hands the page: two files and a folder's entry.
    await page.evaluate(`(() => {
      const t = new DataTransfer();
      t.items.add(new File(['[CAL/2*3]'], 'a.txt'));
      t.items.add(new File(['x'], 'b.txt'));
      const folder = new File([''], 'data');
      t.items.add(folder);
      const entry = DataTransferItem.prototype.webkitGetAsEntry;
      DataTransferItem.prototype.webkitGetAsEntry = function () {
        const f = this.getAsFile();
        return f && f.name === 'data' ? { isDirectory: true, name: 'data' } : entry.call(this);
      };
      document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: t, bubbles: true, cancelable: true }));
    })()`);
    await page.waitFor(`document.querySelectorAll('#fileList li').length === 2`);
    assert.equal(await page.evaluate(`document.getElementById('fileNote').textContent`), '追加しなかったもの：data（フォルダー）');
    assert.equal(await page.evaluate(`pokoran.run('[RUN/a.txt]').text`), ' 6');
  });
});
