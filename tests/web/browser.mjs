// What the browser scripts share: the built page served on 127.0.0.1, headless Chromium driven by
// playwright-core (installed by `make web-test` next to the build), a phone-sized touch context,
// and PNG reading for pictures of the page.
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import path from "node:path";
import { gzipSync, inflateSync } from "node:zlib";

/// Options of the command line: --build-dir DIR (default build-web), --modules DIR (where
/// node_modules/playwright-core is; default DIR/web-test), --native-bench FILE (the native
/// benchmark program the page's dam break is set beside; default build/bench/rivulet_bench).
export function parseArgs(argv) {
  const args = { buildDir: "build-web", modules: null, out: null, nativeBench: "build/bench/rivulet_bench" };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === "--build-dir") args.buildDir = value();
    else if (a === "--modules") args.modules = value();
    else if (a === "--out") args.out = value();
    else if (a === "--native-bench") args.nativeBench = value();
    else throw new Error(`unknown argument "${a}"`);
  }
  args.modules ??= path.join(args.buildDir, "web-test");
  for (const file of ["index.html", "index.js", "index.wasm", "index.data"])
    if (!existsSync(path.join(args.buildDir, file)))
      throw new Error(`${path.join(args.buildDir, file)} is missing: run make web first`);
  return args;
}

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

/// Serves the page's four files from `dir` on `host` (127.0.0.1 unless told) at `port` (a free
/// one unless told), gzip-compressed to a browser that takes it (every browser does), with the
/// headers that isolate the page across origins (so it may run threads where the build has
/// them; isolated: false leaves those headers out, as a plain server would); resolves to { url, port, close(), sent() } where sent() tells the bytes sent so far
/// and what they were before compression.
export function servePage(dir, { host = "127.0.0.1", port = 0, isolated = true } = {}) {
  const packed = new Map();  // file -> { mtime, body }, compressed once a version
  let sent = 0, raw = 0;
  const server = createServer((req, res) => {
    const name = new URL(req.url, "http://x").pathname.replace(/^\/+/, "") || "index.html";
    const type = kTypes[path.extname(name)];
    const file = path.join(dir, name);
    if (!type || name.includes("/") || !existsSync(file)) {
      res.writeHead(404).end("not here");
      return;
    }
    const headers = {
      "Content-Type": type,
      "Cache-Control": "no-store",
      Vary: "Accept-Encoding",
    };
    if (isolated) {
      headers["Cross-Origin-Opener-Policy"] = "same-origin";
      headers["Cross-Origin-Embedder-Policy"] = "require-corp";
    }
    const mtime = statSync(file).mtimeMs;
    let body = readFileSync(file);
    raw += body.length;
    if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
      let p = packed.get(file);
      if (!p || p.mtime !== mtime) packed.set(file, (p = { mtime, body: gzipSync(body, { level: 9 }) }));
      body = p.body;
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    sent += body.length;
    res.writeHead(200, headers);
    res.end(body);
  });
  return new Promise((resolve, reject) => {
    server.on("error", reject);
    server.listen(port, host, () => {
      const at = server.address().port;
      resolve({
        url: `http://${host === "0.0.0.0" ? "127.0.0.1" : host}:${at}/`,
        port: at,
        close: () => new Promise((done) => server.close(done)),
        sent: () => ({ sent, raw }),
      });
    });
  });
}

/// Headless Chromium (the system's, Debian's `chromium`) with WebGL on the software renderer.
export async function launchChromium(modulesDir) {
  const require = createRequire(path.resolve(modulesDir, "package.json"));
  let playwright;
  try {
    playwright = require("playwright-core");
  } catch (e) {
    throw new Error(`playwright-core is not installed in ${modulesDir} (make web-test does it): ${e.message}`);
  }
  let executablePath;
  try {
    executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  } catch {
    throw new Error("no chromium on PATH (apt-get install chromium; make web-test does it)");
  }
  const args = [
    "--disable-gpu",
    "--enable-unsafe-swiftshader",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    // As in a browser out of the box: the page's audio may start only once the user has touched
    // or clicked it ("user-gesture-required" would let it start at once).
    "--autoplay-policy=document-user-activation-required",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return playwright.chromium.launch({ executablePath, headless: true, args });
}

/// A phone held upright: 390 x 844 CSS pixels, two device pixels to one, touch screen.
export const kPhone = { width: 390, height: 844, deviceScaleFactor: 2 };

export function phoneContext(browser) {
  return browser.newContext({
    viewport: { width: kPhone.width, height: kPhone.height },
    deviceScaleFactor: kPhone.deviceScaleFactor,
    isMobile: true,
    hasTouch: true,
  });
}

/// Waits until the game runs (its main loop started) and returns the page's export caller.
export async function waitForGame(page, timeoutMs = 60000) {
  await page.waitForFunction(() => typeof Module !== "undefined" && Module.calledRun === true, null, {
    timeout: timeoutMs,
  });
}

/// Opens `url` in `page` and waits until the game runs.
export async function openGame(page, url, timeoutMs = 60000) {
  await page.goto(url);
  await waitForGame(page, timeoutMs);
}

/// Waits until the scene playing is `scene` ("Level1"); `what` names the wait when it times out.
export function waitForScene(page, scene, what = `scene ${scene}`, timeoutMs = 60000) {
  return waitFor(what, () => query(page, "rv_web_scene_name", "string"), (s) => s === scene, timeoutMs);
}

/// Calls one of the game's exported queries (see src/web/page_queries.cpp).
export function query(page, name, returnType = "number", args = []) {
  return page.evaluate(
    ([n, r, a]) => Module.ccall(n, r, a.map((v) => (typeof v === "string" ? "string" : "number")), a),
    [name, returnType, args],
  );
}

/// Waits until the level's play view is live and the main camera has finished passing to it
/// (a level opens on its goal view); returns the view ({ camera, blending }).
export function waitForPlayView(page, timeoutMs = 30000) {
  return waitFor(
    "the play view",
    async () => JSON.parse(await query(page, "rv_web_view", "string")),
    (v) => v && /Play/.test(v.camera) && !v.blending,
    timeoutMs,
    30,
  );
}

/// Polls `probe` (async) until `accept(value)` holds; throws `what` with the last value on
/// timeout.
export async function waitFor(what, probe, accept, timeoutMs, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await probe();
    if (accept(last)) return last;
    if (Date.now() > end) throw new Error(`${what} (last seen: ${JSON.stringify(last)})`);
    await new Promise((r) => setTimeout(r, everyMs));
  }
}

/// Decodes an 8-bit RGB or RGBA, non-interlaced PNG (what Chromium's screenshots are) into
/// { width, height, rgba }.
export function decodePng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let width = 0, height = 0, colorType = 0;
  const idat = [];
  for (let at = 8; at < buffer.length; ) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("latin1", at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const depth = data[8];
      colorType = data[9];
      if (depth !== 8 || (colorType !== 2 && colorType !== 6) || data[12] !== 0)
        throw new Error(`unsupported PNG (depth ${depth}, colour type ${colorType}, interlace ${data[12]})`);
    } else if (type === "IDAT") {
      idat.push(data);
    } else if (type === "IEND") {
      break;
    }
    at += 12 + length;
  }
  const channels = colorType === 6 ? 4 : 3;
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : null;
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = up ? up[x] : 0;
      const c = up && x >= channels ? up[x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`bad PNG filter ${filter}`);
      out[x] = v & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let k = 0; k < 3; ++k) rgba[i * 4 + k] = pixels[i * channels + k];
    rgba[i * 4 + 3] = channels === 4 ? pixels[i * channels + 3] : 255;
  }
  return { width, height, rgba };
}
