// A corpus of NKALO texts from a fixed seed, for comparing the native engine
// with the page's: arithmetic, every function over its domain and at its ends,
// hard points of the number texts, angles in degrees and with π, full-width
// input, CalFormat patterns, number texts, radix conversions, files in
// Shift_JIS, and failing runs (whose reports are compared without the date).

// mulberry32: small, fast, and the same sequence in every JavaScript engine.
function generator(seed) {
  let s = seed >>> 0;
  const next = () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (n) => Math.floor(next() * n);
  return {
    next,
    int,
    pick: (a) => a[int(a.length)],
    chance: (p) => next() < p,
    between: (lo, hi) => lo + next() * (hi - lo),
  };
}

export const FUNCTIONS = ['ABS', 'ATN', 'COS', 'EXP', 'FIX', 'INT', 'LOG', 'SGN', 'SIN', 'SQR', 'TAN',
  'SEC', 'COSEC', 'COTAN', 'ARCSIN', 'ARCCOS', 'ARCSEC', 'ARCCOSEC', 'ARCCOTAN', 'HSIN', 'HCOS',
  'HTAN', 'HSEC', 'HCOSEC', 'HCOTAN', 'HARCSIN', 'HARCCOS', 'HARCTAN', 'HARCSEC', 'HARCCOSEC',
  'HARCCOTAN', 'TAX', 'TAXIN', 'TAXRM'];
const TRIG = ['SIN', 'COS', 'TAN', 'SEC', 'COSEC', 'COTAN'];

// Arguments at and beside the ends of the domains, the overflow of exp and
// the hyperbolic functions, and where values fall below the normal doubles.
const HARD = ['0', '1', '-1', '0.9999999999999999', '1.0000000000000002', '-0.9999999999999999',
  '-1.0000000000000002', '709.782712893384', '709.7827128933841', '710.4758600739439',
  '710.475860073944', '-710.4758600739439', '708.5', '-708.5', '-740', '-745', '-746', '711',
  '-720', '745', '10^(-323)', '-10^(-323)', '10^(-308)', '10^308', '1.797693134862315*10^308',
  '10^300', '-10^300', '48175655', '-48175655', '80143857', '8248.251512', '42781604',
  '0.00000000000000000001', '1.5707963267949', '3.14159265358979', '6.28318530717959'];

const PATTERNS = ['0.00', '#,##0.000', '0.000E+00', '0%', '##0.0#', '0.0;(0.0);"zero"',
  '"円"#,##0', '00000', '0.###############', '#.##E-0', '#,##0', '0.0000000000'];

// Full-width forms of the ASCII characters the evaluator folds, and back.
const wide = (c) => (c >= '!' && c <= '~' ? String.fromCharCode(c.charCodeAt(0) + 0xfee0) : c);
export const narrow = (s) =>
  s.replace(/[\uff01-\uff5e]/g, (c) => String.fromCharCode(c.charCodeAt(0) - 0xfee0));

// The function calls of an expression as a tree: { text, inner: [calls] }.
export function callsOf(expression) {
  const t = narrow(expression).toUpperCase();
  const names = [...FUNCTIONS, 'RND'].sort((a, b) => b.length - a.length);
  const found = [];
  for (let i = 0; i < t.length; i++) {
    if (t[i] !== '(') continue;
    const name = names.find((n) => t.slice(0, i).endsWith(n));
    if (!name) continue;
    let depth = 0, j = i;
    for (; j < t.length; j++) {
      if (t[j] === '(') depth++;
      else if (t[j] === ')' && --depth === 0) break;
    }
    if (j < t.length) found.push({ from: i - name.length, to: j + 1, text: t.slice(i - name.length, j + 1), inner: [] });
  }
  // Each call inside the nearest one that holds it.
  const roots = [];
  for (const c of found) {
    const holder = found.filter((o) => o !== c && o.from <= c.from && c.to <= o.to)
      .sort((a, b) => a.to - a.from - (b.to - b.from))[0];
    (holder ? holder.inner : roots).push(c);
  }
  return roots;
}

export function corpus(count, seed = 20270104) {
  const r = generator(seed);

  // A positional number text (the evaluator refuses an exponent).
  const digits = (n) => {
    let s = String(1 + r.int(9));
    for (let i = 1; i < n; i++) s += r.int(10);
    return s;
  };
  const positional = (sig, exp10) => {
    // sig significant digits, the first at the power exp10
    const d = digits(sig);
    if (exp10 >= sig - 1) return d + '0'.repeat(exp10 - sig + 1);
    if (exp10 >= 0) return d.slice(0, exp10 + 1) + '.' + d.slice(exp10 + 1);
    return '0.' + '0'.repeat(-exp10 - 1) + d;
  };
  const number = () => {
    switch (r.int(6)) {
      case 0: return String(r.int(1000));
      case 1: return positional(1 + r.int(17), r.int(12) - 4);
      case 2: return positional(1 + r.int(17), r.int(40) - 20);
      case 3: return positional(1 + r.int(15), r.int(280) - 140);
      case 4: return r.pick(HARD);
      default: return (r.int(20001) - 10000) / 100 + '';
    }
  };
  const signed = () => (r.chance(0.3) ? `(-${number()})` : number());

  // The text of k·π/2 (k up to 10^9) with 8 to 15 significant digits.
  const nearRightAngle = () => {
    const k = r.chance(0.5) ? 1 + r.int(200) : 1 + r.int(1e9);
    const x = (k * Math.PI) / 2;
    const sig = 8 + r.int(8);
    const before = Math.floor(Math.log10(x)) + 1;
    return x.toFixed(Math.max(0, sig - before));
  };
  const degrees = () => {
    const n = 90 * (r.int(81) - 40);
    switch (r.int(7)) {
      case 0: return `${n}度`;
      case 1: return `${n + r.pick([0.5, -0.5, 0.1, 1e-6, -30, 30, 45, 60])}°`;
      case 2: return `(${n / 2}+${n / 2})度`;
      case 3: return `2*${n / 2}度`;
      case 4: return `${n / 2}度*2`;
      case 5: return `${n}度+${r.int(91)}度`;
      default: return `${(r.int(2e6) - 1e6) / 10 ** r.int(7)}度`;
    }
  };
  const piForm = () => {
    const k = r.int(41) - 20;
    return r.pick([`${k}π`, `π*${k}/2`, `-π*${k}/2`, `${k}PAI/2`, `(${k}/2)*π`, `π/${1 + r.int(12)}`,
      `π*${k}.000000000001`, `π*${k}/180*90`]);
  };
  // Mostly inside the function's domain, sometimes anywhere.
  const small = () => positional(1 + r.int(17), -1 - r.int(12));
  const sign = () => (r.chance(0.5) ? '-' : '');
  const inDomain = (name) => {
    switch (name) {
      case 'ARCSIN': case 'ARCCOS': case 'HARCTAN': return `${sign()}${small()}`;
      case 'ARCSEC': case 'ARCCOSEC': case 'HARCCOTAN': return `${sign()}1${small().slice(1)}`;
      case 'HARCCOS': return r.chance(0.5) ? `1${small().slice(1)}` : number();
      case 'HARCSEC': return small();
      case 'LOG': case 'SQR': return number();
      case 'EXP': case 'HSIN': case 'HCOS': case 'HSEC': case 'HCOSEC': case 'HTAN': case 'HCOTAN':
        return `${sign()}${r.int(760)}.${digits(1 + r.int(12))}`;
      default: return signed();
    }
  };
  const argument = (name) => {
    if (TRIG.includes(name)) {
      switch (r.int(4)) {
        case 0: return degrees();
        case 1: return piForm();
        case 2: return nearRightAngle();
        default: return signed();
      }
    }
    if (r.chance(0.15)) return r.pick(HARD);
    return r.chance(0.8) ? inDomain(name) : signed();
  };
  const call = () => {
    const name = r.pick(FUNCTIONS);
    return `${name}(${argument(name)})`;
  };
  const operand = (depth) => {
    const k = r.int(10);
    if (depth > 0 && k < 2) return `(${expression(depth - 1)})`;
    if (k < 5) return call();
    return signed();
  };
  const expression = (depth = 2) => {
    let e = operand(depth);
    const n = r.int(4);
    for (let i = 0; i < n; i++) {
      const k = r.int(20);
      if (k < 16) e += r.pick(['+', '-', '*', '/']) + operand(depth);
      else if (k < 18) e += `^${r.int(7)}`;
      else if (k < 19) e += `%${1 + r.int(9)}`;
      else e += r.pick(['<', '>=', '==', '<>']) + operand(depth);
    }
    return e;
  };
  // Half the characters full width; both parentheses or neither, as their
  // count is checked before folding.
  const widen = (text) => {
    const parens = r.chance(0.5);
    return [...text].map((c) => ((c === '(' || c === ')' ? parens : r.chance(0.5)) ? wide(c) : c)).join('');
  };

  const calc = (format, expr) => `[SET/NKALO/CalFormat/${format}][CAL/${expr}]`;
  const numberText = () => {
    const exp = r.int(660) - 330;
    const mant = `${1 + r.int(9)}.${digits(r.int(17)).slice(1)}`;
    return r.pick([`${mant}E${exp}`, `-${mant}e${exp}`, `${mant}D${exp}`, '1E400', '-1E400',
      '2.4703282292062328E-324', '1.7976931348623157E308', `&H${r.int(1e9).toString(16)}`,
      `&O${r.int(1e8).toString(8)}`, number()]);
  };

  const items = [];
  const add = (text, dialog = false) => items.push({ text, dialog });
  while (items.length < count) {
    const k = r.int(100);
    if (k < 30) add(calc('NKALO', expression()));
    else if (k < 55) add(calc(r.pick(['NKALO', ' ']), call()));
    else if (k < 62) add(calc('NKALO', `${r.pick(TRIG)}(${r.pick([degrees, piForm, nearRightAngle])()})`));
    else if (k < 67) add(calc(r.pick(['NKALO', ' ']), widen(expression(1))));
    else if (k < 75) add(calc(r.pick(PATTERNS), r.chance(0.5) ? call() : expression(1)));
    else if (k < 82) add(`[SET/NKALO/CalFormat/NKALO][HIDE/calDbdCaluKakko/${numberText()}]`);
    else if (k < 85) add(`[HIDE/strCalHumanWatchVal/ ${numberText()}]`);
    else if (k < 88) add(`[${r.pick(['HEX', 'OCT', '16進数', '8進数'])}/${signed()}]`);
    else if (k < 90)
      add(`[進数/${digits(1 + r.int(20))}/${r.pick(['', '2', '8', '16', '36'])}/${r.pick(['', '2', '10', '16'])}]`, true);
    else if (k < 93) add(r.pick(['[FILE/sj.txt]', '[FILELEN/sj.txt]', '[CAL/[FILE/num.txt]*2]',
      '[FILE/utf8.txt]', '[FILE/missing.txt]', '[RUN/run.txt]']));
    else if (k < 96) add(calc('NKALO', `10^${r.int(660) - 330}`));
    else
      add(r.pick(['[CAL/LOG(0)]', '[CAL/1/0]', '[CAL/SIN(1]', '[NOPE/1]', '[CAL/ABC]',
        '[GETWORD/abc/4/2]', '[CAL/10^400]', `[CAL/SQR(-${number()})]`, '[CAL/(1+2]',
        `[CAL/${call()}+LOG(-1)]`, '[CAL/RND(1)+RND(0)]']));
  }

  // Windows' Shift_JIS (日本, the three control bytes that node's decoder
  // swaps and the browser's keeps, a half-width ｱ) and UTF-8 files.
  const sjis = (...parts) => Uint8Array.from(parts.flat());
  const files = {
    'sj.txt': sjis([0x93, 0xfa, 0x96, 0x7b], [0x1a, 0x1c, 0x7f], [0xb1], [0x0d, 0x0a], [0x31, 0x32]),
    'num.txt': sjis([0x82, 0x50, 0x82, 0x51, 0x81, 0x44, 0x82, 0x54]), // １２．５
    'run.txt': sjis([...'[CAL/SIN(30'].map((c) => c.charCodeAt(0)), [0x93, 0x78],
      [...')*2][FILE/sj.txt]'].map((c) => c.charCodeAt(0)), [0x1a, 0x0d, 0x0a]),
    'utf8.txt': new TextEncoder().encode('日本語\r\n①～\r\n'),
  };
  return { items, files };
}
