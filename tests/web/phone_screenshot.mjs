// Draws the browser build on a phone-sized touch screen into a PNG (docs/web-phone.png in the
// README): level 1, once its cameras have settled and its user interface is in.
//
//   node tests/web/phone_screenshot.mjs --out docs/web-phone.png [--build-dir build-web]
import { kPhone, launchChromium, parseArgs, phoneContext, query, servePage, waitFor, waitForGame } from "./browser.mjs";

async function main() {
  const args = parseArgs(process.argv.slice(2));
  if (!args.out) throw new Error("--out FILE is needed");
  const server = await servePage(args.buildDir);
  const browser = await launchChromium(args.modules);
  try {
    const page = await (await phoneContext(browser)).newPage();
    await page.goto(server.url);
    await waitForGame(page);
    await waitFor("level 1", () => query(page, "rv_web_scene_name", "string"), (s) => s === "Level1", 60000);
    // The level opens on the goal, then the camera moves to the start: wait for it to stand still.
    let last = null;
    await waitFor(
      "the camera to settle",
      async () => {
        const now = await query(page, "rv_web_ground_point", "string", [0]);
        const still = now === last && now !== "null";
        last = now;
        return still;
      },
      Boolean,
      30000,
      500,
    );
    // The user interface comes in a little later.
    await new Promise((r) => setTimeout(r, 3000));
    await page.screenshot({ path: args.out });
    console.log(`phone-screenshot: wrote ${args.out} (${kPhone.width}x${kPhone.height} at x${kPhone.deviceScaleFactor})`);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(`phone-screenshot: FAILED: ${e.message}`);
  process.exit(1);
});
