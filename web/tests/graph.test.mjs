// The graph window in the page: its canvas holds the dots `nkalo --plot` puts
// in its picture, its menus, paint mode, auto-range and error label behave as
// the desktop window's.
import { after, afterEach, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { readPng } from './png.mjs';
import { dialogParts, errorNumbers, nkalo, noPageErrors, openPage, stop } from './setup.mjs';

after(stop);
afterEach(noPageErrors);

const CYCLE = 505; // ticks until the sweep sets every dot of the range once

function plot(formula, ...actions) {
  return execFileSync(nkalo, ['--plot', formula, ...actions], { encoding: 'utf8' });
}
const numbers = (attrs, names) => names.map((n) => Number(attrs.match(new RegExp(`\\b${n}="([-0-9.]+)"`))[1]));
// The picture's drawing area: its size, its dots (squares cut at its edges), its
// grid lines and the axis labels' texts.
function picture(svg) {
  const [width, height] = numbers(svg.match(/<g id="PicDrow"[^>]*>\s*<rect [^>]*>/)[0], ['width', 'height']);
  const group = svg.match(/<g id="dots">([\s\S]*?)<\/g>/)[1];
  const dots = Array.from(group.matchAll(/<rect [^>]*>/g), (m) => numbers(m[0], ['x', 'y', 'width', 'height']));
  const lines = Array.from(svg.matchAll(/<line [^>]*>/g), (m) => numbers(m[0], ['x1', 'y1', 'x2', 'y2', 'stroke-width']));
  const labels = Object.fromEntries(Array.from(svg.matchAll(/<text id="(\w+)"[^>]*>([^<]*)<\/text>/g), (m) => [m[1], m[2]]));
  return { width, height, dots, lines, labels };
}

// The canvas's dark pixels and its size.
const canvasPixels = (page, test = 'lum < 128') => page.evaluate(`(() => {
  const c = document.getElementById('PicDrow-canvas');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const hits = [];
  for (let i = 0; i < c.width * c.height; i++) {
    const r = d[4 * i], g = d[4 * i + 1], b = d[4 * i + 2], lum = (r + g + b) / 3;
    if (${test}) hits.push(i);
  }
  return { width: c.width, height: c.height, hits };
})()`);

// The axis labels' texts in the page.
const labels = (page) => page.evaluate(`Object.fromEntries(['L_X_MIN', 'L_X_MAX', 'L_Y_MAX', 'L_Y_MIN']
  .map((id) => [id, document.getElementById(id).textContent]))`);

// The axis labels read as the picture's; every dot of the picture is black on
// the canvas, and every black pixel of the canvas off the grid lines lies on a
// dot of the picture.
async function expectPictureOf(page, svg) {
  const want = picture(svg);
  assert.deepEqual(await labels(page), want.labels);
  assert.ok(want.dots.length > 100, 'the picture has its dots');
  const got = await canvasPixels(page);
  assert.deepEqual([got.width, got.height], [want.width, want.height]);
  const dark = new Set(got.hits);
  const at = (x, y) => y * got.width + x;
  for (const [x, y, w, h] of want.dots) {
    const cx = Math.floor(x + w / 2), cy = Math.floor(y + h / 2);
    if (cx < 0 || cy < 0 || cx >= got.width || cy >= got.height) continue;
    assert.ok(dark.has(at(cx, cy)), `a dot at ${x},${y}`);
  }
  const onGrid = (x, y) => want.lines.some(([x1, y1, x2, y2, w]) =>
    (x1 === x2 && Math.abs(x + 0.5 - x1) <= w / 2 + 1.5) || (y1 === y2 && Math.abs(y + 0.5 - y1) <= w / 2 + 1.5));
  const nearDot = (x, y) => want.dots.some(([dx, dy, w, h]) => x >= dx - 1 && x <= dx + w && y >= dy - 1 && y <= dy + h);
  for (const i of got.hits) {
    const x = i % got.width, y = Math.floor(i / got.width);
    if (!onGrid(x, y)) assert.ok(nearDot(x, y), `a dot at ${x},${y} that the picture does not have`);
  }
}

async function openGraph(formula) {
  const page = await openPage();
  page.answers = [formula];
  await page.click('#comGrafu');
  return page;
}
const ticks = (page) => page.evaluate('pokoran.ticks');
async function ticksPast(page, n) {
  await page.waitFor(`pokoran.ticks >= ${n}`, 10000);
}
async function popUp(page) {
  await page.click('#PicDrow-canvas', { button: 'right' });
  assert.equal(await page.evaluate(`document.getElementById('MnuMouseRightBbtton').hidden`), false);
}
async function field(page, id, text) {
  await page.click('#' + id);
  await page.evaluate(`document.getElementById(${JSON.stringify(id)}).select()`);
  await page.type(text);
}

// The drawing area of nkalo --plot's PNG picture: where it lies in the picture
// (as the SVG of the same plot says) and its pixels.
function pngArea(formula, ...actions) {
  const dir = mkdtempSync(join(tmpdir(), 'pokoran-png-'));
  try {
    const file = join(dir, 'plot.png');
    execFileSync(nkalo, ['--plot', formula, ...actions, '-o', file]);
    const png = readPng(readFileSync(file));
    const svg = plot(formula, ...actions);
    const [left, top] = svg.match(/<g id="PicDrow" transform="translate\(([0-9]+),([0-9]+)\)"/).slice(1).map(Number);
    const { width, height } = picture(svg);
    const rgb = new Uint8Array(width * height * 3);
    for (let y = 0; y < height; y++)
      rgb.set(png.rgb.subarray(((top + y) * png.width + left) * 3, ((top + y) * png.width + left + width) * 3), y * width * 3);
    return { width, height, rgb };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

describe('the graph window', () => {
  // Dots and lines set on whole pixels as the picture's are: the page's curve is
  // the desktop's, not a smoothed one.
  test('after a full cycle of X^2 the canvas is nkalo --plot\'s PNG, pixel for pixel', async () => {
    const page = await openGraph('X^2');
    await ticksPast(page, CYCLE);
    const want = pngArea('X^2');
    const got = await page.evaluate(`(() => {
      const c = document.getElementById('PicDrow-canvas');
      return { width: c.width, height: c.height,
        rgba: Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data) };
    })()`);
    assert.deepEqual([got.width, got.height], [want.width, want.height]);
    const differ = [];
    const colours = new Set();
    for (let i = 0; i < want.width * want.height; i++) {
      const page3 = got.rgba.slice(4 * i, 4 * i + 3), png3 = Array.from(want.rgb.subarray(3 * i, 3 * i + 3));
      colours.add(page3.join());
      if (page3.join() !== png3.join()) differ.push(`${i % want.width},${Math.floor(i / want.width)}: ${page3} ≠ ${png3}`);
    }
    assert.deepEqual(differ.slice(0, 10), [], `${differ.length} pixels differ`);
    assert.deepEqual([...colours].sort(), ['0,0,0', '255,255,255']); // no smoothing's greys
  });

  test('X^2 after a full cycle has its dots where nkalo --plot puts them', async () => {
    const page = await openGraph('X^2');
    const asked = dialogParts(page.dialogs[0]);
    assert.deepEqual([asked.caption, asked.text, page.dialogs[0].defaultPrompt],
      ['計算式入力', '計算式を入力してください(半角で)\nf(x)=', 'x']);
    assert.deepEqual(await page.evaluate(`[document.getElementById('Fmain').hidden,
      document.getElementById('F_GRAFU-caption').textContent, document.getElementById('TexSiki').value]`),
    [true, 'ぽこらんvev（グラフモード）', 'X^2']);
    await ticksPast(page, CYCLE);
    await expectPictureOf(page, plot('X^2'));
  });

  test('画像を保存 downloads the picture nkalo --plot draws, as PNG', async () => {
    const page = await openGraph('X^2');
    await ticksPast(page, CYCLE);
    // The download, caught where the page hands it to the browser.
    await page.evaluate(`(() => {
      window.saved = null;
      URL.revokeObjectURL = () => {};
      HTMLAnchorElement.prototype.click = function () { window.saved = { name: this.download, href: this.href }; };
    })()`);
    await popUp(page);
    const items = await page.evaluate(`Array.from(document.getElementById('MnuMouseRightBbtton').children,
      (c) => c.tagName === 'HR' ? '-' : (c.querySelector('.subtitle') ?? c).textContent)`);
    assert.deepEqual(items, ['計算式の変更', 'ペイントモード', 'ツールの表示', 'サンプルグラフ', '-', '画像を保存']);
    await page.click('#MnuMrbSaveImage');
    await page.waitFor('window.saved', 10000);
    const svg = plot('X^2');
    const want = picture(svg);
    const [frameWidth, frameHeight] = numbers(svg.match(/<svg [^>]*>/)[0], ['width', 'height']);
    const [left, top] = svg.match(/<g id="PicDrow" transform="translate\((\d+),(\d+)\)"/).slice(1).map(Number);
    // The picture's dots, where they lie in the whole picture, must be dark in the PNG.
    const centres = want.dots.map(([x, y, w, h]) => [Math.floor(left + x + w / 2), Math.floor(top + y + h / 2)]);
    const got = await page.evaluate(`(async () => {
      const blob = await (await fetch(window.saved.href)).blob();
      const head = Array.from(new Uint8Array(await blob.slice(0, 8).arrayBuffer()));
      const img = await createImageBitmap(blob);
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, img.width, img.height).data;
      const light = ${JSON.stringify(centres)}.filter(([x, y]) => {
        const i = 4 * (y * img.width + x);
        return (d[i] + d[i + 1] + d[i + 2]) / 3 >= 128;
      });
      return { name: window.saved.name, head, width: img.width, height: img.height, light: light.length };
    })()`);
    assert.equal(got.name, 'graph.png');
    assert.deepEqual(got.head, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    assert.deepEqual([got.width, got.height], [frameWidth, frameHeight]);
    assert.ok(want.dots.length > 100);
    assert.equal(got.light, 0, 'every dot of the picture is drawn');
  });

  test('a sample graph from the pop-up menu is plotted with its fitted range', async () => {
    const page = await openGraph('X');
    await popUp(page);
    await page.click('#MnuMrbSample .subtitle');
    const samples = await page.evaluate(`Array.from(document.querySelectorAll('#MnuMrbSampleGrafu button'), (b) => b.textContent)`);
    assert.deepEqual(samples, ['X+1', '100/X', 'X^2', 'X^2+5X+6', 'X^3-5X^2+6', '2^X', 'Sin(X度)', 'Tan(X度)',
      'Sin(X度)^2+Cos(X度)^2', 'Log(X)']);
    await page.click('#MnuMrbSampleGrafu button:nth-child(7)');
    const from = await ticks(page);
    assert.equal(await page.evaluate(`document.getElementById('TexSiki').value`), 'Sin(X度)');
    await ticksPast(page, from + CYCLE + 5);
    await expectPictureOf(page, plot('Sin(X度)'));
  });

  test('the pop-up menu is walked with the arrow keys and chosen from with Return', async () => {
    const page = await openGraph('X');
    await popUp(page);
    const focused = () => page.evaluate('document.activeElement.textContent');
    assert.equal(await focused(), '計算式の変更');
    for (let i = 0; i < 3; i++) await page.key('ArrowDown');
    assert.equal(await focused(), 'サンプルグラフ');
    await page.key('ArrowRight');
    await page.key('ArrowDown');
    assert.equal(await focused(), '100/X');
    await page.key('ArrowLeft');
    assert.equal(await focused(), 'サンプルグラフ');
    await page.key('ArrowRight');
    await page.key('Enter');
    assert.deepEqual(await page.evaluate(`[document.getElementById('MnuMouseRightBbtton').hidden,
      document.getElementById('TexSiki').value]`), [true, 'X+1']);
  });

  test('the auto-range fits the y range to the formula over the x range typed', async () => {
    const page = await openGraph('Sin(X度)');
    await field(page, 'T_Width', '360');
    await page.click('#ComAutoSize');
    const fields = await page.evaluate(`['T_Right', 'T_TOP', 'T_SITA', 'T_height'].map((id) => document.getElementById(id).value)`);
    assert.deepEqual(fields, [' 360', ' 1', '-1', ' 2']);
    const from = await ticks(page);
    await ticksPast(page, from + CYCLE + 5);
    await expectPictureOf(page, plot('Sin(X度)', '--width', '360', '--auto'));
  });

  test('the range fields and the scroll bars keep each other as the window\'s handlers say', async () => {
    const page = await openGraph('X');
    const values = (...ids) => page.evaluate(`${JSON.stringify(ids)}.map((id) => document.getElementById(id).value)`);
    await field(page, 'T_Left', '-40000');
    assert.deepEqual(await values('T_Left'), ['-30000']);
    await field(page, 'T_Left', '29950');
    assert.deepEqual(await values('T_Left', 'T_Right'), [' 29900', ' 30000']);
    await field(page, 'T_Width', '-20');
    assert.deepEqual(await values('T_Width', 'T_Right'), [' 20', ' 29920']);
    // The horizontal bar's right arrow moves the x range by one.
    await field(page, 'T_Left', '0');
    await page.click('#HScroll1 .arrow:nth-child(2)');
    assert.deepEqual(await values('T_Left', 'T_Right'), [' 1', ' 21']);
    // The vertical bar counts down from its top: its up arrow raises the y range.
    const height = (await values('T_height'))[0];
    await page.click('#VScroll1 .arrow:nth-child(1)');
    assert.deepEqual(await values('T_SITA', 'T_height'), [' 1', height]);
  });

  test('paint strokes stop the plotting until the layout wipes them', async () => {
    const page = await openGraph('X');
    await ticksPast(page, 50);
    await page.click('#Check1 input');
    const stopped = await ticks(page);
    const r = await page.evaluate(`JSON.parse(JSON.stringify(document.getElementById('PicDrow-canvas').getBoundingClientRect()))`);
    const y = r.top + r.height / 3;
    // The moves with the button held that reach the drawing area (the browsers differ in
    // whether a press sends one too).
    await page.evaluate(`(window.held = 0, document.getElementById('PicDrow').addEventListener('pointermove',
      (e) => { if (e.buttons) held++; }), 0)`);
    await page.mouse('mouseMoved', r.left + 100, y);
    await page.mouse('mousePressed', r.left + 100, y, { buttons: 1 });
    for (let x = 110; x <= 300; x += 10) await page.mouse('mouseMoved', r.left + x, y, { buttons: 1 });
    await page.mouse('mouseReleased', r.left + 300, y);
    // The left button's dark blue (0, 0, 128).
    const blue = 'r === 0 && g === 0 && b === 128';
    const painted = await canvasPixels(page, blue);
    // Dots, not joined: a 2-pixel square for each move, 20 of them at least.
    const moves = await page.evaluate('held');
    assert.ok(moves >= 20, `${moves} moves`);
    assert.equal(painted.hits.length, 4 * moves, `${painted.hits.length} painted pixels`);
    for (const i of painted.hits) assert.ok(Math.abs(Math.floor(i / painted.width) - (y - r.top)) <= 2);
    assert.equal(await ticks(page), stopped);
    assert.deepEqual(await page.evaluate(`[document.getElementById('Laberr').hidden,
      document.getElementById('MnuMrbPaint').getAttribute('aria-checked')]`), [true, 'true']);
    await page.click('#ComCul');
    assert.equal(await page.evaluate(`document.querySelector('#Check1 input').checked`), false);
    assert.equal((await canvasPixels(page, blue)).hits.length, 0);
    await ticksPast(page, stopped + 20);
  });

  test('a formula that fails shows its numbered report in the error label', async () => {
    const page = await openGraph('1/0');
    await ticksPast(page, 20);
    const shown = await page.evaluate(`[document.getElementById('Laberr').hidden, document.getElementById('Laberr').textContent]`);
    assert.equal(shown[0], false);
    const native = spawnSync(nkalo, ['--plot', '1/0'], { encoding: 'utf8' });
    assert.equal(native.status, 1);
    assert.deepEqual(errorNumbers(shown[1]), errorNumbers(native.stderr));
    assert.deepEqual(errorNumbers(shown[1]), [19]);
    // The check box hides the label; the text is still set.
    await page.click('#chkErr input');
    assert.equal(await page.evaluate(`document.getElementById('Laberr').hidden`), true);
  });

  // The label wraps over the drawing area as the desktop's does: a report that
  // fits is shown whole, a longer one shortened to the area, its mark on one row.
  test('the error label wraps a report over the drawing area and shortens only what does not fit', async () => {
    const unmarked = (t) => t.replace(/[\u2060\u200b]/g, '');
    const label = `document.getElementById('Laberr')`;
    let page = await openGraph('Ｘ＾２');
    await ticksPast(page, 5);
    const shown = unmarked(await page.evaluate(`${label}.textContent`));
    const native = spawnSync(nkalo, ['--plot', 'Ｘ＾２'], { encoding: 'utf8' });
    const reports = native.stderr.replace(/\r/g, '').split('\n').filter((l) => l.startsWith('エラー番号'));
    assert.equal(reports.length, 1);
    assert.ok(shown.includes(reports[0]), shown);
    assert.doesNotMatch(shown, /省略/);

    page = await openGraph('あ'.repeat(3000));
    await ticksPast(page, 5);
    const fit = await page.evaluate(`(() => {
      const el = ${label}, text = el.firstChild;
      const at = text.data.search(/…\u2060?（/), end = text.data.indexOf('…', at + 1) + 1;
      const range = document.createRange();
      range.setStart(text, at);
      range.setEnd(text, end);
      const tops = [...range.getClientRects()].map((r) => Math.round(r.top));
      return { fits: el.scrollHeight <= el.clientHeight + 1, mark: text.data.slice(at, end), tops };
    })()`);
    assert.ok(fit.fits, 'the shortened report fits the area');
    assert.match(unmarked(fit.mark), /^…（[0-9,]+文字省略）…$/);
    assert.ok(fit.tops.length > 0 && fit.tops.every((t) => Math.abs(t - fit.tops[0]) <= 2), `the mark on one row: ${fit.tops}`);
  });

  test('the arrow keys and Page Up/Down in the drawing area move the view as the bars do', async () => {
    const page = await openGraph('X');
    const number = async (id) => Number(await page.evaluate(`document.getElementById('${id}').value`));
    const [left, width, sita, height] = [await number('T_Left'), await number('T_Width'),
      await number('T_SITA'), await number('T_height')];
    await page.evaluate(`document.getElementById('PicDrow').focus()`);
    await page.key('ArrowRight');
    assert.equal(await number('T_Left'), left + 1);
    await page.key('ArrowLeft', { modifiers: 2 }); // Ctrl: a page to the left
    assert.equal(await number('T_Left'), left + 1 - width);
    await page.key('ArrowUp');
    assert.equal(await number('T_SITA'), sita + 1);
    await page.key('PageDown');
    assert.equal(await number('T_SITA'), sita + 1 - height);
    // In a field the keys stay the field's.
    await page.click('#TexSiki');
    await page.key('ArrowLeft');
    assert.equal(await number('T_Left'), left + 1 - width);
  });

  test('a long press on a touch screen opens the pop-up menu; a short one does not', async () => {
    const page = await openGraph('X');
    const { x, y } = await page.centre('#PicDrow-canvas');
    await page.touch('start', [{ x, y }]);
    await new Promise((ok) => setTimeout(ok, 100));
    await page.touch('end');
    await new Promise((ok) => setTimeout(ok, 600));
    assert.equal(await page.evaluate(`document.getElementById('MnuMouseRightBbtton').hidden`), true);
    await page.touch('start', [{ x, y }]);
    await page.waitFor(`!document.getElementById('MnuMouseRightBbtton').hidden`, 2000);
    await page.touch('end');
  });

  test('Shift+F10 and the Menu key open the pop-up menu; hidden strips give the keys to the drawing area', async () => {
    const page = await openGraph('X');
    await page.click('#ComCul');
    await page.key('F10', { modifiers: 8 });
    assert.equal(await page.evaluate(`document.getElementById('MnuMouseRightBbtton').hidden`), false);
    await page.key('Escape');
    await page.click('#TexSiki');
    await page.key('ContextMenu');
    assert.equal(await page.evaluate(`document.getElementById('MnuMouseRightBbtton').hidden`), false);
    // By the keyboard alone: ツールの表示, then すべてのツールを非表示.
    for (let i = 0; i < 2; i++) await page.key('ArrowDown');
    await page.key('ArrowRight');
    for (let i = 0; i < 5; i++) await page.key('ArrowDown');
    assert.equal(await page.evaluate('document.activeElement.id'), 'MnuMrbtvAllToolFalse');
    await page.key('Enter');
    assert.equal(await page.evaluate(`document.getElementById('Picture3').hidden`), true);
    assert.equal(await page.evaluate('document.activeElement.id'), 'PicDrow');
  });

  test('the tool items hide their strips and the drawing area takes their room', async () => {
    const page = await openGraph('X');
    const height = () => page.evaluate(`document.getElementById('PicVal').offsetHeight`);
    const before = await height();
    await popUp(page);
    await page.click('#MnuMrbToolVisible .subtitle');
    await page.click('#MnuMrbtvSiki');
    assert.deepEqual(await page.evaluate(`[document.getElementById('Picture3').hidden,
      document.getElementById('MnuMrbtvSiki').getAttribute('aria-checked')]`), [true, 'false']);
    assert.equal(await height(), before + 525 / 15);
    await popUp(page);
    await page.click('#MnuMrbToolVisible .subtitle');
    await page.click('#MnuMrbtvAllToolFalse');
    assert.equal(await page.evaluate(`['Picture1', 'Picture2', 'Picture3', 'Picture5']
      .every((id) => document.getElementById(id).hidden)`), true);
  });

  test('a resized window docks its strips at its new edges and lays the drawing area out', async () => {
    const page = await openGraph('X');
    await page.evaluate(`(() => { const w = document.getElementById('F_GRAFU');
      w.style.width = (w.offsetWidth + 150) + 'px'; w.style.height = (w.offsetHeight + 60) + 'px'; })()`);
    await page.waitFor(`document.getElementById('PicVal').offsetWidth === 668 + 150`);
    const places = await page.evaluate(`['Picture5', 'Picture3', 'PicDrow-canvas'].map((id) => {
      const r = document.getElementById(id).getBoundingClientRect(); return [r.width, r.height]; })`);
    // Picture5 from the top down to the bottom strips; Picture3 as wide as the window.
    assert.deepEqual(places, [[25, 475 + 60 - 111], [693 + 150, 35], [635 + 150, 331 + 60]]);
  });

  // A print dialog (or a new tab) every millisecond once followed such a formula.
  test('a formula that prints or opens an address does so once per redraw', async () => {
    for (const formula of ['X[PRINT/hello]', 'X[HIDE/intFileRun/https:[SURASSYU][SURASSYU]pokoran.test]']) {
      const page = await openPage();
      await page.evaluate(`(() => {
        window.effects = [];
        window.print = () => effects.push('print');
        window.open = (url) => (effects.push(url), {});
      })()`);
      page.answers = [formula];
      await page.click('#comGrafu');
      const effects = () => page.evaluate('effects');
      const settle = () => new Promise((ok) => setTimeout(ok, 300)); // frames enough for many ticks
      await settle();
      const once = formula.includes('PRINT') ? ['print'] : ['HTTPS://POKORAN.TEST'];
      assert.deepEqual(await effects(), once, formula);
      // The window's own resize lays it out without running the formula again.
      await page.evaluate(`document.getElementById('F_GRAFU').style.width = (document.getElementById('F_GRAFU').offsetWidth + 60) + 'px'`);
      await settle();
      assert.deepEqual(await effects(), once, formula);
      await page.click('#ComCul');
      await settle();
      assert.deepEqual(await effects(), [...once, ...once], formula);
    }
  });

  test('ﾉｰﾏﾙﾓｰﾄﾞ brings back a fresh calculator window', async () => {
    const page = await openGraph('X');
    await page.click('#ComNormal');
    assert.deepEqual(await page.evaluate(`[document.getElementById('F_GRAFU').hidden,
      document.getElementById('Fmain').hidden, document.querySelectorAll('#lisAns [role=option]').length]`),
    [true, false, 0]);
    const stopped = await ticks(page);
    await new Promise((ok) => setTimeout(ok, 100));
    assert.equal(await ticks(page), stopped);
  });
});
