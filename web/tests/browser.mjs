// The browsers the page's tests drive: headless Chromium over the DevTools
// protocol on a pipe (here), headless Firefox over WebDriver BiDi
// (firefox.mjs); both give the tests the same pages to open, type and click
// into, read back and answer the dialogs of. POKORAN_BROWSER=firefox picks
// Firefox; Chromium is the default.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// The host name under which the page is served as an ordinary, not secure, origin.
export const INSECURE_HOST = 'pokoran.test';

export class Browser {
  static async launch() {
    const exe = process.env.CHROMIUM || 'chromium';
    const profile = mkdtempSync(join(tmpdir(), 'pokoran-chromium-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-extensions', '--mute-audio', `--user-data-dir=${profile}`,
      '--remote-debugging-pipe', '--window-size=1100,800', '--lang=ja',
      // A name other than 127.0.0.1 for the same server: a page served there is
      // not a secure context, as one on a LAN or a plain-http host is not.
      `--host-resolver-rules=MAP ${INSECURE_HOST} 127.0.0.1`, 'about:blank'];
    // Chromium's sandbox refuses to run as root.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const proc = spawn(exe, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const b = new Browser(proc, profile);
    await b.send('Target.setDiscoverTargets', { discover: true });
    return b;
  }

  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    proc.stderr.on('data', (d) => (this.stderr = (this.stderr + d).slice(-4000)));
    let buf = Buffer.alloc(0);
    proc.stdio[4].on('data', (chunk) => {
      buf = Buffer.concat([buf, chunk]);
      for (let end = buf.indexOf(0); end >= 0; end = buf.indexOf(0)) {
        const msg = JSON.parse(buf.subarray(0, end).toString('utf8'));
        buf = buf.subarray(end + 1);
        this.dispatch(msg);
      }
    });
    this.exited = new Promise((ok) => proc.once('exit', ok));
    this.exited.then(() => {
      for (const { fail } of this.pending.values()) fail(new Error('chromium ended: ' + this.stderr));
      this.pending.clear();
    });
  }

  dispatch(msg) {
    if (msg.id !== undefined) {
      const p = this.pending.get(msg.id);
      if (!p) return;
      this.pending.delete(msg.id);
      if (msg.error) p.fail(new Error(`${p.method}: ${msg.error.message}`));
      else p.ok(msg.result);
      return;
    }
    for (const l of this.listeners) if (l.method === msg.method) l.fn(msg.params, msg.sessionId);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((ok, fail) => {
      this.pending.set(id, { ok, fail, method });
      this.proc.stdio[3].write(JSON.stringify(msg) + '\0');
    });
  }

  on(method, fn) {
    this.listeners.push({ method, fn });
  }

  // The page's clipboard, read and written as the page pleases.
  async grantClipboard(origin) {
    await this.send('Browser.grantPermissions',
      { origin, permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
  }

  // The next tab whose address ends so: its address, and a way to close it.
  waitForTab(ending, ms = 5000) {
    return new Promise((ok, fail) => {
      let done = false;
      const seen = (p) => {
        if (done || !p.targetInfo.url.endsWith(ending)) return;
        done = true;
        ok({ url: p.targetInfo.url, close: () => this.send('Target.closeTarget', { targetId: p.targetInfo.targetId }) });
      };
      this.on('Target.targetCreated', seen);
      this.on('Target.targetInfoChanged', seen);
      setTimeout(() => done || fail(new Error('no tab opened')), ms);
    });
  }

  // A new tab; `like` another page's gives it that page's storage (one profile here).
  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    await page.init();
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((ok) => setTimeout(ok, 3000))]);
    } catch {
      // already gone
    }
    if (this.proc.exitCode === null) this.proc.kill('SIGKILL');
    await this.exited;
    // Its helper processes may still be writing there for a moment.
    try {
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    } catch {
      // left in the temporary folder
    }
  }
}

// Tells the test, through `tell`, of each message or input box the page opens:
// its kind, its caption and text, and for an input box the text it starts with.
export const DIALOG_WATCH = `(tell) => {
  const seen = new WeakSet();
  const look = () => {
    for (const [id, type] of [['MsgBox', 'alert'], ['InputBox', 'prompt']]) {
      const box = document.getElementById(id);
      if (!box || box.hidden) { if (box) seen.delete(box); continue; }
      if (seen.has(box)) continue;
      seen.add(box);
      const text = type === 'alert' ? document.getElementById('MsgBox-text').textContent
        : document.getElementById('InputBox-prompt').textContent;
      const caption = box.querySelector('.caption').textContent;
      tell(JSON.stringify({ type, message: caption + '\\n\\n' + text,
        defaultPrompt: type === 'prompt' ? document.getElementById('InputBox-field').value : '' }));
    }
  };
  document.addEventListener('DOMContentLoaded', () => {
    new MutationObserver(look).observe(document.body, { subtree: true, attributes: true, attributeFilter: ['hidden'] });
  });
}`;

// What both browsers' pages share: the page's boxes answered as a user would,
// waiting on a condition, the keys and clicks built on the browser's own input.
export class PageBase {
  constructor() {
    this.dialogs = []; // {type, message, defaultPrompt}
    this.answers = []; // for prompts: a text, or null to cancel
    this.cancelUnanswered = false; // a prompt with no answer left: cancel, not accept
    this.holdDialogs = false; // leave the page's boxes open for the test to answer
    this.errors = []; // what the page threw and did not catch: {text}
    this.answering = Promise.resolve(); // the page's boxes being answered, in turn
  }

  // A box the page opened, as the watch above tells it.
  dialogOpened(payload) {
    const d = JSON.parse(payload);
    this.dialogs.push(d);
    this.answering = this.answering.then(() => this.answer(d)).catch(() => {});
  }

  // A box of the page answered as a user would: a text typed into an input box
  // and Return, Escape to cancel, Return on a message.
  async answer(d) {
    if (this.holdDialogs) return;
    let answer = d.type === 'prompt' ? this.answers.shift() : undefined;
    if (d.type === 'prompt' && answer === undefined && this.cancelUnanswered) answer = null;
    if (typeof answer === 'string') {
      await this.evaluate(`document.getElementById('InputBox-field').value = ${JSON.stringify(answer)}`);
    }
    await this.key(answer === null ? 'Escape' : 'Enter', { settle: false });
  }

  // Once the boxes the last action opened are answered.
  async settle() {
    for (;;) {
      const pending = this.answering;
      await this.evaluate('0'); // every word of the page so far has come
      await pending;
      if (pending === this.answering) return;
    }
  }

  async waitFor(expression, ms = 5000) {
    const until = Date.now() + ms;
    for (;;) {
      try {
        if (await this.evaluate(expression)) return;
      } catch {
        // not there yet
      }
      if (Date.now() > until) throw new Error('timed out waiting for ' + expression);
      await new Promise((ok) => setTimeout(ok, 20));
    }
  }

  // The centre of the element the selector finds, in the page's pixels.
  async centre(selector) {
    return this.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
  }
}

export class Page extends PageBase {
  constructor(browser, targetId, sessionId) {
    super();
    Object.assign(this, { browser, targetId, sessionId });
    browser.on('Runtime.bindingCalled', (p, s) => {
      if (s === sessionId && p.name === '__pokoranDialog') this.dialogOpened(p.payload);
    });
    // The browser's own dialogs (the page opens none but its print dialog's).
    browser.on('Page.javascriptDialogOpening', (p, s) => {
      if (s !== sessionId) return;
      this.dialogs.push(p);
      this.send('Page.handleJavaScriptDialog', { accept: true }).catch(() => {});
    });
    browser.on('Runtime.exceptionThrown', (p, s) => {
      const d = p.exceptionDetails;
      if (s === sessionId) this.errors.push({ text: d.exception?.description || d.text });
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async init() {
    await this.send('Page.enable');
    await this.send('Runtime.enable');
    await this.send('Runtime.addBinding', { name: '__pokoranDialog' });
    await this.send('Page.addScriptToEvaluateOnNewDocument',
      { source: `(${DIALOG_WATCH})((m) => __pokoranDialog(m));` });
  }

  // Navigates and waits for the page's module to be ready.
  async open(url) {
    await this.send('Page.navigate', { url });
    await this.waitFor('window.pokoran !== undefined', 20000);
  }

  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate',
      { expression, awaitPromise: true, returnByValue: true, userGesture: true });
    if (r.exceptionDetails)
      throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }





  async mouse(type, x, y, { button = 'left', buttons = 0, clickCount = 1 } = {}) {
    await this.send('Input.dispatchMouseEvent', { type, x, y, button, buttons, clickCount });
    await this.settle();
  }

  async click(selector, { button = 'left', clickCount = 1 } = {}) {
    const { x, y } = await this.centre(selector);
    const bit = { left: 1, right: 2, middle: 4 }[button];
    await this.mouse('mouseMoved', x, y);
    for (let n = 1; n <= clickCount; n++) {
      await this.mouse('mousePressed', x, y, { button, buttons: bit, clickCount: n });
      await this.mouse('mouseReleased', x, y, { button, buttons: 0, clickCount: n });
    }
  }

  async type(text) {
    await this.send('Input.insertText', { text });
    await this.settle();
  }

  // A named key of the table below, or a letter (whose code and virtual key are
  // its capital's); modifiers: 1 Alt, 2 Ctrl, 4 Meta, 8 Shift.
  async key(key, { modifiers = 0, text = undefined, settle = true } = {}) {
    const known = { Enter: [13, '\r'], Escape: [27], Tab: [9], ArrowUp: [38], ArrowDown: [40],
      ArrowLeft: [37], ArrowRight: [39], PageUp: [33], PageDown: [34], F1: [112], F10: [121], ContextMenu: [93], Space: [32, ' '] };
    const letter = /^[A-Za-z]$/.test(key) ? key.toUpperCase() : null;
    if (!known[key] && !letter) throw new Error(`no key ${key} in the table`);
    const [vk, t] = letter ? [letter.charCodeAt(0)] : known[key];
    const base = { key: key === 'Space' ? ' ' : key, code: letter ? 'Key' + letter : key,
      windowsVirtualKeyCode: vk, modifiers };
    await this.send('Input.dispatchKeyEvent', { type: 'keyDown', ...base, text: text ?? t });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
    if (settle) await this.settle();
  }

  async close() {
    await this.browser.send('Target.closeTarget', { targetId: this.targetId }).catch(() => {});
  }

  kind = 'chromium';

  async bringToFront() {
    await this.send('Page.bringToFront');
  }

  // Nothing kept from earlier pages of these origins: storage, caches, workers.
  async clearStorage(origins) {
    for (const origin of origins) await this.send('Storage.clearDataForOrigin', { origin, storageTypes: 'all' });
  }

  // The files a user picks in the file input the selector finds.
  async setFiles(selector, files) {
    await this.send('DOM.enable');
    const { root } = await this.send('DOM.getDocument');
    const { nodeId } = await this.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    await this.send('DOM.setFileInputFiles', { nodeId, files });
  }

  // A finger: 'start' at points, 'end'.
  async touch(type, points = []) {
    await this.send('Input.dispatchTouchEvent', { type: type === 'start' ? 'touchStart' : 'touchEnd', touchPoints: points });
  }

  // The web app manifest as the browser reads it: its problems and its text.
  async manifest() {
    const { errors, data } = await this.send('Page.getAppManifest');
    return { errors, data };
  }

  // The viewport a phone or a screen of another density gives, touch or not.
  async emulate({ width, height, scale = 1, touch = false }) {
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: touch });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: touch, maxTouchPoints: touch ? 5 : 1 });
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }
}
