// The browser build in a real browser: Debian's chromium, headless, driven over its DevTools protocol by
// playwright-core (no browser of its own). Serves build/web with browser/serve.py, opens the page as a phone would
// (touch, portrait), taps "Tap to start", taps through to free play, plays the tutorial with the page's
// ?autoplay=1, reaches the win screen, reloads and finds the gold, the best score and the backup record kept;
// then holds two lanes with two fingers at once and two with keys, pauses with Escape, and opens the page from
// a host that sends no isolation headers (the service worker adds them), where a mouse click opens free play.
//
//   node tests/web/browser-test.mjs SITE_DIR OUT_DIR
//
// OUT_DIR receives song.png (a song in progress), win.png, reloaded.png and page.log (the page's console).
// Exits 0 when every check passed, 1 naming the first that failed.

import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { mkdirSync, writeFileSync, existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');
const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');

const [site = path.join(repo, 'build', 'web'), out = path.join(repo, 'build', 'web-test')] = process.argv.slice(2);
mkdirSync(out, { recursive: true });
const pageLog = [];
let checks = 0;

function fail(why) {
  throw new Error(why);
}
function check(ok, what) {
  if (!ok) fail(what);
  checks++;
  console.log(`ok ${checks} - ${what}`);
}

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  fail('no chromium on PATH (scripts/deps installs Debian\'s chromium)');
}

export function startServer(folder, extra = []) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(repo, 'browser', 'serve.py'), folder, '--port', '0', '--quiet', ...extra],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.setEncoding('utf8');
    server.stdout.once('data', (line) => resolve({ server, url: line.trim() }));
    server.once('exit', (code) => reject(new Error(`the static server ended (${code})`)));
  });
}

export async function launch() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--autoplay-policy=user-gesture-required'];
  // Chromium's sandbox refuses to start as root; anywhere else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: findChromium(), headless: true, args });
}

// A portrait phone: touch, no mouse.
export async function phonePage(browser) {
  const context = await browser.newContext({
    viewport: { width: 405, height: 720 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  page.on('console', (m) => pageLog.push(`[${m.type()}] ${m.text()}`));
  page.on('pageerror', (e) => pageLog.push(`[pageerror] ${e.message}\n${e.stack}`));
  return page;
}

// The game's object tree once the program runs (null before).
export async function dump(page) {
  try {
    return await page.evaluate(() => {
      if (!window.Module || !Module.calledRun || typeof Module.ccall !== 'function') return null;
      return JSON.parse(Module.ccall('lanebeat_dump', 'string', [], []));
    });
  } catch (e) {
    // The page is between two documents (a reload, the service worker's first reload): ask again later.
    if (/context was destroyed|navigation|Target closed/i.test(e.message)) return null;
    throw e;
  }
}

function findIn(tree, query) {
  const names = query.split('/');
  const matches = tree.objects.filter((o) => {
    const parts = o.path.split('/');
    if (parts[parts.length - 1] !== names[names.length - 1]) return false;
    let i = 0;
    for (const p of parts) if (i < names.length && p === names[i]) i++;
    return i === names.length;
  });
  return matches.length ? matches[matches.length - 1] : null;
}

export async function waitFor(page, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < until) {
    last = await dump(page);
    if (last) {
      const found = test(last);
      if (found) return found;
    }
    await page.waitForTimeout(200);
  }
  fail(`${what}: not seen within ${seconds} s`);
}

export async function waitForObject(page, query, seconds = 20) {
  return waitFor(page, `the object ${query}`, (t) => findIn(t, query), seconds);
}

// Taps the centre of the object at `query` with a real touch (touchstart/touchend on the canvas).
export async function locate(page, query) {
  return page.evaluate((q) => {
    const r = JSON.parse(Module.ccall('lanebeat_locate', 'string', ['string'], [q]));
    if (r.error) return r;
    const c = Module.canvas.getBoundingClientRect();
    return { x: c.left + r.x * c.width / Module.canvas.width, y: c.top + r.y * c.height / Module.canvas.height };
  }, query);
}

// Taps the centre of the object at `query` with a real touch (touchstart/touchend on the canvas), once it has
// stopped moving (panels slide in).
export async function tapObject(page, query) {
  await waitForObject(page, query);
  let at = await locate(page, query);
  for (let i = 0; i < 50 && !at.error; i++) {
    await page.waitForTimeout(100);
    const next = await locate(page, query);
    if (next.error || (Math.abs(next.x - at.x) < 0.5 && Math.abs(next.y - at.y) < 0.5)) break;
    at = next;
  }
  if (at.error) fail(at.error);
  await page.touchscreen.tap(at.x, at.y);
}

async function tapToStart(page) {
  const start = page.locator('#start');
  await start.waitFor({ state: 'visible', timeout: 20000 });
  const box = await start.boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await start.waitFor({ state: 'hidden', timeout: 5000 });
}

async function savedRecord(page) {
  return page.evaluate(async () => {
    await Module.lanebeatDataSynced();
    const prefs = JSON.parse(new TextDecoder().decode(Module.FS.readFile('/data/prefs.json')));
    return typeof prefs.GameData === 'string' ? JSON.parse(prefs.GameData) : prefs.GameData;
  });
}

async function main() {
  if (!existsSync(path.join(site, 'index.html'))) fail(`no page in ${site} (./web --build-only makes it)`);
  const { server, url } = await startServer(site);
  const browser = await launch();
  try {
    const page = await phonePage(browser);
    const opened = Date.now();
    await page.goto(url + '?autoplay=1');
    check(await page.evaluate(() => window.crossOriginIsolated), 'the page is cross-origin isolated (threads)');
    await tapToStart(page);
    check(true, '"Tap to start" lifts at the first touch');
    await waitForObject(page, 'MainScreen/OnClickFreePlay', 30);
    console.log(`# main screen ${((Date.now() - opened) / 1000).toFixed(2)} s after opening the page`);
    const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    check(audio === 'running', `the page's sound runs after the tap (${audio})`);

    await tapObject(page, 'OnClickFreePlay');
    const name = await waitFor(page, 'the free-play list', (t) => {
      const o = findIn(t, 'Row0/txtName');
      return o && o.text;
    }, 10);
    check(name === 'First Steps', `free play opened by touch, its first song is the tutorial (${name})`);

    await tapObject(page, 'Row0/btnPlay');
    await waitForObject(page, 'PlayScreen/txtScore', 20);
    // A screenshot in the middle of the song, with notes on their way down and the score counting.
    await page.waitForTimeout(8000);
    const playing = await waitFor(page, 'notes on the field and a score', (t) => {
      const notes = t.objects.filter((o) => o.path.endsWith('noteTemplate/img')).length;
      const shown = findIn(t, 'PlayScreen/txtScore');
      return notes >= 2 && shown && Number(shown.text) > 0 && t;
    }, 40);
    const score = findIn(playing, 'PlayScreen/txtScore');
    check(score && Number(score.text) > 0, `autoplay scores during the song (${score && score.text})`);
    await page.screenshot({ path: path.join(out, 'song.png') });

    await waitForObject(page, 'WinScreen/btnClose', 90);
    const win = await dump(page);
    const perfect = findIn(win, 'txtPerfect');
    // Autoplay presses on frame time here, and a busy machine's frames are long: some notes land off the
    // perfect band. The deterministic runs (tests/e2e) hold it to 100%; here the win is what counts.
    check(perfect && /^Perfect:\d+%$/.test(perfect.text), `the win screen (${perfect && perfect.text})`);
    const winScore = Number(findIn(win, 'groupResult/txtScore').text);
    const winGold = Number(findIn(win, 'groupResult/txtGold').text.replace('+', ''));
    check(winScore > 0 && winGold > 0, `the win pays (score ${winScore}, gold +${winGold})`);
    await page.screenshot({ path: path.join(out, 'win.png') });

    await tapObject(page, 'WinScreen/btnClose');
    const gold = await waitFor(page, 'the main screen after the win', (t) => {
      const o = findIn(t, 'MainScreen/txtGold');
      return o && o.text;
    }, 15);
    check(Number(gold) === winGold, `the main screen shows the gold won (${gold})`);
    const before = await savedRecord(page);
    check(before.Gold === winGold && before.ListScoreFreeEasy[0] === winScore,
      `the saved record holds the gold and the best score (${before.Gold}, ${before.ListScoreFreeEasy[0]})`);

    // A reload: a fresh program that reads the data folder back from IndexedDB.
    await page.goto(url);
    await tapToStart(page);
    const goldAfter = await waitFor(page, 'the main screen after the reload', (t) => {
      const o = findIn(t, 'MainScreen/txtGold');
      return o && o.text;
    }, 30);
    check(Number(goldAfter) === winGold, `after the reload the gold is kept (${goldAfter})`);
    await tapObject(page, 'OnClickFreePlay');
    const best = await waitFor(page, 'the free-play list after the reload', (t) => {
      const o = findIn(t, 'Row0/txtScore');
      return o && o.text;
    }, 10);
    check(best.replace(/\D/g, '') === String(winScore), `after the reload the best score is kept (${best})`);
    await page.screenshot({ path: path.join(out, 'reloaded.png') });
    const after = await savedRecord(page);
    check(after.Gold === winGold && after.ListScoreFreeEasy[0] === winScore, 'the record read back is the one saved');
    const backup = await page.evaluate(() => {
      try {
        const prefs = JSON.parse(new TextDecoder().decode(Module.FS.readFile('/data/prefs.json.bak')));
        return typeof prefs.GameData === 'string' ? JSON.parse(prefs.GameData) : prefs.GameData;
      } catch (e) {
        return { error: String(e) };
      }
    });
    check(!backup.error && typeof backup.Gold === 'number',
      `the previous good copy is kept beside the record, as on the desktop (${backup.error || 'gold ' + backup.Gold})`);

    // Several fingers at once: the tutorial again, without autoplay, two fingers down on the outer lanes.
    await page.goto(url);
    await tapToStart(page);
    await tapObject(page, 'MainScreen/OnClickFreePlay');
    await tapObject(page, 'Row0/btnPlay');
    await waitForObject(page, 'LaneCanvas/OnTouchDown3', 20);
    await page.waitForTimeout(500);
    const lanes = [await locate(page, 'LaneCanvas/OnTouchDown0'), await locate(page, 'LaneCanvas/OnTouchDown3')];
    const cdp = await page.context().newCDPSession(page);
    const points = lanes.map((p, i) => ({ x: p.x, y: p.y, id: i + 1, radiusX: 8, radiusY: 8, force: 1 }));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
    await page.waitForTimeout(300);
    const held = await page.evaluate(() => Module.ccall('lanebeat_lanes_pressed', 'string', [], []));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForTimeout(300);
    const released = await page.evaluate(() => Module.ccall('lanebeat_lanes_pressed', 'string', [], []));
    check(held === '1001' && released === '0000',
      `two fingers hold the outer lanes together, and let go (${held}, then ${released})`);
    // The keyboard, as on a desktop: lane keys hold lanes, Escape pauses.
    await page.keyboard.down('d');
    await page.keyboard.down('k');
    await page.waitForTimeout(300);
    const keys = await page.evaluate(() => Module.ccall('lanebeat_lanes_pressed', 'string', [], []));
    await page.keyboard.up('d');
    await page.keyboard.up('k');
    check(keys === '1001', `the lane keys D and K hold the outer lanes (${keys})`);
    await page.keyboard.press('Escape');
    await waitForObject(page, 'PopupPause', 10);
    check(true, 'Escape pauses the song');

    // A host that sends no isolation headers: the page's service worker adds them, after one reload.
    const plain = await startServer(site, ['--plain']);
    try {
      const other = await phonePage(browser);
      await other.goto(plain.url);
      await waitFor(other, 'the main screen from a host without the isolation headers', (t) =>
        findIn(t, 'MainScreen/OnClickFreePlay'), 30);
      check(await other.evaluate(() => window.crossOriginIsolated && !!navigator.serviceWorker.controller),
        'a host without the isolation headers gets them from the service worker');
      // The mouse, as on a desktop: a click lifts "Tap to start" and presses a button.
      const box = await other.locator('#start').boundingBox();
      await other.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      await other.locator('#start').waitFor({ state: 'hidden', timeout: 5000 });
      await waitForObject(other, 'MainScreen/OnClickFreePlay');
      const at = await locate(other, 'MainScreen/OnClickFreePlay');
      await other.mouse.click(at.x, at.y);
      await waitForObject(other, 'Row0/txtName', 10);
      check(true, 'a mouse click opens free play');
    } finally {
      plain.server.kill();
    }
  } finally {
    writeFileSync(path.join(out, 'page.log'), pageLog.join('\n') + '\n');
    await browser.close();
    server.kill();
  }
  console.log(`${checks} passed, 0 failed`);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  main().catch((e) => {
    console.log(`not ok - ${e.message}`);
    console.log(`# the page's console is in ${path.join(out, 'page.log')}; its last lines:`);
    for (const line of pageLog.slice(-25)) console.log(`#   ${line}`);
    console.log(`${checks} passed, 1 failed`);
    process.exit(1);
  });
}
