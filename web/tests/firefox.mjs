// Headless Firefox (Debian's firefox-esr) driven over WebDriver BiDi on its
// remote protocol's WebSocket: the same pages as browser.mjs gives for
// Chromium. Each page has a user context of its own (its own storage, as a
// first visit has), unless it is opened like another page.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import WebSocket from 'ws';
import { DIALOG_WATCH, INSECURE_HOST, PageBase } from './browser.mjs';

// A profile that asks the network for nothing and lets the tests use the
// clipboard, the name the insecure tests serve the page under, and Japanese.
const PREFS = {
  'browser.shell.checkDefaultBrowser': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'browser.aboutwelcome.enabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
  'app.update.disabledForTesting': true,
  'browser.safebrowsing.update.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'network.dns.localDomains': INSECURE_HOST,
  'intl.accept_languages': 'ja',
  'dom.events.asyncClipboard.readText': true,
  'dom.events.testing.asyncClipboard': true,
  'dom.disable_open_during_load': false,
  'print.always_print_silent': true,
  'print.show_print_progress': false,
};

// WebDriver's codes of the keys the tests press by name.
const KEYS = { Enter: '\uE007', Escape: '\uE00C', Tab: '\uE004', ArrowUp: '\uE013', ArrowDown: '\uE015',
  ArrowLeft: '\uE012', ArrowRight: '\uE014', PageUp: '\uE00E', PageDown: '\uE00F', F1: '\uE031', F10: '\uE03A', Space: ' ' };
const MODIFIERS = [[1, '\uE00A'], [2, '\uE009'], [4, '\uE03D'], [8, '\uE008']]; // Alt, Ctrl, Meta, Shift

export class FirefoxBrowser {
  static async launch() {
    const exe = process.env.FIREFOX || 'firefox-esr';
    const profile = mkdtempSync(join(tmpdir(), 'pokoran-firefox-'));
    writeFileSync(join(profile, 'user.js'),
      Object.entries(PREFS).map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});`).join('\n') + '\n');
    const proc = spawn(exe, ['--headless', '--no-remote', '--profile', profile, '--remote-debugging-port=0',
      '--window-size=1100,800', 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, MOZ_CRASHREPORTER_DISABLE: '1' } });
    let said = '';
    const address = await new Promise((ok, fail) => {
      const timer = setTimeout(() => fail(new Error('firefox did not start: ' + said)), 30000);
      proc.stderr.on('data', (d) => {
        said = (said + d).slice(-4000);
        const m = said.match(/WebDriver BiDi listening on (ws:\/\/[^\s]+)/);
        if (m) {
          clearTimeout(timer);
          ok(m[1]);
        }
      });
      proc.once('exit', () => fail(new Error('firefox ended: ' + said)));
    });
    const ws = new WebSocket(address + '/session');
    await new Promise((ok, fail) => {
      ws.once('open', ok);
      ws.once('error', fail);
    });
    const b = new FirefoxBrowser(proc, profile, ws);
    await b.send('session.new', { capabilities: { alwaysMatch: { acceptInsecureCerts: true } } });
    await b.send('session.subscribe', { events: ['browsingContext', 'script.message', 'log.entryAdded'] });
    return b;
  }

  constructor(proc, profile, ws) {
    Object.assign(this, { proc, profile, ws });
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    ws.on('message', (data) => this.dispatch(JSON.parse(data)));
    this.exited = new Promise((ok) => proc.once('exit', ok));
    this.exited.then(() => {
      for (const { fail } of this.pending.values()) fail(new Error('firefox ended'));
      this.pending.clear();
    });
  }

  dispatch(msg) {
    if (msg.id !== undefined) {
      const p = this.pending.get(msg.id);
      if (!p) return;
      this.pending.delete(msg.id);
      if (msg.type === 'error') p.fail(new Error(`${p.method}: ${msg.error}: ${msg.message}`));
      else p.ok(msg.result);
      return;
    }
    for (const l of this.listeners) if (l.method === msg.method) l.fn(msg.params);
  }

  send(method, params = {}) {
    const id = this.nextId++;
    return new Promise((ok, fail) => {
      this.pending.set(id, { ok, fail, method });
      this.ws.send(JSON.stringify({ id, method, params }));
    });
  }

  on(method, fn) {
    this.listeners.push({ method, fn });
  }

  // The profile lets every page use the clipboard.
  async grantClipboard() {}

  waitForTab(ending, ms = 5000) {
    return new Promise((ok, fail) => {
      let done = false;
      const seen = (p) => {
        if (done || !p.url || !p.url.endsWith(ending)) return;
        done = true;
        ok({ url: p.url, close: () => this.send('browsingContext.close', { context: p.context }).catch(() => {}) });
      };
      for (const e of ['browsingContext.contextCreated', 'browsingContext.navigationStarted', 'browsingContext.load'])
        this.on(e, seen);
      setTimeout(() => done || fail(new Error('no tab opened')), ms);
    });
  }

  async newPage({ like = null } = {}) {
    const userContext = like ? like.userContext
      : (await this.send('browser.createUserContext')).userContext;
    const { context } = await this.send('browsingContext.create', { type: 'tab', userContext });
    const page = new FirefoxPage(this, context, userContext);
    await page.init();
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send('browser.close'), new Promise((ok) => setTimeout(ok, 3000))]);
    } catch {
      // already gone
    }
    this.ws.terminate();
    if (this.proc.exitCode === null) this.proc.kill('SIGKILL');
    await this.exited;
    try {
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    } catch {
      // left in the temporary folder
    }
  }
}

// A value of the page as the tests read it: JSON's, as Chromium's protocol gives it.
const byValue = (expression) => `(async () => {
  const v = await (${expression});
  return v === undefined ? undefined : JSON.stringify(v);
})()`;

export class FirefoxPage extends PageBase {
  kind = 'firefox';

  constructor(browser, context, userContext) {
    super();
    Object.assign(this, { browser, context, userContext });
    this.channel = 'pokoran-dialog-' + context;
    browser.on('script.message', (p) => {
      if (p.channel === this.channel) this.dialogOpened(p.data.value);
    });
    browser.on('log.entryAdded', (p) => {
      if (p.type === 'javascript' && p.level === 'error' && p.source?.context === context)
        this.errors.push({ text: p.text + (p.stackTrace ? '\n' + JSON.stringify(p.stackTrace.callFrames?.[0] ?? {}) : '') });
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params);
  }

  async init() {
    await this.send('script.addPreloadScript', { functionDeclaration: DIALOG_WATCH, contexts: [this.context],
      arguments: [{ type: 'channel', value: { channel: this.channel } }] });
  }

  async open(url) {
    await this.send('browsingContext.navigate', { context: this.context, url, wait: 'complete' });
    await this.waitFor('window.pokoran !== undefined', 20000);
  }

  async evaluate(expression) {
    const r = await this.send('script.evaluate', { expression: byValue(expression), target: { context: this.context },
      awaitPromise: true, resultOwnership: 'none', userActivation: true });
    if (r.type === 'exception') throw new Error(`${expression}: ${r.exceptionDetails.text}`);
    return r.result.type === 'undefined' ? undefined : JSON.parse(r.result.value);
  }

  async actions(actions) {
    await this.send('input.performActions', { context: this.context, actions });
  }

  async mouse(type, x, y, { button = 'left' } = {}) {
    const at = { type: 'pointerMove', x: Math.round(x), y: Math.round(y) };
    const b = { left: 0, middle: 1, right: 2 }[button];
    const steps = { mouseMoved: [at], mousePressed: [at, { type: 'pointerDown', button: b }],
      mouseReleased: [at, { type: 'pointerUp', button: b }] }[type];
    await this.actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: steps }]);
    await this.settle();
  }

  async click(selector, { button = 'left', clickCount = 1 } = {}) {
    const { x, y } = await this.centre(selector);
    const b = { left: 0, middle: 1, right: 2 }[button];
    const steps = [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) }];
    for (let n = 0; n < clickCount; n++) steps.push({ type: 'pointerDown', button: b }, { type: 'pointerUp', button: b });
    await this.actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: steps }]);
    await this.settle();
  }

  async type(text) {
    const steps = [];
    for (const ch of text) steps.push({ type: 'keyDown', value: ch }, { type: 'keyUp', value: ch });
    await this.actions([{ type: 'key', id: 'keyboard', actions: steps }]);
    await this.settle();
  }

  async key(key, { modifiers = 0, settle = true } = {}) {
    // WebDriver has no code for the Menu key: its events, as the browser sends them, from the page.
    if (key === 'ContextMenu') {
      await this.evaluate(`['keydown', 'keyup'].forEach((type) => (document.activeElement || document.body)
        .dispatchEvent(new KeyboardEvent(type, { key: 'ContextMenu', code: 'ContextMenu', bubbles: true, cancelable: true })))`);
      if (settle) await this.settle();
      return;
    }
    const value = KEYS[key] ?? (/^[A-Za-z]$/.test(key) ? key : null);
    if (!value) throw new Error(`no key ${key} in the table`);
    const held = MODIFIERS.filter(([bit]) => modifiers & bit).map(([, v]) => v);
    const steps = [...held.map((v) => ({ type: 'keyDown', value: v })), { type: 'keyDown', value },
      { type: 'keyUp', value }, ...held.reverse().map((v) => ({ type: 'keyUp', value: v }))];
    await this.actions([{ type: 'key', id: 'keyboard', actions: steps }]);
    if (settle) await this.settle();
  }

  async touch(type, points = []) {
    const steps = type === 'start'
      ? [{ type: 'pointerMove', x: Math.round(points[0].x), y: Math.round(points[0].y) }, { type: 'pointerDown', button: 0 }]
      : [{ type: 'pointerUp', button: 0 }];
    await this.actions([{ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' }, actions: steps }]);
  }

  async bringToFront() {
    await this.send('browsingContext.activate', { context: this.context });
  }

  // A page's user context is new: nothing is kept in it yet.
  async clearStorage() {}

  async setFiles(selector, files) {
    const r = await this.send('script.evaluate', { expression: `document.querySelector(${JSON.stringify(selector)})`,
      target: { context: this.context }, awaitPromise: false, resultOwnership: 'root' });
    await this.send('input.setFiles', { context: this.context, element: { sharedId: r.result.sharedId }, files });
  }

  // Firefox does not say how it reads a manifest.
  async manifest() {
    return null;
  }

  async emulate({ width, height, scale = 1 }) {
    await this.send('browsingContext.setViewport', { context: this.context, viewport: { width, height },
      devicePixelRatio: scale });
  }

  async screenshot() {
    const { data } = await this.send('browsingContext.captureScreenshot', { context: this.context });
    return Buffer.from(data, 'base64');
  }

  async close() {
    await this.send('browsingContext.close', { context: this.context }).catch(() => {});
  }
}
