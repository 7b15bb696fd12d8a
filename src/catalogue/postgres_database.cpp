// The shared engine: a PostgreSQL server reached through libpq. Statements are written with
// '?' placeholders for both engines and numbered ($1, $2, …) here.

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

#include "catalogue/database.h"

namespace korvane {
namespace {

// Type numbers of the server's built-in types that come back as numbers.
constexpr Oid kInt2 = 21, kInt4 = 23, kInt8 = 20, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

std::string Numbered(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  int n = 0;
  bool quoted = false;
  for (char c : sql) {
    if (c == '\'') quoted = !quoted;
    if (c == '?' && !quoted) out += "$" + std::to_string(++n);
    else out += c;
  }
  return out;
}

void Quiet(void*, const char*) {}

void Configure(PGconn* conn, bool readOnly) {
  // "relation already exists, skipping" and the like are not the user's business.
  PQsetNoticeProcessor(conn, Quiet, nullptr);
  PQsetClientEncoding(conn, "UTF8");
  // The catalogue's queries are short and answered from indexes; compiling one to machine code
  // on the server costs more than running it, so a search of a million members would wait for
  // the compiler instead of the rows.
  PQclear(PQexec(conn, "SET jit = off"));
  // Searches change nothing: a user the server lets only read is enough for them.
  if (readOnly) PQclear(PQexec(conn, "SET default_transaction_read_only = on"));
}

class PostgresDatabase : public Database {
 public:
  PostgresDatabase(PGconn* conn, bool readOnly) : conn_(conn), readOnly_(readOnly) {}
  ~PostgresDatabase() override { PQfinish(conn_); }

  std::string_view engine() const override { return "postgresql"; }

  Result<SqlRows> Run(std::string_view sql, std::span<const SqlValue> params) override {
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (IsNull(params[i])) continue;
      texts[i] = AsText(params[i]);
      values[i] = texts[i].c_str();
    }
    const std::string numbered = Numbered(sql);
    PGresult* res = PQexecParams(conn_, numbered.c_str(), static_cast<int>(params.size()), nullptr,
                                 values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      std::string message = Reason(res);
      PQclear(res);
      return Failure(message);
    }
    SqlRows rows;
    const int n = PQntuples(res), columns = PQnfields(res);
    rows.reserve(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
      SqlRow row;
      row.reserve(static_cast<std::size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        if (PQgetisnull(res, r, c)) {
          row.emplace_back(nullptr);
          continue;
        }
        const char* text = PQgetvalue(res, r, c);
        const Oid type = PQftype(res, c);
        if (type == kInt2 || type == kInt4 || type == kInt8) {
          row.emplace_back(static_cast<std::int64_t>(std::strtoll(text, nullptr, 10)));
        } else if (type == kFloat4 || type == kFloat8 || type == kNumeric) {
          row.emplace_back(std::strtod(text, nullptr));
        } else {
          row.emplace_back(std::string(text, static_cast<std::size_t>(PQgetlength(res, r, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    PQclear(res);
    return rows;
  }

  // COPY … FROM STDIN in text form: one line a row, tab between values, \N for none.
  Status InsertRows(std::string_view table, std::span<const char* const> columns,
                    std::span<const SqlValue> values) override {
    const std::size_t width = columns.size();
    if (width == 0 || values.empty()) return {};
    std::string sql = "COPY " + std::string(table) + " (";
    for (std::size_t c = 0; c < width; ++c) {
      if (c) sql += ", ";
      sql += columns[c];
    }
    sql += ") FROM STDIN";
    PGresult* res = PQexec(conn_, sql.c_str());
    const bool started = PQresultStatus(res) == PGRES_COPY_IN;
    std::string message = started ? "" : Reason(res);
    PQclear(res);
    if (!started) return Failure(message);
    std::string data;
    data.reserve(1 << 16);
    bool sent = true;
    for (std::size_t i = 0; i < values.size() && sent; ++i) {
      const SqlValue& v = values[i];
      if (IsNull(v)) {
        data += "\\N";
      } else {
        for (char ch : AsText(v)) {
          switch (ch) {
            case '\\': data += "\\\\"; break;
            case '\t': data += "\\t"; break;
            case '\n': data += "\\n"; break;
            case '\r': data += "\\r"; break;
            default: data += ch;
          }
        }
      }
      data += (i + 1) % width == 0 ? '\n' : '\t';
      if (data.size() >= (1 << 16) || i + 1 == values.size()) {
        sent = PQputCopyData(conn_, data.data(), static_cast<int>(data.size())) == 1;
        data.clear();
      }
    }
    if (PQputCopyEnd(conn_, sent ? nullptr : "the rows could not be sent") != 1) {
      return Failure(Reason(nullptr));
    }
    Status status;
    while (PGresult* r = PQgetResult(conn_)) {
      if (PQresultStatus(r) != PGRES_COMMAND_OK && status) status = Failure(Reason(r));
      PQclear(r);
    }
    return status;
  }

  // A connection the server dropped (a restart, a terminated session) is made again at the
  // start of a transaction, so a run goes on after the server is back.
  Status Begin() override {
    if (PQstatus(conn_) == CONNECTION_BAD) {
      PQreset(conn_);
      if (PQstatus(conn_) != CONNECTION_OK) return Failure(Reason(nullptr));
      Configure(conn_, readOnly_);
    }
    return Plain("BEGIN");
  }
  Status Commit() override { return Plain("COMMIT"); }
  Status Rollback() override { return Plain("ROLLBACK"); }

 private:
  static Error Failure(std::string message) {
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return Error{"PostgreSQL: " + message};
  }

  // The server's reason; where a result carries none (the connection broke), the connection's,
  // and at least what happened.
  std::string Reason(const PGresult* res) const {
    std::string message = res ? PQresultErrorMessage(res) : "";
    if (message.find_first_not_of(" \n") == std::string::npos) message = PQerrorMessage(conn_);
    if (message.find_first_not_of(" \n") == std::string::npos) {
      message = PQstatus(conn_) == CONNECTION_BAD ? "the connection to the server was lost"
                : res ? std::string("the server answered ") + PQresStatus(PQresultStatus(res))
                      : "the server gave no answer";
    }
    return message;
  }

  Status Plain(std::string_view sql) {
    auto r = Run(sql, {});
    if (!r) return Error{r.error()};
    return {};
  }

  PGconn* conn_;
  bool readOnly_;
};

}  // namespace

Result<std::unique_ptr<Database>> OpenPostgresDatabase(const std::string& url, DatabaseUse use) {
  PGconn* conn = PQconnectdb(url.c_str());
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    std::string message = conn ? PQerrorMessage(conn) : "out of memory";
    PQfinish(conn);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return Error{"PostgreSQL: " + message};
  }
  Configure(conn, use == DatabaseUse::kRead);
  return std::unique_ptr<Database>(std::make_unique<PostgresDatabase>(conn, use == DatabaseUse::kRead));
}

}  // namespace korvane
