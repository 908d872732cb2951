#!/usr/bin/env python3
"""Writes the page templates and icons of the evaluation report and of the
attribute and shortlist pages into data/assess/.

Templates are GBK with CR LF line ends; the placeholders (替换, 分数, 表格一行,
替换1..替换7, 替换A) are filled in by src/assess/. The two icons are 15 x 15
GIF89a images of 255 bytes: an orange rounded square with a white chevron,
pointing right (add) or left (remove), transparent corners.

Rerun from the repository root:  python3 tools/gen_assess_pages.py
"""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, 'data', 'assess')


def crlf(lines):
    return '\r\n'.join(lines)


REPORT_PAGE = crlf([
    '<html>',
    '',
    '<head>',
    '<meta http-equiv="Content-Type" content="text/html; charset=gb2312">',
    '<title>公司评分</title>',
    '</head>',
    '',
    '<body>',
    '替换',
    '</body>',
    '',
    '</html>',
])

BOX_TABLE = ('<table border="1" width="98%" id="table1" height="{h}" cellpadding="5" cellspacing="0" '
             'bordercolor="#c0c0c0" bordercolorlight="#c0c0c0" bordercolordark="#c0c0c0" bgcolor="#f6f6f6" '
             'style="border-collapse: collapse">')

SCORE_BOX = '<br>' + crlf([
    BOX_TABLE.format(h=47),
    '\t<tr>',
    '\t\t<td height="47" align="right"><font color="#FF0000"><b>评分：<font size="6">分数</font>'
    '&nbsp;分&nbsp;&nbsp;&nbsp;</b></font></td>',
    '\t</tr>',
    '</table>',
])

NOTE_BOX = '<p></p>' + crlf([
    BOX_TABLE.format(h=45),
    '\t<tr>',
    '\t\t<td height="20"><font color="#C0C0C0">&nbsp;说明：公司名称测算法所用字的笔画以《康熙字典》为准,'
    '不能按简体字的笔画数计算。本方法测命理只供参考,切勿影响生活,公司的发展主要还在于后天的经营!</font></td>',
    '\t</tr>',
    '</table>',
])


def list_page(second_header):
    grey = '<font color="#808080">{}</font>'
    return crlf([
        '<html>',
        '',
        '<head>',
        '<meta http-equiv="Content-Language" content="zh-cn">',
        '<meta http-equiv="Content-Type" content="text/html; charset=gb2312">',
        '<title>查看各名字属性</title>',
        '</head>',
        '',
        '<body>',
        '',
        '<table border="0" width="950" id="table1" cellspacing="1" style="font-size: 10pt">',
        '\t<tr>',
        '\t\t<td width="96">' + grey.format('名字') + '</td>',
        '\t\t<td width="58"><font color="#FEA010">' + second_header + '</font></td>',
        '\t\t<td width="211">' + grey.format('拼音') + '</td>',
        '\t\t<td width="191">' + grey.format('简体笔画') + '</td>',
        '\t\t<td width="204">' + grey.format('康熙笔画') + '</td>',
        '\t\t<td width="174">' + grey.format('五行属性') + '</td>',
        '\t</tr>',
        '\t<tr>',
        '\t\t<td width="919" colspan="6"><hr size="1"></td>',
        '\t</tr>',
        '表格一行',
        '</table>',
        '',
        '</body>',
        '',
        '</html>',
    ])


def list_row(icon):
    return crlf([
        '\t<tr>',
        '\t\t<td width="96"><font color="#0099CC" size="3">替换1</font></td>',
        '\t\t<td width="58"><a href="ok.htm?name=替换A"><img border="0" src="' + icon +
        '" width="15" height="15"></a></td>',
        '\t\t<td width="211">替换2</td>',
        '\t\t<td width="191">替换3 <font color="#C0C0C0">总:替换6</font></td>',
        '\t\t<td width="204">替换4 <font color="#C0C0C0">总:替换7</font></td>',
        '\t\t<td width="174">替换5</td>',
        '\t</tr>',
        '',
    ])


def blank_page(title, language=True):
    head = ['<html>', '', '<head>']
    if language:
        head.append('<meta http-equiv="Content-Language" content="zh-cn">')
    return crlf(head + [
        '<meta http-equiv="Content-Type" content="text/html; charset=gb2312">',
        '<title>' + title + '</title>',
        '</head>',
        '',
        '<body>',
        '',
        '</body>',
        '',
        '</html>',
    ])


# --- icons -----------------------------------------------------------------

SIZE = 15
GIF_SIZE = 255
# 0 transparent, 1 orange, 2 white, 3 dark orange (rim)
PALETTE = [(0xFF, 0xFF, 0xFF), (0xFE, 0xA0, 0x10), (0xFF, 0xFF, 0xFF), (0xE0, 0x80, 0x00)]


def icon_pixels(pointing_right):
    px = [[1] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            edge = x in (0, SIZE - 1) or y in (0, SIZE - 1)
            if edge:
                px[y][x] = 3
    # rounded corners
    for cx, cy in ((0, 0), (SIZE - 1, 0), (0, SIZE - 1), (SIZE - 1, SIZE - 1)):
        dx = 1 if cx == 0 else -1
        dy = 1 if cy == 0 else -1
        for x, y in ((cx, cy), (cx + dx, cy), (cx, cy + dy)):
            px[y][x] = 0
        px[cy + dy][cx + dx] = 3
    # chevron: two strokes of width 2 meeting at the middle row
    mid = SIZE // 2
    for y in range(3, SIZE - 3):
        d = abs(y - mid)
        tip = 9 - d
        for x in (tip - 1, tip):
            xx = x if pointing_right else SIZE - 1 - x
            px[y][xx] = 2
    return [v for row in px for v in row]


def lzw(indices, min_code_size):
    clear = 1 << min_code_size
    end = clear + 1
    out_bits = []
    table = {(i,): i for i in range(clear)}
    next_code = end + 1
    width = min_code_size + 1

    def emit(code):
        for b in range(width):
            out_bits.append((code >> b) & 1)

    emit(clear)
    w = ()
    for k in indices:
        wk = w + (k,)
        if wk in table:
            w = wk
            continue
        emit(table[w])
        if next_code < 4096:
            table[wk] = next_code
            next_code += 1
            if next_code - 1 == (1 << width) and width < 12:
                width += 1
        w = (k,)
    if w:
        emit(table[w])
    emit(end)
    data = bytearray()
    for i in range(0, len(out_bits), 8):
        byte = 0
        for j, bit in enumerate(out_bits[i:i + 8]):
            byte |= bit << j
        data.append(byte)
    return bytes(data)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def gif(pointing_right):
    head = b'GIF89a' + struct.pack('<HHBBB', SIZE, SIZE, 0x80 | 0x01, 0, 0)  # 4-colour global table
    head += b''.join(bytes(c) for c in PALETTE)
    gce = b'\x21\xF9\x04\x01\x00\x00\x00\x00'  # transparent index 0
    image = b'\x2C' + struct.pack('<HHHHB', 0, 0, SIZE, SIZE, 0)
    image += b'\x02' + sub_blocks(lzw(icon_pixels(pointing_right), 2))
    body = head + gce + image
    # A comment block brings the file to its fixed size.
    room = GIF_SIZE - len(body) - 1 - 4  # trailer, comment header and terminator
    assert room >= 1, len(body)
    comment = b'\x21\xFE' + bytes([room]) + (b'corvanta ' * 40)[:room] + b'\x00'
    data = body + comment + b'\x3B'
    assert len(data) == GIF_SIZE, len(data)
    return data


def main():
    texts = {
        'report_page.htm': REPORT_PAGE,
        'score_box.htm': SCORE_BOX,
        'note_box.htm': NOTE_BOX,
        'attribute_page.htm': list_page('加入自选'),
        'shortlist_page.htm': list_page('删除自选'),
        'attribute_row.htm': list_row('arrow_200.gif'),
        'shortlist_row.htm': list_row('button_prvs.gif'),
        'ok.htm': blank_page('自选列表'),
        'zidian.htm': blank_page('查找字典中', language=False),
    }
    for name, text in texts.items():
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(text.encode('gbk'))
    for name, right in (('arrow_200.gif', True), ('button_prvs.gif', False)):
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(gif(right))


if __name__ == '__main__':
    main()
