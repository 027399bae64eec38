#pragma once
#include <string>

// A library opened while the program runs rather than linked into it: for one that only some
// runs need, or that is heavy to load at exec. Opened, it stays open for the rest of the run
// (threads it starts run its code), so the handle is never closed once its functions are taken.
class SharedLibrary {
 public:
  // Opens the library installed as `name`, bound lazily as the libraries linked at exec are
  // (binding all of it at once took longer); false, with the reason in `error`, when it is not
  // there.
  bool Open(const char* name, std::string& error);
  // Sets `function` to the library's `symbol`; false, with the reason in `error`, when it has no
  // such function.
  template <typename Function>
  bool Take(const char* symbol, Function& function, std::string& error) const {
    function = reinterpret_cast<Function>(Find(symbol, error));
    return function != nullptr;
  }
  // Lets go of a library whose functions could not all be taken.
  void Close();

 private:
  void* Find(const char* symbol, std::string& error) const;

  void* handle_ = nullptr;
  std::string name_;
};
