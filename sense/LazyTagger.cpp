// Reading the tagger on first use.
#include "sense/LazyTagger.h"

#include "files/ComponentError.h"

namespace yomitor::sense {

const Tagger* LazyTagger::Get() {
    if (tried_) return tagger_.get();
    tried_ = true;
    try {
        tagger_ = std::make_unique<Tagger>(Tagger::Load(modelPath_));
    } catch (const ComponentError& e) {
        failure_ = e.what();
    }
    return tagger_.get();
}

}  // namespace yomitor::sense
