/*
 * Loads a library through one dlopen handle; failures fill the caller's `error`.
 */
#include "platform/system/shared_library.h"

#include <dlfcn.h>

bool SharedLibrary::Open(const char* name, std::string& error) {
  name_ = name;
  handle_ = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
  if (handle_) return true;
  const char* why = dlerror();
  error = why ? why : name_ + ": cannot be loaded";
  return false;
}

void* SharedLibrary::Find(const char* symbol, std::string& error) const {
  // On Linux dlsym takes a null handle as RTLD_DEFAULT and would search the whole program.
  void* found = handle_ ? dlsym(handle_, symbol) : nullptr;
  if (!found) error = name_ + " has no " + symbol;
  return found;
}

void SharedLibrary::Close() {
  if (handle_) dlclose(handle_);
  // A second Close then does nothing.
  handle_ = nullptr;
}
