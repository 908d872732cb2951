// corvanta-content: builds the content root that corvanta-mirror serves.
//   corvanta-content SOURCE_DIR OUT_DIR [YEAR-MONTH-DAY]
//   corvanta-content --indexes SOURCE_DIR DATA_ONLINE_DIR
// The second form rewrites the two embedded index files.
#include "content/pages.h"
#include "content/source.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

using namespace corvanta::content;

namespace {

BuildContext todayInBeijing()
{
    using namespace std::chrono;
    const auto now = floor<days>(system_clock::now() + hours(8));
    const year_month_day ymd{now};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), {}};
}

void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw ContentError(file.string() + ": cannot be written");
}

int run(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--indexes") == 0) {
        SiteWriter site(argv[2], {});
        writeFile(std::filesystem::path(argv[3]) / "dictionary_index.txt", dictionaryIndexText(site));
        writeFile(std::filesystem::path(argv[3]) / "knowledge_index.txt", knowledgeIndexText(site));
        return 0;
    }
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: corvanta-content SOURCE_DIR OUT_DIR [YEAR-MONTH-DAY]\n"
                     "       corvanta-content --indexes SOURCE_DIR DATA_ONLINE_DIR\n";
        return 2;
    }
    BuildContext ctx = todayInBeijing();
    if (argc == 4 && std::sscanf(argv[3], "%d-%d-%d", &ctx.year, &ctx.month, &ctx.day) != 3) {
        std::cerr << "corvanta-content: the date must be YEAR-MONTH-DAY\n";
        return 2;
    }
    SiteWriter site(argv[1], argv[2]);
    ctx.festivals = loadFestivals(site);
    const std::size_t pages = buildSite(site, ctx);
    std::cout << "corvanta-content: " << pages << " files in " << argv[2] << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "corvanta-content: " << e.what() << "\n";
        return 1;
    }
}
