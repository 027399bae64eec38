#include "data/db_login.h"

#include "data/user_data_manager.h"
#include "ui/login_scene.h"

void DBLogin::loadData() {
  UserDataManager::instance.Get([] {
    if (LoginScene::instance) LoginScene::instance->endLoadDataFlag = true;
  });
}

void DBLogin::Logout() { UserDataManager::instance.Logout(); }
