// The argument reader shared by the commands.
#include "command.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

// Signs, spaces and a decimal point fail the digit test, so "-5" is refused whatever lo is.
// Leading zeros pass: "007" gives 7. value is written only on success, so a caller's default
// survives a refused text.
bool ReadWhole(const std::string& text, long long lo, long long hi, long long& value) {
  if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  const long long n = std::strtoll(text.c_str(), nullptr, 10);
  if (errno != 0 || n < lo || n > hi) return false;
  value = n;
  return true;
}

int UsageError(const RedmapCommand& command, const std::string& problem) {
  std::fprintf(stderr, "redmap %s: %s\nusage: redmap %s\n", command.name, problem.c_str(), command.usage);
  return EXIT_USAGE;
}

ArgReader& ArgReader::Flag(const std::string& name, bool& into) {
  options_.push_back({name, &into, "", {}});
  return *this;
}

ArgReader& ArgReader::Option(const std::string& name, const std::string& missing,
                             std::function<std::string(const std::string& value)> take) {
  options_.push_back({name, nullptr, missing, std::move(take)});
  return *this;
}

// The lambda runs later, inside Read, so it copies problem but holds a reference to into: that
// variable must still exist when Read is called.
ArgReader& ArgReader::Text(const std::string& name, std::string& into, const std::string& problem) {
  return Option(name, problem, [&into, problem](const std::string& value) {
    if (value.empty()) return problem;
    into = value;
    return std::string();
  });
}

ArgReader& ArgReader::Number(const std::string& name, long long lo, long long hi, long long& into,
                             const std::string& problem) {
  return Option(name, problem, [&into, lo, hi, problem](const std::string& value) {
    return ReadWhole(value, lo, hi, into) ? std::string() : problem;
  });
}

ArgReader& ArgReader::Operand(std::string& into, const char* missing, const char* tooMany) {
  operands_.push_back({&into, nullptr, missing, tooMany});
  return *this;
}

ArgReader& ArgReader::Operands(std::vector<std::string>& into) {
  operands_.push_back({nullptr, &into, nullptr, nullptr});
  return *this;
}

int ArgReader::Read(const std::vector<std::string>& args) const {
  size_t operand = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" counts as an operand, while "-5" is looked up as an option name.
    if (a.size() > 1 && a[0] == '-') {
      const Declared* found = nullptr;
      for (const Declared& d : options_)
        if (d.name == a) found = &d;
      if (!found) return Wrong("unknown option " + a);
      if (found->flag) {
        *found->flag = true;
        continue;
      }
      if (i + 1 >= args.size()) return Wrong(found->missing);
      // The next argument is taken as the value even when it starts with a dash, and ++i keeps the
      // loop from reading it again. An empty answer from take means the value was accepted.
      const std::string problem = found->take(args[++i]);
      if (!problem.empty()) return Wrong(problem);
      continue;
    }
    // operand is not advanced here, so a list takes all remaining operands and one declared after
    // it is not filled.
    if (operand < operands_.size() && operands_[operand].all) {
      operands_[operand].all->push_back(a);
      continue;
    }
    if (operand >= operands_.size()) {
      const char* tooMany = operands_.empty() ? nullptr : operands_.back().tooMany;
      return Wrong(tooMany ? tooMany : "unexpected " + a);
    }
    *operands_[operand++].one = a;
  }
  // An operand left without a value is an error if it was declared with a missing text. Operands
  // declares none, so an empty list is accepted.
  for (; operand < operands_.size(); ++operand)
    if (operands_[operand].missing) return Wrong(operands_[operand].missing);
  return 0;
}
