// A benchmark's command line of `--name value` pairs. The names it takes
// are those its usage line shows; any other word, or a name without its
// value, stops the run with that line.
#pragma once

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "Fail.h"

namespace yomitor::bench {

class Options {
  public:
    // usage: e.g. "usage: bench_lookup [--rows N] [--words N]".
    Options(int argc, char** argv, std::string usage) : usage_(std::move(usage)) {
        std::set<std::string> known;
        std::istringstream words(usage_);
        for (std::string word; words >> word;) {
            const std::size_t start = word.find("--");
            if (start == std::string::npos) continue;
            const std::size_t end = word.find_first_of("]|", start);
            known.insert(word.substr(start, end == std::string::npos ? end : end - start));
        }
        for (int i = 1; i < argc; i += 2) {
            const std::string name = argv[i];
            if (!known.count(name) || i + 1 >= argc) Fail(usage_);
            values_[name] = argv[i + 1];
        }
    }

    // The value given for the name as a whole number, or the fallback.
    long Number(const std::string& name, long fallback) const {
        const auto found = values_.find(name);
        if (found == values_.end()) return fallback;
        char* end = nullptr;
        const long value = std::strtol(found->second.c_str(), &end, 10);
        if (found->second.empty() || *end != '\0') Fail(name + " takes a number; " + usage_);
        return value;
    }

    // The value given for the name, or the fallback.
    std::string Text(const std::string& name, const std::string& fallback) const {
        const auto found = values_.find(name);
        return found == values_.end() ? fallback : found->second;
    }

  private:
    std::string usage_;
    std::map<std::string, std::string> values_;
};

}  // namespace yomitor::bench
