// The shared store: PostgreSQL through libpq, every name with the array of
// its character and bigram tokens under a GIN index. Every statement is
// parameterised; names only ever travel as parameters.
#include "mirror/connection_pool.h"
#include "mirror/name_store.h"

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace corvanta::mirror {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS corvanta_names("
    " id bigserial PRIMARY KEY, name text COLLATE \"C\" NOT NULL,"
    " province text NOT NULL DEFAULT '', industry text NOT NULL DEFAULT '',"
    " grams text[] NOT NULL, UNIQUE(name, province, industry));"
    "CREATE INDEX IF NOT EXISTS corvanta_names_grams ON corvanta_names USING gin(grams);";

// One round trip per search: the exact name (first arm) and the matches.
// LIMIT with no ORDER BY or DISTINCT over the matches: the planner reads
// the array statistics, scans in table order for a bigram most names carry
// (and stops at the limit at once), the GIN index for a rare one. Rows are
// deduplicated and ordered here, with the same rule as SQLite's. Which
// bigrams go into $1 is chosen by indexedGrams below.
constexpr const char* kSearchName = "corvanta_search";
constexpr const char* kSearch = "(SELECT true, name FROM corvanta_names WHERE name = $2"
                                " AND ($3 = '' OR province = $3) AND ($4 = '' OR industry = $4) LIMIT 1)"
                                " UNION ALL"
                                " (SELECT false, name FROM corvanta_names"
                                " WHERE grams @> $1::text[] AND strpos(name, $2) > 0"
                                " AND ($3 = '' OR province = $3) AND ($4 = '' OR industry = $4)"
                                " LIMIT $5::bigint)";
constexpr const char* kTimeout = "SELECT set_config('statement_timeout', $1, false)";
constexpr std::chrono::milliseconds kTimeoutStep{50};
// The bigrams ANALYZE found common, with the share of names that carry each.
constexpr const char* kCommonGrams =
    "SELECT u.e, u.f FROM pg_stats s,"
    " unnest(s.most_common_elems::text::text[], s.most_common_elem_freqs) AS u(e, f)"
    " WHERE s.schemaname = current_schema() AND s.tablename = 'corvanta_names'"
    " AND s.attname = 'grams' AND u.e IS NOT NULL";

constexpr const char* kInsert =
    "INSERT INTO corvanta_names(name, province, industry, grams)"
    " SELECT n, p, i, g::text[] FROM unnest($1::text[], $2::text[], $3::text[], $4::text[]) AS t(n, p, i, g)"
    " ON CONFLICT DO NOTHING RETURNING 1";

constexpr std::size_t kBatchRows = 2000;

// One element of an array literal, always quoted.
void appendElement(std::string& literal, std::string_view value)
{
    literal += literal.size() > 1 ? ",\"" : "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\') literal.push_back('\\');
        literal.push_back(c);
    }
    literal.push_back('"');
}

std::string arrayLiteral(const std::vector<std::string>& values)
{
    std::string out = "{";
    for (const auto& v : values)
        appendElement(out, v);
    return out + "}";
}

struct Connection {
    PGconn* pg = nullptr;
    bool prepared = false;
    std::chrono::milliseconds statementTimeout{0}; // as last set on the session
    ~Connection() { PQfinish(pg); }
};

struct Result {
    PGresult* r;
    ~Result() { PQclear(r); }
};

// A statement that ran out of time (statement_timeout or the search's own
// deadline), as opposed to one that failed.
class TimedOut : public StoreError {
public:
    using StoreError::StoreError;
};

void check(Connection& c, const Result& res, ExecStatusType want)
{
    if (PQresultStatus(res.r) != want) {
        const char* state = PQresultErrorField(res.r, PG_DIAG_SQLSTATE);
        if (state != nullptr && std::strcmp(state, "57014") == 0)
            throw TimedOut(std::string("postgresql: ") + PQerrorMessage(c.pg));
        throw StoreError(std::string("postgresql: ") + PQerrorMessage(c.pg));
    }
}

std::vector<const char*> values(const std::vector<std::string>& params)
{
    std::vector<const char*> out;
    for (const auto& p : params)
        out.push_back(p.c_str());
    return out;
}

Result run(Connection& c, const char* sql, const std::vector<std::string>& params, ExecStatusType want)
{
    const auto v = values(params);
    Result res{PQexecParams(c.pg, sql, static_cast<int>(v.size()), nullptr, v.data(), nullptr, nullptr, 0)};
    check(c, res, want);
    return res;
}

Result runPrepared(Connection& c, const char* name, const std::vector<std::string>& params,
                   ExecStatusType want)
{
    const auto v = values(params);
    Result res{PQexecPrepared(c.pg, name, static_cast<int>(v.size()), v.data(), nullptr, nullptr, 0)};
    check(c, res, want);
    return res;
}

void command(Connection& c, const char* sql)
{
    Result res{PQexec(c.pg, sql)};
    if (PQresultStatus(res.r) != PGRES_COMMAND_OK)
        throw StoreError(std::string("postgresql: ") + PQerrorMessage(c.pg));
}

std::unique_ptr<Connection> openConnection(const std::string& conninfo, const PostgresOptions& options)
{
    auto c = std::make_unique<Connection>();
    // A frozen server must not hold a search forever: connect_timeout comes
    // first, so one written into the connection string still wins.
    const auto seconds = std::max<long long>(2, (options.connectTimeout.count() + 999) /
                                                    1000); // libpq's unit; it takes nothing under 2
    const std::string timeout = std::to_string(seconds);
    const char* keys[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {timeout.c_str(), conninfo.c_str(), nullptr};
    c->pg = PQconnectdbParams(keys, values, 1);
    if (!c->pg || PQstatus(c->pg) != CONNECTION_OK)
        throw StoreError(std::string("postgresql: cannot connect: ") +
                         (c->pg ? PQerrorMessage(c->pg) : "out of memory"));
    if (PQsetClientEncoding(c->pg, "UTF8") != 0)
        throw StoreError("postgresql: the server does not speak UTF8");
    command(*c, "SET client_min_messages = warning");
    command(*c, ("SET statement_timeout = " + std::to_string(options.statementTimeout.count())).c_str());
    c->statementTimeout = options.statementTimeout;
    // Parsed once per connection, planned for each search's own bigrams: a
    // generic plan cannot tell a bigram in half the names from a rare one.
    command(*c, "SET plan_cache_mode = force_custom_plan");
    // A scan of a large table otherwise starts wherever another one is, and
    // a common key would list names from anywhere in it, not the first.
    command(*c, "SET synchronize_seqscans = off");
    return c;
}

class PostgresBatch : public ImportBatch {
public:
    explicit PostgresBatch(std::unique_ptr<Connection> c) : conn_(std::move(c))
    {
        // An import's inserts and ANALYZE may take longer than any search.
        command(*conn_, "SET statement_timeout = 0");
        command(*conn_, "BEGIN");
        open_ = true;
    }
    ~PostgresBatch() override
    {
        if (open_) PQclear(PQexec(conn_->pg, "ROLLBACK"));
    }
    void add(const NameRecord& r) override
    {
        for (auto* col : {&names_, &provinces_, &industries_})
            col->push_back(',');
        appendTo(names_, r.name);
        appendTo(provinces_, r.province);
        appendTo(industries_, r.industry);
        grams_.push_back(',');
        appendTo(grams_, arrayLiteral(nameGrams(r.name)));
        if (++pending_ == kBatchRows) flush();
    }
    std::size_t commit() override
    {
        flush();
        command(*conn_, "COMMIT");
        open_ = false;
        // Fresh statistics, or the planner guesses how common a bigram is.
        if (added_ > 0) command(*conn_, "ANALYZE corvanta_names");
        return added_;
    }

private:
    static void appendTo(std::string& literal, std::string_view v)
    {
        std::string element;
        appendElement(element, v);
        literal += element;
    }
    static std::string close(const std::string& body)
    {
        return "{" + (body.empty() ? body : body.substr(1)) + "}";
    }
    void flush()
    {
        if (pending_ == 0) return;
        const Result res =
            run(*conn_, kInsert, {close(names_), close(provinces_), close(industries_), close(grams_)},
                PGRES_TUPLES_OK);
        added_ += static_cast<std::size_t>(PQntuples(res.r));
        names_.clear();
        provinces_.clear();
        industries_.clear();
        grams_.clear();
        pending_ = 0;
    }
    std::unique_ptr<Connection> conn_;
    std::string names_, provinces_, industries_, grams_;
    std::size_t pending_ = 0;
    std::size_t added_ = 0;
    bool open_ = false;
};

// Share of names above which a bigram narrows a search too little to be
// worth its posting list.
constexpr double kCommonShare = 0.005;

// The planner multiplies the shares of the bigrams it is given as if they
// were independent. The bigrams of one key are not (贸易有限 is 贸易 followed
// by 有限), so with every bigram of a common key it expects a few thousand
// rows, builds a bitmap of fifty thousand from the index and spends a
// quarter of a second before the first row. Rare bigrams go in together:
// their intersection is small and the index finds it at once. Common ones
// are left to the text test, except that a key made only of common bigrams
// keeps its rarest one, whose share the planner knows, so that it scans in
// table order and stops at the limit.
using GramShares = std::unordered_map<std::string, double>;

std::vector<std::string> indexedGrams(const std::vector<std::string>& grams, const GramShares& shares)
{
    const auto share = [&](const std::string& g) {
        const auto it = shares.find(g);
        return it == shares.end() ? 0.0 : it->second;
    };
    std::vector<std::string> rare;
    for (const auto& g : grams)
        if (share(g) <= kCommonShare) rare.push_back(g);
    if (!rare.empty() || grams.empty()) return rare;
    return {*std::min_element(grams.begin(), grams.end(), [&](const std::string& a, const std::string& b) {
        return share(a) < share(b);
    })};
}

class PostgresStore : public NameStore {
public:
    PostgresStore(std::string conninfo, PostgresOptions options)
        : conninfo_(std::move(conninfo)), options_(options)
    {
    }

    std::vector<std::string> search(const SearchQuery& q) override
    {
        const auto grams = queryGrams(q.body);
        if (grams.empty() || q.limit == 0 || q.control.over()) return {};
        auto conn = acquire();
        std::vector<std::string> out;
        try {
            out = searchOn(*conn, q, grams);
        } catch (const TimedOut&) {
            release(std::move(conn));
            return out;
        } catch (const StoreError&) {
            // A pooled connection the server dropped (a restart) fails its
            // first statement: open a fresh one and try once more.
            if (PQstatus(conn->pg) == CONNECTION_OK) throw;
            conn = open();
            try {
                out = searchOn(*conn, q, grams);
            } catch (const TimedOut&) {
            }
        }
        release(std::move(conn));
        return out;
    }

    std::unique_ptr<ImportBatch> beginImport() override { return std::make_unique<PostgresBatch>(acquire()); }

    std::size_t size() override
    {
        auto conn = acquire();
        const Result res = run(*conn, "SELECT count(*) FROM corvanta_names", {}, PGRES_TUPLES_OK);
        const std::size_t n = std::stoul(PQgetvalue(res.r, 0, 0));
        release(std::move(conn));
        return n;
    }

private:
    std::vector<std::string> searchOn(Connection& conn, const SearchQuery& q,
                                      const std::vector<std::string>& grams)
    {
        limitTime(conn, q.control);
        if (!conn.prepared) {
            check(conn, Result{PQprepare(conn.pg, kSearchName, kSearch, 5, nullptr)}, PGRES_COMMAND_OK);
            conn.prepared = true;
        }
        const std::string indexed = arrayLiteral(indexedGrams(grams, *commonGrams(conn)));
        std::vector<std::string> out;
        bool exact = false;
        std::unordered_set<std::string> seen;
        // Every row read is a page of the table: ask for as many rows as
        // names. A name stored under several provinces comes once per row,
        // so when those leave the answer short, ask again for more.
        for (std::size_t rows = q.limit;; rows *= 4) {
            const Result res =
                runPrepared(conn, kSearchName,
                            {indexed, q.body, q.province, q.industry, std::to_string(rows)}, PGRES_TUPLES_OK);
            out.clear();
            seen.clear();
            std::size_t matched = 0;
            for (int i = 0; i < PQntuples(res.r) && seen.size() < q.limit; ++i) {
                std::string name(PQgetvalue(res.r, i, 1), static_cast<std::size_t>(PQgetlength(res.r, i, 1)));
                if (PQgetvalue(res.r, i, 0)[0] == 't')
                    exact = true;
                else
                    ++matched;
                if (seen.insert(name).second && name != q.body) out.push_back(std::move(name));
            }
            if (seen.size() >= q.limit || matched < rows || q.control.over()) break;
        }
        orderNames(out);
        if (exact) out.insert(out.begin(), q.body);
        if (out.size() > q.limit) out.resize(q.limit);
        return out;
    }

    // The search's own deadline, within the configured statement limit. The
    // session keeps its timeout while that is no later than the deadline
    // and at most a step earlier, so most searches need no statement to set
    // it. A slow statement thus ends up to a step before its deadline.
    void limitTime(Connection& conn, const SearchControl& control)
    {
        auto timeout = options_.statementTimeout;
        if (control.deadline != std::chrono::steady_clock::time_point::max()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                control.deadline - std::chrono::steady_clock::now());
            timeout = std::clamp(left, std::chrono::milliseconds(1), timeout);
        }
        const auto step = std::clamp(options_.statementTimeout, std::chrono::milliseconds(1), kTimeoutStep);
        if (conn.statementTimeout <= timeout && conn.statementTimeout > timeout - step) return;
        const auto wanted = timeout == options_.statementTimeout
                                ? timeout
                                : std::max(std::chrono::milliseconds(1), timeout - timeout % step);
        run(conn, kTimeout, {std::to_string(wanted.count())}, PGRES_TUPLES_OK);
        conn.statementTimeout = wanted;
    }

    // Read again now and then: an import elsewhere changes them, and ANALYZE
    // after it updates the statistics.
    std::shared_ptr<const GramShares> commonGrams(Connection& conn)
    {
        const auto now = std::chrono::steady_clock::now();
        {
            std::lock_guard lock(sharesMutex_);
            if (shares_ && now - sharesReadAt_ < kSharesLifetime) return shares_;
        }
        auto fresh = std::make_shared<GramShares>();
        const Result res = run(conn, kCommonGrams, {}, PGRES_TUPLES_OK);
        for (int i = 0; i < PQntuples(res.r); ++i)
            fresh->emplace(PQgetvalue(res.r, i, 0), std::strtod(PQgetvalue(res.r, i, 1), nullptr));
        std::lock_guard lock(sharesMutex_);
        shares_ = fresh;
        sharesReadAt_ = now;
        return fresh;
    }

    std::unique_ptr<Connection> acquire() { return pool_.acquire(); }
    void release(std::unique_ptr<Connection> c)
    {
        // A broken link is dropped; the next caller opens a new one.
        if (PQstatus(c->pg) == CONNECTION_OK) pool_.release(std::move(c));
    }
    std::unique_ptr<Connection> open()
    {
        auto c = openConnection(conninfo_, options_);
        std::call_once(schemaOnce_, [&] { command(*c, kSchema); });
        return c;
    }

    std::string conninfo_;
    PostgresOptions options_;
    std::once_flag schemaOnce_;
    static constexpr std::chrono::seconds kSharesLifetime{60};
    std::mutex sharesMutex_;
    std::shared_ptr<const GramShares> shares_;
    std::chrono::steady_clock::time_point sharesReadAt_;
    ConnectionPool<Connection> pool_{[this] { return open(); }};
};

} // namespace

std::unique_ptr<NameStore> openPostgresStore(const std::string& conninfo, PostgresOptions options)
{
    return std::make_unique<PostgresStore>(conninfo, options);
}

} // namespace corvanta::mirror
