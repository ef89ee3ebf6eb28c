// The browser build's figures, in Debian's headless chromium (the browser test's driver and phone page):
//   - start-up: from opening the page to the main screen's first frame, first visit and a returning one;
//   - frame time during a HARD song with autoplay, from the browser's own animation-frame timestamps;
//   - the download: every file of build/web, raw and gzip-compressed (level 9), as a server would send it.
//
//   node bench/web/bench.mjs [SITE_DIR]         (SITE_DIR defaults to build/web; ./web --build-only makes it)
//
// Prints a table; nothing is asserted. bench/README.md has today's figures.

import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { startServer, launch, phonePage, waitForObject, dump } from '../../tests/web/browser-test.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.argv[2] || path.join(repo, 'build', 'web');
const hardSong = { song: 5, diff: 'hard' };
const frameSeconds = 20;

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function downloadSize() {
  const rows = [];
  for (const name of readdirSync(site).sort()) {
    const file = path.join(site, name);
    if (!statSync(file).isFile()) continue;
    const bytes = readFileSync(file);
    rows.push({ name, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length });
  }
  return rows;
}

// Milliseconds from navigation start to the first frame that shows the main screen's free-play button.
async function startUp(page, url) {
  await page.goto(url);
  await waitForObject(page, 'MainScreen/OnClickFreePlay', 60);
  // The dump's poll sees it within 200 ms; the watcher (see main) noted the exact frame, on the page's clock,
  // which starts at the navigation.
  return page.evaluate(() => window.lanebeatMainScreenAt);
}

async function main() {
  const { server, url } = await startServer(site);
  const browser = await launch();
  try {
    // Start-up, with a watcher that checks every animation frame whether the main screen is there.
    const watch = () => {
      const look = () => {
        try {
          if (window.Module && Module.calledRun) {
            const at = JSON.parse(Module.ccall('lanebeat_locate', 'string', ['string'], ['MainScreen/OnClickFreePlay']));
            if (!at.error) { window.lanebeatMainScreenAt = performance.now(); return; }
          }
        } catch { /* not ready */ }
        requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    };
    const starts = [];
    const page = await phonePage(browser);
    await page.addInitScript(watch);
    for (let i = 0; i < 3; i++) starts.push(await startUp(page, url));
    await page.close();

    // Frame time during a HARD song: the quick start straight into it, with autoplay, as the page's query says.
    // Besides the browser's frame timestamps, every animation-frame callback is timed: that is the game's own
    // cost of a frame (JavaScript and wasm on the page's thread), which the 60 Hz pacing hides.
    const song = await phonePage(browser);
    await song.addInitScript(() => {
      window.lanebeatFrameCosts = [];
      const raf = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => raf((t) => {
        const s = performance.now();
        callback(t);
        window.lanebeatFrameCosts.push([s, performance.now() - s]);
      });
    });
    await song.goto(`${url}?mode=free&song=${hardSong.song}&diff=${hardSong.diff}&autoplay=1`);
    const start = song.locator('#start');
    const box = await (await start.elementHandle()).boundingBox();
    await song.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await waitForObject(song, 'PlayScreen/txtScore', 60);
    const songShown = await song.evaluate(() => performance.now());
    await song.waitForTimeout(4000);  // past the countdown: notes on the field
    const frames = await song.evaluate((seconds) => new Promise((resolve) => {
      const stamps = [];
      const until = performance.now() + seconds * 1000;
      const step = (t) => {
        stamps.push(t);
        if (t < until) requestAnimationFrame(step); else resolve(stamps);
      };
      requestAnimationFrame(step);
    }), frameSeconds);
    const playing = await dump(song);
    const costs = await song.evaluate(() => window.lanebeatFrameCosts);
    const countdown = costs.filter(([t]) => t >= songShown - 1000 && t < songShown + 4000).map(([, c]) => c);
    const steady = costs.filter(([t]) => t >= frames[0]).map(([, c]) => c).sort((a, b) => a - b);
    const deltas = frames.slice(1).map((t, i) => t - frames[i]).sort((a, b) => a - b);
    const mean = deltas.reduce((a, b) => a + b, 0) / deltas.length;
    const over = deltas.filter((d) => d > 1000 / 60 * 1.5).length;

    const files = downloadSize();
    const total = files.reduce((a, f) => ({ raw: a.raw + f.raw, gzip: a.gzip + f.gzip }), { raw: 0, gzip: 0 });
    const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

    console.log('start-up to the main screen (ms from opening the page):');
    console.log(`  first visit ${starts[0].toFixed(0)}, returning ${starts.slice(1).map((s) => s.toFixed(0)).join(', ')}`);
    console.log(`frame time, song ${hardSong.song} HARD with autoplay, ${frameSeconds} s (${deltas.length} frames):`);
    console.log(`  mean ${mean.toFixed(2)} ms, median ${percentile(deltas, 0.5).toFixed(2)}, p95 ${percentile(deltas, 0.95).toFixed(2)},` +
      ` p99 ${percentile(deltas, 0.99).toFixed(2)}, max ${deltas[deltas.length - 1].toFixed(2)}; ${over} frames over 25 ms`);
    console.log(`  the game's own work per frame: mean ${(steady.reduce((a, b) => a + b, 0) / steady.length).toFixed(2)} ms,` +
      ` p95 ${percentile(steady, 0.95).toFixed(2)}, p99 ${percentile(steady, 0.99).toFixed(2)}, max ${steady[steady.length - 1].toFixed(2)}`);
    const longest = countdown.sort((a, b) => b - a).slice(0, 3).map((c) => c.toFixed(1)).join(', ');
    console.log(`  from 1 s before the play screen to the end of the countdown (${countdown.length} frames): longest ${longest} ms`);
    const score = playing && playing.objects.find((o) => o.path.endsWith('PlayScreen/txtScore') || o.name === 'txtScore');
    console.log(`  (the song was playing: score ${score ? score.text : '?'})`);
    console.log('download:');
    for (const f of files) console.log(`  ${f.name.padEnd(20)} ${mb(f.raw).padStart(10)} ${mb(f.gzip).padStart(10)} gzip`);
    console.log(`  ${'total'.padEnd(20)} ${mb(total.raw).padStart(10)} ${mb(total.gzip).padStart(10)} gzip`);
  } finally {
    await browser.close();
    server.kill();
  }
}

main().catch((e) => {
  console.error(`bench: ${e.message}`);
  process.exit(1);
});
