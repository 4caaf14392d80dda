// The sense step behind the session's seam.
#include "app/SenseContext.h"

#include "files/CodePage.h"
#include "files/DictionaryNames.h"
#include "sense/ContextStep.h"
#include "sense/TaggedAnalysis.h"

namespace yomitor::app {

// Wraps the sense step in a function the reading session can call after each lookup. The function
// holds the folder and a share of the analysis itself, so it can outlive this call. Each run
// builds its inputs afresh and changes nothing it holds. The analysis must not be null, as it is
// dereferenced without a test.
ContextStep MakeSenseContextStep(std::string appDir,
                                 std::shared_ptr<const sense::SentenceAnalysis> analysis) {
    return [appDir = std::move(appDir), analysis = std::move(analysis)](
               const std::string& result, const std::string& word,
               const history::WordContext& context, const LookupChoices& choices) {
        // This stays empty for a word without a sentence, such as a typed one, or without a known
        // offset in it.
        std::optional<sense::ClickedSentence> sentence;
        if (!context.sentence.empty() && context.wordOffset != std::string::npos)
            sentence = sense::ClickedSentence{context.sentence, context.wordOffset};
        const sense::DictionaryChoice dictionary{appDir + files::kEnglishJapaneseDictionary,
                                                 appDir + files::kEnglishEnglishDictionary,
                                                 choices.useEnglishEnglish};
        sense::ContextResult ordered =
            sense::ContextStep(*analysis).Order(result, word, sentence, dictionary);
        ShownResult shown{std::move(ordered.text), {}, std::move(ordered.wordTag)};
        // Only the note is converted to the system code page; the text goes on as Order returned
        // it.
        if (!ordered.useNote.empty()) shown.notes.push_back(files::Utf8ToSystem(ordered.useNote));
        return shown;
    };
}

std::shared_ptr<const sense::SentenceAnalysis> ShippedAnalysis(const std::string& appDir) {
    return std::make_shared<sense::TaggedAnalysis>(sense::TaggerModelPath(appDir));
}

}  // namespace yomitor::app
