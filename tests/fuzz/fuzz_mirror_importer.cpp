// The mirror's name importer: any file bytes give records and bad lines
// that account for the file's lines; every record is storable (UTF-8 that
// GBK can write, no control character, no '<' or '>'); and records written
// back as quoted CSV read back as the same records.
#include "charbase/gbk.h"
#include "fuzz_support.h"
#include "mirror/importer.h"

using namespace corvanta;

namespace {

std::string quoted(const std::string& field)
{
    std::string out = "\"";
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void checkRecord(const mirror::NameRecord& r)
{
    FUZZ_CHECK(!r.name.empty());
    for (const std::string* f : {&r.name, &r.province, &r.industry}) {
        FUZZ_CHECK(toGbk(*f).has_value());
        for (const char c : *f) {
            const auto b = static_cast<unsigned char>(c);
            FUZZ_CHECK(b >= 0x20 && b != 0x7F && c != '<' && c != '>');
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const bool csv = data[0] & 1;
    const std::string bytes = fuzz::text(data + 1, size - 1);
    const mirror::ParsedNames parsed = mirror::parseNameFile(bytes, csv);

    FUZZ_CHECK(parsed.records.size() == parsed.lineNumbers.size());
    FUZZ_CHECK(parsed.records.size() + parsed.bad.size() <= parsed.lines);
    std::size_t previous = 0;
    for (const std::size_t line : parsed.lineNumbers) {
        FUZZ_CHECK(line > previous && line <= parsed.lines);
        previous = line;
    }
    for (const auto& b : parsed.bad)
        FUZZ_CHECK(b.number >= 1 && b.number <= parsed.lines && !b.reason.empty());
    for (const auto& r : parsed.records) {
        checkRecord(r);
        if (!csv) FUZZ_CHECK(r.province.empty() && r.industry.empty());
    }

    std::string again = "\xEF\xBB\xBFname,province,industry\n";
    for (const auto& r : parsed.records)
        again += quoted(r.name) + "," + quoted(r.province) + "," + quoted(r.industry) + "\r\n";
    const mirror::ParsedNames reread = mirror::parseNameFile(again, true);
    FUZZ_CHECK(reread.bad.empty());
    FUZZ_CHECK(reread.records.size() == parsed.records.size());
    for (std::size_t i = 0; i < reread.records.size(); ++i) {
        FUZZ_CHECK(reread.records[i].name == parsed.records[i].name);
        FUZZ_CHECK(reread.records[i].province == parsed.records[i].province);
        FUZZ_CHECK(reread.records[i].industry == parsed.records[i].industry);
    }
    return 0;
}
