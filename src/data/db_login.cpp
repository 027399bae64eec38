/*
 * Passes the login load straight to the player record's manager.
 */
#include "data/db_login.h"

#include "data/user_data_manager.h"

void DBLogin::loadData(const Callback<>& loaded) { UserDataManager::instance.Get(loaded); }
