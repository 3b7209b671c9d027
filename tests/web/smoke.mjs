// The browser build's smoke test: serves build/web on 127.0.0.1, opens the page in headless
// Chromium through the DevTools protocol, and checks what a player would:
//   - the sound is held until the first gesture and runs after a touch (lifted) on the canvas;
//   - the built-in player plays a level, and the screenshot taken meanwhile is not blank;
//   - after a reload the game reads the level and the gems it stored (IndexedDB kept them);
//   - the engine's HTTP client, on the page's fetch, reports answers, refused statuses, refused
//     connections, timeouts, oversized answers and cancellations as the desktop's does.
//
// Usage: node --experimental-websocket tests/web/smoke.mjs BUILD_DIR OUT_DIR
// The browser is RINGLEAP_CHROMIUM, or chromium / chromium-browser / google-chrome on PATH.
// Exit status: 0 passed, 1 failed, 77 skipped (no browser or no web build: one line says which).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const SKIP = 77;
const [buildArg, outDir] = process.argv.slice(2);
if (!buildArg || !outDir) {
  console.error('usage: smoke.mjs BUILD_DIR OUT_DIR');
  process.exit(2);
}
const buildDir = path.resolve(buildArg);

function findBrowser() {
  if (process.env.RINGLEAP_CHROMIUM) return process.env.RINGLEAP_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  return null;
}

const page = path.join(buildDir, 'ringleap.html');
const browser = findBrowser();
if (!browser || !fs.existsSync(page)) {
  console.log(`web smoke test skipped: ${!browser ? 'no Chromium on PATH (or RINGLEAP_CHROMIUM)'
                                                  : `no browser build at ${page} (scripts/web)`}`);
  process.exit(SKIP);
}
if (typeof WebSocket !== 'function') {
  console.error('this node has no WebSocket: run it with --experimental-websocket');
  process.exit(2);
}

const log = (line) => console.log(`smoke: ${line}`);
let failed = false;
function check(ok, what) {
  log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failed = true;
  return ok;
}
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// [SECTION] The server: the build's files, cross-origin isolated as its threads need, and a few
// answers for the HTTP client's check.

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
};
const server = http.createServer((request, response) => {
  const url = new URL(request.url, 'http://127.0.0.1');
  const headers = {
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
    'Cache-Control': 'no-store',
  };
  if (url.pathname === '/smoke/hello') {
    let body = '';
    request.on('data', (chunk) => { body += chunk; });
    request.on('end', () => {
      response.writeHead(200, { ...headers, 'Content-Type': 'text/plain' });
      response.end(request.method === 'POST' ? `form:${body}` : 'hello');
    });
    return;
  }
  if (url.pathname === '/smoke/silent') return;  // never answers
  if (url.pathname === '/smoke/late') {
    setTimeout(() => {
      response.writeHead(200, { ...headers, 'Content-Type': 'text/plain' });
      response.end('late');
    }, 300);
    return;
  }
  if (url.pathname === '/smoke/missing') {
    response.writeHead(404, { ...headers, 'Content-Type': 'text/plain' });
    response.end('not here');
    return;
  }
  const file = path.join(buildDir, path.normalize(decodeURIComponent(url.pathname)));
  if (!file.startsWith(buildDir + path.sep) || !fs.existsSync(file) ||
      !fs.statSync(file).isFile()) {
    response.writeHead(404, headers);
    response.end();
    return;
  }
  response.writeHead(200, {
    ...headers, 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
  });
  fs.createReadStream(file).pipe(response);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const origin = `http://127.0.0.1:${server.address().port}`;

// A port nobody listens on, for the refused connection.
const closedPort = await new Promise((done) => {
  const probe = net.createServer();
  probe.listen(0, '127.0.0.1', () => {
    const { port } = probe.address();
    probe.close(() => done(port));
  });
});

// [SECTION] The browser and its DevTools connection

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ringleap-smoke-'));
const flags = [
  '--headless', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--no-default-browser-check', `--user-data-dir=${profile}`,
  // The web's own rule, as on a phone: a page's sound waits for a gesture on it.
  '--autoplay-policy=document-user-activation-required',
  '--remote-debugging-port=0', 'about:blank',
];
if (process.getuid && process.getuid() === 0) flags.unshift('--no-sandbox');
const chrome = spawn(browser, flags, { stdio: ['ignore', 'ignore', 'pipe'] });
let browserLog = '';
const endpoint = await new Promise((done, fail) => {
  const timer = setTimeout(() => fail(new Error('Chromium did not start its DevTools')), 30000);
  chrome.stderr.on('data', (chunk) => {
    browserLog += chunk;
    const found = /DevTools listening on (ws:\/\/\S+)/.exec(browserLog);
    if (found) {
      clearTimeout(timer);
      done(found[1]);
    }
  });
  chrome.on('exit', (code) => fail(new Error(`Chromium exited (${code}): ${browserLog}`)));
});

const socket = new WebSocket(endpoint);
await new Promise((done, fail) => {
  socket.onopen = done;
  socket.onerror = () => fail(new Error('no DevTools connection'));
});
let nextId = 1;
const waiting = new Map();
const listeners = [];
socket.onmessage = (message) => {
  const data = JSON.parse(message.data);
  if (data.id && waiting.has(data.id)) {
    const { done, fail } = waiting.get(data.id);
    waiting.delete(data.id);
    if (data.error) fail(new Error(`${data.error.message} (${data.error.code})`));
    else done(data.result);
  } else if (data.method) {
    for (const listener of listeners) listener(data);
  }
};
function send(method, params = {}, sessionId = undefined) {
  const id = nextId++;
  socket.send(JSON.stringify({ id, method, params, sessionId }));
  return new Promise((done, fail) => waiting.set(id, { done, fail }));
}

const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
const tab = (method, params) => send(method, params, sessionId);
const consoleLines = [];
listeners.push((event) => {
  if (event.sessionId !== sessionId) return;
  if (event.method === 'Runtime.consoleAPICalled') {
    consoleLines.push(event.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
  } else if (event.method === 'Runtime.exceptionThrown') {
    consoleLines.push(`exception: ${event.params.exceptionDetails.exception?.description ??
                                    event.params.exceptionDetails.text}`);
  }
});
await tab('Runtime.enable');
await tab('Page.enable');
// A phone's screen: 405 x 720 CSS pixels at two device pixels each, touches and no mouse hover.
const css = { width: 405, height: 720 };
await tab('Emulation.setDeviceMetricsOverride',
          { ...css, deviceScaleFactor: 2, mobile: true });
await tab('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
await tab('Emulation.setFocusEmulationEnabled', { enabled: true });

async function evaluate(expression) {
  const { result, exceptionDetails } =
      await tab('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
  return result.value;
}
async function until(expression, seconds, what) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    try {
      const value = await evaluate(expression);
      if (value) return value;
    } catch {}
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await sleep(250);
  }
}
async function untilLine(text, seconds, what) {
  const end = Date.now() + seconds * 1000;
  while (!consoleLines.some((line) => line.includes(text))) {
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await sleep(100);
  }
}
async function open(args) {
  const query = args.map((a) => `arg=${encodeURIComponent(a)}`).join('&');
  consoleLines.length = 0;
  await tab('Page.navigate', { url: `${origin}/ringleap.html?${query}` });
}
const readFile = (file) =>
  `(() => { try { return FS.readFile(${JSON.stringify(file)}, { encoding: 'utf8' }); }` +
  ` catch (e) { return null; } })()`;

// [SECTION] The PNG check: decodes Chromium's 8-bit, non-interlaced screenshots.

function decodePng(bytes) {
  let at = 8;
  let width = 0, height = 0, colorType = 0;
  const idat = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      colorType = data[9];
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + length;
  }
  const channels = { 2: 3, 6: 4 }[colorType];
  if (!channels) throw new Error(`unexpected PNG colour type ${colorType}`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

// Not blank: many colours, and no one colour covering nearly everything.
function describePicture({ width, height, channels, pixels }) {
  const counts = new Map();
  for (let i = 0; i < width * height; i++) {
    const o = i * channels;
    // Colours to 5 bits a channel, so that dithering does not count as detail.
    const key = ((pixels[o] >> 3) << 10) | ((pixels[o + 1] >> 3) << 5) | (pixels[o + 2] >> 3);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const top = Math.max(...counts.values());
  return { colours: counts.size, topShare: top / (width * height) };
}

// [SECTION] The run

const canvasCentre = async () => evaluate(`(() => {
  const r = document.getElementById('canvas').getBoundingClientRect();
  return { x: r.left + r.width / 2, y: r.top + r.height * 0.6, w: r.width, h: r.height,
           pw: document.getElementById('canvas').width, ph: document.getElementById('canvas').height };
})()`);
const touch = (type, x, y) => tab('Input.dispatchTouchEvent', {
  type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
});

try {
  fs.mkdirSync(outDir, { recursive: true });
  const seconds = Number(process.env.RINGLEAP_SMOKE_SECONDS || 240);

  // 1. A first visit: the bot plays one level and the game ends, writing its summary.
  await open(['--autoplay', '--seed', '1', '--consent', 'accept', '--levels', '1',
              '--summary', '/tmp/first.json']);
  await until(`typeof AL !== 'undefined' && !!AL.currentCtx`, 60, 'the sound to open');
  const held = await evaluate('AL.currentCtx.audioCtx.state');
  check(held === 'suspended', `sound waits for a gesture (AudioContext ${held})`);
  const box = await canvasCentre();
  check(box.pw === Math.round(box.w * 2) && box.ph === Math.round(box.h * 2),
        `the canvas draws at the device's pixels (${box.pw}x${box.ph} for ` +
        `${box.w}x${box.h} CSS pixels at ratio 2)`);
  await touch('touchStart', box.x, box.y);
  await sleep(100);
  await touch('touchEnd', box.x, box.y);
  const running = await until(`AL.currentCtx.audioCtx.state === 'running' && 'running'`, 5,
                              'the sound to start after the touch').catch(() => 'suspended');
  check(running === 'running', `a touch starts the sound (AudioContext ${running})`);

  await sleep(8000);
  const shot = await tab('Page.captureScreenshot', { format: 'png' });
  const png = Buffer.from(shot.data, 'base64');
  fs.writeFileSync(path.join(outDir, 'play.png'), png);
  const picture = describePicture(decodePng(png));
  check(picture.colours >= 50 && picture.topShare < 0.9,
        `the screenshot shows a game (${picture.colours} colours, the commonest on ` +
        `${Math.round(picture.topShare * 100)}%): ${path.join(outDir, 'play.png')}`);

  const first = JSON.parse(await until(readFile('/tmp/first.json'), seconds,
                                       'the bot to finish a level'));
  check(first.levels_completed >= 1 && first.road_level >= 1,
        `the bot finished a level (levels_completed ${first.levels_completed}, ` +
        `road_level ${first.road_level}, currency ${first.currency})`);
  // Every write is copied to IndexedDB; the last copy must be done before the page goes.
  await until(`Module.ringleapPersist && Module.ringleapPersist.synced > 0 &&
               !Module.ringleapPersist.busy`, 30, 'the store to reach IndexedDB');
  // Writes come in bursts (a level's end writes several keys in one frame); the copies must not
  // overlap, which emscripten's file system would warn about.
  const copies = await evaluate('Module.ringleapPersist.synced');
  check(!consoleLines.some((line) => line.includes('FS.syncfs operations in flight')),
        `the store's copies to IndexedDB never overlap (${copies} made)`);

  // 2. Reloads: the game reads back what the first visit stored. In each, one finger starts a
  // run and drags right by a twentieth of the canvas (short of the road's edge), once with the
  // mouse and once by touch, on a canvas of two device pixels per CSS pixel. The trace shows the
  // ball leave its spot and move right, as far for both: SDL gives touches in fractions of the
  // canvas and the mouse in CSS pixels, and the engine must scale each to the game's pixels.
  const moved = {};
  for (const kind of ['mouse', 'touch']) {
    const file = `/tmp/${kind}`;
    await open(['--consent', 'accept', '--seed', '2', '--frames', '480', '--trace',
                `${file}.trace`, '--summary', `${file}.json`]);
    // The game logs this line in the frame its start menu first shows, the ball waiting.
    await untilLine('The advertising SDK has started', 90, 'the reloaded page\'s start menu');
    await sleep(500);
    const at = await canvasCentre();
    const finger = kind === 'mouse'
        ? (phase, x, y) => tab('Input.dispatchMouseEvent', {
            type: { down: 'mousePressed', move: 'mouseMoved', up: 'mouseReleased' }[phase], x, y,
            button: 'left', buttons: phase === 'up' ? 0 : 1, clickCount: 1,
          })
        : (phase, x, y) => touch({ down: 'touchStart', move: 'touchMove', up: 'touchEnd' }[phase],
                                 x, y);
    await finger('down', at.x, at.y);
    for (let step = 1; step <= 10; step++) {
      await sleep(40);
      await finger('move', at.x + at.w * 0.05 * step / 10, at.y);
    }
    await sleep(800);
    await finger('up', at.x + at.w * 0.05, at.y);
    const again = JSON.parse(await until(readFile(`${file}.json`), 120,
                                         'the reloaded page to run its frames'));
    check(again.road_level === first.road_level && again.currency === first.currency,
          `a reload keeps the level and the gems (road_level ${again.road_level}, ` +
          `currency ${again.currency})`);
    const trace = (await evaluate(readFile(`${file}.trace`))) || '';
    fs.writeFileSync(path.join(outDir, `${kind}.trace`), trace);
    const frames = trace.trim().split('\n').filter(Boolean).map((line) => JSON.parse(line));
    const begun = frames.findIndex((f) => f.phase === 'travel');
    // From the spot where the ball waits, to where it is once the finger has stopped (it stays
    // there a while after the finger lifts).
    const spot = frames.find((f) => f.ball && f.phase === 'idle');
    const settled = begun > 0 && frames.find((f) => f.ball && f.t >= frames[begun].t + 1.5);
    moved[kind] = spot && settled ? settled.ball[0] - spot.ball[0] : 0;
    check(begun > 0 && frames[begun - 1].phase === 'idle' && moved[kind] > 0.1,
          `a ${kind} press starts a run and its drag steers right (run from frame ` +
          `${begun >= 0 ? frames[begun].frame : 'none'}, the ball ${moved[kind].toFixed(2)} ` +
          'to the right)');
  }
  const ratio = moved.mouse / moved.touch;
  check(ratio > 0.8 && ratio < 1.25,
        `the mouse and a finger steer alike (${ratio.toFixed(2)} times as far)`);

  // 3. The HTTP client on the page's fetch, on a page of its own (tests/web/HttpCheck.cpp).
  if (fs.existsSync(path.join(buildDir, 'http_check.html'))) {
    consoleLines.length = 0;
    await tab('Page.navigate', { url: `${origin}/http_check.html?closed=${closedPort}` });
    const report = await until('window.ringleapHttpReport', 60, 'the HTTP check to end');
    check(report.startsWith('ok'), `HTTP through the page's fetch: ${report}`);
  } else {
    check(false, `no ${path.join(buildDir, 'http_check.html')} beside the game`);
  }
} catch (error) {
  check(false, error.message);
  log(`the page's last lines:\n${consoleLines.slice(-30).join('\n')}`);
} finally {
  if (failed) log(`the page's last lines:\n${consoleLines.slice(-15).join('\n')}`);
  const exited = new Promise((done) => chrome.once('exit', done));
  await Promise.race([send('Browser.close').catch(() => {}), sleep(5000)]);
  socket.close();
  chrome.kill();
  await exited;
  server.closeAllConnections();
  server.close();
  // The browser's helpers may still be leaving; a profile left in the temporary folder is no
  // failure.
  try {
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10 });
  } catch {}
}
log(failed ? 'FAILED' : 'passed');
process.exit(failed ? 1 : 0);
