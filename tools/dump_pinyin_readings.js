// Reads characters (one per line) on stdin and prints, per line, the
// character, TAB, every reading pinyin-pro knows for it with tone marks,
// most frequent first, joined by ",". Used by gen_content_data.py.
'use strict';
const { pinyin } = require('pinyin-pro');

const input = require('fs').readFileSync(0, 'utf8');
const out = [];
for (const ch of input.split('\n')) {
    if (!ch) continue;
    const readings = pinyin(ch, { multiple: true, type: 'array' }).filter((r) => r && r !== ch);
    out.push(`${ch}\t${readings.join(',')}`);
}
process.stdout.write(out.join('\n') + '\n');
