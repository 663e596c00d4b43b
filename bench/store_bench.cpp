// A full search of the largest stock file, four ways, in one run: through the store as a screen
// does it, the bare floor of that access pattern, one read of the whole file decoded in memory,
// and the same rows in an SQLite table without an index, as a shop would otherwise keep them.
// Each search looks for one maker code and reads every field of the records it finds, so all four
// do the same work and report the same `found`.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench_fixture.h"
#include "press/store.h"
#include "records/conversions.h"
#include "records/goods_record.h"
#include "screens/goods_search.h"

namespace korvane::bench {
namespace {

// What a search screen does with a record it finds: takes in every field.
struct Found {
  int count = 0;
  long long sum = 0;

  void add(const GoodsRecord& r) {
    ++count;
    sum += r.goodsNo + r.netWeight + r.unitPrice + r.quantity + r.barcode +
           static_cast<long long>(r.name[0]);
  }
};

// Every file size the scans are measured at.
void atEverySize(benchmark::internal::Benchmark* b) {
  for (int records : kBenchSizes) b->Arg(records);
}

// Records per second, the time per record, and for a search how many records it found.
void report(benchmark::State& state, int records, const Found* found = nullptr) {
  state.SetItemsProcessed(state.iterations() * records);
  if (found) state.counters["found"] = found->count;
  state.counters["time_per_record"] = benchmark::Counter(
      double(records) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// (a) The store, as the goods search screen scans: the count taken before each step, one
// readRecord per record into the working record, each decoded.
void BM_StoreScan(benchmark::State& state) {
  const int records = int(state.range(0));
  Store store(stockFolderOf(records));
  store.openChannel(kSearchStockChannel, DataFile::Stock);
  GoodsRecord working;
  Found found;
  for (auto _ : state) {
    found = {};
    scanRecords(store, kSearchStockChannel, working, [&](int, const GoodsRecord& record) {
      if (record.makerCode == kSearchedMakerCode) found.add(record);
    });
    benchmark::DoNotOptimize(found);
  }
  report(state, records, &found);
}
BENCHMARK(BM_StoreScan)->Apply(atEverySize)->Unit(benchmark::kMillisecond);

// (b) The floor of (a): one fstat and one 22-byte pread per record, nothing decoded.
void BM_BareScanFloor(benchmark::State& state) {
  const int records = int(state.range(0));
  const int fd = openAsTheStoreDoes(stockPathOf(records), O_RDONLY);
  std::size_t recordsRead = 0;
  for (auto _ : state) {
    recordsRead = bareScanFloor(fd);
    benchmark::DoNotOptimize(recordsRead);
  }
  ::close(fd);
  if (recordsRead != static_cast<std::size_t>(records))
    state.SkipWithError("the floor did not read every record");
  report(state, records);
}
BENCHMARK(BM_BareScanFloor)->Apply(atEverySize)->Unit(benchmark::kMillisecond);

// (c) What an in-memory copy would cost: the whole file in one read, then decoded record by
// record.
void BM_WholeFileDecode(benchmark::State& state) {
  const int fd = openAsTheStoreDoes(largestStockPath(), O_RDONLY);
  std::vector<std::uint8_t> bytes;
  Found found;
  for (auto _ : state) {
    struct stat st;
    if (::fstat(fd, &st) != 0) throw std::runtime_error("fstat failed");
    bytes.resize(static_cast<std::size_t>(st.st_size));
    if (::pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("pread failed");
    found = {};
    RecordBytes one;
    for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
      std::copy(bytes.begin() + at, bytes.begin() + at + kRecordSize, one.begin());
      const GoodsRecord record = decodeRecord(one);
      if (record.makerCode == kSearchedMakerCode) found.add(record);
    }
    benchmark::DoNotOptimize(found);
  }
  ::close(fd);
  report(state, kMaxRecordNumber, &found);
}
BENCHMARK(BM_WholeFileDecode)->Unit(benchmark::kMillisecond);

// An in-memory SQLite database holding the stock file's records as rows, without an index.
class SqliteStock {
 public:
  SqliteStock() {
    check(sqlite3_open(":memory:", &db_));
    exec(
        "CREATE TABLE goods (goodsNo INTEGER, name TEXT, netWeight INTEGER, unitPrice INTEGER,"
        " quantity INTEGER, makerCode INTEGER, barcode INTEGER)");
    exec("BEGIN");
    sqlite3_stmt* insert = prepare("INSERT INTO goods VALUES (?, ?, ?, ?, ?, ?, ?)");
    Store store(largestStockFolder());
    store.openChannel(1, DataFile::Stock);
    GoodsRecord working;
    scanRecords(store, 1, working, [&](int, const GoodsRecord& r) {
      const std::string name = toUtf8(r.name);
      sqlite3_bind_int(insert, 1, r.goodsNo);
      sqlite3_bind_text(insert, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(insert, 3, r.netWeight);
      sqlite3_bind_int(insert, 4, r.unitPrice);
      sqlite3_bind_int(insert, 5, r.quantity);
      sqlite3_bind_int(insert, 6, r.makerCode);
      sqlite3_bind_int(insert, 7, r.barcode);
      if (sqlite3_step(insert) != SQLITE_DONE) fail();
      sqlite3_reset(insert);
    });
    sqlite3_finalize(insert);
    exec("COMMIT");
  }
  ~SqliteStock() { sqlite3_close(db_); }
  SqliteStock(const SqliteStock&) = delete;
  SqliteStock& operator=(const SqliteStock&) = delete;

  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr));
    return statement;
  }

 private:
  void exec(const char* sql) { check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }
  void check(int result) {
    if (result != SQLITE_OK) fail();
  }
  [[noreturn]] void fail() {
    throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }

  sqlite3* db_ = nullptr;
};

// (d) The same search as a query over the table: every row's maker code compared, every column
// of the rows found read out.
void BM_SqliteSelectByMakerCode(benchmark::State& state) {
  SqliteStock stock;
  sqlite3_stmt* select = stock.prepare(
      "SELECT goodsNo, name, netWeight, unitPrice, quantity, makerCode, barcode FROM goods"
      " WHERE makerCode = ?");
  Found found;
  for (auto _ : state) {
    found = {};
    sqlite3_bind_int(select, 1, kSearchedMakerCode);
    while (sqlite3_step(select) == SQLITE_ROW) {
      GoodsRecord r;
      r.goodsNo = static_cast<std::int16_t>(sqlite3_column_int(select, 0));
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
      r.name = fromUtf8(name ? name : "");
      r.netWeight = static_cast<std::int16_t>(sqlite3_column_int(select, 2));
      r.unitPrice = static_cast<std::int16_t>(sqlite3_column_int(select, 3));
      r.quantity = static_cast<std::int16_t>(sqlite3_column_int(select, 4));
      r.makerCode = static_cast<std::int16_t>(sqlite3_column_int(select, 5));
      r.barcode = static_cast<std::int16_t>(sqlite3_column_int(select, 6));
      found.add(r);
    }
    sqlite3_reset(select);
    benchmark::DoNotOptimize(found);
  }
  sqlite3_finalize(select);
  report(state, kMaxRecordNumber, &found);
}
BENCHMARK(BM_SqliteSelectByMakerCode)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::bench
