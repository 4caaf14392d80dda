// The tagger read at its first use, not at start-up: the program starts as
// fast as without it, and the first click that needs a sentence tagged
// pays the model's load once.
#pragma once

#include <memory>
#include <string>

#include "sense/Tagger.h"

namespace yomitor::sense {

class LazyTagger {
  public:
    explicit LazyTagger(std::string modelPath) : modelPath_(std::move(modelPath)) {}

    // The tagger, read from the model file at the first call. Null when the
    // file is missing or not a model (LoadFailure() says why); the file is
    // tried only once, so a program without a model pays nothing more on
    // later clicks.
    const Tagger* Get();

    // Why the model could not be read; empty while it has not failed.
    const std::string& LoadFailure() const { return failure_; }
    const std::string& ModelPath() const { return modelPath_; }

  private:
    std::string modelPath_;
    bool tried_ = false;
    std::unique_ptr<Tagger> tagger_;
    std::string failure_;
};

}  // namespace yomitor::sense
