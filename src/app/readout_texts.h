// The read-outs' facts as the command line prints them: the check, the stock's worth, the
// takings table and each CSV file written, one message a line, said in the command line's
// language when printed. The read-outs themselves (readouts/) give the facts and know no text.
#pragma once

#include "base/message.h"
#include "readouts/csv_export.h"
#include "readouts/data_check.h"
#include "readouts/stock_worth.h"
#include "readouts/takings.h"

namespace korvane {

// The check as a short report, one finding a line; long lists show their first 20 entries.
Report describeCheck(const DataFolderCheck& check);

// The two lines --check prints: the stock's pieces and worth, and the purchase numbers free.
Report describeStockWorth(const StockWorth& worth);

// The takings as a table, one day a line, then the total of the known days.
Report describeTakings(const Takings& takings);

// What --export-csv says of one file it wrote: its rows, and what it left out.
Message exportLine(const CsvExport& done);

}  // namespace korvane
