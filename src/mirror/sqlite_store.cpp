// The embedded store: one SQLite file, a contentless FTS5 table over the
// character and bigram tokens of every name. FTS5's own trigram tokenizer
// finds nothing for two-character Chinese queries, so the tokens are made
// here and written as hex words that the "ascii" tokenizer keeps whole.
#include "mirror/connection_pool.h"
#include "mirror/name_store.h"

#include <sqlite3.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace corvanta::mirror {

namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS names("
                                " id INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                                " province TEXT NOT NULL DEFAULT '', industry TEXT NOT NULL DEFAULT '',"
                                " UNIQUE(name, province, industry));"
                                "CREATE VIRTUAL TABLE IF NOT EXISTS name_grams USING fts5("
                                " grams, content='', tokenize='ascii', detail='none');";

// The index drives, in rowid order, and each candidate is confirmed as it
// comes: stepping stops at the limit, so a bigram found in most names (有限,
// 公司) is cheaper than a rare one, not the whole table. No ORDER BY, which
// would fetch every match first.
constexpr const char* kSearch =
    "SELECT names.name FROM name_grams CROSS JOIN names ON names.id = name_grams.rowid"
    " WHERE name_grams MATCH ?1 AND instr(names.name, ?2) > 0"
    " AND (?3 = '' OR province = ?3) AND (?4 = '' OR industry = ?4)";
constexpr const char* kExact = "SELECT 1 FROM names WHERE name = ?1"
                               " AND (?2 = '' OR province = ?2) AND (?3 = '' OR industry = ?3) LIMIT 1";

std::string hexToken(std::string_view gram)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out = "g";
    for (const char c : gram) {
        const auto b = static_cast<unsigned char>(c);
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

std::string joinTokens(const std::vector<std::string>& grams)
{
    std::string out;
    for (const auto& g : grams) {
        if (!out.empty()) out.push_back(' ');
        out += hexToken(g);
    }
    return out;
}

// Characters that have a meaning in an SQLite URI.
std::string uriPath(const std::string& path)
{
    std::string out;
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char digits[] = "0123456789ABCDEF";
            const auto b = static_cast<unsigned char>(c);
            out += '%';
            out += digits[b >> 4];
            out += digits[b & 15];
        } else {
            out.push_back(c);
        }
    }
    return out;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    void text(int i, std::string_view v)
    {
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        throw StoreError("sqlite: " + msg);
    }
}

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

std::unique_ptr<Connection> openConnection(const std::string& path, bool readOnly)
{
    auto c = std::make_unique<Connection>();
    const std::string uri = "file:" + uriPath(path) + (readOnly ? "?immutable=1" : "");
    const int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX |
                      (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(uri.c_str(), &c->db, flags, nullptr) != SQLITE_OK)
        throw StoreError("sqlite: cannot open " + path + ": " +
                         (c->db ? sqlite3_errmsg(c->db) : "out of memory"));
    sqlite3_busy_timeout(c->db, 10000);
    // The default rollback journal, not WAL: the shipped file is opened
    // immutable, which a WAL database does not allow everywhere.
    if (!readOnly) exec(c->db, kSchema);
    return c;
}

class SqliteBatch : public ImportBatch {
public:
    explicit SqliteBatch(std::unique_ptr<Connection> c)
        : conn_(std::move(c)),
          insertName_(conn_->db, "INSERT OR IGNORE INTO names(name, province, industry) VALUES(?1, ?2, ?3)"),
          insertGrams_(conn_->db, "INSERT INTO name_grams(rowid, grams) VALUES(?1, ?2)")
    {
        exec(conn_->db, "BEGIN IMMEDIATE");
        open_ = true;
    }
    ~SqliteBatch() override
    {
        if (open_) sqlite3_exec(conn_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void add(const NameRecord& r) override
    {
        insertName_.text(1, r.name);
        insertName_.text(2, r.province);
        insertName_.text(3, r.industry);
        step(insertName_);
        if (sqlite3_changes(conn_->db) == 0) return;
        sqlite3_bind_int64(insertGrams_.get(), 1, sqlite3_last_insert_rowid(conn_->db));
        insertGrams_.text(2, joinTokens(nameGrams(r.name)));
        step(insertGrams_);
        ++added_;
    }
    std::size_t commit() override
    {
        // Merges the index segments that many small inserts leave behind.
        if (added_ > 0) exec(conn_->db, "INSERT INTO name_grams(name_grams) VALUES('optimize')");
        exec(conn_->db, "COMMIT");
        open_ = false;
        return added_;
    }

private:
    void step(Statement& s)
    {
        const int rc = sqlite3_step(s.get());
        sqlite3_reset(s.get());
        if (rc != SQLITE_DONE) throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(conn_->db));
    }
    std::unique_ptr<Connection> conn_;
    Statement insertName_;
    Statement insertGrams_;
    bool open_ = false;
    std::size_t added_ = 0;
};

class SqliteStore : public NameStore {
public:
    SqliteStore(std::string path, bool readOnly) : path_(std::move(path)), readOnly_(readOnly) {}

    std::vector<std::string> search(const SearchQuery& q) override
    {
        const auto grams = queryGrams(q.body);
        if (grams.empty() || q.limit == 0 || q.control.over()) return {};
        auto conn = acquire();
        std::vector<std::string> out;
        {
            // Past the deadline, or once the client is gone, SQLite stops
            // the statement and the names found so far are the answer.
            sqlite3_progress_handler(
                conn->db, 2000,
                [](void* control) { return static_cast<const SearchControl*>(control)->over() ? 1 : 0; },
                const_cast<SearchControl*>(&q.control));
            struct Unhook {
                sqlite3* db;
                ~Unhook() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
            } unhook{conn->db};
            std::unordered_set<std::string> seen;
            bool exact = false;
            {
                Statement s(conn->db, kExact);
                s.text(1, q.body);
                s.text(2, q.province);
                s.text(3, q.industry);
                const int rc = sqlite3_step(s.get());
                if (rc == SQLITE_ROW) {
                    exact = true;
                    seen.insert(q.body);
                } else if (rc != SQLITE_DONE && rc != SQLITE_INTERRUPT) {
                    throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(conn->db));
                }
            }
            Statement s(conn->db, kSearch);
            s.text(1, joinTokens(grams));
            s.text(2, q.body);
            s.text(3, q.province);
            s.text(4, q.industry);
            int rc = SQLITE_DONE;
            while (seen.size() < q.limit && (rc = sqlite3_step(s.get())) == SQLITE_ROW) {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
                std::string name(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(s.get(), 0)));
                if (seen.insert(name).second && name != q.body) out.push_back(std::move(name));
            }
            if (rc != SQLITE_DONE && rc != SQLITE_ROW && rc != SQLITE_INTERRUPT)
                throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(conn->db));
            orderNames(out);
            if (exact) out.insert(out.begin(), q.body);
            if (out.size() > q.limit) out.resize(q.limit);
        }
        release(std::move(conn));
        return out;
    }

    std::unique_ptr<ImportBatch> beginImport() override
    {
        if (readOnly_) throw StoreError("sqlite: the database is opened read-only");
        return std::make_unique<SqliteBatch>(openConnection(path_, false));
    }

    std::size_t size() override
    {
        auto conn = acquire();
        Statement s(conn->db, "SELECT count(*) FROM names");
        std::size_t n = 0;
        if (sqlite3_step(s.get()) == SQLITE_ROW)
            n = static_cast<std::size_t>(sqlite3_column_int64(s.get(), 0));
        release(std::move(conn));
        return n;
    }

private:
    std::unique_ptr<Connection> acquire() { return pool_.acquire(); }
    void release(std::unique_ptr<Connection> c) { pool_.release(std::move(c)); }

    std::string path_;
    bool readOnly_;
    ConnectionPool<Connection> pool_{[this] { return openConnection(path_, readOnly_); }};
};

} // namespace

std::unique_ptr<NameStore> openSqliteStore(const std::string& path, bool readOnly)
{
    return std::make_unique<SqliteStore>(path, readOnly);
}

} // namespace corvanta::mirror
