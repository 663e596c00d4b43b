// One pass over the whole records of a data file opened read-only, for the reports that look at
// every record (the check, the export). It reads in large chunks and never writes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "disk/file.h"
#include "records/goods_record.h"

namespace korvane {

using RecordVisit = std::function<void(int recordNumber, const RecordBytes& bytes)>;

// Calls visit for records 1, 2, ... up to the last whole record or record 32767, whichever comes
// first, and gives the file's shape. Raises the error of a read the system refuses.
RecordShape walkRecords(File& file, const RecordVisit& visit);

// The records walkRecords visits in the file at path, in order; none when there is no such file.
std::vector<RecordBytes> wholeRecordsOf(FileSystem& fileSystem, const std::string& path);

}  // namespace korvane
