// Administrative divisions at county level and above, for reading the region
// prefix of a name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvanta::check {

struct Division {
    int level = 0;         // 1 province, 2 prefecture, 3 county
    std::string name;      // GBK, full: "苏州市"
    std::string shortName; // GBK, without the level word: "苏州"
    int parent = -1;       // index, -1 for a province
    bool cityDistrict = false; // a district of a city, usable only after that city
};

const std::vector<Division>& divisions();

// Divisions whose full or short name is exactly gbkName.
std::vector<int> divisionsNamed(std::string_view gbkName);

struct PrefixReading {
    // The divisions read from the prefix, each inside the one before it.
    std::vector<int> chain;
    // A zone name after the last division ("工业园区"), allowed with it.
    std::string zone;
    // Whether the whole prefix was read.
    bool complete = false;
};

// Reads a prefix such as "苏州", "江苏省苏州市" or "苏州姑苏区".
PrefixReading readPrefix(std::string_view gbkPrefix);

} // namespace corvanta::check
