#pragma once
// Duplicate-name search behind one interface. Names are stored and compared
// as UTF-8; the site converts keys and answers from and to GBK at its edge.
// Both stores index every name by its characters and character bigrams and
// confirm each candidate with a substring test, so they answer alike.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::mirror {

struct NameRecord {
    std::string name;
    std::string province; // empty when not known
    std::string industry; // empty when not known
};

// When a search gives up: at its deadline it answers with what it found by
// then; once cancelled (its client left) the answer no longer matters.
struct SearchControl {
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    const std::atomic<bool>* cancelled = nullptr;
    bool over() const
    {
        return (cancelled != nullptr && cancelled->load(std::memory_order_relaxed)) ||
               std::chrono::steady_clock::now() >= deadline;
    }
};

struct SearchQuery {
    std::string body;     // UTF-8, the text a name must contain
    std::string province; // empty: any
    std::string industry; // empty: any
    std::size_t limit = 50;
    SearchControl control;
};

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One import: everything added is visible after commit, nothing of it after
// the batch is destroyed without one.
class ImportBatch {
public:
    virtual ~ImportBatch() = default;
    virtual void add(const NameRecord& record) = 0;
    // Returns how many of the added records were new.
    virtual std::size_t commit() = 0;
};

class NameStore {
public:
    virtual ~NameStore() = default;
    // Distinct names containing query.body, at most query.limit: the exact
    // name first if stored, then the first matches in the index's own order
    // (the order of import), sorted by length in characters and code-point
    // order. A search stops once it has its limit, so a common key costs no
    // more than a rare one; past its deadline it answers with what it has.
    virtual std::vector<std::string> search(const SearchQuery& query) = 0;
    virtual std::unique_ptr<ImportBatch> beginImport() = 0;
    virtual std::size_t size() = 0;
};

// The index tokens of a name: every character and every pair of adjacent
// characters (UTF-8 code points), in order, duplicates kept.
std::vector<std::string> nameGrams(std::string_view utf8);
// The tokens a name must all carry to contain `body`: its bigrams, or the
// character itself for a one-character body; duplicates dropped.
std::vector<std::string> queryGrams(std::string_view utf8);

// Shortest first (in characters), then code-point order: how both stores
// list the names they found.
void orderNames(std::vector<std::string>& names);

// "sqlite:PATH", a plain path, "postgresql://..." / "postgres://..." or a
// libpq "key=value" string. Nothing is opened before the first use.
// readOnly opens an SQLite file immutable (the shipped database).
struct PostgresOptions {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds statementTimeout{2000};
};
std::unique_ptr<NameStore> openNameStore(const std::string& url, bool readOnly = false,
                                         PostgresOptions postgres = {});
std::unique_ptr<NameStore> openSqliteStore(const std::string& path, bool readOnly);
std::unique_ptr<NameStore> openPostgresStore(const std::string& conninfo, PostgresOptions options = {});
bool isPostgresUrl(std::string_view url);

} // namespace corvanta::mirror
