// The fixture of the operation tests: a fresh data folder, and a store over it that reaches the
// disk through a FaultyFileSystem, which forwards every call to the real one until a test arms a
// fault. A test of a screen's operation adds the screen's state and opens its channels.
#pragma once

#include <gtest/gtest.h>

#include "data_folder.h"
#include "faulty_file_system.h"
#include "press/store.h"

namespace korvane::testing {

class StoreFixture : public ::testing::Test {
 protected:
  DataFolder folder_;
  FaultyFileSystem fileSystem_;
  Store store_{folder_.path(), fileSystem_};
};

}  // namespace korvane::testing
