#pragma once
// An error with the number and description the first version's runtime reported.
#include <stdexcept>
#include <string>

namespace kv::vb {

class VbError : public std::runtime_error {
  public:
    VbError(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    int number() const { return number_; }
    std::string description() const { return what(); }

  private:
    int number_;
};

// Error numbers used across the program.
namespace err {
inline constexpr int Overflow = 6;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int FileNotFound = 53;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathNotFound = 76;
inline constexpr int BadFileFormat = 321;
inline constexpr int CannotCreateObject = 429;  // a component could not be made
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int ItemNotFound = 3265;    // a field or table name that is not there
inline constexpr int DatabaseLocked = 3356;  // held exclusively by another user
inline constexpr int NotADatabase = 3343;
inline constexpr int CannotOpenFile = 3044;
inline constexpr int SyntaxError = 3075;
inline constexpr int UpdateWithoutEdit = 3020;
inline constexpr int DuplicateKey = 3022;
inline constexpr int ObjectExists = 3010;  // table, field or index already exists
inline constexpr int GenericDb = 3000;
}  // namespace err

}  // namespace kv::vb
