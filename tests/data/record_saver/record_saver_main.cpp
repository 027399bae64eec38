// The child the save-kill test starts and kills: it reads the record from the preference file
// named on its command line, as the game does at start, then saves it again and again, each
// time with every counting field moved on by one, and prints the gold of each save it finished.
// Every counting field follows from the gold, as in a new player's record (gold 100, one of
// each item, level 1), so a file that mixed two saves would show it.
#include <cstdio>

#include "data/user_data_manager.h"
#include "platform/system/file_preference_store.h"
#include "platform/system/log.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: record_saver PREFS_FILE\n");
    return 2;
  }
  Log::enabled = false;  // error lines still reach standard error, which the test reads
  FilePreferenceStore store(argv[1]);
  PreferenceStore::SetCurrent(&store);
  UserDataManager& records = UserDataManager::instance;
  records.Get({});
  std::printf("start %d\n", records.data->gold);
  std::fflush(stdout);
  for (;;) {
    UserData& record = *records.data;
    record.gold += 1;
    record.itemClear = record.gold - UserData::GOLD_DEFAULT + 1;
    record.itemTimeSlow = record.itemClear;
    record.levelNow = record.itemClear;
    records.Save(false);
    std::printf("saved %d\n", record.gold);
    std::fflush(stdout);
  }
}
