// Draws the browser build on a phone-sized touch screen into PNGs (docs/web-phone.png and
// docs/web-phone-sideways.png in the README): level 1 in its play view, while the water pours,
// on the phone held upright, then turned sideways.
//
//   node tests/web/phone_screenshot.mjs --out docs/web-phone.png [--build-dir build-web]
import {
  kPhone,
  launchChromium,
  openGame,
  parseArgs,
  phoneContext,
  query,
  servePage,
  waitForPlayView,
  waitForScene,
} from "./browser.mjs";

async function main() {
  const args = parseArgs(process.argv.slice(2));
  if (!args.out) throw new Error("--out FILE is needed");
  const server = await servePage(args.buildDir);
  const browser = await launchChromium(args.modules);
  try {
    const page = await (await phoneContext(browser)).newPage();
    await openGame(page, server.url);
    await waitForScene(page, "Level1", "level 1");
    // The level opens on the goal, then passes to the play view; the picture is taken as soon as
    // that view stands, while the water still pours.
    await waitForPlayView(page);
    const water = JSON.parse(await query(page, "rv_web_water", "string"));
    if (!(water.particles > 0 && water.particles < water.capacity))
      throw new Error(`the water is not pouring when the play view stands: ${JSON.stringify(water)}`);
    await page.screenshot({ path: args.out });
    console.log(
      `phone-screenshot: wrote ${args.out} (${kPhone.width}x${kPhone.height} at x${kPhone.deviceScaleFactor}; ` +
        `${water.particles} of ${water.capacity} particles out)`,
    );
    // Turned sideways: the view frames the level to the new shape.
    const sideways = args.out.replace(/\.png$/, "-sideways.png");
    await page.setViewportSize({ width: kPhone.height, height: kPhone.width });
    await new Promise((r) => setTimeout(r, 1500));
    await page.screenshot({ path: sideways });
    console.log(`phone-screenshot: wrote ${sideways} (${kPhone.height}x${kPhone.width})`);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(`phone-screenshot: FAILED: ${e.message}`);
  process.exit(1);
});
