// `make serve-web`: the built page served compressed, as the page test serves it, until Ctrl-C.
//   node tests/web/serve.mjs --build-dir build-web --host 127.0.0.1 --port 8080
import { servePage } from "./browser.mjs";

const args = { buildDir: "build-web", host: "127.0.0.1", port: 8080 };
for (let i = 2; i < process.argv.length; i += 2) {
  const [key, value] = [process.argv[i], process.argv[i + 1]];
  if (value === undefined) throw new Error(`${key} needs a value`);
  if (key === "--build-dir") args.buildDir = value;
  else if (key === "--host") args.host = value;
  else if (key === "--port") args.port = Number(value);
  else throw new Error(`unknown argument "${key}"`);
}
const server = await servePage(args.buildDir, { host: args.host, port: args.port });
console.log(`serve-web: ${server.url} (gzip, cross-origin isolated; Ctrl-C stops it)`);
setInterval(() => {}, 1 << 30);
