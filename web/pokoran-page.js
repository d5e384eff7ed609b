// The page's glue: it starts the module (pokoran.js, pokoran.wasm), wires the
// controls to the windows' rules inside it and draws what they say. No rule of
// the windows lives here: calculating, the answer list's texts, the graph's
// fields, bars, layout, ticks and auto-range are all the module's.
'use strict';

(() => {
  const TWIPS = 15; // twips per CSS pixel: 1440 per inch, 96 pixels per inch
  const $ = (id) => document.getElementById(id);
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

  // ---- the module ----
  let M = null; // the module
  let P = 0; // the page's handle inside it

  // Hands fn a copy of the text in the module's memory and its length, for the call only.
  function withText(text, fn) {
    const s = String(text);
    const bytes = 2 * s.length + 2;
    const ptr = M._malloc(bytes);
    M.stringToUTF16(s, ptr, bytes);
    const r = fn(ptr, s.length);
    M._free(ptr);
    return r;
  }
  const pushArg = (text) => withText(text, (ptr, length) => M._pk_arg(P, ptr, length));
  // Calls pk_NAME with its text arguments pushed first; the call's own numbers follow.
  function call(name, texts = [], ...numbers) {
    for (const t of texts) pushArg(t);
    return M['_pk_' + name](P, ...numbers);
  }
  // A text of the module's memory, every unit as it is (NUL and lone surrogates too).
  function text(ptr, length) {
    const units = M.HEAPU16.subarray(ptr >> 1, (ptr >> 1) + length);
    let s = '';
    for (let i = 0; i < length; i += 8192) s += String.fromCharCode.apply(null, units.subarray(i, i + 8192));
    return s;
  }
  function outs() {
    const n = M._pk_out_count(P);
    const list = [];
    for (let i = 0; i < n; i++) list.push(text(M._pk_out_data(P, i), M._pk_out_length(P, i)));
    return list;
  }
  const nums = () => Array.from({ length: 8 }, (_, i) => M._pk_num(P, i));
  // 0: the function menu's entries, 1: the sample graphs, 2: the graph's controls.
  function list(which) {
    call('list', [], which);
    return outs();
  }
  function places(which) {
    call('places', [], which);
    const table = {};
    for (const row of outs()) {
      const [name, left, top, width, height] = row.split(' ');
      table[name] = { left: +left, top: +top, width: +width, height: +height };
    }
    return table;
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

  // ---- the platform's side in the page ----
  let ownClipboard = '';
  const hooks = {
    text,
    alert(text, captionText) {
      window.alert(captionText + '\n\n' + shown(text));
    },
    prompt(promptText, captionText, initial) {
      const answer = window.prompt(captionText + '\n\n' + shown(promptText), initial);
      return answer === null ? '' : answer; // cancelled
    },
    // A dialog's room: half the screen's height in lines, its width in columns.
    room(which) {
      const m = metrics(document.body);
      return Math.floor(which ? screen.availWidth / m.x : screen.availHeight / 2 / m.line);
    },
    copy(text) {
      ownClipboard = text;
      const fallback = () => copyBySelection(text);
      if (navigator.clipboard && window.isSecureContext)
        navigator.clipboard.writeText(text).catch(fallback);
      else fallback();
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
    // the graph window's callbacks
    changed: (c) => graph.changed(c),
    labelSize: (c, height) => graph.labelSize(c, height),
    wipe: () => graph.wipe(),
    line: (...a) => graph.line(...a),
    dot: (...a) => graph.dot(...a),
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
  function copyBySelection(text) {
    const keep = document.activeElement;
    const area = document.createElement('textarea');
    area.value = text;
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.append(area);
    area.select();
    try {
      document.execCommand('copy');
    } catch (e) {
      // the page's own copy still holds it
    }
    area.remove();
    if (keep && keep.focus) keep.focus();
  }
  // What the user copies or pastes in the page is what the page's copy holds.
  document.addEventListener('copy', (e) => {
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
    call('clipboard_note', [text]);
  }

  // ---- windows ----
  let texts = {};
  const active = () => [$('frmAbout'), $('Fmain'), $('F_GRAFU')].find((w) => !w.hidden && !w.inert);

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

  // ---- Fmain ----
  const calc = {
    places: null,
    selected: -1,
    entries: [],
    build() {
      const win = $('Fmain');
      this.places = places(0);
      $('Fmain-caption').textContent = texts.title;
      for (const el of win.querySelectorAll('[data-caption]')) caption(el, el.dataset.caption, win);
      for (const id of ['comCalSt', 'comToClipBoard', 'comIns', 'comGrafu', 'comExit'])
        put($(id), this.places[id]);
      // Alt+M belongs to the menu "数学関数(&M)"; the button keeps its caption.
      const list = accessKeys.get(win);
      accessKeys.set(win, list.filter((k) => k.target !== $('comGrafu')));

      $('comCalSt').addEventListener('click', () => this.comCalSt_Click());
      $('comToClipBoard').addEventListener('click', () => this.comToClipBoard_Click());
      $('comIns').addEventListener('click', () => this.comIns_Click());
      $('comGrafu').addEventListener('click', () => this.comGrafu_Click());
      $('comExit').addEventListener('click', () => this.close());
      $('m_file_exit').addEventListener('click', () => this.close());
      win.querySelector('.closebox').addEventListener('click', () => this.close());
      $('m_help_help').addEventListener('click', () => this.m_help_help_Click());
      $('m_help_version').addEventListener('click', () => this.m_help_version_Click());
      $('txtInp').addEventListener('keydown', (e) => this.txtInp_KeyDown(e));
      const lis = $('lisAns');
      // The entry of the row an event is on, by its place in the list; -1 for none.
      const entryAt = (e) => Array.prototype.indexOf.call(lis.children, e.target.closest('[role="option"]'));
      lis.addEventListener('mousedown', (e) => {
        const i = entryAt(e);
        if (i >= 0) this.select(i);
      });
      lis.addEventListener('dblclick', () => this.lisAns_DblClick());
      lis.addEventListener('keydown', (e) => this.lisAns_KeyDown(e));
      lis.addEventListener('dragstart', (e) => {
        const i = entryAt(e);
        if (i < 0) return;
        e.dataTransfer.setData('text/plain', this.entries[i]);
        e.dataTransfer.effectAllowed = 'copy';
      });
      new ResizeObserver(() => this.Form_Resize()).observe($('Fmain-inner'));
      menus.wire(win);
    },
    // A fresh window: an empty list, then its load.
    show() {
      const win = $('Fmain');
      document.title = texts.title;
      const panel = this.places.Picture1;
      const exit = this.places.comExit;
      const needed = px(exit.top + exit.height + this.places.comCalSt.top);
      win.hidden = false;
      win.style.width = px(this.places.Fmain.width) + 'px';
      win.style.height = Math.max(px(this.places.Fmain.height), needed + chromeHeight(win)) + 'px';
      $('Fmain-Picture1').style.width = px(panel.width) + 'px';
      $('txtInp').style.height = px(this.places.txtInp.height) + 'px';
      $('txtInp').maxLength = call('input_limit');
      this.entries = [];
      this.selected = -1;
      $('lisAns').textContent = '';
      this.Form_Load();
      // What an earlier window of the program left.
      const selected = call('session_take');
      for (const entry of outs()) this.appendEntry(entry, false);
      this.select(selected);
      this.Form_Resize();
      $('txtInp').focus(); // typing starts a calculation at once
    },
    Form_Load() {
      call('calc_load');
      $('txtInp').value = '';
      fillMenu($('m_function'), list(0), (k) => this.m_function_Click(k));
    },
    Form_Resize() {
      const inner = $('Fmain-inner');
      const panel = $('Fmain-Picture1');
      const W = inner.clientWidth, H = inner.clientHeight;
      // Picture1 is docked to the right edge over the full inner height.
      panel.style.left = W - panel.offsetWidth + 'px';
      panel.style.top = '0px';
      panel.style.height = H + 'px';
      const lis = $('lisAns'), inp = $('txtInp');
      const gap = this.places.gap;
      M._pk_fmain_resize(P, W, H, px(gap.width), px(gap.height), panel.offsetWidth,
        inp.offsetHeight, lis.offsetWidth, lis.offsetHeight);
      const [ll, lt, lw, lh, il, it, iw] = nums();
      Object.assign(lis.style, { left: ll + 'px', top: lt + 'px', width: lw + 'px', height: lh + 'px' });
      Object.assign(inp.style, { left: il + 'px', top: it + 'px', width: iw + 'px' });
    },
    say(text, captionText = texts.title) {
      hooks.alert(text, captionText);
    },
    select(i) {
      const rows = $('lisAns').children;
      if (this.selected >= 0 && rows[this.selected]) rows[this.selected].setAttribute('aria-selected', 'false');
      this.selected = i;
      if (i >= 0 && rows[i]) {
        rows[i].setAttribute('aria-selected', 'true');
        rows[i].scrollIntoView({ block: 'nearest' });
      }
    },
    appendEntry(entry, keepLimit) {
      const lis = $('lisAns');
      const row = document.createElement('div');
      row.setAttribute('role', 'option');
      row.draggable = true;
      call('shown_entry', [entry]);
      row.textContent = outs()[0]; // the list keeps the whole entry
      lis.append(row);
      this.entries.push(entry);
      if (keepLimit && M._pk_over_limit(this.entries.length)) {
        lis.firstElementChild.remove();
        this.entries.shift();
        if (this.selected >= 0) this.selected--;
      }
      this.select(this.entries.length - 1);
    },
    selectedEntry() {
      return this.selected >= 0 ? this.entries[this.selected] : null;
    },
    comCalSt_Click() {
      const input = $('txtInp');
      const entered = input.value;
      const kind = call('calculate', [entered]);
      const [entry, report] = outs();
      call('history_record', [entered], kind);
      switch (kind) {
        case 0: // exit
          endProgram();
          return;
        case 1: // empty: the entry limit is not applied here
          this.appendEntry(entry, false);
          return;
        case 3: // failed
          this.say(report);
          this.appendEntry(entry, true);
          input.focus();
          break;
        default:
          this.appendEntry(entry, true);
          input.value = '';
      }
    },
    comToClipBoard_Click() {
      const entry = this.selectedEntry();
      if (entry === null) return this.say(texts.noSelection);
      call('answer_of', [entry]);
      call('clipboard_set', [outs()[0]]);
    },
    comIns_Click() {
      const entry = this.selectedEntry();
      if (entry === null) return this.say(texts.noSelection);
      call('question_of', [entry]);
      const q = outs();
      if (!q.length) return;
      $('txtInp').value = q[0];
      $('txtInp').focus(); // the question is back to be edited, wherever the key was pressed
    },
    comGrafu_Click() {
      // The answers stay with the program across the graph window.
      call('session_keep', this.entries, this.selected);
      graph.show();
      this.hide();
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
    lisAns_DblClick() {
      const entry = this.selectedEntry();
      call('details_of', [entry === null ? '' : entry]);
      const d = outs();
      if (!d.length) return this.say(texts.noFormula);
      this.say(d[0], texts.detailsTitle);
    },
    lisAns_KeyDown(e) {
      const n = this.entries.length;
      if (!n) return;
      if (plain(e) && (e.key === 'Enter' || e.key === ' ')) {
        // The entry under the keyboard is the one a click would have selected.
        if (this.selected < 0) this.select(n - 1);
        e.preventDefault();
        if (!e.repeat) this.lisAns_DblClick();
        return;
      }
      const step = { ArrowDown: 1, ArrowUp: -1, PageDown: 10, PageUp: -10 }[e.key];
      if (step) {
        this.select(Math.max(0, Math.min(n - 1, (this.selected < 0 ? -1 : this.selected) + step)));
        e.preventDefault();
      } else if (e.key === 'Home' || e.key === 'End') {
        this.select(e.key === 'Home' ? 0 : n - 1);
        e.preventDefault();
      }
    },
    txtInp_KeyDown(e) {
      if (e.isComposing) return;
      if (e.key === 'Enter') this.comCalSt_Click();
      if (!plain(e)) return;
      const input = $('txtInp');
      if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
        call('history_walk', [input.value], e.key === 'ArrowUp' ? 1 : 0);
        const shownText = outs();
        if (shownText.length) input.value = shownText[0];
        e.preventDefault();
      } else if (e.key === 'Escape') {
        call('history_restart');
        input.value = '';
        e.preventDefault();
      }
    },
    m_function_Click(k) {
      const input = $('txtInp');
      const item = $('m_function').children[k];
      if (!item) return;
      const start = input.selectionStart ?? input.value.length;
      const length = (input.selectionEnd ?? start) - start;
      const caret = call('insert_function', [item.textContent, input.value], start, length);
      const [inserted, after] = outs();
      input.focus();
      input.setSelectionRange(start, start + length);
      // Replaces the selection and keeps the field's undo.
      if (!document.execCommand('insertText', false, inserted) || input.value !== after)
        input.value = after;
      input.setSelectionRange(caret, caret);
      menus.closeAll();
    },
    m_help_help_Click() {
      menus.closeAll();
      call('help');
      const report = outs()[0];
      if (report) this.say(report);
    },
    m_help_version_Click() {
      menus.closeAll();
      about.show($('Fmain'));
    },
  };

  // ---- the menu bar ----
  const menus = {
    wire(win) {
      for (const menu of win.querySelectorAll('.menu')) {
        const title = menu.querySelector('.menutitle');
        title.addEventListener('click', () => this.toggle(menu));
        title.addEventListener('mouseenter', () => {
          if (win.querySelector('.menu.open') && !menu.classList.contains('open')) this.open(menu);
        });
        menu.addEventListener('keydown', (e) => this.keydown(menu, e));
      }
      document.addEventListener('mousedown', (e) => {
        if (!e.target.closest('.menu')) this.closeAll();
      });
    },
    open(menu) {
      this.closeAll();
      menu.classList.add('open');
      const first = menu.querySelector('.items button');
      if (first) first.focus();
    },
    toggle(menu) {
      if (menu.classList.contains('open')) this.closeAll();
      else this.open(menu);
    },
    closeAll() {
      for (const m of document.querySelectorAll('.menu.open')) m.classList.remove('open');
      this.typed = '';
    },
    typed: '',
    lastKey: 0,
    keydown(menu, e) {
      const items = Array.from(menu.querySelectorAll('.items button'));
      const i = items.indexOf(document.activeElement);
      // Letters typed in quick succession in 数学関数 make one prefix, as in a file list.
      if (menu.id === 'm_func' && /^[A-Za-z]$/.test(e.key) && !e.ctrlKey && !e.altKey && !e.metaKey) {
        if (e.timeStamp - this.lastKey > 400) this.typed = '';
        this.lastKey = e.timeStamp;
        this.typed += e.key;
        const found = call('find_function', [this.typed], i);
        if (found >= 0 && items[found]) items[found].focus();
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
      const p = places(1);
      box.querySelector('.caption').textContent = texts.aboutCaption;
      caption($('cmdSysInfo'), $('cmdSysInfo').dataset.caption, box);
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
      $('cmdSysInfo').addEventListener('click', () => call('system_info'));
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
  class ScrollBar {
    constructor(el, vertical, onUser) {
      Object.assign(this, { el, vertical, onUser, min: 0, max: 100, large: 1, value: 0 });
      el.tabIndex = 0;
      this.less = document.createElement('div');
      this.more = document.createElement('div');
      this.thumb = document.createElement('div');
      this.less.className = this.more.className = 'arrow';
      this.thumb.className = 'thumb';
      this.less.textContent = vertical ? '▲' : '◀';
      this.more.textContent = vertical ? '▼' : '▶';
      el.append(this.less, this.more, this.thumb);
      const repeat = (fn) => (e) => {
        e.preventDefault();
        e.stopPropagation();
        fn();
        let t = setTimeout(function again() {
          fn();
          t = setTimeout(again, 50);
        }, 400);
        const stop = () => {
          clearTimeout(t);
          window.removeEventListener('pointerup', stop);
        };
        window.addEventListener('pointerup', stop);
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
      this.draw();
    }
    geometry() {
      const len = this.vertical ? this.el.clientHeight : this.el.clientWidth;
      const thick = this.vertical ? this.el.clientWidth : this.el.clientHeight;
      const arrow = Math.min(thick, len / 3);
      const track = Math.max(0, len - 2 * arrow);
      const span = Math.abs(this.max - this.min);
      const thumb = Math.min(track, Math.max(8, (track * this.large) / (span + this.large)));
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
      const start = this.vertical ? e.clientY : e.clientX;
      const move = (m) => {
        const d = (this.vertical ? m.clientY : m.clientX) - start;
        const f = Math.min(1, Math.max(0, g.at + d / Math.max(1, g.track - g.thumb)));
        this.onUser(Math.round(this.min + f * (this.max - this.min)));
      };
      const up = () => {
        window.removeEventListener('pointermove', move);
        window.removeEventListener('pointerup', up);
      };
      window.addEventListener('pointermove', move);
      window.addEventListener('pointerup', up);
    }
  }

  // ---- F_GRAFU ----
  const graph = {
    open: false,
    names: [],
    id: {}, // control name -> number
    places: null,
    bars: {},
    ctx: null,
    dpr: 1,
    area: { width: 1, height: 1 },
    loop: 0,
    last: 0,
    due: 0,
    ticks: 0, // ticks run since the window opened
    errFont: null, // the error label's font: an "x" and a line
    lastFocus: null, // the window's control that last had the keyboard
    size: [0, 0], // the inner size in twips as last laid out
    build() {
      const win = $('F_GRAFU');
      this.places = places(2);
      this.names = list(2);
      this.names.forEach((n, i) => (this.id[n] = i));
      $('F_GRAFU-caption').textContent = texts.graphTitle;
      for (const el of win.querySelectorAll('[data-caption]')) caption(el, el.dataset.caption, win);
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

      // User edits reach the view once; its own changes come back through changed().
      for (const name of ['T_Left', 'T_Width', 'T_TOP', 'T_SITA', 'TexSiki'])
        $(name).addEventListener('input', () => call('graph_set_text', [$(name).value], this.id[name]));
      $('TexSiki').addEventListener('keydown', (e) => {
        if (e.key === 'Enter' && !e.isComposing) M._pk_graph_do(P, 0, 0);
      });
      for (const name of ['HScroll1', 'VScroll1'])
        this.bars[name] = new ScrollBar($(name), name === 'VScroll1',
          (v) => M._pk_graph_set_bar(P, this.id[name], v));
      for (const name of ['chkErr', 'Check1']) {
        const box = $(name).querySelector('input');
        box.addEventListener('click', () => M._pk_graph_set_checked(P, this.id[name], box.checked ? 1 : 0));
      }
      $('ComAutoSize').addEventListener('click', () => M._pk_graph_do(P, 1, 0));
      $('ComCul').addEventListener('click', () => M._pk_graph_do(P, 0, 0));
      $('ComNormal').addEventListener('click', () => this.ComNormal_Click());
      win.querySelector('.closebox').addEventListener('click', () => this.closeBox());
      popup.build();
      this.wireMouse();
      win.addEventListener('focusin', (e) => (this.lastFocus = e.target));
      // A resize lays the window out again; its first show has done so already.
      new ResizeObserver(() => {
        const size = this.innerTwips();
        if (!this.open || size.join() === this.size.join()) return;
        this.size = size;
        // As the window's resize does: the strips docked anew, then the layout.
        M._pk_graph_resize(P, ...size);
        this.dock();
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
      win.style.visibility = 'hidden';
      win.hidden = false;
      win.style.width = px(size.width) + 2 + 'px';
      win.style.height = px(size.height) + chromeHeight(win) + 'px';
      this.ticks = 0;
      this.open = true;
      this.size = this.innerTwips();
      M._pk_graph_open(P, ...this.size);
      // Load step 8: the ten sample graphs.
      fillMenu($('MnuMrbSampleGrafu'), list(1), (k) => popup.choose(() => M._pk_graph_do(P, 7, k)));
      win.style.visibility = '';
      $('T_Left').focus(); // where the keyboard starts
      document.title = texts.graphTitle;
      this.mirrorTimer();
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
      M._pk_graph_close(P);
      $('F_GRAFU').hidden = true;
    },
    ComNormal_Click() {
      calc.show();
      this.close();
    },
    // ---- the view's changes, mirrored ----
    text(c) {
      call('graph_text', [], c);
      return outs()[0] || '';
    },
    geometry(c) {
      M._pk_graph_geometry(P, c);
      return this.place();
    },
    stripPlace(c) {
      M._pk_graph_strip_place(P, c);
      return this.place();
    },
    place() {
      const [left, top, width, height] = nums();
      return { left, top, width, height };
    },
    changed(c) {
      const name = this.names[c];
      const el = $(name);
      switch (name) {
        case 'T_Left': case 'T_Width': case 'T_Right': case 'T_TOP': case 'T_SITA':
        case 'T_height': case 'T_kankaku': case 'TexSiki': {
          const t = this.text(c);
          if (el.value !== t) el.value = t;
          break;
        }
        case 'L_X_MIN': case 'L_X_MAX': case 'L_Y_MAX': case 'L_Y_MIN': {
          const t = this.text(c);
          if (el.textContent !== t) el.textContent = t; // resized, not moved, until the next layout
          const g = this.geometry(c);
          put(el, g, { size: false });
          break;
        }
        case 'Laberr': {
          const g = this.geometry(c);
          el.style.width = px(g.width) + 'px';
          el.style.height = px(g.height) + 'px';
          // What fits the area of a long report (the view keeps it whole).
          this.errFont ??= metrics($('PicDrow'), `bold 12pt ${getComputedStyle(el).fontFamily}`);
          const visible = M._pk_graph_error(P, Math.floor(px(g.height) / this.errFont.line),
            Math.floor(px(g.width) / this.errFont.x));
          el.textContent = shown(outs()[0] || '');
          el.hidden = !visible;
          break;
        }
        case 'HScroll1': case 'VScroll1': {
          M._pk_graph_bar(P, c);
          const [min, max, large, value] = nums();
          if (this.bars[name]) this.bars[name].set({ min, max, large, value });
          break;
        }
        case 'Check1': case 'chkErr':
          el.querySelector('input').checked = !!M._pk_graph_checked(P, c);
          break;
        case 'MnuMrbPaint': case 'MnuMrbtvX': case 'MnuMrbtvY': case 'MnuMrbtvZiku': case 'MnuMrbtvSiki':
          el.setAttribute('aria-checked', M._pk_graph_checked(P, c) ? 'true' : 'false');
          break;
        case 'Picture5': case 'Picture1': case 'Picture2': case 'Picture3':
          this.dock();
          break;
        case 'PicVal':
          put(el, this.geometry(c));
          break;
        case 'PicDrow':
          this.placeArea(this.geometry(c));
          break;
        case 'TimDrow':
          this.mirrorTimer();
          break;
      }
    },
    dock() {
      // The window's own control with the keyboard, also while a menu of it has it.
      const focus = $('F_GRAFU').contains(document.activeElement) ? document.activeElement : this.lastFocus;
      for (const name of ['Picture5', 'Picture1', 'Picture2', 'Picture3']) {
        const c = this.id[name];
        const visible = !!M._pk_graph_strip_visible(P, c);
        $(name).hidden = !visible;
        if (visible) put($(name), this.stripPlace(c));
      }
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
    labelSize(c, height) {
      const el = $(this.names[c]);
      return Math.round((height ? el.offsetHeight : el.offsetWidth) * TWIPS);
    },
    // ---- the drawing area: logical 0..10000, the first pixel to the last ----
    x(v) {
      return (v / 10000) * (this.area.width - 1);
    },
    y(v) {
      return ((10000 - v) / 10000) * (this.area.height - 1);
    },
    wipe() {
      const c = this.ctx;
      c.setTransform(1, 0, 0, 1, 0, 0);
      c.fillStyle = '#ffffff';
      c.fillRect(0, 0, c.canvas.width, c.canvas.height);
      c.setTransform(this.dpr, 0, 0, this.dpr, 0, 0);
    },
    line(x1, y1, x2, y2, width, style) {
      const c = this.ctx;
      const w = Math.max(1, width);
      c.setTransform(this.dpr, 0, 0, this.dpr, 0, 0);
      c.lineWidth = w;
      c.strokeStyle = '#000000';
      c.setLineDash(style === 2 ? [w, 2 * w] : style === 3 ? [4 * w, 2 * w, w, 2 * w] : []);
      // Centred on the pixel for an odd width, as crisp as the picture's lines.
      const o = w % 2 ? 0.5 : 0;
      c.beginPath();
      c.moveTo(Math.round(this.x(x1)) + o, Math.round(this.y(y1)) + o);
      c.lineTo(Math.round(this.x(x2)) + o, Math.round(this.y(y2)) + o);
      c.stroke();
    },
    dot(x, y, width, r, g, b) {
      const c = this.ctx;
      const s = Math.max(1, width);
      c.setTransform(this.dpr, 0, 0, this.dpr, 0, 0);
      c.fillStyle = `rgb(${r},${g},${b})`;
      c.fillRect(this.x(x) - s / 2, this.y(y) - s / 2, s, s);
    },
    // ---- mouse and touch ----
    buttons(e) {
      return e.buttons & 7; // 1 left, 2 right, 4 middle, as the window numbers them
    },
    button(e) {
      return [1, 4, 2][e.button] || 0;
    },
    logical(e) {
      const r = $('PicDrow-canvas').getBoundingClientRect();
      return [((e.clientX - r.left) / Math.max(1, this.area.width - 1)) * 10000,
        10000 - ((e.clientY - r.top) / Math.max(1, this.area.height - 1)) * 10000];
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
        M._pk_graph_mouse_move(P, b, ...this.logical(e));
      });
      // The pop-up menu for the button released, where it was released.
      const popupOn = (e) => {
        if (M._pk_graph_popup_for(this.button(e))) popup.open(e.clientX, e.clientY);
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
        M._pk_graph_frame_up(P, this.button(e), e.offsetX * TWIPS, e.offsetY * TWIPS);
      });
      $('F_GRAFU').addEventListener('contextmenu', (e) => {
        if (e.target.closest('#PicVal')) e.preventDefault();
      });
    },
    // ---- the plotting timer: as many ticks per frame as a 1 ms timer gives ----
    mirrorTimer() {
      if (this.open && M._pk_graph_timer(P)) {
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
      if (!this.open || !M._pk_graph_timer(P)) return;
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
        const k = M._pk_graph_ticks(P, Math.min(16, Math.floor(this.due) - ran));
        if (!k) break;
        ran += k;
      }
      this.ticks += ran;
      this.due = Math.min(this.due - ran, 1);
      if (this.open && M._pk_graph_timer(P) && !this.loop)
        this.loop = requestAnimationFrame((t) => this.frame(t));
    },
  };

  // ---- the pop-up menu ----
  const popup = {
    build() {
      const menu = $('MnuMouseRightBbtton');
      const on = (id, fn) => $(id).addEventListener('click', () => this.choose(fn));
      on('MnuMrbCal', () => M._pk_graph_do(P, 2, 0));
      on('MnuMrbPaint', () => M._pk_graph_do(P, 3, 0));
      ['MnuMrbtvX', 'MnuMrbtvY', 'MnuMrbtvZiku', 'MnuMrbtvSiki'].forEach((id, i) =>
        on(id, () => M._pk_graph_do(P, 4, i)));
      on('MnuMrbtvAllToolTrue', () => M._pk_graph_do(P, 5, 0));
      on('MnuMrbtvAllToolFalse', () => M._pk_graph_do(P, 6, 0));
      for (const sub of menu.querySelectorAll('.submenu')) {
        const openSub = () => {
          for (const s of menu.querySelectorAll('.submenu')) {
            s.classList.toggle('open', s === sub);
            s.querySelector('.popup').classList.toggle('open', s === sub);
          }
        };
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
      const r = menu.getBoundingClientRect();
      menu.style.left = Math.min(x, window.innerWidth - r.width) + 'px';
      menu.style.top = Math.min(y, window.innerHeight - r.height) + 'px';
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
      calc.m_help_help_Click();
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

  // ---- the page's files ----
  const files = {
    build() {
      M.FS.mkdirTree('/home/web_user');
      M.FS.chdir('/home/web_user');
      $('filePick').addEventListener('change', (e) => this.add(e.target.files).then(() => (e.target.value = '')));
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
        this.add(e.dataTransfer.files);
      });
      this.list();
    },
    async add(list) {
      for (const f of Array.from(list)) {
        const name = f.name.replace(/[/\\]/g, '_');
        M.FS.writeFile(name, new Uint8Array(await f.arrayBuffer()));
      }
      this.list();
    },
    list() {
      const ul = $('fileList');
      ul.textContent = '';
      for (const name of M.FS.readdir('.').sort()) {
        if (name === '.' || name === '..' || !M.FS.isFile(M.FS.stat(name).mode)) continue;
        const li = document.createElement('li');
        li.append(name);
        const save = document.createElement('button');
        save.type = 'button';
        save.textContent = '保存';
        save.addEventListener('click', () => {
          const url = URL.createObjectURL(new Blob([M.FS.readFile(name)]));
          const a = document.createElement('a');
          a.href = url;
          a.download = name;
          a.click();
          setTimeout(() => URL.revokeObjectURL(url), 1000);
        });
        const drop = document.createElement('button');
        drop.type = 'button';
        drop.textContent = '削除';
        drop.addEventListener('click', () => {
          M.FS.unlink(name);
          this.list();
        });
        li.append(save, drop);
        ul.append(li);
      }
    },
  };

  // ---- start ----
  // The program's folder is the page's.
  const folder = location.href.replace(/[?#].*$/, '').replace(/\/[^/]*$/, '');
  const newPage = () => withText(folder, (ptr, length) => M._pk_new(ptr, length));
  // Should the module ever stop (it cannot go on after a trap), the program has
  // ended: the page says so rather than leave dead windows.
  function stopped() {
    for (const w of [$('Fmain'), $('F_GRAFU'), $('frmAbout'), $('MnuMouseRightBbtton')]) w.hidden = true;
    $('ended').hidden = false;
  }
  createPokoran({ pk: hooks, onAbort: stopped }).then((module) => {
    M = module;
    P = newPage();
    call('texts');
    const t = outs();
    for (let i = 0; i + 1 < t.length; i += 2) texts[t[i]] = t[i + 1];
    document.title = texts.title;
    calc.build();
    about.build();
    graph.build();
    files.build();
    calc.show();
    performance.mark('pokoran-ready');
    // For the page's tests and for whoever scripts the page: the same engine.
    window.pokoran = {
      run(text) {
        const failed = call('run', [text]);
        const [result, report] = outs();
        return { text: result, failed: !!failed, report, errors: nums().filter((n) => n) };
      },
      calculate(input) {
        const kind = call('calculate', [input]);
        const [entry, report] = outs();
        return { kind: ['exit', 'empty', 'answer', 'failed'][kind], entry, report };
      },
      // A fresh engine, as a new start of the program gives (the windows start afresh too).
      restart() {
        graph.close();
        M._pk_delete(P);
        P = newPage();
        calc.show();
      },
      clipboard: () => ownClipboard,
      FS: M.FS,
      get ticks() {
        return graph.ticks;
      },
      files,
    };
  });
})();
