// The browser build played in headless Chromium on a phone-sized touch screen: the page loads
// with its progress shown, the loading scene hands over to level 1, a finger and a mouse each drag
// a ground point, the picture is not blank, the page is laid out for a phone (no zoom, scroll or
// selection; the canvas fills the screen upright and sideways), the sound waits for the first
// touch and then plays (and the mute button mutes it), the phone set-up is chosen on a
// touch screen and can be forced either way, the saved level count survives a reload, a broken
// save is set aside, the analytics records reach the console and the page's storage, and the
// frame rate is printed. The page isolated across origins runs the build with threads, a page
// served without the isolating headers the single-threaded one, and the dam break's step is
// timed in the page on one thread and on the page's threads, beside the native figure. Any
// failure ends the run with a non-zero exit code.
//
//   node tests/web/page_test.mjs [--build-dir build-web] [--modules build-web/web-test]
//                                [--native-bench build/bench/rivulet_bench]
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";

import {
  decodePng,
  kPhone,
  launchChromium,
  openGame,
  parseArgs,
  phoneContext,
  query,
  servePage,
  waitFor,
  waitForPlayView,
  waitForScene,
} from "./browser.mjs";

const started = Date.now();
const seconds = () => ((Date.now() - started) / 1000).toFixed(1) + " s";
const step = (text) => console.log(`web-test: [${seconds()}] ${text}`);

function check(condition, text) {
  if (!condition) throw new Error(text);
}

// Records what the loading screen showed, from before the page's own script runs.
function watchLoadingScreen() {
  window.__loadingSeen = [];
  new MutationObserver(() => {
    const status = document.getElementById("status");
    const fill = document.getElementById("fill");
    if (!status || !fill) return;
    const seen = { status: status.textContent, fill: fill.style.width };
    const last = window.__loadingSeen[window.__loadingSeen.length - 1];
    if (!last || last.status !== seen.status || last.fill !== seen.fill) window.__loadingSeen.push(seen);
  }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
}

async function groundPoint(page, index) {
  return JSON.parse(await query(page, "rv_web_ground_point", "string", [index]));
}

/// A ground point's grab position in CSS pixels of the page.
async function onPage(page, point) {
  const rect = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const [sx, sy] = point.screen;
  const [w, h] = point.view;
  return { x: rect.left + (sx / w) * rect.width, y: rect.top + (1 - sy / h) * rect.height };
}

/// Movable ground points well inside the view, nearest the middle first.
async function draggablePoints(page) {
  const count = await query(page, "rv_web_ground_point_count");
  const found = [];
  for (let i = 0; i < count; ++i) {
    const p = await groundPoint(page, i);
    if (!p || !p.movable || !p.screen) continue;
    const [sx, sy] = p.screen;
    const [w, h] = p.view;
    if (sx < 0.1 * w || sx > 0.9 * w || sy < 0.15 * h || sy > 0.85 * h) continue;
    found.push({ index: i, point: p, fromMiddle: Math.hypot(sx - w / 2, sy - h / 2) });
  }
  return found.sort((a, b) => a.fromMiddle - b.fromMiddle);
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

/// Presses at `from`, moves `dy` CSS pixels in steps, holds, lifts: with a finger (through the
/// browser's touch events) or with the mouse.
async function drag(page, cdp, how, from, dy) {
  const steps = 12;
  if (how === "touch") {
    const at = (y) => [{ x: from.x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(from.y) });
    for (let i = 1; i <= steps; ++i) {
      await pause(50);
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(from.y + (dy * i) / steps) });
    }
    await pause(1500);  // the point eases toward the finger
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  } else {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let i = 1; i <= steps; ++i) {
      await pause(50);
      await page.mouse.move(from.x, from.y + (dy * i) / steps);
    }
    await pause(1500);
    await page.mouse.up();
  }
  await pause(300);
}

/// The middle of a user-interface object of the "Canvas", in CSS pixels of the canvas element.
async function uiCentre(page, path) {
  const r = JSON.parse(await query(page, "rv_web_ui_rect", "string", [path]));
  check(r && r.active, `no ${path} on the screen: ${JSON.stringify(r)}`);
  const box = await page.evaluate(() => {
    const b = document.getElementById("canvas").getBoundingClientRect();
    return { width: b.width, height: b.height };
  });
  const [w, h] = r.view;
  return {
    x: (((r.min[0] + r.max[0]) / 2) / w) * box.width,
    y: (1 - (r.min[1] + r.max[1]) / 2 / h) * box.height,
  };
}

async function storageOf(page) {
  return page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const server = await servePage(args.buildDir);
  const browser = await launchChromium(args.modules);
  const console_ = [];
  const problems = [];
  try {
    const context = await phoneContext(browser);
    await context.addInitScript(watchLoadingScreen);
    const page = await context.newPage();
    page.on("console", (m) => {
      console_.push(`${m.type()}: ${m.text()}`);
      if (m.type() === "error") problems.push(`console error: ${m.text()}`);
    });
    page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
    page.on("crash", () => problems.push("the page crashed"));
    // The only workers are the threads of the build with threads (the water's, one a core).
    let workersStarted = 0;
    page.on("worker", (w) => {
      if (/\/index-threads\.worker\.js$/.test(w.url())) ++workersStarted;
      else problems.push(`a worker started: ${w.url()}`);
    });
    const cdp = await context.newCDPSession(page);

    // 1. The page loads, its loading screen shows progress, the game's loop runs.
    step(`opening ${server.url} at ${kPhone.width}x${kPhone.height} (x${kPhone.deviceScaleFactor}, touch)`);
    const loadStart = Date.now();
    await openGame(page, server.url);
    step(`the game runs (${Date.now() - loadStart} ms after the request; ${workersStarted} thread workers started)`);
    const seen = await page.evaluate(() => window.__loadingSeen);
    check(seen.some((s) => /download/i.test(s.status)), `the loading screen never said it was downloading: ${JSON.stringify(seen)}`);
    check(seen.some((s) => s.fill === "100%"), `the loading bar never filled: ${JSON.stringify(seen)}`);
    await waitFor("the loading screen to go away", () => page.evaluate(() => document.getElementById("loading").classList.contains("done")), Boolean, 5000);

    // 2. The loading scene hands over to level 1, in the phone set-up on a touch screen.
    const first = await query(page, "rv_web_scene_name", "string");
    check(first === "Loading" || first === "Level1", `the first scene is "${first}", not the loading scene`);
    await waitForScene(page, "Level1", "level 1 to load");
    step(`scene "${first}" handed over to "Level1"`);
    await waitFor("the ground points of level 1", () => query(page, "rv_web_ground_point_count"), (n) => n > 0, 20000);
    check((await query(page, "rv_web_mobile_build")) === 1, "a touch screen did not get the phone set-up");
    check((await query(page, "rv_web_fluid_substeps")) === 1, "the phone set-up does not step the water once per physics step");
    check((await query(page, "rv_web_level_count")) === 0, "a fresh page does not start with level count 0");
    check((await query(page, "rv_web_ground_point", "string", [-1])) === "null", "an index out of range is not answered with null");

    // Let the cameras settle (the goal view first, then the play view, which follows the water),
    // so that a point stays where it is shown while it is grabbed.
    await waitForPlayView(page);
    let last = null;
    await waitFor(
      "the camera to settle",
      async () => {
        const now = JSON.stringify((await draggablePoints(page)).map((d) => d.point.screen));
        const still = now === last && now !== "[]";
        last = now;
        return still;
      },
      Boolean,
      20000,
      400,
    );

    // 3. A finger drags a ground point down, the mouse one up (the same point when, as on level
    // 1, only one moves).
    const points = await draggablePoints(page);
    check(points.length >= 1, `no movable ground point in view: ${JSON.stringify(points)}`);
    for (const [how, pick, dy] of [["touch", points[0], 70], ["mouse", points[points.length - 1], -70]]) {
      const before = await groundPoint(page, pick.index);
      await drag(page, cdp, how, await onPage(page, before), dy);
      const after = await groundPoint(page, pick.index);
      const moved = after.world[1] - before.world[1];
      step(`${how} drag of ground point ${pick.index}: y ${before.world[1].toFixed(3)} -> ${after.world[1].toFixed(3)}`);
      check(Math.sign(moved) === -Math.sign(dy) && Math.abs(moved) > 0.05, `the ${how} drag did not move ground point ${pick.index} ${dy > 0 ? "down" : "up"} (moved ${moved})`);
    }

    // 4. The picture is the game, not a blank canvas: many colours, none covering nearly all.
    const shot = decodePng(await page.screenshot());
    const counts = new Map();
    for (let i = 0; i < shot.width * shot.height; ++i) {
      const r = shot.rgba[i * 4] >> 4, g = shot.rgba[i * 4 + 1] >> 4, b = shot.rgba[i * 4 + 2] >> 4;
      const key = (r << 8) | (g << 4) | b;
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const largest = Math.max(...counts.values()) / (shot.width * shot.height);
    step(`screenshot ${shot.width}x${shot.height}: ${counts.size} colours, the commonest covers ${(100 * largest).toFixed(1)}%`);
    check(shot.width === kPhone.width * kPhone.deviceScaleFactor, `the screenshot is ${shot.width} pixels wide`);
    check(counts.size >= 16 && largest < 0.9, "the canvas looks blank");

    // The page belongs to the game: no zoom by pinch or double tap, no scrolling, no selection or
    // callout on a long press.
    const layout = await page.evaluate(() => {
      const style = (e) => getComputedStyle(e);
      return {
        viewport: document.querySelector('meta[name="viewport"]')?.content ?? "",
        body: { touch: style(document.body).touchAction, select: style(document.body).userSelect, overflow: style(document.body).overflow },
        canvas: { touch: style(document.getElementById("canvas")).touchAction },
      };
    });
    for (const want of ["width=device-width", "initial-scale=1", "user-scalable=no"])
      check(layout.viewport.includes(want), `the viewport meta lacks ${want}: ${layout.viewport}`);
    check(layout.body.touch === "none" && layout.canvas.touch === "none", `touches may scroll or zoom: ${JSON.stringify(layout)}`);
    check(layout.body.select === "none", `a long press may select text: ${JSON.stringify(layout)}`);
    check(layout.body.overflow === "hidden", `the page may scroll: ${JSON.stringify(layout)}`);

    // The canvas fills the screen upright and sideways, at the device's pixel density.
    for (const [w, h] of [[kPhone.height, kPhone.width], [kPhone.width, kPhone.height]]) {
      await page.setViewportSize({ width: w, height: h });
      const want = [w * kPhone.deviceScaleFactor, h * kPhone.deviceScaleFactor];
      await waitFor(
        `the game's view to follow the screen to ${w}x${h}`,
        async () => (await groundPoint(page, 0)).view,
        (view) => view[0] === want[0] && view[1] === want[1],
        5000,
      );
      const box = await page.evaluate(() => {
        const c = document.getElementById("canvas");
        const r = c.getBoundingClientRect();
        return { w: r.width, h: r.height, bw: c.width, bh: c.height, scrollW: document.documentElement.scrollWidth, scrollH: document.documentElement.scrollHeight };
      });
      check(box.w === w && box.h === h && box.bw === want[0] && box.bh === want[1], `at ${w}x${h} the canvas is ${JSON.stringify(box)}`);
      check(box.scrollW <= w && box.scrollH <= h, `at ${w}x${h} the page scrolls: ${JSON.stringify(box)}`);
      // The play view frames the level to this screen: all of it in view below the band kept for
      // the buttons, its framed rectangle filling at least 85 % of the screen along the axis
      // that binds. Then a finger plays it: a drag moves a ground point.
      await pause(700);
      const f = JSON.parse(await query(page, "rv_web_framing", "string"));
      check(f, `no framing to read at ${w}x${h}`);
      const [vw, vh] = f.view;
      const fill = Math.max((f.framed.max[0] - f.framed.min[0]) / vw, (f.framed.max[1] - f.framed.min[1]) / vh);
      const inside = f.level.min[0] >= -0.5 && f.level.min[1] >= -0.5 && f.level.max[0] <= vw + 0.5 && f.level.max[1] <= vh * (1 - f.topClear) + 0.5;
      step(`at ${w}x${h} the level spans x ${f.level.min[0].toFixed(0)}..${f.level.max[0].toFixed(0)}, y ${f.level.min[1].toFixed(0)}..${f.level.max[1].toFixed(0)} of ${vw}x${vh} canvas pixels; framed, it fills ${(100 * fill).toFixed(1)}%`);
      check(inside, `at ${w}x${h} part of the level is off the screen or under the buttons: ${JSON.stringify(f)}`);
      check(fill >= 0.85, `at ${w}x${h} the level fills only ${(100 * fill).toFixed(1)}% of the screen`);
      const movable = await draggablePoints(page);
      check(movable.length >= 1, `no movable ground point in view at ${w}x${h}`);
      const before = await groundPoint(page, movable[0].index);
      await drag(page, cdp, "touch", await onPage(page, before), 40);
      const after = await groundPoint(page, movable[0].index);
      check(after.world[1] < before.world[1] - 0.05, `at ${w}x${h} a finger drag did not move ground point ${movable[0].index} down`);
      step(`at ${w}x${h} a finger drag moved ground point ${movable[0].index}: y ${before.world[1].toFixed(3)} -> ${after.world[1].toFixed(3)}`);
    }
    step(`the canvas fills the screen sideways (${kPhone.height}x${kPhone.width}) and upright, at x${kPhone.deviceScaleFactor}`);

    // 5. The frame rate, counted in the page: animation frames and game frames over 3 s.
    const rate = await page.evaluate(
      () =>
        new Promise((resolve) => {
          const frames0 = Module.ccall("rv_web_frame_count", "number", [], []);
          const t0 = performance.now();
          let n = 0;
          const tick = () => {
            ++n;
            const t = performance.now() - t0;
            if (t < 3000) requestAnimationFrame(tick);
            else resolve({ raf: (1000 * n) / t, game: (1000 * (Module.ccall("rv_web_frame_count", "number", [], []) - frames0)) / t });
          };
          requestAnimationFrame(tick);
        }),
    );
    step(`frame rate: ${rate.raf.toFixed(1)} animation frames/s, ${rate.game.toFixed(1)} game frames/s (headless, software WebGL)`);
    check(rate.game > 0, "the game's frames do not advance");

    // 6. Completing the level (the Right key counts it and steps on) is saved in the page's
    // storage, and the analytics records went to the console and the storage.
    await page.keyboard.press("ArrowRight");
    await waitFor("the level count to reach 1", () => query(page, "rv_web_level_count"), (n) => n === 1, 20000);
    // The level flow steps on (what it steps on to is not this test's business).
    await waitFor("the level flow to leave level 1", () => query(page, "rv_web_scene_name", "string"), (s) => s !== "Level1" && s !== "", 60000);
    const stored = await storageOf(page);
    check(JSON.parse(stored["rivulet/progress.json"] || "{}").LevelCount === 1, `the page's storage holds ${JSON.stringify(stored["rivulet/progress.json"])}`);
    const records = (stored["rivulet/sdk-outbox.jsonl"] || "").split("\n").filter(Boolean).map((l) => JSON.parse(l));
    const progression = records.filter((r) => r.kind === "progression").map((r) => `${r.status} ${r.level}`);
    check(progression.includes("1 Level_0") && progression.includes("2 Level_0"), `the stored analytics records lack the start and completion of Level_0: ${progression}`);
    check(console_.some((l) => l.includes('sdk-outbox.jsonl: {') && l.includes('"status":2')), "the completion record never reached the console");
    step(`level count 1 saved; ${records.length} analytics records stored (${progression.join(", ")})`);

    // 7. A reload keeps the count; ?mobile=0 forces the desktop set-up on a touch screen.
    await openGame(page, server.url + "?mobile=0");
    check((await query(page, "rv_web_level_count")) === 1, "the level count did not survive the reload");
    await waitForScene(page, "Level1", "level 1 to load after the reload");
    await waitFor("the ground points after the reload", () => query(page, "rv_web_ground_point_count"), (n) => n > 0, 20000);
    check((await query(page, "rv_web_mobile_build")) === 0, "?mobile=0 did not force the desktop set-up");
    check((await query(page, "rv_web_fluid_substeps")) === 4, "the desktop set-up does not step the water four times per physics step");
    step("after a reload with ?mobile=0: level count 1, desktop set-up");

    // 8. A broken save is set aside with a warning and the game starts from nothing.
    await page.evaluate(() => localStorage.setItem("rivulet/progress.json", "{ not json"));
    const linesBefore = console_.length;
    await openGame(page, server.url + "?mobile=1");
    check((await query(page, "rv_web_level_count")) === 0, "a broken save was not replaced by an empty one");
    const afterBreak = await storageOf(page);
    check(afterBreak["rivulet/progress.json.corrupt-1"] === "{ not json", "the broken save was not kept aside");
    check(!("rivulet/progress.json" in afterBreak), "the broken save was left in place");
    check(
      console_.slice(linesBefore).some((l) => l.startsWith("warning:") && l.includes('"rivulet/progress.json" is not valid JSON')),
      "no warning named the broken save",
    );
    await waitForScene(page, "Level1", "level 1 to load after a broken save");
    await waitFor("the ground points after a broken save", () => query(page, "rv_web_ground_point_count"), (n) => n > 0, 20000);
    check((await query(page, "rv_web_mobile_build")) === 1, "?mobile=1 did not force the phone set-up");
    step("a broken save was set aside with a warning; level 1 still loads");

    // 9. Without a touch screen the desktop set-up is the default, and ?mobile=1 forces the phone
    // one there.
    const desk = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: false });
    const deskPage = await desk.newPage();
    deskPage.on("pageerror", (e) => problems.push(`page error (desktop): ${e.message}`));
    for (const [suffix, want] of [["", 0], ["?mobile=1", 1]]) {
      await openGame(deskPage, server.url + suffix);
      await waitFor(`the ground points on the desktop (${suffix || "no parameter"})`, () => query(deskPage, "rv_web_ground_point_count"), (n) => n > 0, 60000);
      const got = await query(deskPage, "rv_web_mobile_build");
      check(got === want, `without touch and ${suffix || "no parameter"} the phone set-up flag is ${got}, not ${want}`);
    }
    await desk.close();
    step("without touch: the desktop set-up, and ?mobile=1 forces the phone one");

    // 10. The sound waits for the first touch, as browsers require, then plays; the mute button
    // silences it and brings it back. Nothing here may count as a gesture but the touch itself:
    // this page is only asked through the DevTools protocol without one (Playwright's own
    // evaluations count as gestures).
    await page.close();
    const soundPage = await context.newPage();
    soundPage.on("pageerror", (e) => problems.push(`page error (sound): ${e.message}`));
    const soundCdp = await context.newCDPSession(soundPage);
    await soundPage.goto(server.url);
    const ask = async (expression) => {
      const r = await soundCdp.send("Runtime.evaluate", { expression, returnByValue: true, userGesture: false });
      return r.result.value;
    };
    const sound = () =>
      ask(`(() => {
        if (typeof Module === "undefined" || !Module.calledRun) return null;
        const game = JSON.parse(Module.ccall("rv_web_sound", "string", [], []));
        const c = Module.SDL2 && Module.SDL2.audioContext;
        return game && { ...game, context: c ? c.state : null, rate: c ? c.sampleRate : 0 };
      })()`);
    await waitFor("level 1 with its sound on a fresh page", async () => ((await sound()) ? ask(`Module.ccall("rv_web_scene_name", "string", [], [])`) : ""), (s) => s === "Level1", 60000);
    await pause(1000);
    const before = await sound();
    check(before.output, `the page has no sound output: ${JSON.stringify(before)}`);
    check(before.context === "suspended" && before.frames === 0, `before any touch the sound is ${JSON.stringify(before)}, not suspended`);
    step(`sound: an audio context at ${before.rate} Hz waits, suspended, for the first touch (${before.cues} cues so far)`);
    const touchAt = [{ x: kPhone.width / 2, y: kPhone.height * 0.9, id: 1 }];
    await soundCdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: touchAt });
    await soundCdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await waitFor("the audio context to run after the first touch", sound, (s) => s.context === "running", 5000);
    const running = await sound();
    await waitFor("the page's audio to take frames from the mixer", sound, (s) => s.frames > running.frames + 4096, 5000);
    const muteAt = await uiCentre(soundPage, "Mute Button");
    await soundPage.tap("#canvas", { position: muteAt });
    await waitFor("a tap on the mute button to mute", sound, (s) => s.muted, 5000);
    await pause(300);
    await soundPage.tap("#canvas", { position: muteAt });
    await waitFor("a second tap to bring the sound back", sound, (s) => !s.muted, 5000);
    const heard = await waitFor("an audible sound to be played", sound, (s) => s.peak > 0.05, 5000);
    step(`sound: running after the first touch, ${heard.frames} frames played, loudest sample ${heard.peak.toFixed(2)}, ${heard.cues} cues; the mute button mutes and unmutes`);

    // 11. Threads: the isolated page runs the build with them, a page served without the isolating
    // headers the single-threaded build; the dam break's step timed in the page on one thread
    // and on the page's threads, beside the same water natively.
    await soundPage.close();
    const benchPage = await context.newPage();
    benchPage.on("pageerror", (e) => problems.push(`page error (threads): ${e.message}`));
    await openGame(benchPage, server.url + "?mobile=0");
    const build = await benchPage.evaluate(() => ({ build: Module.build, isolated: self.crossOriginIsolated, cores: navigator.hardwareConcurrency }));
    check(build.isolated && build.build === "threads", `the isolated page runs the ${build.build} build (isolated: ${build.isolated})`);
    const pageFigures = {};
    for (const particles of [2000, 10000])
      for (const onWorkers of [0, 1]) {
        const r = JSON.parse(await query(benchPage, "rv_web_dam_break", "string", [particles, onWorkers]));
        check(r && r.lost === 0, `the page's dam break of ${particles} lost water: ${JSON.stringify(r)}`);
        pageFigures[`${particles}/${onWorkers}`] = r;
      }
    check(pageFigures["2000/1"].threads === Math.max(1, build.cores), `the page's water runs on ${pageFigures["2000/1"].threads} threads, not one a core (${build.cores})`);
    await benchPage.close();
    let native = {};
    if (existsSync(args.nativeBench)) {
      const out = execFileSync(args.nativeBench, ["--benchmark_filter=BM_FluidPageDamBreak", "--benchmark_format=json"], { maxBuffer: 1 << 24 });
      for (const b of JSON.parse(out.toString()).benchmarks) {
        const m = b.name.match(/BM_FluidPageDamBreak\/(\d+)\/(\d+)/);
        if (m) native[`${m[1]}/${m[2] === "1" ? 0 : 1}`] = { ms: b.ms_per_step, threads: b.threads };
      }
    }
    for (const particles of [2000, 10000]) {
      const line = [0, 1].map((w) => {
        const p = pageFigures[`${particles}/${w}`], n = native[`${particles}/${w}`];
        const nativeText = n ? `native ${n.ms.toFixed(2)} ms on ${n.threads}` : "native: no benchmark program built";
        return `${p.ms.toFixed(2)} ms on ${p.threads} thread${p.threads === 1 ? "" : "s"} (${nativeText})`;
      });
      step(`dam break of ${particles} particles, a step in the page: ${line.join("; ")}`);
    }
    const plain = await servePage(args.buildDir, { isolated: false });
    try {
      const plainPage = await context.newPage();
      plainPage.on("pageerror", (e) => problems.push(`page error (not isolated): ${e.message}`));
      await openGame(plainPage, plain.url + "?mobile=0");
      const single = await plainPage.evaluate(() => ({ build: Module.build, isolated: self.crossOriginIsolated }));
      check(!single.isolated && single.build === "single", `a page that is not isolated runs the ${single.build} build`);
      await waitForScene(plainPage, "Level1", "level 1 on the page that is not isolated");
      const r = JSON.parse(await query(plainPage, "rv_web_dam_break", "string", [2000, 1]));
      check(r.threads === 1, `the single-threaded build's water runs on ${r.threads} threads`);
      await plainPage.close();
      step(`threads: the isolated page runs the build with threads (${build.cores} cores), one served without the isolating headers the single-threaded build, which plays level 1`);
    } finally {
      await plain.close();
    }

    // Everything the page took, compressed as `make serve-web` sends it.
    const bytes = server.sent();
    step(`bytes sent: ${bytes.sent} (gzip) of ${bytes.raw} (${(100 * bytes.sent / bytes.raw).toFixed(0)}%)`);
    check(bytes.sent < 0.8 * bytes.raw, "the page's files went out uncompressed");

    check(problems.length === 0, problems.join("\n"));
  } catch (e) {
    console.error(`web-test: FAILED after ${seconds()}: ${e.message}`);
    if (problems.length) console.error(`web-test: also: ${problems.join("; ")}`);
    console.error("web-test: the page's last console lines:\n  " + console_.slice(-25).join("\n  "));
    process.exitCode = 1;
  } finally {
    await browser.close();
    await server.close();
  }
  if (!process.exitCode) step("all browser checks passed");
}

main().catch((e) => {
  console.error(`web-test: FAILED: ${e.stack || e.message}`);
  process.exit(1);
});
