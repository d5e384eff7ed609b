// The calculator window in the page, used as a person would: typing, Return,
// the buttons, the list, the menus, the About box, and what each one shows.
import { after, afterEach, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { calculate, dialogParts, entries, env, errorNumbers, noPageErrors, openPage, stop } from './setup.mjs';

after(stop);
afterEach(noPageErrors);

const value = (page, id) => page.evaluate(`document.getElementById(${JSON.stringify(id)}).value`);

// The browser's word that a tab with the help document opened.
const helpTabOpened = () => env.browser.waitForTab('/mokuhelp.html');

describe('the calculator window', () => {
  test('SIN(30度)*2+1 and Return lists the answer and clears the input', async () => {
    const page = await openPage();
    await calculate(page, 'SIN(30度)*2+1');
    assert.deepEqual(await entries(page), ['SIN(30度)*2+1 =  2']);
    assert.equal(await value(page, 'txtInp'), '');
    assert.equal(await page.evaluate(`document.querySelector('#lisAns [aria-selected=true]').textContent`),
      'SIN(30度)*2+1 =  2');
    assert.deepEqual(page.errors, []);
  });

  test('the selected answer goes to the clipboard, trimmed', async () => {
    const page = await openPage();
    await env.browser.grantClipboard(env.url.replace(/\/$/, ''));
    await calculate(page, 'SIN(30度)*2+1');
    await page.click('#lisAns [role=option]');
    await page.click('#comToClipBoard');
    assert.equal(await page.evaluate('pokoran.clipboard()'), '2');
    assert.equal(await page.evaluate('navigator.clipboard.readText()'), '2');
    // The engine's clipboard store reads the same copy.
    assert.equal(await page.evaluate(`pokoran.run('[GET/WIN/CLIPBOARD]').text`), '2');
  });

  // Where the browser's clipboard cannot be written (a page served over plain
  // http from a host other than 127.0.0.1), the page copies by selection; that
  // copy's own event once reached back into the run and took its input as the
  // copied text.
  test('on a page that is not a secure origin the clipboard commands give the desktop\'s answers', async () => {
    const page = await openPage({ insecure: true });
    assert.equal(await page.evaluate('window.isSecureContext'), false);
    await calculate(page, '[SET/WIN/CLIPBOARD/7]+[GET/WIN/CLIPBOARD]*2');
    await calculate(page, '[SET/WIN/CLIPBOARD/こんにちは][GET/WIN/CLIPBOARD]');
    assert.deepEqual(await entries(page), ['[CAL/[SET/WIN/CLIPBOARD/7]+[GET/WIN/CLIPBOARD]*2] =  14',
      '[SET/WIN/CLIPBOARD/こんにちは][GET/WIN/CLIPBOARD]= <計算できません>']);
    assert.deepEqual(await page.evaluate(`[pokoran.run('[SET/WIN/CLIPBOARD/こんにちは][GET/WIN/CLIPBOARD]').text,
      pokoran.clipboard()]`), ['こんにちは', 'こんにちは']);
    // The answer list's copy goes the same way.
    await page.click('#lisAns [role=option]');
    await page.click('#comToClipBoard');
    assert.equal(await page.evaluate(`pokoran.run('[GET/WIN/CLIPBOARD]').text`), '14');
    assert.deepEqual(page.errors, []);
  });

  // An answer is kept whole, every character of it: NUL and lone surrogates too.
  test('an input box gives back the answer as it was typed', async () => {
    const page = await openPage();
    page.answers = ['a\u0000b\ud800c'];
    const got = await page.evaluate(`pokoran.run('[INPUTBOX/q]').then((r) => r.text)`);
    assert.equal(got, 'a\u0000b\ud800c');
  });

  test('a calculation that fails shows its report, lists the failure and keeps the input', async () => {
    const page = await openPage();
    await calculate(page, '1/0');
    assert.equal(page.dialogs.length, 1);
    const { caption, text } = dialogParts(page.dialogs[0]);
    assert.equal(caption, 'ぽこらんvev');
    assert.deepEqual(errorNumbers(text), [19]);
    assert.deepEqual(await entries(page), ['1/0= <計算できません>']);
    assert.equal(await value(page, 'txtInp'), '1/0');
    assert.equal(await page.evaluate('document.activeElement.id'), 'txtInp');
  });

  test('an empty input lists an empty entry; commands are listed inside their CAL', async () => {
    const page = await openPage();
    await calculate(page, '');
    await calculate(page, '[SET/USR/1/100][GET/USR/1]*2');
    assert.deepEqual(await entries(page), ['', '[CAL/[SET/USR/1/100][GET/USR/1]*2] =  200']);
  });

  test('copy, put back and details need a selected entry with "="', async () => {
    const page = await openPage();
    await page.click('#comToClipBoard');
    await page.click('#comIns');
    assert.deepEqual(page.dialogs.map((d) => dialogParts(d).text),
      ['計算結果を指定してください', '計算結果を指定してください']);
    await calculate(page, '1+2');
    await page.click('#lisAns [role=option]', { clickCount: 2 });
    assert.deepEqual(dialogParts(page.dialogs[2]),
      { caption: '計算結果', text: '問題式は\n   1+2\n計算結果は\n   3' });
    await page.click('#comIns');
    assert.equal(await value(page, 'txtInp'), '1+2');
    await calculate(page, '');
    await page.click('#lisAns [role=option]:last-child', { clickCount: 2 });
    assert.equal(dialogParts(page.dialogs[3]).text, '計算式が入力されていませんでした');
  });

  test('long texts are shown shortened and kept whole', async () => {
    const page = await openPage();
    const input = '1' + '+0'.repeat(3000);
    await page.click('#txtInp');
    await page.evaluate(`document.getElementById('txtInp').value = ${JSON.stringify(input)}`);
    await page.key('Enter');
    const [shownRow] = await entries(page);
    assert.ok(shownRow.length < input.length && shownRow.includes('文字省略）…'), shownRow.slice(0, 80));
    assert.ok(shownRow.endsWith(' =  1'));
    await page.click('#lisAns [role=option]');
    await page.click('#comIns');
    assert.equal(await value(page, 'txtInp'), input);
    // A message of a hundred thousand characters shows a screenful.
    await page.evaluate(`pokoran.run('[MSG/' + 'あ'.repeat(100000) + ']').then(() => 0)`);
    const { text } = dialogParts(page.dialogs[0]);
    assert.ok(text.length < 20000 && text.includes('文字省略）…'), String(text.length));
    assert.equal(await page.evaluate(`document.getElementById('txtInp').maxLength`), 2097153);
  });

  test('the function menu inserts NAME() at the caret and puts the caret inside', async () => {
    const page = await openPage();
    await page.click('#txtInp');
    await page.type('SIN(');
    await page.click('#m_func .menutitle');
    const items = await page.evaluate(`Array.from(document.querySelectorAll('#m_function button'), (b) => b.textContent)`);
    assert.equal(items.length, 35);
    assert.equal(items[0], '絶対値(ABS)');
    assert.equal(items[34], '税金を除く(TAXRM)');
    await page.click('#m_function button:nth-child(3)'); // コサイン(COS)
    assert.equal(await value(page, 'txtInp'), 'SIN(COS()');
    assert.equal(await page.evaluate(`document.getElementById('txtInp').selectionStart`), 8);
    await page.type('0)');
    await page.key('Enter');
    assert.deepEqual(await entries(page), ['SIN(COS(0)) =  .841470984807897']);
  });

  test('ヘルプ opens the help document of the page\'s folder in a new tab', async () => {
    const page = await openPage();
    const opened = helpTabOpened();
    await page.click('#m_help .menutitle');
    await page.click('#m_help_help');
    const tab = await opened;
    assert.equal(tab.url, env.url + 'mokuhelp.html');
    assert.deepEqual(page.dialogs, []);
    await tab.close();
  });

  test('バージョン情報 shows the About box over a disabled window', async () => {
    const page = await openPage();
    await page.click('#m_help .menutitle');
    await page.click('#m_help_version');
    const about = await page.evaluate(`(() => ({
      shown: !document.getElementById('frmAbout').hidden,
      caption: document.querySelector('#frmAbout .caption').textContent,
      title: document.getElementById('lblTitle').textContent,
      version: document.getElementById('lblVersion').textContent,
      sysinfo: document.getElementById('cmdSysInfo').textContent,
      ownerDisabled: document.getElementById('Fmain').inert }))()`);
    assert.deepEqual(about, { shown: true, caption: 'ぽこらんvevのﾊﾞｰｼﾞｮﾝ情報', title: 'ぽこらんvev',
      version: 'ﾊﾞｰｼﾞｮﾝ 1.3.0', sysinfo: 'ｼｽﾃﾑ情報(S)...', ownerDisabled: true });
    await page.click('#cmdSysInfo');
    assert.deepEqual(dialogParts(page.dialogs[0]),
      { caption: 'ぽこらんvev', text: '現時点ではｼｽﾃﾑ情報を使用できません' });
    await page.key('Escape');
    assert.deepEqual(await page.evaluate(`[document.getElementById('frmAbout').hidden,
      document.getElementById('Fmain').inert, document.activeElement.id]`), [true, false, 'txtInp']);
  });

  test('a resized window gives the list and the input line the room the panel leaves', async () => {
    const page = await openPage();
    const sizes = () => page.evaluate(`['lisAns', 'txtInp', 'Fmain-Picture1'].map((id) => {
      const e = document.getElementById(id); return [e.offsetLeft, e.offsetTop, e.offsetWidth, e.offsetHeight]; })`);
    const [list, input, panel] = await sizes();
    await page.evaluate(`document.getElementById('Fmain').style.width = (document.getElementById('Fmain').offsetWidth + 100) + 'px'`);
    await page.waitFor(`document.getElementById('lisAns').offsetWidth === ${list[2] + 100}`);
    const [list2, input2, panel2] = await sizes();
    assert.deepEqual([list2, input2], [[list[0], list[1], list[2] + 100, list[3]], [input[0], input[1], input[2] + 100, input[3]]]);
    assert.deepEqual(panel2, [panel[0] + 100, 0, panel[2], panel[3]]);
  });

  test('every caption and tooltip is the desktop window\'s', async () => {
    const page = await openPage();
    const shown = await page.evaluate(`(() => {
      const t = (id) => document.getElementById(id);
      return {
        caption: document.getElementById('Fmain-caption').textContent,
        buttons: ['comCalSt', 'comToClipBoard', 'comIns', 'comGrafu', 'comExit'].map((id) => t(id).dataset.text),
        menus: Array.from(document.querySelectorAll('#Fmain .menutitle'), (m) => m.dataset.text),
        items: ['m_file_exit', 'm_help_help', 'm_help_version'].map((id) => t(id).textContent),
        tips: ['lisAns', 'txtInp', 'comCalSt', 'comGrafu'].map((id) => t(id).title) };
    })()`);
    assert.deepEqual(shown, {
      caption: 'ぽこらんvev',
      buttons: ['計算開始(&S)', '答えをｸﾘｯﾌﾟ ﾎﾞｰﾄﾞへ(&C)', '問題を入力位置へ張付(&I)', 'ｸﾞﾗﾌﾓｰﾄﾞ(&M)', '終了(&E)'],
      menus: ['ファイル(&F)', '数学関数(&M)', 'ヘルプ(&H)'],
      items: ['終了', 'ヘルプ', 'バージョン情報'],
      tips: ['ここに答えが出ます', 'ここに計算式を入力して、リターンキーを押してください', '計算を開始します',
        'グラフ表示をします（Ctrl+G）'],
    });
  });

  test('the access keys press their buttons; Alt+M opens 数学関数', async () => {
    const page = await openPage();
    await page.click('#txtInp');
    await page.type('2^10');
    await page.key('s', { modifiers: 1 });
    assert.deepEqual(await entries(page), ['2^10 =  1024']);
    await page.key('m', { modifiers: 1 });
    assert.equal(await page.evaluate(`document.getElementById('m_func').classList.contains('open')`), true);
    assert.equal(await page.evaluate(`document.getElementById('F_GRAFU').hidden`), true);
  });

  test('files chosen for the page are what FILE, RUN, DIR and FILELEN read', async () => {
    const page = await openPage();
    const dir = mkdtempSync(join(tmpdir(), 'pokoran-files-'));
    try {
      writeFileSync(join(dir, 'keisan.txt'), '[CAL/1+2]\r\n');
      // Windows' Shift_JIS: 日本, ①, ～, a half-width ｱ, and a byte 0x80 that starts nothing.
      writeFileSync(join(dir, 'sjis.txt'),
        Buffer.from([0x93, 0xFA, 0x96, 0x7B, 0x87, 0x40, 0x81, 0x60, 0xB1, 0x80, 0x78]));
      await page.setFiles('#filePick', [join(dir, 'keisan.txt'), join(dir, 'sjis.txt')]);
      await page.waitFor(`document.querySelectorAll('#fileList li').length === 2`);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
    const runs = await page.evaluate(`['[FILE/keisan.txt]', '[RUN/keisan.txt]', '[DIR/*.txt]',
      '[FILELEN/keisan.txt]', '[HIDE/FILEEXIST/keisan.txt]', '[FILE/sjis.txt]'].map((t) => pokoran.run(t).text)`);
    assert.deepEqual(runs, ['[CAL/1+2]', ' 3', 'keisan.txt\r\nsjis.txt', ' 11', 'True', '日本①～ｱ\uFFFDx']);
    await calculate(page, '[RUN/keisan.txt]*2');
    assert.deepEqual(await entries(page), ['[CAL/[RUN/keisan.txt]*2] =  6']);
    // Opening a file is what a page cannot do: the opener's error.
    assert.deepEqual(await page.evaluate(`pokoran.run('[HIDE/intFileRun/keisan.txt]').errors`), [34]);
  });

  test('the keyboard: Up and Down recall, Escape clears, Return or Space shows an answer', async () => {
    const page = await openPage();
    await calculate(page, '1+2');
    await calculate(page, '1/0');
    await page.evaluate(`document.getElementById('txtInp').value = ''`);
    await page.type('7');
    await page.key('ArrowUp');
    assert.equal(await value(page, 'txtInp'), '1/0');
    await page.key('ArrowUp');
    assert.equal(await value(page, 'txtInp'), '1+2');
    await page.key('ArrowDown');
    await page.key('ArrowDown');
    assert.equal(await value(page, 'txtInp'), '7'); // what was being typed
    await page.key('Escape');
    assert.equal(await value(page, 'txtInp'), '');
    await page.click('#lisAns [role=option]');
    const before = page.dialogs.length;
    await page.key('Space');
    assert.deepEqual(dialogParts(page.dialogs[before]),
      { caption: '計算結果', text: '問題式は\n   1+2\n計算結果は\n   3' });
    await page.key('Enter');
    assert.equal(page.dialogs.length, before + 2);
    // 問題を入力位置へ張付 from the list goes on in the input line.
    await page.key('i', { modifiers: 1 });
    assert.deepEqual(await page.evaluate(`[document.activeElement.id, document.getElementById('txtInp').value]`),
      ['txtInp', '1+2']);
  });

  test('Ctrl+G opens the graph window, and the answers are there again after it', async () => {
    const page = await openPage();
    await calculate(page, '2^8');
    page.answers = ['X'];
    await page.key('g', { modifiers: 2 });
    assert.equal(await page.evaluate(`document.getElementById('F_GRAFU').hidden`), false);
    assert.equal(await page.evaluate('document.activeElement.id'), 'T_Left');
    await page.click('#ComNormal');
    assert.deepEqual(await entries(page), ['2^8 =  256']);
    await page.click('#txtInp');
    await page.key('ArrowUp');
    assert.equal(await value(page, 'txtInp'), '2^8');
  });

  test('F1 opens the help; letters find a function in 数学関数; Ctrl+Q ends', async () => {
    const page = await openPage();
    const opened = helpTabOpened();
    await page.key('F1');
    const tab = await opened;
    await tab.close();
    await page.bringToFront();
    await page.click('#m_func .menutitle');
    const focused = () => page.evaluate('document.activeElement.textContent');
    await page.key('t', { text: 't' });
    assert.equal(await focused(), 'タンジェント(TAN)');
    await page.key('t', { text: 't' });
    assert.equal(await focused(), '税金(TAX)');
    await page.key('Escape');
    await page.key('q', { modifiers: 2 });
    assert.equal(await page.evaluate(`document.getElementById('ended').hidden`), false);
  });

  test('"exit" ends the program; "EXIT" is calculated', async () => {
    const page = await openPage();
    await calculate(page, 'EXIT');
    assert.deepEqual(errorNumbers(dialogParts(page.dialogs[0]).text), [38]);
    await calculate(page, 'exit');
    assert.deepEqual(await page.evaluate(`[document.getElementById('Fmain').hidden,
      document.getElementById('ended').hidden]`), [true, false]);
  });
});
