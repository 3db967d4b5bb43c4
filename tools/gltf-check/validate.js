#!/usr/bin/env node
// Validates glTF files with the Khronos glTF validator; prints one line per file and every
// error, and exits 1 when any file has an error (warnings are printed, not failed on).
'use strict';
const fs = require('fs');
const path = require('path');
let validator;
try {
  validator = require('gltf-validator');
} catch (e) {
  console.error('gltf-check: the validator is not installed: run npm ci --prefix ' + __dirname);
  process.exit(2);
}

async function check(file) {
  const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
    uri: path.basename(file),
    maxIssues: 100,
    externalResourceFunction: (uri) =>
      Promise.resolve(new Uint8Array(fs.readFileSync(path.join(path.dirname(file), uri)))),
  });
  const n = report.issues;
  console.log(`${file}: ${n.numErrors} errors, ${n.numWarnings} warnings, ${n.numInfos} infos`);
  for (const m of n.messages) {
    if (m.severity <= 1) console.log(`  ${m.severity === 0 ? 'error' : 'warning'} ${m.code} at ${m.pointer || '-'}: ${m.message}`);
  }
  return n.numErrors;
}

(async () => {
  const files = process.argv.slice(2);
  if (files.length === 0) {
    console.error('usage: validate.js FILE.gltf...');
    process.exit(2);
  }
  let errors = 0;
  for (const f of files) errors += await check(f);
  process.exit(errors ? 1 : 0);
})().catch((e) => {
  console.error('gltf-check: ' + e.message);
  process.exit(2);
});
