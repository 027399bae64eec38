/*
 * Holds the process-wide choice of preference store.
 */
#include "platform/system/preference_store.h"

#include "platform/system/memory_preference_store.h"

namespace {
PreferenceStore* currentStore = nullptr;
}

PreferenceStore& PreferenceStore::current() {
  // Lives until the program ends, and keeps its values while another store is current; they are
  // not copied across.
  static MemoryPreferenceStore runOnly;
  return currentStore ? *currentStore : runOnly;
}

void PreferenceStore::SetCurrent(PreferenceStore* store) { currentStore = store; }
