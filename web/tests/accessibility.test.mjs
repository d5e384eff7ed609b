// What a screen reader and the keyboard find in the page, by axe-core (pinned in
// web/package-lock.json): nothing wrong in the calculator window, its menus, the
// About box, the graph window with its pop-up menu, and the page's own boxes.
import { after, afterEach, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { noPageErrors, openPage, stop } from './setup.mjs';

after(stop);
afterEach(noPageErrors);

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// axe's findings on the page as it stands: each rule broken, with where.
async function findings(page) {
  await page.evaluate(`window.axe || (0, eval)(${JSON.stringify(axeSource)}), 0`);
  return page.evaluate(`axe.run(document, { resultTypes: ['violations'] }).then((r) =>
    r.violations.map((v) => v.id + ' (' + v.impact + '): ' + v.nodes.map((n) => n.target.join(' ')).join(', ')))`);
}

describe('accessibility', () => {
  let page;
  before(async () => {
    page = await openPage();
  });

  test('the calculator window, with an answer listed and a menu open', async () => {
    await page.click('#txtInp');
    await page.type('1+2');
    await page.key('Enter');
    assert.deepEqual(await findings(page), []);
    await page.click('#m_func .menutitle');
    assert.deepEqual(await findings(page), []);
    await page.key('Escape');
  });

  test('the About box', async () => {
    await page.click('#m_help .menutitle');
    await page.click('#m_help_version');
    assert.deepEqual(await findings(page), []);
    await page.key('Escape');
  });

  test('the page\'s message and input boxes', async () => {
    page.holdDialogs = true;
    await page.evaluate(`(window.asked = pokoran.run('[MSG/a]')), 0`);
    assert.deepEqual(await findings(page), []);
    await page.key('Enter');
    await page.evaluate(`(window.asked = pokoran.run('[INPUTBOX/q/c/x]')), 0`);
    assert.deepEqual(await findings(page), []);
    await page.key('Enter');
    page.holdDialogs = false;
  });

  test('the add-file button is reached with Tab from the windows', async () => {
    await page.evaluate(`document.getElementById('comExit').focus()`);
    // Past the calculator's last control the keyboard reaches the files strip.
    for (let i = 0; i < 10 && (await page.evaluate('document.activeElement.id')) !== 'fileAdd'; i++) await page.key('Tab');
    assert.equal(await page.evaluate('document.activeElement.id'), 'fileAdd');
  });

  test('the graph window and its pop-up menu', async () => {
    page.answers = ['X^2'];
    await page.click('#comGrafu');
    assert.deepEqual(await findings(page), []);
    // The scroll bars tell their name, their range and where they stand; the
    // drawing area is a picture described as the desktop's is.
    assert.deepEqual(await page.evaluate(`['HScroll1', 'VScroll1'].map((id) => {
      const b = document.getElementById(id);
      return ['role', 'aria-label', 'aria-orientation', 'aria-valuemin', 'aria-valuemax', 'aria-valuenow']
        .map((a) => b.getAttribute(a));
    })`), [['scrollbar', 'X軸バー', 'horizontal', '-30000', '29900', '0'],
      ['scrollbar', 'Ｙ軸バー', 'vertical', '-20000', '30000', '0']]);
    assert.deepEqual(await page.evaluate(`['role', 'aria-label'].map((a) => document.getElementById('PicDrow').getAttribute(a))`),
      ['img', 'f(x)=X^2 のグラフ（x: 0〜100、y: 0〜10000）']);
    await page.click('#PicDrow-canvas', { button: 'right' });
    await page.click('#MnuMrbSample .subtitle');
    assert.deepEqual(await findings(page), []);
  });
});
