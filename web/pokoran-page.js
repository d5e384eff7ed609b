// The page's glue: it starts the module (pokoran.js, pokoran.wasm), forwards the
// user's events to the windows' rules inside it, mirrors what they say changed
// into the page's controls and draws what the graph draws. No rule of the
// windows lives here: what Return does, the answer list and its limit, the
// input line's history, the graph's fields, bars, layout, ticks and auto-range
// are all the module's. The names of windows, events and changes come from the
// module's own tables.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  let TWIPS = 15; // twips per CSS pixel, as the module counts them
  const px = (twips) => Math.round(twips / TWIPS);
  const shown = (t) => t.replace(/\r\n?/g, '\n'); // engine texts end lines with CR LF
  const plain = (e) => !e.ctrlKey && !e.altKey && !e.metaKey && !e.shiftKey; // a key without modifiers

  // ---- captions with access keys: "計算開始(&S)" shows S underlined, Alt+S presses it ----
  const accessKeys = new Map(); // window element -> [{key, target}]
  function caption(el, text, owner) {
    el.textContent = '';
    let key = null;
    for (let i = 0; i < text.length; i++) {
      if (text[i] === '&' && i + 1 < text.length) {
        i++;
        if (text[i] !== '&' && key === null) {
          key = text[i].toUpperCase();
          const u = document.createElement('u');
          u.textContent = text[i];
          el.append(u);
          continue;
        }
      }
      el.append(text[i]);
    }
    el.dataset.text = text;
    if (key && owner) {
      if (!accessKeys.has(owner)) accessKeys.set(owner, []);
      accessKeys.get(owner).push({ key, target: el });
    }
  }

  // ---- the module: four entry points in, one callback out ----
  let M = null; // the module
  let P = 0; // the page's handle inside it
  const tables = {}; // the module's tables by name: {texts, numbers}
  const ids = {}; // window name -> {number, events: name -> number, items: number -> name}
  const windowNames = [];
  // What the rules ask of the page besides its changes (opening and closing
  // windows, which are events of their own), done once the event has returned.
  const after = [];
  let depth = 0; // events under way

  // Hands fn a copy of the text in the module's memory and its length, for the call only.
  function withText(text, fn) {
    const s = String(text);
    const bytes = 2 * s.length + 2;
    const ptr = M._malloc(bytes);
    for (let i = 0; i < s.length; i++) M.HEAPU16[(ptr >> 1) + i] = s.charCodeAt(i);
    const r = fn(ptr, s.length);
    M._free(ptr);
    return r;
  }
  // One event of a window, by its name in the window's table; its result, or
  // -1 when the module refused it (an event, a run or a dialog under way).
  // An event whose run opens one of the page's dialogs ends when the dialog is
  // closed: its result is then a promise of the number. Meanwhile the module
  // refuses every other event, as it refuses one while it handles an event.
  let waiting = false; // a dialog holds the run of the event under way
  function fire(windowName, event, text = '', a = 0, b = 0, c = 0) {
    const w = ids[windowName];
    const e = w.events[event];
    if (e === undefined) throw new Error(`no event ${windowName}.${event}`);
    depth++;
    const outer = waiting;
    let r;
    try {
      // An event without a text, a tick above all, needs no copy of one.
      r = text === '' ? M._pk_event(P, w.number, e, 0, 0, a, b, c)
        : withText(text, (ptr, length) => M._pk_event(P, w.number, e, ptr, length, a, b, c));
    } catch (err) {
      depth--;
      throw err;
    }
    if (waiting && !outer) {
      return M.pk.whenDone().then((done) => {
        waiting = false;
        depth--;
        drain();
        return done;
      });
    }
    depth--;
    drain();
    return r;
  }
  // What the rules asked of the page, once no event is under way; and the
  // calculator's answers and history into the browser's storage after an event
  // of its window.
  function drain() {
    while (!depth && after.length) after.shift()();
    if (!depth && kept.dirty) kept.saveSession();
  }

  // A text of the module's memory, every unit as it is (NUL and lone surrogates too).
  function text(ptr, length) {
    const units = M.HEAPU16.subarray(ptr >> 1, (ptr >> 1) + length);
    let s = '';
    for (let i = 0; i < length; i += 8192) s += String.fromCharCode.apply(null, units.subarray(i, i + 8192));
    return s;
  }
  // The module's word: a window's item with its texts, numbers and bytes, read
  // where they lie for as long as the call lasts.
  function state(window, item, textsPtr, textCount, numbersPtr, numberCount, bytesPtr, byteCount) {
    const texts = [];
    for (let i = 0; i < textCount; i++) {
      const at = (textsPtr >> 2) + 2 * i;
      texts.push(text(M.HEAPU32[at], M.HEAPU32[at + 1]));
    }
    const numbers = Array.from(M.HEAPF64.subarray(numbersPtr >> 3, (numbersPtr >> 3) + numberCount));
    if (!windowNames.length) return table(texts, numbers); // the tables come before the names
    const name = windowNames[window];
    const got = { texts, numbers };
    if (byteCount) got.bytes = M.HEAPU8.slice(bytesPtr, bytesPtr + byteCount);
    const itemName = ids[name].items[item];
    if (name === 'Fmain') calc.mirror(itemName, got);
    else if (name === 'F_GRAFU') graph.mirror(itemName, got);
    else if (name === 'Files') files.mirror(item, got);
    else if (name === 'Page') page.last[item] = got;
  }
  function table(texts, numbers) {
    const [name, ...rows] = texts;
    tables[name] = { texts: rows, numbers };
  }
  // The tables, then the names they give.
  function readTables() {
    for (const k of Object.keys(tables)) delete tables[k];
    windowNames.length = 0;
    if (M._pk_tables(P) < 0) throw new Error('the module refused its tables');
    tables.windows.texts.forEach((w, i) => {
      const events = {};
      (tables['events:' + w]?.texts ?? []).forEach((e, k) => (events[e] = k));
      ids[w] = { number: i, events, items: tables['items:' + w]?.texts ?? [] };
    });
    windowNames.push(...tables.windows.texts);
    TWIPS = tables.units.numbers[0];
  }
  // The program's texts by name.
  function textsTable() {
    const t = tables.texts.texts;
    const out = {};
    for (let i = 0; i + 1 < t.length; i += 2) out[t[i]] = t[i + 1];
    return out;
  }
  // The controls' captions and tooltips, the program's own, on every element
  // that names its control (data-texts): a check box's caption goes to its span,
  // a tooltip's %1 is the element's key (data-key).
  function applyTexts() {
    const t = tables.controls.texts;
    const rows = {};
    for (let i = 0; i + 2 < t.length; i += 3) rows[t[i]] = { caption: t[i + 1], tip: t[i + 2] };
    for (const el of document.querySelectorAll('[data-texts]')) {
      const row = rows[el.dataset.texts];
      if (!row) throw new Error(`no texts for ${el.dataset.texts}`);
      if (row.caption) caption(el.querySelector(':scope > span') ?? el, row.caption, el.closest('.window'));
      if (row.tip) el.title = row.tip.replace('%1', el.dataset.key ?? '');
    }
  }
  // A designed table of places: name -> {left, top, width, height} in twips.
  function places(name) {
    const t = tables['places:' + name];
    const out = {};
    t.texts.forEach((n, i) => {
      const [left, top, width, height] = t.numbers.slice(4 * i, 4 * i + 4);
      out[n] = { left, top, width, height };
    });
    return out;
  }
  // A menu's items, one for each text; choosing one calls choose with its index.
  function fillMenu(menu, labels, choose) {
    menu.textContent = '';
    labels.forEach((label, k) => {
      const item = document.createElement('button');
      item.type = 'button';
      item.setAttribute('role', 'menuitem');
      item.textContent = label;
      item.addEventListener('click', () => choose(k));
      menu.append(item);
    });
  }
  function put(el, p, { size = true } = {}) {
    el.style.left = px(p.left) + 'px';
    el.style.top = px(p.top) + 'px';
    if (size) {
      el.style.width = px(p.width) + 'px';
      el.style.height = px(p.height) + 'px';
    }
  }
  // In CSS pixels already.
  function putPixels(el, [left, top, width, height]) {
    Object.assign(el.style, { left: left + 'px', top: top + 'px', width: width + 'px', height: height + 'px' });
  }

  // ---- the platform's side in the page ----
  let ownClipboard = '';
  let copying = false; // the page's own copy is under way: its copy event is not the user's
  let answer = '';
  const hooks = {
    text,
    state,
    // The page's own boxes; the run goes on when they are closed.
    alert(shownText, whole, captionText) {
      waiting = true;
      return dialogs.message(shownText, whole, captionText);
    },
    // The answer's length (-1 when cancelled); the module takes it with answer().
    prompt(promptText, captionText, initial) {
      waiting = true;
      return dialogs.input(promptText, captionText, initial).then((got) => {
        answer = got === null ? '' : got;
        return got === null ? -1 : answer.length;
      });
    },
    answer(ptr) {
      for (let i = 0; i < answer.length; i++) M.HEAPU16[(ptr >> 1) + i] = answer.charCodeAt(i);
      answer = '';
    },
    // A dialog's room: half the screen's height in lines, its width in columns.
    room(which) {
      const m = metrics(document.body);
      return Math.floor(which ? screen.availWidth / m.x : screen.availHeight / 2 / m.line);
    },
    // The browser's clipboard where the page may write it, else a copy by
    // selection; the page's own copy holds the text either way, and nothing of
    // it reaches back into the module while it runs.
    copy(text) {
      ownClipboard = text;
      writeClipboard(text);
    },
    print(line) {
      const out = $('printout');
      out.textContent = line;
      window.print();
      out.textContent = '';
    },
    open(url) {
      const w = window.open(url, '_blank');
      if (!w) return false;
      w.opener = null;
      return true;
    },
    innerSize(window, which) {
      const inner = $('Fmain-inner');
      return which ? inner.clientHeight : inner.clientWidth;
    },
    inputHeight: (designed) => (touch() ? Math.max(designed, TOUCH) : designed),
    stripDepth: (strip, designed) => graph.stripDepth(strip, designed),
    // the graph window's callbacks
    labelSize: (c, height) => graph.labelSize(c, height),
    errorRoom: (which) => graph.errorRoom(which),
    errorFits: (text) => graph.errorFits(text),
    canvasSize: (which) => graph.canvasSize(which),
    wipe: () => graph.wipe(),
    fill: (...a) => graph.fill(...a),
  };
  // The width of an "x" and the height of a line in an element's font.
  function metrics(el, font = '') {
    const probe = document.createElement('span');
    probe.textContent = 'x';
    probe.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;line-height:normal';
    if (font) probe.style.font = font;
    el.append(probe);
    const r = { x: Math.max(1, probe.getBoundingClientRect().width), line: Math.max(1, probe.getBoundingClientRect().height) };
    probe.remove();
    return r;
  }
  // The browser's clipboard where the page may write it, else a copy by selection.
  function writeClipboard(text) {
    if (navigator.clipboard && window.isSecureContext) navigator.clipboard.writeText(text).catch(() => {});
    else copyBySelection(text);
  }
  function copyBySelection(text) {
    const keep = document.activeElement;
    const area = document.createElement('textarea');
    area.value = text;
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.append(area);
    area.select();
    copying = true;
    try {
      document.execCommand('copy');
    } catch (e) {
      // the page's own copy still holds it
    }
    copying = false;
    area.remove();
    if (keep && keep.focus) keep.focus();
  }
  // ---- the page's message and input boxes ----
  // Modal over every window, as the desktop's: Return is OK, Escape closes (an
  // input box is then cancelled), Ctrl+C in a message copies its whole text
  // (the box may show it shortened). One at a time: the run waits for it.
  const dialogs = {
    open: null, // {box, whole, done, returnTo}
    built: false,
    build() {
      this.built = true;
      // The key that opened a box (Return in the input line, Space on an answer)
      // goes on to press the box's button when it comes up: a button pressed by
      // the keyboard counts only after a key went down in the box.
      const press = (el, ok) => el.addEventListener('click', (e) => {
        if (this.open && (e.detail > 0 || this.open.armed)) this.close(ok);
      });
      press($('MsgBox-ok'), true);
      press($('InputBox-ok'), true);
      press($('InputBox-cancel'), false);
      for (const id of ['MsgBox', 'InputBox']) {
        $(id).querySelector('.closebox').addEventListener('click', () => this.close(false));
        $(id).addEventListener('keydown', (e) => this.keydown(e));
      }
      // Keys and clicks reach nothing behind the box.
      $('modal').addEventListener('pointerdown', (e) => {
        if (e.target === $('modal')) {
          e.preventDefault();
          this.focusFirst();
        }
      });
    },
    show(box, captionText, done) {
      if (!this.built) this.build();
      this.open = { box, done, returnTo: document.activeElement, whole: '', armed: false };
      for (const el of [$('desk'), $('files'), $('MnuMouseRightBbtton')]) el.inert = true;
      menus.closeAll();
      box.querySelector('.caption').textContent = captionText;
      $('modal').hidden = false;
      box.hidden = false;
    },
    message(shownText, whole, captionText) {
      return new Promise((done) => {
        this.show($('MsgBox'), captionText, done);
        this.open.whole = shown(whole);
        $('MsgBox-text').textContent = shown(shownText);
        $('MsgBox-ok').focus();
      });
    },
    input(promptText, captionText, initial) {
      return new Promise((done) => {
        this.show($('InputBox'), captionText, done);
        $('InputBox-prompt').textContent = shown(promptText);
        const field = $('InputBox-field');
        field.value = initial;
        field.focus();
        field.select();
      });
    },
    focusFirst() {
      if (!this.open) return;
      (this.open.box === $('MsgBox') ? $('MsgBox-ok') : $('InputBox-field')).focus();
    },
    close(ok) {
      const o = this.open;
      if (!o) return;
      this.open = null;
      o.box.hidden = true;
      $('modal').hidden = true;
      for (const el of [$('desk'), $('files'), $('MnuMouseRightBbtton')]) el.inert = false;
      if (o.returnTo && o.returnTo.isConnected && o.returnTo.focus) o.returnTo.focus();
      o.done(o.box === $('InputBox') ? (ok ? $('InputBox-field').value : null) : undefined);
    },
    keydown(e) {
      if (!this.open) return;
      this.open.armed = true;
      const ctrl = e.ctrlKey && !e.altKey && !e.metaKey;
      if (e.key === 'Escape') {
        this.close(false);
      } else if (e.key === 'Enter' && !e.isComposing && document.activeElement !== $('InputBox-cancel')) {
        this.close(true);
      } else if (e.key === 'Tab') {
        // The keyboard stays in the box.
        const controls = Array.from(this.open.box.querySelectorAll('input, .buttons button'));
        const i = controls.indexOf(document.activeElement);
        controls[(i + (e.shiftKey ? -1 : 1) + controls.length) % controls.length].focus();
      } else if (ctrl && (e.code === 'KeyC' || e.key === 'Insert') && this.open.box === $('MsgBox')) {
        copyText(this.open.whole);
      } else {
        e.stopPropagation();
        return;
      }
      e.preventDefault();
      e.stopPropagation();
    },
  };
  // A text the user copied: the browser's clipboard, and the page's copy once
  // the module takes it (a run that waits for a dialog takes nothing).
  function copyText(text) {
    writeClipboard(text);
    noteClipboard(text);
  }

  // What the user copies or pastes in the page is what the page's copy holds.
  document.addEventListener('copy', (e) => {
    if (copying) return;
    const t = e.clipboardData && e.clipboardData.getData('text/plain');
    const sel = String(window.getSelection ? window.getSelection() : '');
    const a = document.activeElement;
    const fromField = a && a.selectionStart !== undefined && a.value !== undefined
      ? a.value.slice(a.selectionStart, a.selectionEnd) : '';
    noteClipboard(t || fromField || sel);
  });
  document.addEventListener('paste', (e) => {
    const t = e.clipboardData && e.clipboardData.getData('text/plain');
    if (t) noteClipboard(t);
  });
  function noteClipboard(text) {
    if (!M || !text) return;
    ownClipboard = text;
    if (fire('Page', 'noteClipboard', text) < 0 && depth) after.push(() => noteClipboard(text));
  }

  // ---- windows ----
  let texts = {};
  const active = () => dialogs.open ? null
    : [$('frmAbout'), $('Fmain'), $('F_GRAFU')].find((w) => !w.hidden && !w.inert);

  function endProgram() {
    graph.close();
    stopped();
  }
  $('restart').addEventListener('click', () => location.reload());

  // Each window's size as first shown: the calculator's outer size grown until
  // every button shows, the graph window's inner size.
  function chromeHeight(win) {
    let h = 2 + win.querySelector('.titlebar').offsetHeight;
    const bar = win.querySelector('.menubar');
    if (bar) h += bar.offsetHeight;
    return h;
  }

  // ---- a touch screen: every control a finger's height ----
  // There the calculator's buttons stand in a column of their own height, its
  // list's rows and input line are taller, and the graph window's strips wrap
  // their controls onto rows (the window's layout gives the drawing area what
  // they leave); the windows take the page's width instead of their designed one.
  const TOUCH = 44; // CSS pixels
  const coarse = matchMedia('(pointer: coarse)');
  const touch = () => coarse.matches;
  const markTouch = () => document.documentElement.classList.toggle('touch', touch());
  markTouch();
  coarse.addEventListener('change', markTouch);

  // ---- any screen: a window wider than the page is drawn smaller as a whole ----
  // Below its designed width a window is scaled to the page's width, as the
  // desktop lays a window out larger as a whole for a larger font: its layout
  // stays the designed one, and the page never scrolls sideways.
  function fitWindows() {
    const room = document.documentElement.clientWidth;
    for (const win of [$('Fmain'), $('F_GRAFU'), $('frmAbout')]) {
      if (win.hidden) continue;
      const dialog = win.classList.contains('dialog');
      const margin = dialog ? 0 : 2 * parseFloat(getComputedStyle($('desk')).paddingLeft);
      const w = win.offsetWidth, h = win.offsetHeight;
      const scale = Math.min(1, (room - margin) / Math.max(1, w));
      if (scale < 1) {
        Object.assign(win.style, { transform: `scale(${scale})`, transformOrigin: '0 0' });
        if (dialog) Object.assign(win.style, { left: '0px' });
        else Object.assign(win.style, { margin: `0 ${w * scale - w}px ${h * scale - h}px 0` });
      } else {
        Object.assign(win.style, { transform: '', transformOrigin: '', margin: '' });
      }
    }
  }
  window.addEventListener('resize', () => fitWindows());

  // ---- Fmain: its controls forward to the rules and mirror them ----
  const calcKeys = { Enter: 'Return', ArrowUp: 'Up', ArrowDown: 'Down', Escape: 'Escape', ' ': 'Space' };
  // The rules' number of a key; Return whatever the modifiers, the others alone.
  function calcKey(e) {
    const name = calcKeys[e.key];
    if (!name || (name !== 'Return' && !plain(e))) return -1;
    return tables.keys.texts.indexOf(name);
  }
  const calc = {
    places: null,
    selected: -1,
    entries: [], // whole, as the rules keep them
    found: null, // the function menu's entry for the letters typed
    build() {
      const win = $('Fmain');
      this.places = places('Fmain');
      $('Fmain-caption').textContent = texts.title;
      for (const id of ['comCalSt', 'comToClipBoard', 'comIns', 'comGrafu', 'comExit'])
        put($(id), this.places[id]);
      // Alt+M belongs to the menu "数学関数(&M)"; the button keeps its caption.
      const list = accessKeys.get(win);
      accessKeys.set(win, list.filter((k) => k.target !== $('comGrafu')));

      const line = () => $('txtInp').value;
      $('comCalSt').addEventListener('click', () => fire('Fmain', 'comCalSt_Click', line()));
      for (const id of ['comToClipBoard', 'comIns', 'comGrafu', 'comExit', 'm_file_exit', 'm_help_help',
        'm_help_version'])
        $(id).addEventListener('click', () => {
          menus.closeAll();
          fire('Fmain', id + '_Click');
        });
      win.querySelector('.closebox').addEventListener('click', () => this.close());
      $('txtInp').addEventListener('keydown', (e) => {
        if (e.isComposing) return;
        const k = calcKey(e);
        if (k >= 0 && fire('Fmain', 'txtInp_KeyDown', line(), k) > 0) e.preventDefault();
      });
      const lis = $('lisAns');
      // The entry of the row an event is on, by its place in the list; -1 for none.
      const entryAt = (e) => Array.prototype.indexOf.call(lis.children, e.target.closest('[role="option"]'));
      lis.addEventListener('mousedown', (e) => {
        const i = entryAt(e);
        if (i >= 0) this.choose(i);
      });
      lis.addEventListener('dblclick', () => fire('Fmain', 'lisAns_DblClick'));
      lis.addEventListener('keydown', (e) => this.lisAns_KeyDown(e));
      lis.addEventListener('dragstart', (e) => {
        const i = entryAt(e);
        if (i < 0) return;
        e.dataTransfer.setData('text/plain', this.entries[i]);
        e.dataTransfer.effectAllowed = 'copy';
      });
      new ResizeObserver(() => {
        if (!win.hidden) fire('Fmain', 'Form_Resize');
      }).observe($('Fmain-inner'));
      menus.wire(win);
    },
    // A fresh window: its load, then its first layout.
    show() {
      const win = $('Fmain');
      document.title = texts.title;
      const exit = this.places.comExit;
      win.hidden = false;
      // Every button shows: the designed column, or on a touch screen the taller one.
      const needed = touch() ? $('Fmain-Picture1').scrollHeight : px(exit.top + exit.height + this.places.comCalSt.top);
      win.style.width = px(this.places.Fmain.width) + 'px';
      win.style.height = Math.max(px(this.places.Fmain.height), needed + chromeHeight(win)) + 'px';
      $('txtInp').style.height = px(this.places.txtInp.height) + 'px';
      $('txtInp').maxLength = tables.units.numbers[1];
      fillMenu($('m_function'), tables.functions.texts, (k) => this.m_function_Click(k));
      fire('Fmain', 'Form_Load');
      fire('Fmain', 'Form_Resize');
      fitWindows();
      $('txtInp').focus(); // typing starts a calculation at once
    },
    // ---- what the rules say changed ----
    mirror(item, { texts: t, numbers: n }) {
      const input = $('txtInp');
      const lis = $('lisAns');
      // The list and its selection are what the page keeps (with the history,
      // which changes only with a new entry).
      if (item === 'Entries' || item === 'EntryAdded' || item === 'OldestRemoved' || item === 'Selection') kept.changed();
      switch (item) {
        case 'Input':
          input.value = t[0];
          break;
        case 'InputInsert': {
          const [start, length, caret] = n;
          input.focus();
          input.setSelectionRange(start, start + length);
          // Replaces the selection and keeps the field's undo.
          if (!document.execCommand('insertText', false, t[0]) || input.value !== t[1]) input.value = t[1];
          input.setSelectionRange(caret, caret);
          break;
        }
        case 'InputFocus':
          input.focus();
          break;
        case 'Entries':
          lis.textContent = '';
          this.entries = [];
          this.selected = -1;
          for (let i = 0; i + 1 < t.length; i += 2) this.addRow(t[i], t[i + 1]);
          break;
        case 'EntryAdded':
          this.addRow(t[0], t[1]);
          break;
        case 'OldestRemoved':
          lis.firstElementChild.remove();
          this.entries.shift();
          if (this.selected >= 0) this.selected--;
          break;
        case 'Selection':
          this.showSelected(n[0]);
          break;
        case 'Places': {
          putPixels(lis, n.slice(0, 4));
          putPixels(input, n.slice(4, 8));
          putPixels($('Fmain-Picture1'), n.slice(8, 12));
          break;
        }
        case 'FunctionFound':
          this.found = n[0] >= 0 ? n[0] : null;
          break;
        // What the rules ask of the page: done once their event has returned.
        case 'exitProgram':
          after.push(endProgram);
          break;
        case 'showGraph':
          after.push(() => {
            graph.show();
            this.hide();
          });
          break;
        case 'closeWindow':
          after.push(() => this.close());
          break;
        case 'showAbout':
          after.push(() => about.show($('Fmain')));
          break;
      }
    },
    addRow(whole, shownText) {
      const row = document.createElement('div');
      row.setAttribute('role', 'option');
      row.draggable = true;
      row.textContent = shownText; // the list keeps the whole entry
      $('lisAns').append(row);
      this.entries.push(whole);
    },
    showSelected(i) {
      const rows = $('lisAns').children;
      if (this.selected >= 0 && rows[this.selected]) rows[this.selected].setAttribute('aria-selected', 'false');
      this.selected = i;
      if (i >= 0 && rows[i]) {
        rows[i].setAttribute('aria-selected', 'true');
        rows[i].scrollIntoView({ block: 'nearest' });
      }
    },
    // The user chose a row: the rules select it.
    choose(i) {
      fire('Fmain', 'lisAns_Select', '', i);
    },
    hide() {
      menus.closeAll();
      $('Fmain').hidden = true;
      this.entries = [];
      $('lisAns').textContent = '';
    },
    close() {
      this.hide();
      if ($('F_GRAFU').hidden) endProgram(); // the last window
    },
    // A list box's keys: the arrows move the selection, Return and Space are the rules'.
    lisAns_KeyDown(e) {
      const n = this.entries.length;
      if (!n) return;
      const k = calcKey(e);
      if (k >= 0 && (e.key === 'Enter' || e.key === ' ') && plain(e)) {
        e.preventDefault();
        if (!e.repeat) fire('Fmain', 'lisAns_KeyDown', '', k, this.selected);
        return;
      }
      const step = { ArrowDown: 1, ArrowUp: -1, PageDown: 10, PageUp: -10 }[e.key];
      if (step) {
        this.choose(Math.max(0, Math.min(n - 1, (this.selected < 0 ? -1 : this.selected) + step)));
        e.preventDefault();
      } else if (e.key === 'Home' || e.key === 'End') {
        this.choose(e.key === 'Home' ? 0 : n - 1);
        e.preventDefault();
      }
    },
    m_function_Click(k) {
      const input = $('txtInp');
      const start = input.selectionStart ?? input.value.length;
      const length = (input.selectionEnd ?? start) - start;
      menus.closeAll();
      fire('Fmain', 'm_function_Click', input.value, k, start, length);
    },
  };

  // ---- menus: drawn over the page, never cut by a window, wholly on the screen ----
  // Puts a menu below its anchor (or beside it, for a submenu), flipped above or
  // to the left where the screen has no room, and scrolled where not even that
  // holds it.
  function placeOnScreen(el, anchor, beside = false) {
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    Object.assign(el.style, { left: '0px', top: '0px', maxHeight: '' });
    const w = el.offsetWidth, h = el.offsetHeight;
    let left, top, room;
    if (beside) {
      left = anchor.right + w <= vw ? anchor.right : anchor.left - w >= 0 ? anchor.left - w : vw - w;
      top = Math.min(anchor.top, vh - h);
      room = vh;
    } else {
      left = Math.min(anchor.left, vw - w);
      const below = vh - anchor.bottom, above = anchor.top;
      if (h <= below || below >= above) {
        top = anchor.bottom;
        room = below;
      } else {
        top = Math.max(0, anchor.top - h);
        room = above;
      }
    }
    if (h > room) el.style.maxHeight = Math.max(room, 0) + 'px';
    el.style.left = Math.max(0, left) + 'px';
    el.style.top = Math.max(0, top) + 'px';
  }

  // ---- the menu bar ----
  const menus = {
    owner: new Map(), // a menu's items -> its title's menu
    wire(win) {
      for (const menu of win.querySelectorAll('.menu')) {
        const title = menu.querySelector('.menutitle');
        const items = menu.querySelector('.items');
        // The items live over the page, where no window cuts them.
        $('menus').append(items);
        this.owner.set(items, menu);
        menu.items = items;
        title.setAttribute('aria-haspopup', 'menu');
        title.setAttribute('aria-expanded', 'false');
        title.addEventListener('click', () => this.toggle(menu));
        title.addEventListener('mouseenter', () => {
          if (win.querySelector('.menu.open') && !menu.classList.contains('open')) this.open(menu);
        });
        menu.addEventListener('keydown', (e) => this.keydown(menu, e));
        items.addEventListener('keydown', (e) => this.keydown(menu, e));
      }
      document.addEventListener('mousedown', (e) => {
        if (!e.target.closest('.menu, #menus')) this.closeAll();
      });
    },
    open(menu) {
      this.closeAll();
      menu.classList.add('open');
      menu.items.classList.add('open');
      menu.querySelector('.menutitle').setAttribute('aria-expanded', 'true');
      placeOnScreen(menu.items, menu.querySelector('.menutitle').getBoundingClientRect());
      const first = menu.items.querySelector('button');
      if (first) first.focus();
    },
    toggle(menu) {
      if (menu.classList.contains('open')) this.closeAll();
      else this.open(menu);
    },
    closeAll() {
      for (const m of document.querySelectorAll('.menu.open')) {
        m.classList.remove('open');
        m.items.classList.remove('open');
        m.querySelector('.menutitle').setAttribute('aria-expanded', 'false');
      }
      this.typed = '';
    },
    typed: '',
    lastKey: 0,
    keydown(menu, e) {
      const items = Array.from(menu.items.querySelectorAll('button'));
      const i = items.indexOf(document.activeElement);
      // Letters typed in quick succession in 数学関数 make one prefix, as in a file list.
      if (menu.id === 'm_func' && /^[A-Za-z]$/.test(e.key) && !e.ctrlKey && !e.altKey && !e.metaKey) {
        if (e.timeStamp - this.lastKey > 400) this.typed = '';
        this.lastKey = e.timeStamp;
        this.typed += e.key;
        calc.found = null;
        fire('Fmain', 'm_function_Type', this.typed, i);
        if (calc.found !== null && items[calc.found]) items[calc.found].focus();
        e.preventDefault();
        return;
      }
      this.typed = '';
      const menusOf = Array.from(menu.parentElement.querySelectorAll('.menu'));
      const j = menusOf.indexOf(menu);
      if (e.key === 'Escape') {
        this.closeAll();
        $('txtInp').focus();
      } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
        const k = (i + (e.key === 'ArrowDown' ? 1 : -1) + items.length) % items.length;
        if (items[k]) items[k].focus();
      } else if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
        this.open(menusOf[(j + (e.key === 'ArrowRight' ? 1 : -1) + menusOf.length) % menusOf.length]);
      } else {
        return;
      }
      e.preventDefault();
    },
  };

  // ---- frmAbout ----
  const about = {
    owner: null,
    size: null,
    build() {
      const box = $('frmAbout');
      const p = places('frmAbout');
      box.querySelector('.caption').textContent = texts.aboutCaption;
      for (const id of ['lblTitle', 'lblVersion', 'lblDescription', 'cmdOK', 'cmdSysInfo'])
        put($(id), p[id]);
      put($('picIcon'), p.picIcon, { size: false });
      $('lblDescription').style.height = 'auto'; // grows with its text
      $('lblTitle').textContent = texts.title;
      $('lblVersion').textContent = texts.versionLabel;
      $('lblDescription').textContent = texts.description;
      this.size = p.frmAbout;
      $('cmdOK').addEventListener('click', () => this.close());
      box.querySelector('.closebox').addEventListener('click', () => this.close());
      $('cmdSysInfo').addEventListener('click', () => fire('frmAbout', 'cmdSysInfo_Click'));
      box.addEventListener('keydown', (e) => {
        // OK is the default and the cancel button; Return on ｼｽﾃﾑ情報 presses that one.
        if (e.key === 'Escape' || (e.key === 'Enter' && document.activeElement !== $('cmdSysInfo'))) {
          e.preventDefault();
          this.close();
        }
      });
    },
    show(owner) {
      const box = $('frmAbout');
      this.owner = owner;
      box.hidden = false;
      box.style.width = px(this.size.width) + 'px';
      box.style.height = px(this.size.height) + chromeHeight(box) + 'px';
      // Centred on its owner; the owner is disabled while the box is open.
      const o = owner.getBoundingClientRect(), b = box.getBoundingClientRect();
      box.style.left = Math.max(0, o.left + (o.width - b.width) / 2) + 'px';
      box.style.top = Math.max(0, o.top + (o.height - b.height) / 2) + 'px';
      owner.inert = true;
      fitWindows();
      $('cmdOK').focus();
    },
    close() {
      $('frmAbout').hidden = true;
      if (this.owner) {
        this.owner.inert = false;
        this.owner = null;
        $('txtInp').focus();
      }
    },
  };

  // ---- a scroll bar of 16-bit values whose minimum may lie above its maximum ----
  // A pointer held on `el` until it is released, taken by the browser (a touch
  // that turns into a scroll) or its capture lost: then `end` runs, once.
  function whileHeld(e, el, end) {
    try {
      el.setPointerCapture(e.pointerId);
    } catch {
      // a pointer the browser no longer knows: the events below still end it
    }
    const stop = () => {
      for (const name of ['pointerup', 'pointercancel', 'lostpointercapture']) el.removeEventListener(name, stop);
      end();
    };
    for (const name of ['pointerup', 'pointercancel', 'lostpointercapture']) el.addEventListener(name, stop);
  }

  class ScrollBar {
    constructor(el, vertical, onUser, name) {
      Object.assign(this, { el, vertical, onUser, min: 0, max: 100, large: 1, value: 0 });
      el.tabIndex = 0;
      // A scroll bar to a screen reader too: its name, its range and where it stands.
      el.setAttribute('role', 'scrollbar');
      el.setAttribute('aria-orientation', vertical ? 'vertical' : 'horizontal');
      el.setAttribute('aria-label', name);
      this.less = document.createElement('div');
      this.more = document.createElement('div');
      this.thumb = document.createElement('div');
      this.less.className = this.more.className = 'arrow';
      this.thumb.className = 'thumb';
      this.less.textContent = vertical ? '▲' : '◀';
      this.more.textContent = vertical ? '▼' : '▶';
      for (const part of [this.less, this.more, this.thumb]) part.setAttribute('aria-hidden', 'true');
      el.append(this.less, this.more, this.thumb);
      const repeat = (fn) => (e) => {
        e.preventDefault();
        e.stopPropagation();
        fn();
        let t = setTimeout(function again() {
          fn();
          t = setTimeout(again, 50);
        }, 400);
        whileHeld(e, e.currentTarget, () => clearTimeout(t));
      };
      this.less.addEventListener('pointerdown', repeat(() => this.step(-1)));
      this.more.addEventListener('pointerdown', repeat(() => this.step(1)));
      el.addEventListener('pointerdown', (e) => {
        if (e.target !== el) return;
        const r = this.thumb.getBoundingClientRect();
        const before = vertical ? e.clientY < r.top : e.clientX < r.left;
        repeat(() => this.step(before ? -this.large : this.large))(e);
      });
      this.thumb.addEventListener('pointerdown', (e) => this.drag(e));
      el.addEventListener('keydown', (e) => {
        const s = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1,
          PageUp: -this.large, PageDown: this.large }[e.key];
        if (s) {
          this.step(s);
          e.preventDefault();
        }
      });
      el.addEventListener('wheel', (e) => {
        e.preventDefault();
        this.step(Math.sign(e.deltaY || e.deltaX) * 3);
      }, { passive: false });
    }
    // Towards the maximum by n (negative: towards the minimum).
    step(n) {
      this.onUser(this.value + n * Math.sign(this.max - this.min || 1));
    }
    set({ min, max, large, value }) {
      Object.assign(this, { min, max, large, value });
      // The vertical bar counts down from its top: its range is told lowest first.
      this.el.setAttribute('aria-valuemin', String(Math.min(min, max)));
      this.el.setAttribute('aria-valuemax', String(Math.max(min, max)));
      this.el.setAttribute('aria-valuenow', String(value));
      this.draw();
    }
    geometry() {
      const len = this.vertical ? this.el.clientHeight : this.el.clientWidth;
      const thick = this.vertical ? this.el.clientWidth : this.el.clientHeight;
      const arrow = Math.min(thick, len / 3);
      const track = Math.max(0, len - 2 * arrow);
      const span = Math.abs(this.max - this.min);
      // A finger needs a thumb it can find.
      const least = matchMedia('(pointer: coarse)').matches ? 44 : 8;
      const thumb = Math.min(track, Math.max(least, (track * this.large) / (span + this.large)));
      const at = span ? (this.value - this.min) / (this.max - this.min) : 0; // the thumb's share of the way
      return { len, thick, arrow, track, span, thumb, at };
    }
    draw() {
      const g = this.geometry();
      const pos = g.arrow + g.at * (g.track - g.thumb);
      const box = (el, a, b) => {
        if (this.vertical) Object.assign(el.style, { left: '0px', top: a + 'px', width: g.thick + 'px', height: b + 'px' });
        else Object.assign(el.style, { top: '0px', left: a + 'px', height: g.thick + 'px', width: b + 'px' });
      };
      box(this.less, 0, g.arrow);
      box(this.more, g.len - g.arrow, g.arrow);
      box(this.thumb, pos, g.thumb);
    }
    drag(e) {
      e.preventDefault();
      e.stopPropagation();
      const g = this.geometry();
      // The window may be drawn scaled: the pointer's way in the bar's own pixels.
      const scale = (this.vertical ? this.el.getBoundingClientRect().height / Math.max(1, g.len)
        : this.el.getBoundingClientRect().width / Math.max(1, g.len)) || 1;
      const start = this.vertical ? e.clientY : e.clientX;
      const move = (m) => {
        const d = ((this.vertical ? m.clientY : m.clientX) - start) / scale;
        const f = Math.min(1, Math.max(0, g.at + d / Math.max(1, g.track - g.thumb)));
        this.onUser(Math.round(this.min + f * (this.max - this.min)));
      };
      this.thumb.addEventListener('pointermove', move);
      whileHeld(e, this.thumb, () => this.thumb.removeEventListener('pointermove', move));
    }
  }

  // ---- F_GRAFU: its controls forward to the view and mirror it ----
  const graph = {
    open: false,
    names: [], // control number -> name
    id: {}, // control name -> number
    places: null,
    bars: {},
    ctx: null,
    dpr: 1,
    area: { width: 1, height: 1 },
    running: false, // the plotting timer, as the view has it
    loop: 0,
    last: 0,
    due: 0,
    ticks: 0, // ticks run since the window opened
    errFont: null, // the error label's font: an "x" and a line
    lastFocus: null, // the window's control that last had the keyboard
    size: [0, 0], // the inner size in twips as last laid out
    build() {
      const win = $('F_GRAFU');
      this.places = places('F_GRAFU');
      this.names = ids.F_GRAFU.items;
      this.names.forEach((n, i) => (this.id[n] = i));
      $('F_GRAFU-caption').textContent = texts.graphTitle;
      // Every control at its designed place in its strip.
      for (const name of ['Label4', 'T_Left', 'Label5', 'T_Right', 'Label7', 'T_Width', 'ComAutoSize',
        'Label8', 'T_TOP', 'Label9', 'T_SITA', 'Label10', 'T_height', 'chkErr', 'Check1',
        'Label1', 'Label2', 'TexSiki', 'ComCul', 'ComNormal', 'VScroll1', 'HScroll1'])
        put($(name), this.places[name]);
      $('Label10').style.width = 'auto'; // sized to its text
      $('Label10').style.height = 'auto';
      // The designed boxes are 180 twips high, less than a check box needs.
      for (const name of ['chkErr', 'Check1']) $(name).style.height = 'auto';
      this.ctx = $('PicDrow-canvas').getContext('2d');

      // User edits reach the view once; its own changes come back through mirror().
      for (const name of ['T_Left', 'T_Width', 'T_TOP', 'T_SITA', 'TexSiki'])
        $(name).addEventListener('input', () => fire('F_GRAFU', 'setText', $(name).value, this.id[name]));
      $('TexSiki').addEventListener('keydown', (e) => {
        if (e.key === 'Enter' && !e.isComposing) fire('F_GRAFU', 'ComCul_Click');
      });
      for (const name of ['HScroll1', 'VScroll1'])
        this.bars[name] = new ScrollBar($(name), name === 'VScroll1',
          (v) => fire('F_GRAFU', 'setBarValue', '', this.id[name], v), $(name === 'VScroll1' ? 'MnuMrbtvY' : 'MnuMrbtvX').textContent);
      for (const name of ['chkErr', 'Check1']) {
        const box = $(name).querySelector('input');
        box.addEventListener('click', () => fire('F_GRAFU', 'setChecked', '', this.id[name], box.checked ? 1 : 0));
      }
      for (const name of ['ComAutoSize', 'ComCul'])
        $(name).addEventListener('click', () => fire('F_GRAFU', name + '_Click'));
      $('ComNormal').addEventListener('click', () => this.ComNormal_Click());
      win.querySelector('.closebox').addEventListener('click', () => this.closeBox());
      popup.build();
      this.wireMouse();
      this.wireKeys();
      win.addEventListener('focusin', (e) => (this.lastFocus = e.target));
      // A resize lays the window out again; its first show has done so already.
      new ResizeObserver(() => {
        const size = this.innerTwips();
        if (!this.open || size.join() === this.size.join()) return;
        this.size = size;
        fire('F_GRAFU', 'resized', '', ...size);
      }).observe($('F_GRAFU-inner'));
    },
    innerTwips() {
      const inner = $('F_GRAFU-inner');
      return [Math.round(inner.clientWidth * TWIPS), Math.round(inner.clientHeight * TWIPS)];
    },
    // Its load asks for the formula before the window shows.
    show() {
      const win = $('F_GRAFU');
      const size = this.places.F_GRAFU;
      // The page's room, measured before a wider window can widen a phone's viewport.
      const pad = 2 * parseFloat(getComputedStyle($('desk')).paddingLeft);
      const room = { width: document.documentElement.clientWidth - pad, height: document.documentElement.clientHeight - pad };
      win.style.visibility = 'hidden';
      win.hidden = false;
      win.style.width = px(size.width) + 2 + 'px';
      win.style.height = px(size.height) + chromeHeight(win) + 'px';
      if (touch()) {
        // The page's width and height, for strips of rows a finger can use.
        win.style.width = Math.min(px(size.width) + 2, room.width) + 'px';
        win.style.height = Math.max(px(size.height) + chromeHeight(win), room.height) + 'px';
      }
      this.ticks = 0;
      this.open = true;
      this.size = this.innerTwips();
      // The ten sample graphs.
      fillMenu($('MnuMrbSampleGrafu'), tables.samples.texts,
        (k) => popup.choose(() => fire('F_GRAFU', 'MnuMrbSampleGrafu_Click', '', k)));
      // The formula's input box comes first; the window shows once it is closed.
      return Promise.resolve(fire('F_GRAFU', 'Form_Load', '', ...this.size)).then(() => {
        if (!this.open) return;
        win.style.visibility = '';
        fitWindows();
        // Where the keyboard starts, in view, the page unscrolled.
        $('T_Left').focus({ preventScroll: true });
        window.scrollTo(0, 0);
        $('T_Left').scrollIntoView({ block: 'nearest', inline: 'nearest' });
        document.title = texts.graphTitle;
        this.mirrorTimer();
      });
    },
    // The window closed by the user: the program ends when no window is left.
    closeBox() {
      this.close();
      if ($('Fmain').hidden) endProgram();
    },
    close() {
      if (!this.open) return;
      this.open = false;
      this.stopLoop();
      popup.close();
      fire('F_GRAFU', 'Form_Unload');
      $('F_GRAFU').hidden = true;
    },
    ComNormal_Click() {
      calc.show();
      this.close();
    },
    // 画像を保存: the module's picture (SVG) drawn into a canvas of its size,
    // and downloaded as PNG.
    saveImage(svg) {
      const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
      const img = new Image();
      img.onload = () => {
        const c = document.createElement('canvas');
        c.width = img.naturalWidth;
        c.height = img.naturalHeight;
        c.getContext('2d').drawImage(img, 0, 0);
        URL.revokeObjectURL(url);
        c.toBlob((png) => files.save('graph.png', png), 'image/png');
      };
      img.src = url;
    },
    // ---- the view's changes, mirrored ----
    mirror(name, { texts: t, numbers: n, bytes }) {
      if (name === 'image') return this.saveImage(bytes ?? new Uint8Array());
      const el = $(name);
      const rect = (k) => ({ left: n[k], top: n[k + 1], width: n[k + 2], height: n[k + 3] });
      switch (name) {
        case 'T_Left': case 'T_Width': case 'T_Right': case 'T_TOP': case 'T_SITA':
        case 'T_height': case 'T_kankaku': case 'TexSiki':
          if (el.value !== t[0]) el.value = t[0];
          break;
        case 'L_X_MIN': case 'L_X_MAX': case 'L_Y_MAX': case 'L_Y_MIN':
          if (el.textContent !== t[0]) el.textContent = t[0]; // resized, not moved, until the next layout
          put(el, rect(0), { size: false });
          $('PicDrow').setAttribute('aria-label', t[1]);
          break;
        case 'Laberr': {
          const g = rect(0);
          // Over the drawing area, as its sibling (a picture's own content is not read out).
          el.style.left = $('PicDrow').style.left;
          el.style.top = $('PicDrow').style.top;
          el.style.width = px(g.width) + 'px';
          el.style.height = px(g.height) + 'px';
          el.textContent = shown(t[0]); // what fits the area (the view keeps it whole)
          el.hidden = !n[4];
          break;
        }
        case 'HScroll1': case 'VScroll1': {
          const [min, max, large, value] = n;
          if (this.bars[name]) this.bars[name].set({ min, max, large, value });
          break;
        }
        case 'Check1': case 'chkErr':
          el.querySelector('input').checked = !!n[0];
          break;
        case 'MnuMrbPaint': case 'MnuMrbtvX': case 'MnuMrbtvY': case 'MnuMrbtvZiku': case 'MnuMrbtvSiki':
          el.setAttribute('aria-checked', n[0] ? 'true' : 'false');
          break;
        case 'Picture5': case 'Picture1': case 'Picture2': case 'Picture3':
          this.dock(n);
          break;
        case 'PicVal':
          put(el, rect(0));
          break;
        case 'PicDrow':
          this.placeArea(rect(0));
          el.setAttribute('aria-label', t[0]);
          break;
        case 'TimDrow':
          this.running = !!n[0];
          this.mirrorTimer();
          break;
      }
    },
    // Each strip's visibility and place, five numbers a strip.
    dock(n) {
      // The window's own control with the keyboard, also while a menu of it has it.
      const focus = $('F_GRAFU').contains(document.activeElement) ? document.activeElement : this.lastFocus;
      ['Picture5', 'Picture1', 'Picture2', 'Picture3'].forEach((name, i) => {
        const [visible, left, top, width, height] = n.slice(5 * i, 5 * i + 5);
        $(name).hidden = !visible;
        if (visible) put($(name), { left, top, width, height });
      });
      for (const b of Object.values(this.bars)) b.draw();
      // A hidden strip takes no keys: the drawing area takes the keyboard instead.
      if (focus && focus.closest('#F_GRAFU .strip[hidden]')) $('PicDrow').focus();
    },
    // The drawing area's picture is kept at the screen's pixel density.
    placeArea(g) {
      const el = $('PicDrow');
      put(el, g);
      const w = Math.max(1, px(g.width)), h = Math.max(1, px(g.height));
      const dpr = window.devicePixelRatio || 1;
      const canvas = $('PicDrow-canvas');
      if (canvas.width !== Math.round(w * dpr) || canvas.height !== Math.round(h * dpr) || this.dpr !== dpr) {
        canvas.width = Math.round(w * dpr);
        canvas.height = Math.round(h * dpr);
        canvas.style.width = w + 'px';
        canvas.style.height = h + 'px';
        this.wipe();
      }
      this.dpr = dpr;
      this.area = { width: w, height: h };
    },
    // A strip's depth in twips: its designed one, or on a touch screen what its
    // controls take wrapped across the window's width.
    stripDepth(strip, designed) {
      if (!touch()) return designed;
      const name = this.names[strip];
      if (name === 'Picture5') return TOUCH * TWIPS;
      const el = $(name);
      const keep = [el.hidden, el.style.width, el.style.height];
      el.hidden = false;
      el.style.width = $('F_GRAFU-inner').clientWidth + 'px';
      el.style.height = 'auto';
      const h = el.offsetHeight;
      [el.hidden, el.style.width, el.style.height] = keep;
      return Math.round(h * TWIPS);
    },
    labelSize(c, height) {
      const el = $(this.names[c]);
      return Math.round((height ? el.offsetHeight : el.offsetWidth) * TWIPS);
    },
    // The lines (which 0) and columns (1) of the error label's font that the area holds.
    errorRoom(which) {
      this.errFont ??= metrics($('PicDrow'), `bold 12pt ${getComputedStyle($('Laberr')).fontFamily}`);
      return Math.floor(which ? this.area.width / this.errFont.x : this.area.height / this.errFont.line);
    },
    // Whether a text fits the drawing area as the label wraps it.
    errorFits(text) {
      if (!this.errProbe) {
        this.errProbe = document.createElement('div');
        this.errProbe.className = 'error-probe';
        this.errProbe.setAttribute('aria-hidden', 'true');
        $('PicVal').append(this.errProbe);
      }
      const p = this.errProbe;
      p.style.width = this.area.width + 'px';
      p.textContent = shown(text);
      return p.getBoundingClientRect().height <= this.area.height;
    },
    // ---- the drawing area: whole device pixels, which the module sets ----
    canvasSize(which) {
      const c = $('PicDrow-canvas');
      return [c.width, c.height, this.dpr][which];
    },
    wipe() {
      const c = this.ctx;
      c.fillStyle = '#ffffff';
      c.fillRect(0, 0, c.canvas.width, c.canvas.height);
    },
    fill(x, y, width, height, r, g, b) {
      const c = this.ctx;
      c.fillStyle = `rgb(${r},${g},${b})`;
      c.fillRect(x, y, width, height);
    },
    // ---- mouse and touch ----
    buttons(e) {
      return e.buttons & 7; // 1 left, 2 right, 4 middle, as the window numbers them
    },
    button(e) {
      return [1, 4, 2][e.button] || 0;
    },
    // Where a pointer is, in the area's own pixels also while the window is drawn scaled.
    logical(e) {
      const r = $('PicDrow-canvas').getBoundingClientRect();
      const x = ((e.clientX - r.left) * this.area.width) / Math.max(1, r.width);
      const y = ((e.clientY - r.top) * this.area.height) / Math.max(1, r.height);
      return [(x / Math.max(1, this.area.width - 1)) * 10000,
        10000 - (y / Math.max(1, this.area.height - 1)) * 10000];
    },
    // The arrow keys and Page Up/Down move the view as the bars' small and
    // large changes do; with Ctrl, the x range by a page (as on the desktop).
    wireKeys() {
      // Each key's view key alone and with Ctrl, by the rules' names.
      const keys = { ArrowLeft: ['Left', 'PageLeft'], ArrowRight: ['Right', 'PageRight'],
        ArrowUp: ['Up', 'PageUp'], ArrowDown: ['Down', 'PageDown'],
        PageUp: ['PageUp', 'PageLeft'], PageDown: ['PageDown', 'PageRight'] };
      $('PicDrow').addEventListener('keydown', (e) => {
        const k = keys[e.key];
        if (!k || e.altKey || e.metaKey || e.shiftKey) return;
        e.preventDefault();
        fire('F_GRAFU', 'PicDrow_KeyDown', '', tables.viewKeys.texts.indexOf(k[e.ctrlKey ? 1 : 0]));
      });
    },
    wireMouse() {
      const area = $('PicDrow');
      const frame = $('PicVal');
      let press = null; // a touch held still opens the menu
      area.addEventListener('pointerdown', (e) => {
        if (e.pointerType === 'mouse') area.setPointerCapture(e.pointerId);
        if (e.pointerType === 'touch') {
          clearTimeout(press && press.timer);
          press = { x: e.clientX, y: e.clientY,
            timer: setTimeout(() => { press = null; popup.open(e.clientX, e.clientY); }, 500) };
        }
      });
      area.addEventListener('pointermove', (e) => {
        if (press && Math.hypot(e.clientX - press.x, e.clientY - press.y) > 10) {
          clearTimeout(press.timer);
          press = null;
        }
        const b = e.pointerType === 'touch' ? (e.buttons ? 1 : 0) : this.buttons(e);
        fire('F_GRAFU', 'PicDrow_MouseMove', '', b, ...this.logical(e));
      });
      // The pop-up menu for the button released, where it was released.
      const popupOn = (e) => {
        if (fire('F_GRAFU', 'PicDrow_MouseUp', '', this.button(e)) > 0) popup.open(e.clientX, e.clientY);
      };
      const cancelPress = () => {
        if (press) clearTimeout(press.timer);
        press = null;
      };
      area.addEventListener('pointerup', (e) => {
        cancelPress();
        if (e.pointerType === 'mouse') popupOn(e);
      });
      area.addEventListener('pointercancel', cancelPress);
      for (const name of ['L_X_MIN', 'L_X_MAX', 'L_Y_MAX', 'L_Y_MIN'])
        $(name).addEventListener('pointerup', popupOn);
      frame.addEventListener('pointerup', (e) => {
        if (e.target !== frame) return;
        fire('F_GRAFU', 'PicVal_MouseUp', '', this.button(e), e.offsetX * TWIPS, e.offsetY * TWIPS);
      });
      $('F_GRAFU').addEventListener('contextmenu', (e) => {
        if (e.target.closest('#PicVal')) e.preventDefault();
      });
    },
    // ---- the plotting timer: as many ticks per frame as a 1 ms timer gives ----
    mirrorTimer() {
      if (this.open && this.running) {
        if (!this.loop) {
          this.last = performance.now();
          this.due = 0;
          this.loop = requestAnimationFrame((t) => this.frame(t));
        }
      } else {
        this.stopLoop();
      }
    },
    stopLoop() {
      if (this.loop) cancelAnimationFrame(this.loop);
      this.loop = 0;
    },
    frame(now) {
      this.loop = 0;
      if (!this.open || !this.running) return;
      // A frame late (after a dialog, or a tab in the background) catches up no
      // more than a timer would: its missed intervals are not made up.
      const elapsed = Math.min(Math.max(0, now - this.last), 50);
      this.last = now;
      this.due += elapsed;
      const start = performance.now();
      let ran = 0;
      // Each tick runs to its end; when ticks take longer than their millisecond,
      // the frame stops when its time is spent, as a busy timer falls behind.
      while (ran < Math.floor(this.due) && performance.now() - start < Math.max(elapsed, 1)) {
        const k = fire('F_GRAFU', 'TimDrow_Timer', '', Math.min(16, Math.floor(this.due) - ran));
        if (typeof k !== 'number') {
          // A formula's dialog holds the tick: the timer goes on once it is closed.
          k.then(() => {
            this.last = performance.now();
            this.due = 0;
            this.mirrorTimer();
          });
          return;
        }
        if (k <= 0) break; // the timer stopped, or a dialog is open
        ran += k;
      }
      this.ticks += ran;
      this.due = Math.min(this.due - ran, 1);
      if (this.open && this.running && !this.loop)
        this.loop = requestAnimationFrame((t) => this.frame(t));
    },
  };

  // ---- the pop-up menu ----
  const popup = {
    build() {
      const menu = $('MnuMouseRightBbtton');
      const on = (id, fn) => $(id).addEventListener('click', () => this.choose(fn));
      for (const id of ['MnuMrbCal', 'MnuMrbPaint', 'MnuMrbtvAllToolTrue', 'MnuMrbtvAllToolFalse',
        'MnuMrbSaveImage'])
        on(id, () => fire('F_GRAFU', id + '_Click'));
      ['MnuMrbtvX', 'MnuMrbtvY', 'MnuMrbtvZiku', 'MnuMrbtvSiki'].forEach((id, i) =>
        on(id, () => fire('F_GRAFU', 'MnuMrbtv_Click', '', i)));
      for (const sub of menu.querySelectorAll('.submenu')) {
        const openSub = () => {
          for (const s of menu.querySelectorAll('.submenu')) {
            s.classList.toggle('open', s === sub);
            s.querySelector('.popup').classList.toggle('open', s === sub);
            s.querySelector('.subtitle').setAttribute('aria-expanded', String(s === sub));
          }
          placeOnScreen(sub.querySelector('.popup'), sub.querySelector('.subtitle').getBoundingClientRect(), true);
        };
        sub.querySelector('.subtitle').setAttribute('aria-haspopup', 'menu');
        sub.querySelector('.subtitle').setAttribute('aria-expanded', 'false');
        sub.addEventListener('mouseenter', openSub);
        sub.querySelector('.subtitle').addEventListener('click', openSub);
      }
      document.addEventListener('pointerdown', (e) => {
        if (!menu.hidden && !e.target.closest('#MnuMouseRightBbtton')) this.close();
      });
      document.addEventListener('keydown', (e) => {
        if (!menu.hidden) this.keydown(e);
      });
    },
    // As a menu does: arrows walk the items, Right opens a submenu, Left or
    // Escape closes one, Return or Space chooses.
    keydown(e) {
      const menu = $('MnuMouseRightBbtton');
      const open = menu.querySelector('.submenu.open');
      const level = open && open.contains(document.activeElement) && !document.activeElement.classList.contains('subtitle')
        ? open.querySelector(':scope > .popup') : menu;
      const items = Array.from(level.children).flatMap((c) =>
        c.classList.contains('submenu') ? [c.querySelector('.subtitle')] : c.tagName === 'BUTTON' ? [c] : []);
      const i = items.indexOf(document.activeElement);
      if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
        items[(i + (e.key === 'ArrowDown' ? 1 : -1) + items.length) % items.length].focus();
      } else if (e.key === 'ArrowRight' && document.activeElement.classList.contains('subtitle')) {
        document.activeElement.click();
        document.activeElement.parentElement.querySelector(':scope > .popup button').focus();
      } else if ((e.key === 'ArrowLeft' || e.key === 'Escape') && level !== menu) {
        open.classList.remove('open');
        open.querySelector('.popup').classList.remove('open');
        open.querySelector('.subtitle').focus();
      } else if (e.key === 'Escape') {
        this.close();
      } else {
        return;
      }
      e.preventDefault();
    },
    open(x, y) {
      const menu = $('MnuMouseRightBbtton');
      menu.hidden = false;
      menu.classList.add('open');
      placeOnScreen(menu, { left: x, right: x, top: y, bottom: y });
      this.returnTo = document.activeElement;
      menu.querySelector('button').focus();
    },
    close() {
      const menu = $('MnuMouseRightBbtton');
      if (menu.hidden) return;
      menu.hidden = true;
      for (const s of menu.querySelectorAll('.open')) s.classList.remove('open');
      if (this.returnTo && this.returnTo.focus && !$('F_GRAFU').hidden) this.returnTo.focus();
    },
    choose(fn) {
      this.close();
      fn();
    },
  };

  // ---- the keys both windows answer to beyond their access keys ----
  document.addEventListener('keydown', (e) => {
    const win = active();
    if (!win || win.id === 'frmAbout') return;
    const ctrl = e.ctrlKey && !e.altKey && !e.metaKey && !e.shiftKey;
    if (e.key === 'F1' && plain(e)) {
      menus.closeAll();
      if (win.id === 'Fmain') fire('Fmain', 'm_help_help_Click');
      else fire('F_GRAFU', 'help');
    } else if (ctrl && e.code === 'KeyQ') {
      // The program ends with its window.
      if (win.id === 'Fmain') calc.close();
      else graph.closeBox();
    } else if (ctrl && e.code === 'KeyG' && win.id === 'Fmain') {
      $('comGrafu').click();
    } else if (win.id === 'F_GRAFU' && (e.key === 'ContextMenu' || (e.key === 'F10' && e.shiftKey))) {
      // The pop-up menu from the keyboard, from any control without a menu of its own.
      const focus = document.activeElement;
      if (focus && focus.matches('input[type=text]') && e.key === 'F10') return;
      const r = (focus && win.contains(focus) ? focus : $('PicDrow')).getBoundingClientRect();
      popup.open(r.left + r.width / 2, r.top + r.height / 2);
    } else {
      return;
    }
    e.preventDefault();
  });

  // ---- the access keys of the active window ----
  document.addEventListener('keydown', (e) => {
    if (!e.altKey || e.ctrlKey || e.metaKey || e.key.length !== 1) return;
    const win = active();
    const key = e.key.toUpperCase();
    const hit = (accessKeys.get(win) || []).find((k) => k.key === key && !k.target.closest('[hidden]'));
    if (!hit) return;
    e.preventDefault();
    if (hit.target.classList.contains('menutitle')) menus.open(hit.target.parentElement);
    else if (!hit.target.disabled) hit.target.click();
  });

  // ---- what the page keeps in the browser's storage (IndexedDB) ----
  // The calculator's answers and input history (one text the module writes and
  // reads back) and the added files come back on the next visit, as the
  // desktop's history file does. Where the browser has no storage, or a write
  // fails (the storage is full), the strip says so once; the open page loses
  // nothing.
  const kept = {
    db: null, // a promise of the database
    dirty: false,
    told: false,
    open() {
      this.db = new Promise((ok, fail) => {
        const req = indexedDB.open('pokoran', 1);
        req.onupgradeneeded = () => {
          req.result.createObjectStore('session');
          req.result.createObjectStore('files');
        };
        req.onsuccess = () => ok(req.result);
        req.onerror = () => fail(req.error);
      });
      this.db.catch((e) => this.failed(e));
      return this.db;
    },
    // One transaction over `stores`; its result once it is done.
    async step(stores, mode, fn) {
      const db = await this.db;
      return new Promise((ok, fail) => {
        const tx = db.transaction(stores, mode);
        let result;
        tx.oncomplete = () => ok(result);
        tx.onerror = tx.onabort = () => fail(tx.error || new Error('the storage refused'));
        try {
          const req = fn(tx);
          if (req) req.onsuccess = () => (result = req.result);
        } catch (e) {
          tx.abort();
          fail(e);
        }
      });
    },
    // What the last visit left: the calculator's text and the files, read in one
    // transaction (the page waits for it before it starts).
    async load() {
      try {
        this.open();
        const got = {};
        await this.step(['session', 'files'], 'readonly', (tx) => {
          const read = (name, req) => (req.onsuccess = () => (got[name] = req.result));
          read('session', tx.objectStore('session').get('calculator'));
          read('names', tx.objectStore('files').getAllKeys());
          read('bytes', tx.objectStore('files').getAll());
        });
        const names = got.names || [], bytes = got.bytes || [];
        return { session: typeof got.session === 'string' ? got.session : '', files: names.map((n, i) => [n, bytes[i]]) };
      } catch (e) {
        this.failed(e);
        return { session: '', files: [] };
      }
    },
    // The calculator's state is written as soon as the event that changed it
    // is done (drain), so that a reload right after it finds it.
    changed() {
      this.dirty = true;
    },
    saveSession() {
      if (!this.dirty || !M || !P || depth) return;
      this.dirty = false;
      if (fire('Page', 'keptSession') < 0) {
        this.dirty = true;
        return;
      }
      const text = page.last[2].texts[0];
      this.step(['session'], 'readwrite', (tx) => tx.objectStore('session').put(text, 'calculator'))
        .catch((e) => this.failed(e));
    },
    saveFile(name, bytes) {
      this.step(['files'], 'readwrite', (tx) => tx.objectStore('files').put(bytes, name)).catch((e) => this.failed(e));
    },
    removeFile(name) {
      this.step(['files'], 'readwrite', (tx) => tx.objectStore('files').delete(name)).catch((e) => this.failed(e));
    },
    async clear() {
      await this.step(['session', 'files'], 'readwrite', (tx) => {
        tx.objectStore('session').clear();
        tx.objectStore('files').clear();
      });
    },
    failed(e) {
      if (this.told) return;
      this.told = true;
      $('keptNote').textContent = 'ブラウザーに保存できませんでした（' + (e && (e.name || e.message) || e) +
        '）。このページを閉じると、答えと入力の履歴と追加したファイルは残りません。';
    },
  };

  // ---- the page's files: kept by the module, listed, saved and removed here ----
  const files = {
    build() {
      $('fileAdd').addEventListener('click', () => $('filePick').click());
      // What the browser keeps goes, and the program starts afresh without it.
      $('keptClear').addEventListener('click', () => {
        if (depth) return;
        kept.clear().catch((e) => kept.failed(e)).finally(() => {
          if (!swapPage({ keepFiles: false })) return;
          fire('Files', 'list');
          $('fileNote').textContent = '';
        });
      });
      $('filePick').addEventListener('change', (e) => {
        const list = Array.from(e.target.files, (file) => ({ file, name: file.name }));
        e.target.value = '';
        this.add(list);
      });
      document.addEventListener('dragover', (e) => {
        if (!e.dataTransfer.types.includes('Files')) return;
        e.preventDefault();
        document.body.classList.add('dropping');
      });
      document.addEventListener('dragleave', (e) => {
        if (!e.relatedTarget) document.body.classList.remove('dropping');
      });
      document.addEventListener('drop', (e) => {
        document.body.classList.remove('dropping');
        if (!e.dataTransfer.files.length) return;
        e.preventDefault();
        this.add(this.dropped(e.dataTransfer));
      });
      fire('Files', 'list');
    },
    // What was dropped: each file, and each folder by its name (a folder is
    // not added: its files would land under names the user did not choose).
    dropped(transfer) {
      const items = Array.from(transfer.items || []).filter((it) => it.kind === 'file');
      if (!items.length) return Array.from(transfer.files, (file) => ({ file, name: file.name }));
      return items.map((it) => {
        const entry = it.webkitGetAsEntry ? it.webkitGetAsEntry() : null;
        const file = it.getAsFile();
        if (entry && entry.isDirectory) return { name: entry.name, folder: true };
        return { file, name: file ? file.name : entry ? entry.name : '' };
      });
    },
    // Each file into the page's folder; those that could not be added are
    // named, with why, in the strip.
    async add(list) {
      const skipped = [];
      for (const { file, name, folder } of list) {
        if (folder || !file) {
          skipped.push(`${name}（フォルダー）`);
          continue;
        }
        let bytes;
        try {
          bytes = new Uint8Array(await file.arrayBuffer());
        } catch {
          // a folder some browsers hand over as a file, or a file gone meanwhile
          skipped.push(`${name}（読めません）`);
          continue;
        }
        if (!this.put(name, bytes)) skipped.push(`${name}（追加できません）`);
      }
      $('fileNote').textContent = skipped.length ? `追加しなかったもの：${skipped.join('、')}` : '';
    },
    // A file into the page's folder, in place of one of its name.
    // False for a name that cannot name a file of the folder. While a dialog
    // holds a run the file waits until the run has ended.
    put(name, bytes, { keep = true } = {}) {
      const ptr = M._malloc(Math.max(1, bytes.length));
      M.HEAPU8.set(bytes, ptr);
      const r = withText(name, (namePtr, length) => M._pk_file(P, namePtr, length, ptr, bytes.length));
      M._free(ptr);
      if (r < 0 && depth) after.push(() => this.put(name, bytes, { keep }));
      if (r > 0 && keep) kept.saveFile(name, bytes);
      return r !== 0;
    },
    mirror(item, { texts: t, bytes }) {
      if (item === 0) this.show(t);
      else this.save(t[0], bytes ?? new Uint8Array());
    },
    save(name, bytes) {
      const url = URL.createObjectURL(new Blob([bytes]));
      const a = document.createElement('a');
      a.href = url;
      a.download = name.replace(/^.*\//, '');
      a.click();
      setTimeout(() => URL.revokeObjectURL(url), 1000);
    },
    show(names) {
      const ul = $('fileList');
      ul.textContent = '';
      for (const name of names) {
        const li = document.createElement('li');
        li.append(name);
        const save = document.createElement('button');
        save.type = 'button';
        save.textContent = '保存';
        save.addEventListener('click', () => fire('Files', 'save', name));
        const drop = document.createElement('button');
        drop.type = 'button';
        drop.textContent = '削除';
        drop.addEventListener('click', () => {
          if (fire('Files', 'remove', name) >= 0) kept.removeFile(name);
        });
        li.append(save, drop);
        ul.append(li);
      }
    },
  };

  // ---- what the page itself is asked: a run, a calculation (for its tests and scripts) ----
  const page = {
    last: [], // the module's answers: run, calculate, kept
  };

  // ---- start ----
  // The program's folder is the page's.
  const folder = location.href.replace(/[?#].*$/, '').replace(/\/[^/]*$/, '');
  // A page of the module; the files of the one before stay.
  function newPage(previous = 0) {
    P = withText(folder, (ptr, length) => M._pk_new(ptr, length, previous));
    readTables();
    texts = textsTable();
  }
  // A fresh page in place of the running one, once nothing of the old one is
  // under way (a dialog may hold its run, which must not outlive it); false
  // when refused.
  function swapPage({ keepFiles }) {
    if (depth) return false;
    graph.close();
    const old = P;
    newPage(keepFiles ? old : 0);
    M._pk_delete(old);
    calc.show();
    return true;
  }
  // Should the module ever stop (it cannot go on after a trap), the program has
  // ended: the page says so rather than leave dead windows.
  function stopped() {
    for (const w of [$('Fmain'), $('F_GRAFU'), $('frmAbout'), $('MnuMouseRightBbtton')]) w.hidden = true;
    $('ended').hidden = false;
  }
  // Offline after the first visit, and the next version once the server has it;
  // registered once the page has loaded, so that its caching does not slow the
  // page's own first start.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    const register = () => navigator.serviceWorker.register('sw.js').catch(() => {
      // a browser that keeps no workers (a private window may not): the page works online
    });
    if (document.readyState === 'complete') register();
    else window.addEventListener('load', register, { once: true });
  }
  const lastVisit = typeof indexedDB === 'undefined'
    ? (kept.failed(new Error('IndexedDB')), Promise.resolve({ session: '', files: [] })) : kept.load();
  Promise.all([createPokoran({ pk: hooks, onAbort: stopped }), lastVisit]).then(([module, last]) => {
    M = module;
    newPage();
    document.title = texts.title;
    // What the last visit kept, before the calculator loads.
    if (last.session) fire('Page', 'restoreSession', last.session);
    for (const [name, bytes] of last.files) files.put(name, bytes, { keep: false });
    applyTexts();
    calc.build();
    about.build();
    graph.build();
    files.build();
    calc.show();
    performance.mark('pokoran-ready');
    registerWorker();
    // For the page's tests and for whoever scripts the page: the same engine.
    // A run asked for while another waits for its dialog is refused.
    const refused = Object.freeze({ text: '', failed: true, report: '', errors: [], refused: true });
    window.pokoran = {
      // A run that opens a dialog gives a promise of its result.
      run(text) {
        const read = () => {
          const { texts: [result, report], numbers: [failed, ...errors] } = page.last[0];
          return { text: result, failed: !!failed, report, errors };
        };
        const r = fire('Page', 'run', text);
        if (r === -1) return refused;
        return typeof r === 'number' ? read() : r.then(read);
      },
      calculate(input) {
        const read = () => {
          const { texts: [entry, report], numbers: [kind] } = page.last[1];
          return { kind: ['exit', 'empty', 'answer', 'failed'][kind], entry, report };
        };
        const r = fire('Page', 'calculate', input);
        if (r === -1) return { kind: 'refused', entry: '', report: '' };
        return typeof r === 'number' ? read() : r.then(read);
      },
      // A fresh engine, as a new start of the program gives (the windows start
      // afresh too); the page's files stay.
      restart: () => swapPage({ keepFiles: true }),
      // A file of the page's folder: its bytes, or a text written in UTF-8.
      putFile: (name, content) =>
        files.put(name, typeof content === 'string' ? new TextEncoder().encode(content) : content),
      clipboard: () => ownClipboard,
      get ticks() {
        return graph.ticks;
      },
    };
  });
})();
