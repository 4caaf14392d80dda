// The sense step as the reading session's context step: the result of a
// click ordered for the sentence it was met in, with the line that says
// which use it took ("動詞として") as the note beside it. No Qt.
#pragma once

#include <memory>
#include <string>

#include "app/ReadingSession.h"
#include "sense/SentenceAnalysis.h"

namespace yomitor::app {

// The context step over the program folder's two dictionaries and the
// analysis of sentences (shared with the step, which keeps it alive).
ContextStep MakeSenseContextStep(std::string appDir,
                                 std::shared_ptr<const sense::SentenceAnalysis> analysis);

// The analysis the program ships: the tokenizer and the tagger, the
// tagger's model read from the program folder (or the installed data
// folder) at the first sentence it is asked for.
std::shared_ptr<const sense::SentenceAnalysis> ShippedAnalysis(const std::string& appDir);

}  // namespace yomitor::app
