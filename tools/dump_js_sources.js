// Reads a list of characters (one per line) on stdin and prints, per line,
// char TAB pinyin-with-tone-number TAB five-element letter code.
// pinyin-pro gives the default (most common) reading; cnchar-info's code is
// a method letter followed by an element letter.
'use strict';
const { pinyin } = require('pinyin-pro');
const info = require('cnchar-info');

const input = require('fs').readFileSync(0, 'utf8');
const out = [];
for (const ch of input.split('\n')) {
    if (!ch) continue;
    const py = pinyin(ch, { toneType: 'num', type: 'array' })[0] || '';
    const code = info.dict.info[ch] || '';
    out.push(`${ch}\t${py}\t${code.slice(0, 2)}`);
}
process.stdout.write(out.join('\n') + '\n');
