#!/usr/bin/python3
"""Writes the telephone code tables of content/tables/ from Debian's
python3-phonenumbers (libphonenumber metadata, Apache-2.0).

A domestic area code is listed when a fixed-line number under it is valid
by the metadata and its geocoding data names a place in Chinese. Run:

    /usr/bin/python3 tools/gen_phone_tables.py
"""

import os

import phonenumbers
from phonenumbers import PhoneNumberType, geocoder
from phonenumbers.geodata.locale import LOCALE_DATA

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "tables")
FIXED = (PhoneNumberType.FIXED_LINE, PhoneNumberType.FIXED_LINE_OR_MOBILE)


def area_codes():
    codes = ["10"] + [str(c) for c in range(20, 30)] + [str(c) for c in range(300, 1000)]
    rows = []
    for code in codes:
        for local in ("62345678", "6234567", "82345678"):
            number = phonenumbers.parse("+86" + code + local)
            if not phonenumbers.is_valid_number(number) or phonenumbers.number_type(number) not in FIXED:
                continue
            place = geocoder.description_for_number(number, "zh")
            if place and place != "中国":
                rows.append(("0" + code, corrected(place)))
                break
    return rows


# Corrections the team checked against the State Council's approvals of the
# changes: a misspelt city and prefectures that became cities.
RENAMES = [
    ("株州市", "株洲市"),
    ("襄樊市", "襄阳市"),  # 2010
    ("铜仁地区", "铜仁市"),  # 2011
    ("毕节地区", "毕节市"),  # 2011
    ("海东地区", "海东市"),  # 2013
    ("日喀则地区", "日喀则市"),  # 2014
    ("昌都地区", "昌都市"),  # 2014
    ("林芝地区", "林芝市"),  # 2015
    ("吐鲁番地区", "吐鲁番市"),  # 2015
    ("山南地区", "山南市"),  # 2016
    ("哈密地区", "哈密市"),  # 2016
    ("那曲地区", "那曲市"),  # 2017
]


def corrected(place):
    for old, new in RENAMES:
        place = place.replace(old, new)
    parts = []
    for part in place.split("、"):
        if part not in parts and not any(p.endswith(part) for p in parts):
            parts.append(part)
    return "、".join(parts)


def zh_name(region):
    names = LOCALE_DATA.get(region, {})
    name = names.get("zh", "")
    # A name "*xx" borrows the language xx's name; a few entries point at
    # themselves and stay unnamed.
    for _ in range(4):
        if not name.startswith("*"):
            return name
        name = names.get(name[1:], "")
    return ""


def country_codes():
    rows = []
    for code, regions in sorted(phonenumbers.COUNTRY_CODE_TO_REGION_CODE.items()):
        names = [zh_name(r) for r in regions if r != "001"]
        names = [n for n in names if n]
        if names:
            rows.append((str(code), "、".join(names)))
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    version = phonenumbers.__version__
    for name, rows, head in (
        ("area_codes_cn.tsv", area_codes(), "area code\tplace"),
        ("country_codes.tsv", country_codes(), "country code\tcountries and regions"),
    ):
        with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(f"# python3-phonenumbers {version} (libphonenumber metadata, Apache-2.0), place names brought up "
                    f"to date by the team (tools/gen_phone_tables.py)\n# {head}\n")
            for row in rows:
                f.write("\t".join(row) + "\n")


if __name__ == "__main__":
    main()
