// Where the data folder is found, over folders laid out as an install, a build and a source tree.
#include "engine/runtime/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class DataFolder : public ::testing::Test {
 protected:
  // The process id and test name in the path keep concurrently run tests out of each other's
  // trees.
  void SetUp() override {
    root = fs::temp_directory_path() / ("trawler-data-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, since create_directories would keep stray
    // folders and a search could then find them.
    fs::remove_all(root);
    // An install (usr/bin/trawler, usr/share/trawler/levels), a build (build/app/trawler) and a source tree.
    for (const char* d :
         {"usr/bin", "usr/share/trawler/levels", "build/app", "src/data/levels", "mine/levels", "empty"})
      fs::create_directories(root / d);
  }
  void TearDown() override { fs::remove_all(root); }

  // Describes a run of the given program, which need not exist on disk; the variable stays unset.
  // For usr/bin/trawler, the relative install path leads from usr/bin to usr/share/trawler.
  engine::DataFolderPlaces places(const char* program) const {
    engine::DataFolderPlaces p;
    p.program = root / program;
    p.installedFromProgram = "../share/trawler";
    p.buildFolder = root / "build";
    p.sourceData = root / "src/data";
    return p;
  }
  fs::path root;
};

TEST_F(DataFolder, IsFoundWhereEachKindOfRunLooks) {
  struct Case {
    const char* what;
    const char* program;
    const char* variable;  // null: unset
    const char* found;     // null: none
    // Places the search lists. A build run looks in build/share/trawler, then src/data, hence 2; a
    // set variable is the one place looked at, hence 1.
    int looked;
  };
  const Case cases[] = {
      {"installed: beside the program", "usr/bin/trawler", nullptr, "usr/share/trawler", 1},
      {"run from the build: the source tree", "build/app/trawler", nullptr, "src/data", 2},
      {"the variable wins over the install", "usr/bin/trawler", "mine", "mine", 1},
      {"a wrong variable is not passed over", "usr/bin/trawler", "empty", nullptr, 1},
      {"outside the build folder the source tree is never used", "elsewhere/bin/trawler", nullptr, nullptr,
       1},
  };
  for (const Case& c : cases) {
    engine::DataFolderPlaces p = places(c.program);
    if (c.variable) p.variable = (root / c.variable).string();
    engine::DataFolderSearch s = engine::findDataFolder(p);
    if (c.found) {
      ASSERT_TRUE(s.found) << c.what << ": " << s.problem();
      // Both sides are put in canonical form because the install place is reached through "..",
      // which would make equal folders compare unequal.
      EXPECT_EQ(fs::weakly_canonical(*s.found), fs::weakly_canonical(root / c.found)) << c.what;
      EXPECT_EQ(s.problem(), "") << c.what;
    } else {
      EXPECT_FALSE(s.found) << c.what;
    }
    EXPECT_EQ(static_cast<int>(s.looked.size()), c.looked) << c.what;
  }
}

TEST_F(DataFolder, AnInstalledTreeMovedWholeStillFindsItsData) {
  // bin and share move together, so the relative step from opt/bin still reaches
  // opt/share/trawler.
  fs::rename(root / "usr", root / "opt");
  engine::DataFolderSearch s = engine::findDataFolder(places("opt/bin/trawler"));
  ASSERT_TRUE(s.found);
  EXPECT_EQ(fs::weakly_canonical(*s.found), fs::weakly_canonical(root / "opt/share/trawler"));
}

TEST_F(DataFolder, AMissingFolderIsOneLineNamingEveryPlaceLooked) {
  // Only the levels folders go. src/data itself stays, so this also shows that a data folder
  // without levels does not count as found.
  fs::remove_all(root / "src/data/levels");
  fs::remove_all(root / "usr/share/trawler/levels");
  engine::DataFolderSearch s = engine::findDataFolder(places("build/app/trawler"));
  ASSERT_FALSE(s.found);
  const std::string msg = s.problem();
  EXPECT_EQ(msg.find('\n'), std::string::npos);
  // This is build/app/../share/trawler, so the message has to give the path with its ".." folded
  // away.
  EXPECT_NE(msg.find((root / "build/share/trawler").string()), std::string::npos) << msg;
  EXPECT_NE(msg.find((root / "src/data").string()), std::string::npos) << msg;
  EXPECT_NE(msg.find("TRAWLER_DATA_DIR"), std::string::npos) << msg;
}

}  // namespace
