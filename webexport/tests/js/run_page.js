// Opens a local page in headless Chromium (Debian's, through playwright-core)
// with the network cut off, runs the steps of a JSON file on it and prints
// one JSON object: the script errors, the requests that left the machine,
// the local files that were missing and the result of every step.
//   node run_page.js <page path> <steps.json>
// Steps: {"wait": "css selector"}, {"hover": [x, y]}, {"click": [x, y]},
// {"eval": "expression"} (its value is the step's result), {"shot": "png path"}.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

(async () => {
  const page_path = path.resolve(process.argv[2]);
  const steps = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zv-chromium-'));
  const out = { errors: [], outside: [], failed: [], results: [] };
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 1200, height: 1000 },
  });
  try {
    const page = context.pages()[0] || await context.newPage();
    await context.route('**/*', route => {
      const url = route.request().url();
      if (url.startsWith('file:') || url.startsWith('data:')) return route.continue();
      out.outside.push(url);
      // Tiles of the background get a blank image, as when a server sends
      // nothing to see; anything else is cut off.
      if (route.request().resourceType() === 'image')
        return route.fulfill({status: 200, contentType: 'image/png', body: Buffer.from(
          'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=', 'base64')});
      return route.abort();
    });
    page.on('pageerror', e => out.errors.push(String(e && e.message || e)));
    // Files that are not there (tiles outside an exported range) are listed
    // apart from the script errors.
    page.on('console', m => {
      if (m.type() === 'error' && !/^Failed to load resource/.test(m.text())) out.errors.push('console: ' + m.text());
    });
    page.on('requestfailed', r => { if (r.url().startsWith('file:')) out.failed.push(r.url()); });
    await page.goto('file://' + page_path, { waitUntil: 'load' });
    // After a hover or a click the page's handlers have run once two
    // animation frames have passed since the event: the steps wait for
    // those events, not for a span of time.
    const frames = () => page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
    for (const s of steps) {
      if (s.wait) { await page.waitForSelector(s.wait, { timeout: 60000 }); out.results.push(true); }
      else if (s.hover) { await page.mouse.move(s.hover[0], s.hover[1]); await frames(); out.results.push(true); }
      else if (s.click) { await page.mouse.click(s.click[0], s.click[1]); await frames(); out.results.push(true); }
      else if (s.eval) out.results.push(await page.evaluate(s.eval));
      else if (s.shot) { await page.screenshot({ path: s.shot }); out.results.push(true); }
    }
  } catch (e) {
    out.errors.push('runner: ' + String(e && e.message || e));
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  process.stdout.write(JSON.stringify(out));
})();
