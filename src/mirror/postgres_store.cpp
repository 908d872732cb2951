// The shared store: PostgreSQL through libpq, every name with the array of
// its character and bigram tokens under a GIN index. Every statement is
// parameterised; names only ever travel as parameters.
#include "mirror/connection_pool.h"
#include "mirror/name_store.h"

#include <libpq-fe.h>

#include <mutex>
#include <string>
#include <vector>

namespace corvanta::mirror {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS corvanta_names("
    " id bigserial PRIMARY KEY, name text COLLATE \"C\" NOT NULL,"
    " province text NOT NULL DEFAULT '', industry text NOT NULL DEFAULT '',"
    " grams text[] NOT NULL, UNIQUE(name, province, industry));"
    "CREATE INDEX IF NOT EXISTS corvanta_names_grams ON corvanta_names USING gin(grams);";

// Byte order ("C") for names, as SQLite's, so both stores list alike.
constexpr const char* kSearch = "SELECT name FROM (SELECT DISTINCT name FROM corvanta_names"
                                " WHERE grams @> $1::text[] AND strpos(name, $2) > 0"
                                " AND ($3 = '' OR province = $3) AND ($4 = '' OR industry = $4)) s"
                                " ORDER BY name = $2 DESC, char_length(name), name LIMIT $5::bigint";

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
    ~Connection() { PQfinish(pg); }
};

struct Result {
    PGresult* r;
    ~Result() { PQclear(r); }
};

Result run(Connection& c, const char* sql, const std::vector<std::string>& params, ExecStatusType want)
{
    std::vector<const char*> values;
    for (const auto& p : params)
        values.push_back(p.c_str());
    Result res{PQexecParams(c.pg, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                            nullptr, 0)};
    if (PQresultStatus(res.r) != want) throw StoreError(std::string("postgresql: ") + PQerrorMessage(c.pg));
    return res;
}

void command(Connection& c, const char* sql)
{
    Result res{PQexec(c.pg, sql)};
    if (PQresultStatus(res.r) != PGRES_COMMAND_OK)
        throw StoreError(std::string("postgresql: ") + PQerrorMessage(c.pg));
}

std::unique_ptr<Connection> openConnection(const std::string& conninfo)
{
    auto c = std::make_unique<Connection>();
    c->pg = PQconnectdb(conninfo.c_str());
    if (!c->pg || PQstatus(c->pg) != CONNECTION_OK)
        throw StoreError(std::string("postgresql: cannot connect: ") +
                         (c->pg ? PQerrorMessage(c->pg) : "out of memory"));
    if (PQsetClientEncoding(c->pg, "UTF8") != 0)
        throw StoreError("postgresql: the server does not speak UTF8");
    command(*c, "SET client_min_messages = warning");
    return c;
}

class PostgresBatch : public ImportBatch {
public:
    explicit PostgresBatch(std::unique_ptr<Connection> c) : conn_(std::move(c))
    {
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

class PostgresStore : public NameStore {
public:
    explicit PostgresStore(std::string conninfo) : conninfo_(std::move(conninfo)) {}

    std::vector<std::string> search(const SearchQuery& q) override
    {
        const auto grams = queryGrams(q.body);
        if (grams.empty() || q.limit == 0) return {};
        auto conn = acquire();
        const Result res = run(*conn, kSearch,
                               {arrayLiteral(grams), q.body, q.province, q.industry, std::to_string(q.limit)},
                               PGRES_TUPLES_OK);
        std::vector<std::string> out;
        for (int i = 0; i < PQntuples(res.r); ++i)
            out.emplace_back(PQgetvalue(res.r, i, 0), static_cast<std::size_t>(PQgetlength(res.r, i, 0)));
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
    std::unique_ptr<Connection> acquire() { return pool_.acquire(); }
    void release(std::unique_ptr<Connection> c)
    {
        // A broken link is dropped; the next caller opens a new one.
        if (PQstatus(c->pg) == CONNECTION_OK) pool_.release(std::move(c));
    }
    std::unique_ptr<Connection> open()
    {
        auto c = openConnection(conninfo_);
        std::call_once(schemaOnce_, [&] { command(*c, kSchema); });
        return c;
    }

    std::string conninfo_;
    std::once_flag schemaOnce_;
    ConnectionPool<Connection> pool_{[this] { return open(); }};
};

} // namespace

std::unique_ptr<NameStore> openPostgresStore(const std::string& conninfo)
{
    return std::make_unique<PostgresStore>(conninfo);
}

} // namespace corvanta::mirror
